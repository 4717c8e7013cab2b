/*
 * Turns blueprint elements into grenade and land mine types, and those types into props with
 * physics bodies. A type's load() fills the blast, material and body values; createObject() then
 * hands the type itself to the new prop, which reads its numbers back through propType(). A
 * grenade also runs a fuse in update() that ends in damage(), and takes its launch from
 * throwAlong(). The throw and the saved state work on mActor, so the body must be built before
 * either is used.
 */
#include "objects/Explosives.h"
#include "data/PropertySet.h"
#include "physics/Scene.h"
#include <OgreStringConverter.h>

namespace Tarvek
{

namespace
{
// The time over which a throw's force acts: one frame at sixty frames a second.
const float kThrowSeconds = 1.0f / 60.0f;
} // namespace

std::unique_ptr<ObjectType> GrenadeType::create(const std::string& name) const
{
    return std::make_unique<GrenadeType>(name);
}

std::unique_ptr<GameObject> GrenadeType::createObject(const std::string& name) const
{
    // Passing this type along is what makes the unchecked casts of propType() to GrenadeType valid
    // in update() and throwAlong().
    return std::make_unique<Grenade>(name, this);
}

void GrenadeType::load(const TiXmlElement& element)
{
    const PropertySet properties = readProperties(element);
    readBody(properties, true);
    mDetonationTime = BlueprintKeys::positive(properties, "detonationTime");
    mExplodes = true;
    mExplosion = ExplosionParams::read(properties);
    mBreakFX = properties.get("breakFX").asString();
    readMaterial(properties);
    mForceMagnitude = BlueprintKeys::positive(properties, "forceMagnitude");
}

void Grenade::update(float dt)
{
    Prop::update(dt);
    mFuseTime += dt;
    // The fuse takes exactly the health that is left, so a burnt-out grenade ends through damage()
    // as a shot one does. The test for health above 0 keeps a later update from damaging it again,
    // since mFuseTime stays past the limit.
    if (getHealth() > 0 && mFuseTime >= static_cast<const GrenadeType&>(propType()).getDetonationTime())
        damage(getHealth());
}

void Grenade::throwAlong(const Ogre::Vector3& direction)
{
    const auto& type = static_cast<const GrenadeType&>(propType());
    // Mass is multiplied in so that it cancels out of the speed. With a unit direction, force 1200
    // and mass 0.5, the impulse is 1200 * 0.5 / 60 = 10, and 10 / 0.5 gives a speed of 20. A
    // longer direction throws harder in proportion.
    const Ogre::Vector3 impulse = direction * type.getForceMagnitude() * type.getMass() * kThrowSeconds;
    mActor->addForce(impulse, Physics::ForceMode::Impulse);
    mActor->addTorque(impulse / 8.0f, Physics::ForceMode::Impulse);
}

Physics::Body* Grenade::buildBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation)
{
    kind = ObjectKind::Absorber;
    // The body gets the same mass that throwAlong() multiplies by; if the two differed, the launch
    // speed would depend on the mass.
    return createShapedBody(position, rotation, 16,
                            "Mass: " + Ogre::StringConverter::toString(propType().getMass()));
}

void Grenade::saveState(PropertySet& properties) const
{
    properties.add("fuseTime", mFuseTime);
    properties.add("velocity", mActor->getLinearVelocity());
    properties.add("angularVelocity", mActor->getAngularVelocity());
}

void Grenade::restoreState(const PropertySet& properties)
{
    // Each key is optional, and a missing one leaves the fuse or the body's motion as it is.
    if (properties.has("fuseTime"))
        mFuseTime = properties.get("fuseTime").asReal();
    if (properties.has("velocity"))
        mActor->setLinearVelocity(properties.get("velocity").asVector3());
    if (properties.has("angularVelocity"))
        mActor->setAngularVelocity(properties.get("angularVelocity").asVector3());
}

std::unique_ptr<ObjectType> LandMineType::create(const std::string& name) const
{
    return std::make_unique<LandMineType>(name);
}

std::unique_ptr<GameObject> LandMineType::createObject(const std::string& name) const
{
    return std::make_unique<LandMine>(name, this);
}

void LandMineType::load(const TiXmlElement& element)
{
    const PropertySet properties = readProperties(element);
    readBody(properties, false);
    mExplodes = true;
    mExplosion = ExplosionParams::read(properties);
    mBreakFX = properties.get("breakFX").asString();
    readMaterial(properties);
}

Physics::Body* LandMine::buildBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation)
{
    kind = ObjectKind::LandMine;
    // A kinematic body is not moved by forces or gravity, so blasts and collisions leave the mine
    // where it was placed.
    return createShapedBody(position, rotation, 4, "kinematic: yes");
}

} // namespace Tarvek
