// The weapon registry: every weapon type of "/levels/weapons.xml" and the one weapon of each
// type, both by name, and the aim that the player's shots follow.
//
// Owner: the level world, one per running level; it goes with every type and weapon (and
// their entities). It owns the callback of the weapons' shoot animations.
#pragma once
#include "core/DataPath.h"
#include "core/Singleton.h"
#include "world/FilteredRaycast.h"
#include <OgreRay.h>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Ogre
{
class SceneManager;
}

namespace Tarvek
{

class GameCamera;
class LevelContext;

class Weapon;
class WeaponShootAC;
class WeaponType;

class WeaponManager : public Singleton<WeaponManager>
{
public:
    // Gives the ray the player aims along; false when there is nothing to aim with.
    using AimSource = std::function<bool(Ogre::Ray& ray)>;
    // What the aim ray looks for: the same kinds a player's shot can strike.
    static constexpr int AimMask = 0x1D78;
    static constexpr float AimLength = 90000.0f;

    // Reads `path`: each "weapon" element ("name", a "property_set" with every key) becomes a
    // type and its weapon. Errors name the file and the weapon; the types' "index" values must
    // be 0 .. (number of types - 1), each once, as they number the player's weapon slots.
    // Weapon entities are made in sceneManager; the aim is cast in physicsScene; the weapons
    // shoot in the level of `level`, whose special effects the types' names are checked against.
    WeaponManager(const LevelContext& level, Ogre::SceneManager& sceneManager, Physics::Scene* physicsScene,
                  const std::string& path = dataPath("/levels/weapons.xml"));
    ~WeaponManager();

    // Unknown names throw "\"<name>\" weapon type doesn't exist".
    WeaponType& getWeaponType(const std::string& name) const;
    // Unknown names throw "\"<name>\" weapon doesn't exist".
    Weapon& getWeapon(const std::string& name) const;
    // Every weapon in name order.
    const std::map<std::string, std::unique_ptr<Weapon>>& getWeapons() const { return mWeapons; }
    const std::map<std::string, std::unique_ptr<WeaponType>>& getWeaponTypes() const { return mTypes; }

    // The aim: by default the ray from the game camera through the screen's centre column
    // at the GUI cursor's height (cursorAimRay); tests give their own.
    void setAimSource(AimSource source) { mAimSource = std::move(source); }
    // The nearest point under the aim of a kind in AimMask; false when the aim finds nothing.
    bool findAimPoint(Ogre::Vector3& point);

    // The default aim: through the GUI cursor from `camera`.
    static bool cursorAimRay(const GameCamera& camera, Ogre::Ray& ray);

    // The shoot callback the weapons' shoot animations call.
    WeaponShootAC& getShootCallback() const { return *mShootCallback; }
    const LevelContext& level() const { return mLevel; }

private:
    void load(const std::string& path, Ogre::SceneManager& sceneManager);

    const LevelContext& mLevel;
    std::unique_ptr<WeaponShootAC> mShootCallback;
    std::map<std::string, std::unique_ptr<WeaponType>> mTypes;
    std::map<std::string, std::unique_ptr<Weapon>> mWeapons;
    AimSource mAimSource;
    std::unique_ptr<FilteredRaycast> mAimRay;
};

} // namespace Tarvek
