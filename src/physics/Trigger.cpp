/*
 * Wraps a Bullet collision object that takes part in overlap tests but pushes nothing, shaped by
 * buildShape and placed by a pose.
 */
#include "physics/Trigger.h"
#include "physics/Convert.h"
#include "physics/Scene.h"
#include "physics/World.h"
#include <btBulletDynamicsCommon.h>

namespace Tarvek::Physics
{

Trigger::Trigger(const std::string& name, Scene& scene, const Shape& shape, const Pose& pose)
    : SceneObject(Kind::Trigger, name, scene)
{
    mShape = buildShape(shape, scene.getWorld().getShapeCache());
    mObject = std::make_unique<btCollisionObject>();
    mObject->setCollisionShape(mShape.shape);
    mObject->setCollisionFlags(mObject->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Bullet skips pairs in which neither object is active, so the trigger stays active to keep
    // finding bodies that fell asleep inside it.
    mObject->setActivationState(DISABLE_DEACTIVATION);
    mObject->setUserPointer(static_cast<SceneObject*>(this));
    mObject->setWorldTransform(toBullet(pose.position, pose.orientation));
    mCollisionObject = mObject.get();
    mInside.reserve(4);
    mNowInside.reserve(4);
}

Trigger::~Trigger() = default;

Ogre::Vector3 Trigger::getGlobalPosition() const
{
    return toOgre(mObject->getWorldTransform().getOrigin());
}

Ogre::Quaternion Trigger::getGlobalOrientation() const
{
    return toOgre(mObject->getWorldTransform().getRotation());
}

void Trigger::setGlobalPose(const Pose& pose)
{
    mObject->setWorldTransform(toBullet(pose.position, pose.orientation));
    // Refreshes the bounds at once, so queries before the next step find the trigger at its new
    // place. A destroyed trigger only has its transform changed.
    if (!mDestroyed)
        mScene->getBulletWorld()->updateSingleAabb(mObject.get());
}

} // namespace Tarvek::Physics
