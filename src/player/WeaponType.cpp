/*
 * Converts a weapon type to and from its XML element and creates the weapon that uses it. The name
 * travels as an attribute and the other values as a property set; reading leaves the name alone,
 * because the constructor has already received it. Reading checks the limits that one type can
 * break by itself, while index range and effect name are checked by the WeaponManager, which knows
 * the other types and the level.
 */
#include "player/WeaponType.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include "player/Weapon.h"
#include <tinyxml.h>

namespace Tarvek
{

std::unique_ptr<TiXmlElement> WeaponType::serialize() const
{
    PropertySet properties;
    properties.add("meshName", mMeshName);
    properties.add("shootingPos", mShootingPos);
    properties.add("shootingRate", mShootingRate);
    properties.add("maxBulletCount", mMaxBulletCount);
    properties.add("initialBulletCount", mInitialBulletCount);
    properties.add("bulletName", mBulletName);
    properties.add("shootAnimation", mShootAnimation);
    properties.add("restAnimation", mRestAnimation);
    properties.add("safeRestAnimation", mSafeRestAnimation);
    properties.add("shootTime", mShootTime);
    properties.add("shootEffect", mShootEffect);
    properties.add("index", mIndex);
    properties.add("imageInterface", mImageInterface);
    // The key's spelling is part of the data format: deserialize() asks for exactly this text, so
    // both places and the weapon files must change together.
    properties.add("miniImageNomalInterface", mMiniImageNormalInterface);
    properties.add("miniImageSelectedInterface", mMiniImageSelectedInterface);
    properties.add("numBullets", mNumBullets);
    properties.add("bulletAngle", mBulletAngle);
    auto element = std::make_unique<TiXmlElement>("weapon");
    element->SetAttribute("name", mName);
    element->LinkEndChild(properties.serialize().release());
    return element;
}

// The fields are overwritten before the checks run, so a throw leaves the object partly or wholly
// changed. WeaponManager::load() drops such a type, since it stores one only after this call
// succeeds.
void WeaponType::deserialize(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    mMeshName = properties.get("meshName").asString();
    mShootingPos = properties.get("shootingPos").asVector3();
    mShootingRate = properties.get("shootingRate").asReal();
    mMaxBulletCount = properties.get("maxBulletCount").asInt();
    mInitialBulletCount = properties.get("initialBulletCount").asInt();
    mBulletName = properties.get("bulletName").asString();
    mShootAnimation = properties.get("shootAnimation").asString();
    mRestAnimation = properties.get("restAnimation").asString();
    mSafeRestAnimation = properties.get("safeRestAnimation").asString();
    mShootTime = properties.get("shootTime").asReal();
    mShootEffect = properties.get("shootEffect").asString();
    mIndex = properties.get("index").asInt();
    mImageInterface = properties.get("imageInterface").asString();
    mMiniImageNormalInterface = properties.get("miniImageNomalInterface").asString();
    mMiniImageSelectedInterface = properties.get("miniImageSelectedInterface").asString();
    mNumBullets = properties.get("numBullets").asInt();
    mBulletAngle = properties.get("bulletAngle").asReal();

    // The shot interval is 1 / rate: a rate of 0 or less would never fire or fire backwards.
    if (!(mShootingRate > 0.0f))
        throw GameError("Property \"shootingRate\" must be above 0");
    // An initial count of 30 with a maximum of 20 is rejected, while 0 and 0 pass, which describes
    // a weapon that starts empty.
    if (mMaxBulletCount < 0 || mInitialBulletCount < 0 || mInitialBulletCount > mMaxBulletCount)
        throw GameError("Properties \"initialBulletCount\" and \"maxBulletCount\" must satisfy "
                        "0 <= initialBulletCount <= maxBulletCount");
    // Zero is accepted, so code that divides by the number of bullets must handle it.
    if (mNumBullets < 0)
        throw GameError("Property \"numBullets\" must not be negative");
}

// The weapon receives a reference to this type and does not own it, so the type must outlive the
// weapon. The caller owns the result.
std::unique_ptr<Weapon> WeaponType::createWeapon(const std::string& name, Ogre::SceneManager& sceneManager,
                                                 const LevelContext& level)
{
    return std::make_unique<Weapon>(name, *this, sceneManager, level);
}

} // namespace Tarvek
