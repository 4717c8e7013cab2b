// The bullet registry: the bullet types of "/levels/bullets.xml", the bullets in flight and
// the shots requested since the last frame. Weapons and enemies request shots with fire();
// the level moves the bullets with update() and resolves their hits with checkHits() later in
// the same frame. A hit calls the struck object's onBulletHit when the shot may damage it,
// shows an impact effect chosen by the struck surface's material and may start an explosion.
//
// Owner: the level world, one per running level; it goes with every type, bullet and queued
// shot. Bullets in flight are not saved.
#pragma once
#include "core/DataPath.h"
#include "core/Singleton.h"
#include "player/Bullet.h"
#include "world/FilteredRaycast.h"
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ogre
{
class SceneManager;
}

namespace Tarvek
{

class LevelContext;

class WeaponManager;

class BulletManager
{
public:
    BulletManager(const BulletManager&) = delete;
    BulletManager& operator=(const BulletManager&) = delete;
    // Kind masks of the hit tests.
    enum HitMask : int
    {
        PlayerShotMask =
            0x1D78, // enemies, breakables, doors, absorbers, solid terrain, CE objects, mines, generators
        EnemyShotMask = 0x1D71, // the same with the player instead of the enemies
        PlayerDamageMask =
            0x1858, // what a player's shot damages: enemies, breakables, absorbers, mines, generators
        EnemyDamageKind = 0x1 // an enemy's shot damages only the player
    };

    // Reads the bullet types of `path` ("bullet" elements: "name", "type" "particle" or
    // "projectile", a "property_set"). Shows bullets in sceneManager; hit tests run in
    // physicsScene (none without one). Errors name the file and the bullet; a special effect
    // the types name that the level's special-effect definitions lack is refused here. Impacts
    // play effects and explosions of the level of `level`.
    BulletManager(const LevelContext& level, Ogre::SceneManager& sceneManager, Physics::Scene* physicsScene,
                  const std::string& path = dataPath("/levels/bullets.xml"));
    ~BulletManager();

    // Requests a shot of the type `name` from position along direction (normalised); the
    // bullet is made in the next update() and first moves in the update after that.
    void fire(const std::string& name, const Ogre::Vector3& position, const Ogre::Vector3& direction);
    // Moves the living bullets, removes the dead ones, then makes the requested bullets.
    // A request of an unknown type throws "Bullet type \"<name>\" doesn't exist".
    void update(float dt);
    // Tests each bullet's last segment against the bodies of its mask (see BulletManager.cpp).
    void checkHits();
    // Drops every bullet and request (the level restarts or reloads).
    void clear();
    // A bullet type that a weapon fires but the file lacks throws, naming both: checked by the
    // owner when the level starts, not at the first shot.
    void requireBulletTypesOf(const WeaponManager& weapons) const;

    // Unknown names throw "Bullet type \"<name>\" doesn't exist".
    BulletType& getBulletType(const std::string& name) const;
    bool hasBulletType(const std::string& name) const { return mTypes.count(name) != 0; }
    const std::map<std::string, std::unique_ptr<BulletType>>& getBulletTypes() const { return mTypes; }
    const std::list<std::unique_ptr<Bullet>>& getBullets() const { return mBullets; }
    size_t getRequestCount() const { return mRequests.size(); }

private:
    const LevelContext& mLevel;
    std::string mPath;

    struct Request
    {
        std::string typeName;
        Ogre::Vector3 position;
        Ogre::Vector3 direction;
    };

    void load(const std::string& path);
    // Resolves the nearest hit of a bullet's segment; false when nothing was struck.
    bool hit(Bullet& bullet, const HitRecord& record);
    void release(std::unique_ptr<Bullet>& bullet);

    std::map<std::string, std::unique_ptr<BulletType>> mPrototypes;
    std::map<std::string, std::unique_ptr<BulletType>> mTypes;
    std::list<std::unique_ptr<Bullet>> mBullets;
    std::vector<Request> mRequests;
    // One ray per mask, reused by every bullet of every frame.
    std::unique_ptr<FilteredRaycast> mPlayerShotRay;
    std::unique_ptr<FilteredRaycast> mEnemyShotRay;
};

} // namespace Tarvek
