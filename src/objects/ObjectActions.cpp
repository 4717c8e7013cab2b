/*
 * Gives world objects one set of free functions for acting on their level. Each function that
 * needs a manager looks it up through the object's context() at the time of the call and keeps no
 * state of its own. The body and animation helpers serve objects while they are set up; the others
 * pass effects, blasts, scripts and counts on to the manager concerned. Empty names of effects,
 * scripts and animations mean that there is nothing to do, so callers can pass optional blueprint
 * values unchecked.
 */
#include "objects/ObjectActions.h"
#include "core/Error.h"
#include "core/LevelContext.h"
#include "effects/ExplosionManager.h"
#include "effects/SpecialEffectManager.h"
#include "data/BlueprintKeys.h"
#include "physics/Scene.h"
#include "player/Player.h"
#include "script/GameScript.h"
#include "script/Objectives.h"
#include "world/Level.h"
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreStringConverter.h>

namespace Tarvek
{

namespace ObjectActions
{

Physics::Scene& levelScene(const GameObject& who)
{
    Physics::Scene& scene = who.context().get<Physics::Scene>();
    // Testing the manager here gives callers that show meshes an error naming the object, before
    // they come to use a null pointer.
    if (!scene.getSceneManager())
        throw GameError("\"" + who.getName() + "\" needs the physics scene \"Main\" with a scene manager");
    return scene;
}

Physics::Body* createStandingBody(const GameObject& who, const std::string& meshName, int colType,
                                  const Ogre::Vector3& size, int sides, const Ogre::Vector3& position,
                                  const Ogre::Quaternion& rotation, const std::string& actorParams)
{
    // Shapes are centred on their offset, so half the height puts the base on position: a size.y
    // of 3 raises the centre by 1.5.
    const std::string offset =
        "offset: " + Ogre::StringConverter::toString(Ogre::Vector3(0, size.y * 0.5f, 0));
    Physics::Scene& scene = levelScene(who);
    const std::string identifier = who.getName() + "; " + meshName;
    const Physics::Pose pose(position, rotation);
    // Only 3 selects the prism, which takes its radius from size.x and ignores size.z. Every other
    // value falls through to the box.
    if (colType == 3)
        return scene.createBody(identifier, Physics::PrismShape(size.x, size.y, sides, offset), pose,
                                actorParams);
    return scene.createBody(identifier, Physics::CubeShape(size, offset), pose, actorParams);
}

Ogre::AnimationState* startLoopedAnimation(const std::string& who, Ogre::Entity* entity,
                                           const std::string& name)
{
    if (name.empty() || !entity)
        return nullptr;
    // Asking first lets the error name the object as well as the mesh, where Ogre's own exception
    // from getAnimationState() could not know the object.
    if (!entity->hasAnimationState(name))
        throw GameError("\"" + who + "\": the mesh \"" + entity->getMesh()->getName() +
                        "\" has no animation \"" + name + "\"");
    Ogre::AnimationState* animation = entity->getAnimationState(name);
    animation->setLoop(true);
    // Enabling does not advance the animation. The caller has to keep the returned state and add
    // time to it, or the mesh stays in its first pose.
    animation->setEnabled(true);
    return animation;
}

SpecialEffect* playEffect(const GameObject& who, const std::string& name, const Ogre::Vector3& position,
                          const Ogre::Quaternion& orientation)
{
    if (name.empty())
        return nullptr;
    return who.context().get<SpecialEffectManager>().play(name, position, orientation);
}

void stopEffect(const GameObject& who, SpecialEffect*& effect)
{
    // Without a manager, its effects went with it.
    if (effect && who.context().has<SpecialEffectManager>())
        who.context().get<SpecialEffectManager>().stopIfRunning(effect);
    // The pointer is taken by reference so that it is cleared in the caller too; a second call
    // then finds null and does nothing.
    effect = nullptr;
}

void explode(const GameObject& who, const Ogre::Vector3& position, const ExplosionParams& params)
{
    who.context().get<ExplosionManager>().createExplosion(position, params.speed, params.radius,
                                                          params.power);
}

void runScriptAt(const GameObject& who, const std::string& script, const Ogre::Vector3& position)
{
    if (!script.empty())
        who.context().get<GameScript>().runLevelScriptAt(script, position);
}

void countDestroyed(const GameObject& who, bool joinsTotal)
{
    Statistics& statistics = who.context().get<Statistics>();
    // The total is raised before the destroyed count, so the count does not pass the total on the
    // way. With 10 of 10 destroyed, a thrown grenade makes it 10 of 11 and then 11 of 11.
    if (joinsTotal)
        statistics.destructiblesJoined(1);
    statistics.destructibleDestroyed();
}

Player* findPlayer(const GameObject& who)
{
    Level& level = who.context().get<Level>();
    // The name is checked before the object is fetched, and the cast also gives null if the object
    // called "player" is of another class.
    return level.hasObject("player") ? dynamic_cast<Player*>(level.getObject("player")) : nullptr;
}

} // namespace ObjectActions

} // namespace Tarvek
