/*
 * Holds the bullet types by name, turns queued shot requests into bullets and settles what those
 * bullets strike. load() clones one of two prototypes for each XML element, picked by its "type"
 * attribute, and files the result under its "name". A shot goes from fire() into mRequests and
 * from there, in update(), through its type's createBullet() into mBullets. Bullets leave that
 * list through release(), which lets the type drop its own data first. checkHits() works on the
 * stretch between a bullet's previous and current position, so it belongs after update().
 */
#include "player/BulletManager.h"
#include "core/LevelContext.h"
#include "core/Error.h"
#include "core/DataError.h"
#include "data/ObjectType.h"
#include "effects/ExplosionManager.h"
#include "effects/SpecialEffectLibrary.h"
#include "effects/SpecialEffectManager.h"
#include "player/ParticleBulletType.h"
#include "player/ProjectileBulletType.h"
#include "player/WeaponManager.h"
#include "player/WeaponType.h"
#include "world/GameObject.h"
#include "world/Terrain.h"
#include <tinyxml.h>

namespace Tarvek
{

namespace
{

// A special effect a bullet type names must exist, or the first impact would end the game.
void requireEffect(const LevelContext& level, const std::string& name)
{
    // An empty name passes, so a bullet type may go without an effect.
    if (!name.empty() && !level.get<SpecialEffectLibrary>().has(name))
        throw GameError("Special effect \"" + name + "\" not found.");
}

} // namespace

BulletManager::BulletManager(const LevelContext& level, Ogre::SceneManager& sceneManager,
                             Physics::Scene* physicsScene, const std::string& path)
    : mLevel(level)
{
    // These two keys are the accepted values of "type". Prototypes are only cloned and never
    // deserialized, so the particle one holds no particle system. Both must be registered before
    // load() runs below.
    mPrototypes["particle"] = std::make_unique<ParticleBulletType>("particle", sceneManager);
    mPrototypes["projectile"] = std::make_unique<ProjectileBulletType>("projectile", sceneManager);
    if (physicsScene)
    {
        const Ogre::Vector3 zero = Ogre::Vector3::ZERO;
        // Only the mask and the cast type given here last: checkHits() sets origin, direction and
        // length before each cast.
        mPlayerShotRay = std::make_unique<FilteredRaycast>(PlayerShotMask, zero, Ogre::Vector3::UNIT_X, 0.0f,
                                                           Physics::RayCastType::All, physicsScene);
        mEnemyShotRay = std::make_unique<FilteredRaycast>(EnemyShotMask, zero, Ogre::Vector3::UNIT_X, 0.0f,
                                                          Physics::RayCastType::All, physicsScene);
    }
    load(path);
}

BulletManager::~BulletManager()
{
    // The types are still alive here, as members are destroyed after this body; release() needs
    // them.
    clear();
}

void BulletManager::load(const std::string& path)
{
    mPath = path;
    TiXmlDocument doc;
    const TiXmlElement& root = loadXmlRoot(doc, path);
    forEachNamedElement(root, "bullet", path,
                        [&](const TiXmlElement& element)
                        {
                            const std::string name = requireAttribute(element, "name");
                            if (mTypes.count(name))
                                throw GameError("Bullet type \"" + std::string(name) + "\" is defined twice");
                            const std::string kind = requireAttribute(element, "type");
                            const auto prototype = mPrototypes.find(kind);
                            if (prototype == mPrototypes.end())
                                throw GameError("\"" + kind + "\" type blueprint doesn't exist");
                            // The clone is read and checked before it enters mTypes, so an
                            // exception on the way frees it and leaves no half-read type in the
                            // map.
                            std::unique_ptr<BulletType> type = prototype->second->clone(name);
                            type->deserialize(element);
                            requireEffect(mLevel, type->getDefaultCollisionFX());
                            for (const auto& effect : type->getCollisionEffects())
                                requireEffect(mLevel, effect.second.sfx);
                            mTypes[name] = std::move(type);
                        });
}

void BulletManager::requireBulletTypesOf(const WeaponManager& weapons) const
{
    for (const auto& entry : weapons.getWeaponTypes())
    {
        const std::string& bullet = entry.second->getBulletName();
        // Weapons that fire GrenadeBullet are exempt, as that name needs no entry in mTypes.
        if (bullet != WeaponType::GrenadeBullet && !hasBulletType(bullet))
            throw GameError("Bullet type \"" + entry.second->getBulletName() + "\" of weapon \"" +
                            entry.first + "\" doesn't exist (in " + mPath + ")");
    }
}

BulletType& BulletManager::getBulletType(const std::string& name) const
{
    const auto it = mTypes.find(name);
    if (it == mTypes.end())
        throw GameError("Bullet type \"" + name + "\" doesn't exist");
    return *it->second;
}

void BulletManager::fire(const std::string& name, const Ogre::Vector3& position,
                         const Ogre::Vector3& direction)
{
    // The name is not looked up here; an unknown one throws later, from update().
    mRequests.push_back({name, position, direction});
}

void BulletManager::release(std::unique_ptr<Bullet>& bullet)
{
    // The type goes first because it may find its data by the bullet's address, as
    // ParticleBulletType does. The list slot is left null, so callers erase it or clear the list.
    bullet->getType().destroyBullet(*bullet);
    bullet.reset();
}

void BulletManager::update(float dt)
{
    // A bullet that stops being alive during its move stays listed until the next update(), so
    // checkHits() can still test its last segment.
    for (auto it = mBullets.begin(); it != mBullets.end();)
    {
        if ((*it)->isAlive())
        {
            (*it)->update(dt);
            ++it;
        }
        else
        {
            release(*it);
            it = mBullets.erase(it);
        }
    }
    // Requests made while bullets are created (none today) wait for the next update.
    const size_t count = mRequests.size();
    for (size_t i = 0; i < count; ++i)
    {
        const Request& request = mRequests[i];
        mBullets.push_back(getBulletType(request.typeName).createBullet(request.position, request.direction));
    }
    mRequests.erase(mRequests.begin(), mRequests.begin() + static_cast<std::ptrdiff_t>(count));
}

// For each bullet in flight order: the segment it flew in its last move is cast against the
// bodies its mask keeps (player shots and enemy shots differ); the nearest body struck takes
// the hit, and the bullet ends there.
void BulletManager::checkHits()
{
    // Both rays are made together, so testing one is enough.
    if (!mPlayerShotRay)
        return;
    for (auto it = mBullets.begin(); it != mBullets.end();)
    {
        Bullet& bullet = **it;
        Ogre::Vector3 segment = bullet.getCurrent() - bullet.getPrevious();
        const float length = segment.length();
        // Without movement there is no direction to cast along, and the division below needs a
        // length above zero.
        if (length <= 0.0001f)
        {
            ++it;
            continue;
        }
        // A move from (0, 0, 0) to (30, 40, 0) has length 50 and gives the direction (0.6, 0.8,
        // 0).
        segment /= length;
        FilteredRaycast& ray = bullet.getType().isEnemyBullet() ? *mEnemyShotRay : *mPlayerShotRay;
        ray.setOrigin(bullet.getPrevious());
        ray.setDirection(segment);
        ray.setLength(length);
        if (!ray.castShape(Physics::ActorFilter::All) || ray.getHits().empty() ||
            !hit(bullet, ray.getHits().front()))
        {
            ++it;
            continue;
        }
        release(*it);
        it = mBullets.erase(it);
    }
}

bool BulletManager::hit(Bullet& bullet, const HitRecord& record)
{
    if (!record.data)
        return false;
    BulletType& type = bullet.getType();
    // The kind is a bit tested against the masks. A kind of 0x20 is in PlayerShotMask but not in
    // PlayerDamageMask, so such a body stops a player's shot without being damaged.
    const int kind = record.data->kind;
    GameObject* object = kind == ObjectKind::SolidTerrain ? nullptr : dynamic_cast<GameObject*>(record.data);

    // Damage: player shots hurt what the player fights, enemy shots only the player.
    if (object && (type.isEnemyBullet() ? kind == EnemyDamageKind : (kind & PlayerDamageMask) != 0))
        object->onBulletHit(&bullet);

    // Taken before setCurrent() moves the segment's end; a hit right at its start would leave no
    // direction.
    const Ogre::Vector3 direction = (bullet.getCurrent() - bullet.getPrevious()).normalisedCopy();
    // Turns the effect's +X along the flight. The fallback axis serves a flight along -X, where
    // the shortest turn has no single axis.
    const Ogre::Quaternion orientation =
        Ogre::Vector3::UNIT_X.getRotationTo(direction, Ogre::Vector3::UNIT_Y);
    bullet.setCurrent(record.point);
    type.updateBullet(bullet);

    // One explosion per impact (a second ring at the same point would deal its damage twice).
    if (type.explodesOnImpact())
    {
        mLevel.get<ExplosionManager>().createExplosion(record.point, type.getExplosionSpeed(),
                                                       type.getExplosionRadius(), type.getExplosionPower());
    }

    // An object without a type passes an empty material name. Data that is neither a GameObject
    // nor solid terrain gets the default effect.
    if (object)
        type.playCollisionFX(mLevel, object->getType() ? object->getType()->getMaterial() : std::string(),
                             record.point, orientation);
    else if (const auto* terrain =
                 kind == ObjectKind::SolidTerrain ? dynamic_cast<TerrainCollision*>(record.data) : nullptr)
        type.playCollisionFX(mLevel, terrain->getMaterial(), record.point, orientation);
    else
        BulletType::playEffect(mLevel, type.getDefaultCollisionFX(), record.point, orientation);
    return true;
}

void BulletManager::clear()
{
    for (std::unique_ptr<Bullet>& bullet : mBullets)
        release(bullet);
    mBullets.clear();
    mRequests.clear();
}

} // namespace Tarvek
