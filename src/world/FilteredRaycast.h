// A ray cast that keeps only bodies of chosen object kinds: a hit counts when its owner's
// NxCustomData `kind` shares a bit with the mask (bodies without user data never count; the
// game's user data are all NxCustomData). One HitRecord is kept per body name (the
// first, which is the nearest), and getHits() lists them nearest first. Used by bullets, the
// player's aim and the level's line-of-sight tests.
#pragma once
#include "physics/RayCaster.h"
#include <string>
#include <vector>

namespace Tarvek
{

class NxCustomData;

struct HitRecord
{
    Physics::Actor* actor = nullptr;         // the struck actor, or
    Physics::Character* character = nullptr; // the struck character
    NxCustomData* data = nullptr;            // its owner's user data
    const std::string* name = nullptr;       // the body's name (hits are kept per name)
    Ogre::Vector3 point = Ogre::Vector3::ZERO;
    Ogre::Vector3 normal = Ogre::Vector3::ZERO;
    float distance = 0.0f;
};

class FilteredRaycast : public Physics::RayCaster
{
public:
    FilteredRaycast(int mask, const Ogre::Vector3& origin, const Ogre::Vector3& direction, float length,
                    Physics::RayCastType type, Physics::Scene* scene);

    // Casts anew (forgetting earlier hits); true when any body of the mask was hit.
    bool castShape(Physics::ActorFilter filter = Physics::ActorFilter::All);
    // The kept hits, nearest first (valid until the next castShape).
    const std::vector<HitRecord>& getHits() const { return mHits; }
    int getMask() const { return mMask; }

protected:
    bool accept(const Physics::SceneObject& object) override;
    bool onHit(const Physics::RaycastHit& hit) override;

private:
    int mMask;
    std::vector<HitRecord> mHits;
};

} // namespace Tarvek
