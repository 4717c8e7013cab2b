// The one weapon of a weapon type, owned by the WeaponManager for the whole level: its
// entity ("weapon_<name>", hung on the holder's hand while selected), its ammunition and the
// level where the player picked it up. shoot() fires one shot of the type from the holder's
// shooting node towards whatever lies under the aim.
#pragma once
#include "core/ISerializable.h"
#include <memory>
#include <string>

namespace Ogre
{
class Entity;
class SceneManager;
} // namespace Ogre

namespace Tarvek
{

class LevelContext;

class IWeaponOwner;
class WeaponType;

class Weapon : public ISerializable
{
public:
    // Ammunition at this count never runs out.
    static constexpr int EndlessBullets = 9999;
    // What a weapon whose bullets are "grenade" throws, and how far above the aim (radians).
    static constexpr const char* GrenadeBlueprint = "Grenade01";
    static constexpr float kGrenadeRaise = 0.2f;

    // Creates the entity from the type's "meshName"; starts with "initialBulletCount". Its
    // shots fly in the level of `level`.
    Weapon(const std::string& name, WeaponType& type, Ogre::SceneManager& sceneManager,
           const LevelContext& level);
    ~Weapon() override;
    Weapon(const Weapon&) = delete;
    Weapon& operator=(const Weapon&) = delete;

    // "weapon" ("name", "pickUpInLevel") holding a property set of "type" and "bulletCount".
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Takes "bulletCount" from the element's property set (the holder reads the attributes).
    void deserialize(const TiXmlElement& element) override;

    // One shot (see Weapon.cpp): uses a bullet, queues the type's bullets along the aim,
    // shows the muzzle effect and, once empty, makes the holder change weapons. Nothing
    // happens without bullets or without a holder.
    void shoot();
    // Adds ammunition, capped at the type's "maxBulletCount".
    void addBullets(int count);

    const std::string& getName() const { return mName; }
    WeaponType& getType() const { return *mType; }
    int getIndex() const;
    int getBulletCount() const { return mBulletCount; }
    void setBulletCount(int count) { mBulletCount = count; }
    const std::string& getPickUpInLevel() const { return mPickUpInLevel; }
    void setPickUpInLevel(const std::string& level) { mPickUpInLevel = level; }
    IWeaponOwner* getOwner() const { return mOwner; }
    void setOwner(IWeaponOwner* owner) { mOwner = owner; }
    Ogre::Entity* getEntity() const { return mEntity; }
    const std::string& getShootAnimation() const;
    const std::string& getRestAnimation() const;
    // The user data of the weapon's animation callbacks: its slot index, which names it
    // among the registry's weapons.
    unsigned int getHandle() const { return static_cast<unsigned int>(getIndex()); }

private:
    // Spawns the grenade at the muzzle and throws it along the aim, raised a little.
    void throwGrenade(const Ogre::Vector3& origin, const Ogre::Vector3& direction);
    std::string mName;
    WeaponType* mType;
    Ogre::SceneManager* mSceneManager;
    const LevelContext& mLevel;
    Ogre::Entity* mEntity = nullptr;
    IWeaponOwner* mOwner = nullptr;
    std::string mPickUpInLevel;
    int mBulletCount;
};

} // namespace Tarvek
