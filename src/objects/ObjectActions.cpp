#include "objects/ObjectActions.h"
#include "core/Error.h"
#include "effects/ExplosionManager.h"
#include "effects/SpecialEffectManager.h"
#include "objects/BlueprintKeys.h"
#include "physics/Scene.h"
#include "physics/World.h"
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

Physics::Scene& levelScene(const std::string& who)
{
    Physics::Scene* scene = Physics::World::getSingleton().getScene("Main");
    if (!scene)
        throw GameError("Object \"" + who + "\" needs the physics scene \"Main\"");
    return *scene;
}

Physics::Body* createStandingBody(const std::string& who, const std::string& meshName, int colType,
                                  const Ogre::Vector3& size, int sides, const Ogre::Vector3& position,
                                  const Ogre::Quaternion& rotation, const std::string& actorParams)
{
    const std::string offset =
        "offset: " + Ogre::StringConverter::toString(Ogre::Vector3(0, size.y * 0.5f, 0));
    Physics::Scene& scene = levelScene(who);
    const std::string identifier = who + "; " + meshName;
    const Physics::Pose pose(position, rotation);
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
    if (!entity->hasAnimationState(name))
        throw GameError("\"" + who + "\": the mesh \"" + entity->getMesh()->getName() +
                        "\" has no animation \"" + name + "\"");
    Ogre::AnimationState* animation = entity->getAnimationState(name);
    animation->setLoop(true);
    animation->setEnabled(true);
    return animation;
}

SpecialEffect* playEffect(const std::string& name, const Ogre::Vector3& position,
                          const Ogre::Quaternion& orientation)
{
    if (name.empty())
        return nullptr;
    return SpecialEffectManager::getSingleton().play(name, position, orientation);
}

void stopEffect(SpecialEffect*& effect)
{
    if (!effect)
        return;
    try
    {
        SpecialEffectManager& manager = SpecialEffectManager::getSingleton();
        for (const auto& running : manager.getRunning())
            if (running.get() == effect)
            {
                manager.stop(effect);
                break;
            }
    }
    catch (const GameError&)
    {
        // No manager: its effects went with it.
    }
    effect = nullptr;
}

void explode(const Ogre::Vector3& position, const ExplosionParams& params)
{
    ExplosionManager::getSingleton().createExplosion(position, params.speed, params.radius, params.power);
}

void runScriptAt(const std::string& script, const Ogre::Vector3& position)
{
    if (!script.empty())
        GameScript::getSingleton().runLevelScriptAt(script, position);
}

void countDestroyed(bool joinsTotal)
{
    Statistics& statistics = Statistics::getSingleton();
    if (joinsTotal)
        statistics.destructiblesJoined(1);
    statistics.destructibleDestroyed();
}

Player* findPlayer()
{
    Level& level = Level::getSingleton();
    return level.hasObject("player") ? dynamic_cast<Player*>(level.getObject("player")) : nullptr;
}

} // namespace ObjectActions

} // namespace Tarvek
