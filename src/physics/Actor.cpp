/*
 * Wraps a Bullet rigid body as an actor the scene can simulate and, for Body, shows it through an
 * Ogre scene node. The motion kind fixed at construction decides what later calls do: adding
 * forces, setting velocities, waking and putting to sleep act on dynamic actors alone, while the
 * pose can be set on any kind. Continuous forces and torques collect in pending totals until
 * applyPendingForces hands them to Bullet; impulses and velocity changes go straight to the body.
 * Bullet's world transform holds the pose, and updateVisual copies it to the node.
 */
#include "physics/Actor.h"
#include "physics/Convert.h"
#include "physics/Scale.h"
#include "physics/Scene.h"
#include "physics/World.h"
#include "core/Error.h"
#include <btBulletDynamicsCommon.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <algorithm>
#include <cmath>

namespace Tarvek::Physics
{

Actor::Actor(const std::string& name, Scene& scene, const Shape& shape, const Pose& pose,
             const ActorParams& params)
    : SceneObject(Kind::Actor, name, scene), mMotion(params.motion)
{
    if (isDynamic() && shape.getType() == Shape::Type::TriangleMesh)
        throw GameError("Actor \"" + name + "\": a triangle-mesh shape can only be static or kinematic");
    mShape = buildShape(shape, scene.getWorld().getShapeCache());
    btVector3 inertia(0, 0, 0);
    if (isDynamic())
    {
        mMass = params.mass;
        mShape.shape->calculateLocalInertia(mMass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mMass, nullptr, mShape.shape, inertia);
    info.m_startWorldTransform = toBullet(pose.position, pose.orientation);
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    info.m_linearSleepingThreshold = kSleepLinearVelocity;
    info.m_angularSleepingThreshold = kSleepAngularVelocity;
    mBody = std::make_unique<btRigidBody>(info);
    // The void pointer must hold a SceneObject, not an Actor, because ownerOf in Character.cpp
    // casts it back to exactly that type.
    mBody->setUserPointer(static_cast<SceneObject*>(this));
    mCollisionObject = mBody.get();
    if (isKinematic())
    {
        mBody->setCollisionFlags(mBody->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        mBody->setActivationState(DISABLE_DEACTIVATION);
    }
    else if (isDynamic())
    {
        // Continuous collision for bodies that move more than half their thinnest size in a
        // sub-step: a fast thin body would otherwise end up deep in (or through) the floor.
        btVector3 low, high;
        btTransform identity;
        identity.setIdentity();
        mShape.shape->getAabb(identity, low, high);
        const btVector3 half = (high - low) * 0.5f;
        const btScalar thinnest = std::min({half.x(), half.y(), half.z()});
        // Works on half extents: bounds 0.4 thick give thinnest 0.2, so sweeping starts at 0.1 of
        // travel per sub-step with a sphere of radius 0.16, small enough to stay within the
        // bounds.
        mBody->setCcdMotionThreshold(thinnest * 0.5f);
        mBody->setCcdSweptSphereRadius(thinnest * 0.8f);
    }
}

// Defined here because unique_ptr needs the complete btRigidBody. mBody is declared after mShape
// and so dies first, while the shape it points to still exists; it must have left the Bullet world
// by then.
Actor::~Actor() = default;

Ogre::Vector3 Actor::getGlobalPosition() const
{
    return toOgre(mBody->getWorldTransform().getOrigin());
}

Ogre::Quaternion Actor::getGlobalOrientation() const
{
    return toOgre(mBody->getWorldTransform().getRotation());
}

void Actor::setGlobalPosition(const Ogre::Vector3& position)
{
    setGlobalPose({position, getGlobalOrientation()});
}

void Actor::setGlobalOrientation(const Ogre::Quaternion& orientation)
{
    setGlobalPose({getGlobalPosition(), orientation});
}

void Actor::setGlobalPose(const Pose& pose)
{
    const btTransform transform = toBullet(pose.position, pose.orientation);
    mBody->setWorldTransform(transform);
    // Kinematic bodies keep their old interpolation pose so Bullet sees the move as a velocity.
    if (!isKinematic())
        mBody->setInterpolationWorldTransform(transform);
    // Resting characters skip most of their moves while the scene's solid-change count stays the
    // same, so a moved static or kinematic actor has to be noted; a dynamic one is woken instead.
    if (isDynamic())
        mBody->activate(true);
    else
        mScene->noteSolidChange();
    // Refreshes the broadphase box at once, so sweeps and ray tests made before the next step find
    // the actor at its new place.
    if (btDiscreteDynamicsWorld* world = mScene->getBulletWorld(); world && !mDestroyed)
        world->updateSingleAabb(mBody.get());
    mVisualDirty = true;
}

void Actor::addForce(const Ogre::Vector3& force, ForceMode mode, bool wake)
{
    if (!isDynamic())
        return;
    switch (mode)
    {
    case ForceMode::Force:
        mPendingForce += force;
        mHasPendingForces = true;
        break;
    case ForceMode::Acceleration:
        // Scaled by mass so that the same acceleration results whatever the weight: 2 on a mass of
        // 5 queues a force of 10.
        mPendingForce += force * mMass;
        mHasPendingForces = true;
        break;
    case ForceMode::Impulse:
    case ForceMode::SmoothImpulse:
        mBody->applyCentralImpulse(toBullet(force));
        break;
    case ForceMode::VelocityChange:
    case ForceMode::SmoothVelocityChange:
        mBody->setLinearVelocity(mBody->getLinearVelocity() + toBullet(force));
        break;
    }
    if (wake)
        mBody->activate(true);
}

void Actor::addTorque(const Ogre::Vector3& torque, ForceMode mode, bool wake)
{
    if (!isDynamic())
        return;
    switch (mode)
    {
    case ForceMode::Force:
        mPendingTorque += torque;
        mHasPendingForces = true;
        break;
    case ForceMode::Acceleration:
    {
        // Torque that gives this angular acceleration: I × α, with I from the inverse tensor.
        const btMatrix3x3& inverse = mBody->getInvInertiaTensorWorld();
        // A singular inverse tensor, as when a body can't turn about some axis, has no inertia to
        // recover, so no torque is queued; the wake below still happens.
        if (inverse.determinant() != 0)
        {
            mPendingTorque += toOgre(inverse.inverse() * toBullet(torque));
            mHasPendingForces = true;
        }
        break;
    }
    case ForceMode::Impulse:
    case ForceMode::SmoothImpulse:
        mBody->applyTorqueImpulse(toBullet(torque));
        break;
    case ForceMode::VelocityChange:
    case ForceMode::SmoothVelocityChange:
        mBody->setAngularVelocity(mBody->getAngularVelocity() + toBullet(torque));
        break;
    }
    if (wake)
        mBody->activate(true);
}

void Actor::applyPendingForces()
{
    if (!mHasPendingForces)
        return;
    // The totals are left standing, so a later sub-step can apply them again until
    // clearPendingForces drops them.
    mBody->applyCentralForce(toBullet(mPendingForce));
    mBody->applyTorque(toBullet(mPendingTorque));
}

void Actor::clearPendingForces()
{
    mPendingForce = Ogre::Vector3::ZERO;
    mPendingTorque = Ogre::Vector3::ZERO;
    mHasPendingForces = false;
}

Ogre::Vector3 Actor::getLinearVelocity() const
{
    return toOgre(mBody->getLinearVelocity());
}

void Actor::setLinearVelocity(const Ogre::Vector3& velocity)
{
    if (!isDynamic())
        return;
    mBody->setLinearVelocity(toBullet(velocity));
    mBody->activate(true);
}

Ogre::Vector3 Actor::getAngularVelocity() const
{
    return toOgre(mBody->getAngularVelocity());
}

void Actor::setAngularVelocity(const Ogre::Vector3& velocity)
{
    if (!isDynamic())
        return;
    mBody->setAngularVelocity(toBullet(velocity));
    mBody->activate(true);
}

void Actor::wakeUp()
{
    if (isDynamic())
        mBody->activate(true);
}

void Actor::putToSleep()
{
    if (!isDynamic())
        return;
    mBody->setLinearVelocity(btVector3(0, 0, 0));
    mBody->setAngularVelocity(btVector3(0, 0, 0));
    mBody->clearForces();
    // Forces queued earlier must go too, since applyPendingForces doesn't look at the sleep state.
    clearPendingForces();
    mBody->setActivationState(ISLAND_SLEEPING);
}

bool Actor::isSleeping() const
{
    return isDynamic() && mBody->getActivationState() == ISLAND_SLEEPING;
}

void Actor::setSleepLinearVelocity(float velocity)
{
    // Bullet sets both thresholds in one call, so the angular one is read back and passed on
    // unchanged.
    mBody->setSleepingThresholds(velocity, mBody->getAngularSleepingThreshold());
}

void Actor::setSleepAngularVelocity(float velocity)
{
    mBody->setSleepingThresholds(mBody->getLinearSleepingThreshold(), velocity);
}

void Actor::setSleepEnergyThreshold(float energy)
{
    // Solves ½v² for v: an energy of 0.08 gives sqrt(0.16) = 0.4 units/s. Negative energy counts
    // as 0, which keeps the root from giving NaN, and the angular threshold stays as it was.
    setSleepLinearVelocity(std::sqrt(2.0f * std::max(0.0f, energy)));
}

float Actor::getSleepLinearVelocity() const
{
    return mBody->getLinearSleepingThreshold();
}

float Actor::getSleepAngularVelocity() const
{
    return mBody->getAngularSleepingThreshold();
}

void Actor::setLinearDamping(float damping)
{
    mBody->setDamping(damping, mBody->getAngularDamping());
}

void Actor::setAngularDamping(float damping)
{
    mBody->setDamping(mBody->getLinearDamping(), damping);
}

float Actor::getLinearDamping() const
{
    return mBody->getLinearDamping();
}

float Actor::getAngularDamping() const
{
    return mBody->getAngularDamping();
}

Body::Body(const std::string& name, const std::string& meshName, const std::string& entityName, Scene& scene,
           const Shape& shape, const Pose& pose, const ActorParams& params)
    : Actor(name, scene, shape, pose, params)
{
    Ogre::SceneManager* manager = scene.getSceneManager();
    // Without a scene manager the body is simulated but has no visuals: mNode stays null, and the
    // destructor and updateVisual test for that.
    if (!manager)
        return;
    try
    {
        if (!entityName.empty())
        {
            mEntity = manager->getEntity(entityName);
            // An Ogre object can hang on one node at a time, so attachObject below would throw if
            // the entity still had a parent.
            mEntity->detachFromParent();
        }
        else if (!meshName.empty())
        {
            mEntity = manager->createEntity(meshName);
            mOwnsEntity = true;
        }
    }
    catch (const Ogre::Exception& e)
    {
        throw GameError("Body \"" + name + "\" can't show " +
                        (entityName.empty() ? "mesh \"" + meshName : "entity \"" + entityName) +
                        "\": " + e.getDescription());
    }
    // Made after the entity, because a throwing constructor never reaches ~Body: had the node come
    // first, a missing mesh would leave it behind in the scene.
    mNode = manager->getRootSceneNode()->createChildSceneNode(pose.position, pose.orientation);
    if (mEntity)
        mNode->attachObject(mEntity);
}

Body::~Body()
{
    if (!mNode)
        return;
    // A node exists only if there was a scene manager at construction, and that manager must still
    // be alive here.
    Ogre::SceneManager* manager = mScene->getSceneManager();
    if (mEntity)
    {
        if (mOwnsEntity)
            manager->destroyEntity(mEntity);
        else
            mEntity->detachFromParent();
    }
    manager->destroySceneNode(mNode);
}

void Body::updateVisual()
{
    mVisualDirty = false;
    if (!mNode)
        return;
    const btTransform& transform = mBody->getWorldTransform();
    mNode->setPosition(toOgre(transform.getOrigin()));
    mNode->setOrientation(toOgre(transform.getRotation()));
}

} // namespace Tarvek::Physics
