// One kind of weapon, one "weapon" entry of "/levels/weapons.xml": its mesh, muzzle, cadence,
// ammunition limits, the bullets it fires and how, the player's animations while holding and
// firing it, and its HUD images. Plain data after loading; owned by the WeaponManager.
#pragma once
#include "core/ISerializable.h"
#include <OgreVector.h>
#include <memory>
#include <string>

namespace Ogre
{
class SceneManager;
}

namespace Tarvek
{

class LevelContext;

class Weapon;

class WeaponType : public ISerializable
{
public:
    // The bullet name of the grenade launcher: it throws grenade objects instead of bullets.
    static constexpr const char* GrenadeBullet = "grenade";

    explicit WeaponType(std::string name) : mName(std::move(name)) {}
    ~WeaponType() override = default;
    WeaponType(const WeaponType&) = delete;
    WeaponType& operator=(const WeaponType&) = delete;

    // A "weapon" element ("name") holding every key in a "property_set".
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Reads every key of the "property_set" child; a missing key throws the property set's
    // "Property \"<key>\" doesn't exist", a value out of its range says which and why.
    void deserialize(const TiXmlElement& element) override;
    // The one weapon of this type, named `name`, with its entity made in sceneManager.
    virtual std::unique_ptr<Weapon> createWeapon(const std::string& name, Ogre::SceneManager& sceneManager,
                                                 const LevelContext& level);

    const std::string& getName() const { return mName; }
    int getIndex() const { return mIndex; }
    const std::string& getMeshName() const { return mMeshName; }
    const Ogre::Vector3& getShootingPos() const { return mShootingPos; }
    float getShootingRate() const { return mShootingRate; }
    int getMaxBulletCount() const { return mMaxBulletCount; }
    int getInitialBulletCount() const { return mInitialBulletCount; }
    const std::string& getBulletName() const { return mBulletName; }
    const std::string& getShootAnimation() const { return mShootAnimation; }
    const std::string& getRestAnimation() const { return mRestAnimation; }
    const std::string& getSafeRestAnimation() const { return mSafeRestAnimation; }
    float getShootTime() const { return mShootTime; }
    const std::string& getShootEffect() const { return mShootEffect; }
    const std::string& getImageInterface() const { return mImageInterface; }
    const std::string& getMiniImageNormalInterface() const { return mMiniImageNormalInterface; }
    const std::string& getMiniImageSelectedInterface() const { return mMiniImageSelectedInterface; }
    int getNumBullets() const { return mNumBullets; }
    float getBulletAngle() const { return mBulletAngle; }

private:
    std::string mName;
    std::string mMeshName;
    Ogre::Vector3 mShootingPos = Ogre::Vector3::ZERO;
    float mShootingRate = 1.0f;
    int mMaxBulletCount = 0;
    int mInitialBulletCount = 0;
    std::string mBulletName;
    std::string mShootAnimation;
    std::string mRestAnimation;
    std::string mSafeRestAnimation;
    float mShootTime = 0.0f;
    std::string mShootEffect;
    int mIndex = 0;
    std::string mImageInterface;
    std::string mMiniImageNormalInterface;
    std::string mMiniImageSelectedInterface;
    int mNumBullets = 1;
    float mBulletAngle = 0.0f;
};

} // namespace Tarvek
