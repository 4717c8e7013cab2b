/*
 * Runs one piece of debris from hidden, sleeping body to flying mesh to nothing. Construction does
 * all the loading and creates the body, start wakes and pushes it, and update counts the life time
 * and destroys the body at the end. A null body marks an ended piece for the other methods, while
 * the entity lives on until the destructor.
 */
#include "effects/SFXPhysicsModel.h"
#include "core/Random.h"
#include "effects/SpecialEffectLibrary.h"
#include "physics/Scene.h"
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreMath.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

namespace Tarvek
{

SFXPhysicsModel::SFXPhysicsModel(const SFXItemDef& definition, Ogre::SceneManager& sceneManager,
                                 Physics::Scene& physicsScene, const std::string& name,
                                 const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                                 Ogre::SceneNode* parentNode)
    : SFXItem(definition, parentNode), sceneManager(&sceneManager), physicsScene(&physicsScene), name(name),
      origin(position)
{
    entity = sceneManager.createEntity(name, definition.meshName);
    entity->setMaterialName(definition.materialName);
    const auto& positions = definition.positions;
    Ogre::Vector3 at = origin;
    // A single zero position means no scatter: the body is only lifted by half its largest side,
    // so a size of (1, 4, 2) raises it by 2. Otherwise one of the listed offsets is picked at
    // random.
    if (positions.size() == 1 && positions[0] == Ogre::Vector3::ZERO)
        at.y += std::max(definition.size.x, std::max(definition.size.y, definition.size.z)) * 0.5f;
    else
        at += positions[size_t(randomInt(0, int(positions.size()) - 1))];
    const Physics::CubeShape shape(
        definition.size,
        "offset: " + Ogre::StringConverter::toString(Ogre::Vector3(0, definition.size.y / 2, 0)));
    try
    {
        body = physicsScene.createBody(name + "; (entity) " + name, shape, Physics::Pose(at, orientation),
                                       "Mass: " + Ogre::StringConverter::toString(definition.mass));
    }
    catch (...)
    {
        // A constructor that throws never gets its destructor run, so the entity has to be
        // released here.
        sceneManager.destroyEntity(entity);
        throw;
    }
    body->putToSleep();
    body->getNode()->setVisible(false, true);
    if (!definition.animationName.empty())
    {
        animation = entity->getAnimationState(definition.animationName);
        animation->setLoop(definition.loopAnimation);
    }
}

SFXPhysicsModel::~SFXPhysicsModel()
{
    // Still set only when the piece is destroyed before its end. The body goes first because it
    // holds the entity.
    if (body)
        physicsScene->destroyActor(body);
    sceneManager->destroyEntity(entity);
}

void SFXPhysicsModel::start(float effectTime)
{
    SFXItem::start(effectTime);
    if (!body)
        return;
    pushed = true;
    body->getNode()->setVisible(true, true);
    body->wakeUp();
    if (animation)
    {
        animation->setEnabled(true);
        animation->addTime(currentTime);
    }
    Ogre::Vector3 out = body->getGlobalPosition() - origin;
    // A body practically at the origin has no outward direction to normalise, so up stands in for
    // it.
    if (out.squaredLength() < 1e-6f)
        out = Ogre::Vector3::UNIT_Y;
    const Ogre::Vector3 outward = out.normalisedCopy();
    const Ogre::Vector3 axis =
        Ogre::Quaternion(Ogre::Radian(Ogre::Math::UnitRandom() * Ogre::Math::TWO_PI), outward) *
        Ogre::Vector3::UNIT_X;
    // An axis along the outward direction itself would not turn it: any perpendicular one will do.
    const Ogre::Vector3 tiltAxis =
        axis.crossProduct(outward).isZeroLength() ? outward.perpendicular() : axis.normalisedCopy();
    // Turning by at most 90 degrees about any axis moves a vector by at most 90 degrees, so the
    // push never points back towards the origin.
    Ogre::Vector3 push =
        Ogre::Quaternion(Ogre::Radian(Ogre::Math::UnitRandom() * Ogre::Math::HALF_PI), tiltAxis) * out;
    // Scaling by mass gives heavy and light debris the same acceleration: magnitude 10 with mass 2
    // makes a force of 20, which is again 10 per unit of mass.
    push = push.normalisedCopy() * (definition->forceMagnitude * definition->mass);
    body->addForce(push, Physics::ForceMode::Force, true);
    body->addTorque(push, Physics::ForceMode::Force, true);
}

void SFXPhysicsModel::update(float dt)
{
    // Checked before the clock advances: with a life time of 1 and steps of 0.5, two updates run
    // and the third ends the piece.
    if (running && !definition->endless && definition->lifeTime <= currentTime)
        running = false;
    if (!running)
    {
        if (body)
        {
            body->getNode()->setVisible(false, true);
            physicsScene->destroyActor(body); // the body lets go of the entity
            // Keeps later updates and the destructor from destroying the body a second time.
            body = nullptr;
        }
        return;
    }
    currentTime += dt;
    if (animation && pushed)
        animation->addTime(dt);
}

} // namespace Tarvek
