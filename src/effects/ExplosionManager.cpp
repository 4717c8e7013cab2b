/*
 * Grows explosion rings and deals their damage through an ExplosionTargets, asked anew for its
 * objects for each ring. Each ring remembers whom it has hit, so an object is damaged once per
 * ring but can be hit by several rings.
 */
#include "effects/ExplosionManager.h"
#include <tinyxml.h>

namespace Tarvek
{

void ExplosionManager::createExplosion(const Ogre::Vector3& position, float speed, float radius, int power)
{
    Explosion explosion;
    explosion.position = Ogre::Vector3(position.x, 0.0f, position.z);
    explosion.speed = speed;
    explosion.radius = radius;
    explosion.power = power;
    mExplosions.push_back(std::move(explosion));
}

void ExplosionManager::grow(Explosion& explosion, float dt)
{
    // With speed 100, radius 25 and dt 0.1, the ring reaches 10, 20, then 30 cut back to 25, and
    // it dies in that third update after dealing its damage.
    explosion.currentRadius += explosion.speed * dt;
    if (explosion.currentRadius >= explosion.radius)
    {
        explosion.alive = false;
        explosion.currentRadius = explosion.radius;
    }
    if (!mTargets)
        return;
    // Collected first: damage may kill objects and change the level's registries.
    mTargetBuffer.clear();
    mTargets->collect(mTargetBuffer);
    const float reachSquared = explosion.currentRadius * explosion.currentRadius;
    for (const ExplosionTarget& target : mTargetBuffer)
    {
        if (explosion.hitObjects.count(target.object))
            continue;
        const Ogre::Vector3 flat(target.position.x, 0.0f, target.position.z);
        if (flat.squaredDistance(explosion.position) < reachSquared)
        {
            // Recorded before the damage call, so the hit already counts while damage runs its
            // consequences.
            explosion.hitObjects.insert(target.object);
            mTargets->damage(target.object, explosion.power);
        }
    }
}

void ExplosionManager::update(float dt)
{
    // Explosions started by this update's damage wait for the next one.
    size_t count = mExplosions.size();
    for (auto it = mExplosions.begin(); count > 0; --count)
    {
        grow(*it, dt);
        if (it->alive)
            ++it;
        else
            it = mExplosions.erase(it);
    }
}

std::unique_ptr<TiXmlElement> ExplosionManager::serialize() const
{
    return nullptr;
}

void ExplosionManager::deserialize(const TiXmlElement&) {}

} // namespace Tarvek
