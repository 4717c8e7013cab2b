// Explosions: rings that grow on the ground plane and damage, once each, every object they
// reach (breakable objects, structures, enemy generators, enemies, land mines, then the
// player). Heights are ignored: distances are measured in the horizontal plane.
//
// Owner: the level world, one per running level, which updates it every frame. Explosions are not saved. What
// can be damaged comes from an ExplosionTargets (the level's registries); the manager does not own it.
#pragma once
#include "core/Singleton.h"
#include "core/ISerializable.h"
#include <OgreVector.h>
#include <list>
#include <set>
#include <vector>

namespace Tarvek
{

// An object an explosion may damage: an identity and where it stands.
struct ExplosionTarget
{
    const void* object;
    Ogre::Vector3 position;
};

class ExplosionTargets
{
public:
    virtual ~ExplosionTargets() = default;
    // Appends every object an explosion can damage, in the order they are damaged.
    virtual void collect(std::vector<ExplosionTarget>& targets) = 0;
    // Deals `power` damage to an object given by collect() in this update.
    virtual void damage(const void* object, int power) = 0;
};

class ExplosionManager : public ISerializable, public Singleton<ExplosionManager>
{
public:
    struct Explosion
    {
        Ogre::Vector3 position; // Y is 0
        float speed;            // growth of the radius, units per second
        float radius;           // final radius
        int power;              // damage dealt to each object reached
        bool alive = true;
        float currentRadius = 0.0f;
        std::set<const void*> hitObjects;
    };

    explicit ExplosionManager(ExplosionTargets* targets = nullptr) : mTargets(targets) {}
    ~ExplosionManager() override = default;

    void setTargets(ExplosionTargets* targets) { mTargets = targets; }
    ExplosionTargets* getTargets() const { return mTargets; }

    // A new ring at position (its height dropped).
    void createExplosion(const Ogre::Vector3& position, float speed, float radius, int power);
    // Grows every ring, damages what it reached and removes the rings that reached their
    // radius (their last update still damages at the full radius). Damage may start new
    // explosions; they grow from the next update.
    void update(float dt);

    const std::list<Explosion>& getExplosions() const { return mExplosions; }
    // Every ring goes at once (the level they belong to is replaced).
    void clear() { mExplosions.clear(); }

    std::unique_ptr<TiXmlElement> serialize() const override;
    void deserialize(const TiXmlElement&) override;

private:
    void grow(Explosion& explosion, float dt);

    ExplosionTargets* mTargets;
    std::list<Explosion> mExplosions;
    std::vector<ExplosionTarget> mTargetBuffer;
};

} // namespace Tarvek
