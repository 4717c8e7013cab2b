/*
 * Flies bullets in straight lines and holds what bullet types share: reading flight and explosion
 * values, starting a bullet and showing impact effects. startBullet sets position and velocity;
 * each update then moves the bullet, counts its distance and has the type move the visual. At the
 * end of its range a bullet is only marked dead, not deleted.
 */
#include "player/Bullet.h"
#include "core/LevelContext.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include "effects/SpecialEffectManager.h"
#include <tinyxml.h>

namespace Tarvek
{

std::unique_ptr<TiXmlElement> BulletType::serialize() const
{
    return nullptr;
}

void BulletType::readFlight(const PropertySet& properties)
{
    mPower = properties.get("power").asInt();
    mSpeed = properties.get("speed").asReal();
    mMaxDistance = properties.get("maxDistance").asReal();
    mEnemyBullet = properties.get("enemyBullet").asBool();
    // A bullet that never moves or never ends would stay in flight for ever.
    if (!(mSpeed > 0.0f))
        throw GameError("Property \"speed\" must be above 0");
    if (!(mMaxDistance > 0.0f))
        throw GameError("Property \"maxDistance\" must be above 0");
    if (mPower < 0)
        throw GameError("Property \"power\" must not be negative");
}

// Without the flag the other three keys are not looked up, so their values stay as they were, 0 by
// default.
void BulletType::readExplosion(const PropertySet& properties)
{
    mExplodesOnImpact = properties.get("explodesOnImpact").asBool();
    if (!mExplodesOnImpact)
        return;
    mExplosionSpeed = properties.get("explosionSpeed").asReal();
    mExplosionRadius = properties.get("explosionRadius").asReal();
    mExplosionPower = properties.get("explosionPower").asInt();
}

void BulletType::startBullet(Bullet& bullet, const Ogre::Vector3& position,
                             const Ogre::Vector3& direction) const
{
    bullet.mStart = bullet.mCurrent = bullet.mPrevious = position;
    // direction must have length 1, because update counts distance from the type's speed and not
    // from this vector.
    bullet.mVelocity = direction * mSpeed;
    bullet.mTravelled = 0.0f;
    bullet.mAlive = true;
}

void BulletType::playEffect(const LevelContext& level, const std::string& name, const Ogre::Vector3& position,
                            const Ogre::Quaternion& orientation)
{
    if (!name.empty())
        level.get<SpecialEffectManager>().play(name, position, orientation);
}

void BulletType::playCollisionFX(const LevelContext& level, const std::string& material,
                                 const Ogre::Vector3& position, const Ogre::Quaternion& orientation) const
{
    const Ogre::Quaternion& turn = mOrientCollisionFX ? orientation : Ogre::Quaternion::IDENTITY;
    const auto it = mCollisionEffects.find(material);
    if (it == mCollisionEffects.end())
    {
        playEffect(level, mDefaultCollisionFX, position, turn);
        return;
    }
    // An entry may name no effect of its own: with useDefault set and sfx empty, only the default
    // one shows.
    if (it->second.useDefault)
        playEffect(level, mDefaultCollisionFX, position, turn);
    playEffect(level, it->second.sfx, position, turn);
}

std::unique_ptr<TiXmlElement> Bullet::serialize() const
{
    auto element = std::make_unique<TiXmlElement>("object");
    element->SetAttribute("bulletType", mType->getName());
    PropertySet properties;
    properties.add("position", mCurrent);
    properties.add("velocity", mVelocity);
    // LinkEndChild takes ownership of the child, hence the release.
    element->LinkEndChild(properties.serialize().release());
    return element;
}

void Bullet::deserialize(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    mCurrent = properties.get("position").asVector3();
    mVelocity = properties.get("velocity").asVector3();
}

void Bullet::update(float dt)
{
    const float step = mType->getSpeed() * dt;
    mPrevious = mCurrent;
    // With range 100, speed 50 and dt 0.1 the step is 5: at 96 travelled, 101 is past the range
    // and the bullet dies. Landing exactly on the range also ends it.
    if (mTravelled + step < mType->getMaxDistance())
    {
        mTravelled += step;
        mCurrent += mVelocity * dt;
    }
    else
    {
        mAlive = false;
        mTravelled = mType->getMaxDistance();
        // Measured from the start, so rounding gathered over many steps does not shift the end
        // point.
        mCurrent = mStart + mVelocity.normalisedCopy() * mType->getMaxDistance();
    }
    mType->updateBullet(*this);
}

} // namespace Tarvek
