/*
 * Runs a ray through the scene's Bullet world and hands the hits to the caster's virtual hooks.
 * castShape() turns the filter into collision groups and runs the ray test with a RayCallback,
 * whose needsCollision() screens objects by group and accept() before their exact test.
 * addSingleResult() then gathers one candidate per object. Nothing reaches onHit() until the test
 * has finished and the candidates are sorted, because Bullet does not deliver hits in order of
 * distance.
 */
#include "physics/RayCaster.h"
#include "physics/Actor.h"
#include "physics/Character.h"
#include "physics/Convert.h"
#include "physics/Scene.h"
#include <btBulletDynamicsCommon.h>
#include <algorithm>
#include <array>

namespace Tarvek::Physics
{

// Collects the nearest hit of each accepted object (at most kMaxHits of them, the nearest).
class RayCallback : public btCollisionWorld::RayResultCallback
{
public:
    static constexpr int kMaxHits = 64;
    struct Candidate
    {
        SceneObject* object;
        btScalar fraction;
        btVector3 normal;
    };

    RayCallback(RayCaster& caster, int groups, bool closestOnly)
        : mCaster(caster), mGroups(groups), mClosestOnly(closestOnly)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        // Only the object's own group counts here, not its mask. The scene's floor plane is in the
        // static group but has no owner, so the owner test below keeps it from being reported.
        if ((proxy->m_collisionFilterGroup & mGroups) == 0)
            return false;
        auto* owner = static_cast<SceneObject*>(
            static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        return owner && !owner->isDestroyed() && mCaster.accept(*owner);
    }

    // Bullet may call this several times for one object, for instance once per triangle of a mesh.
    // The returned fraction is the limit for the rest of the test: hits beyond it are dropped.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        auto* owner = static_cast<SceneObject*>(result.m_collisionObject->getUserPointer());
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const btScalar fraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        // An object already listed keeps its slot and only takes over a nearer hit, so it never
        // uses two of the slots.
        for (int i = 0; i < mCount; ++i)
        {
            if (mHits[i].object == owner)
            {
                if (fraction < mHits[i].fraction)
                    mHits[i] = {owner, fraction, normal};
                return m_closestHitFraction;
            }
        }
        if (mCount < kMaxHits)
            mHits[mCount++] = {owner, fraction, normal};
        else
        {
            // The list is full: a new object replaces the farthest one only if it is nearer. With
            // 64 hits up to fraction 0.9, one at 0.5 evicts the 0.9 and one at 0.95 is dropped.
            auto farthest = std::max_element(mHits.begin(), mHits.end(),
                                             [](const Candidate& a, const Candidate& b)
                                             { return a.fraction < b.fraction; });
            if (fraction < farthest->fraction)
                *farthest = {owner, fraction, normal};
        }
        // Shortening the ray spares Bullet the objects behind this hit. For All the limit stays at
        // 1, so farther objects still arrive.
        if (mClosestOnly)
            m_closestHitFraction = std::min(m_closestHitFraction, fraction);
        return m_closestHitFraction;
    }

    void sort()
    {
        std::sort(mHits.begin(), mHits.begin() + mCount,
                  [](const Candidate& a, const Candidate& b) { return a.fraction < b.fraction; });
    }
    int count() const { return mCount; }
    const Candidate& operator[](int i) const { return mHits[i]; }

private:
    RayCaster& mCaster;
    int mGroups;
    bool mClosestOnly;
    std::array<Candidate, kMaxHits> mHits;
    int mCount = 0;
};

RayCaster::RayCaster(const Ogre::Vector3& origin, const Ogre::Vector3& direction, float length,
                     RayCastType type, Scene* scene)
    : mOrigin(origin), mLength(length), mType(type), mScene(scene)
{
    setDirection(direction);
}

void RayCaster::setDirection(const Ogre::Vector3& direction)
{
    mDirection = direction.normalisedCopy();
}

bool RayCaster::castShape(ActorFilter filter)
{
    // Written as a negated comparison so that a NaN length is refused too. A zero direction stays
    // zero through normalisation and ends here.
    if (!mScene || !(mLength > 0.0f) || mDirection.isZeroLength())
        return false;
    int groups = 0;
    if (filter == ActorFilter::Static || filter == ActorFilter::All)
        groups |= GroupStatic;
    if (filter == ActorFilter::Dynamic || filter == ActorFilter::All)
        groups |= GroupDynamic | GroupKinematic | GroupCharacter;
    const btVector3 from = toBullet(mOrigin);
    const btVector3 to = toBullet(mOrigin + mDirection * mLength);
    RayCallback callback(*this, groups, mType != RayCastType::All);
    mScene->getBulletWorld()->rayTest(from, to, callback);
    callback.sort();
    // Even a shortened ray can leave several candidates, such as one at 0.8 found before one at
    // 0.3. After sorting, the first is the nearest.
    const int reported = mType == RayCastType::All ? callback.count() : std::min(callback.count(), 1);
    for (int i = 0; i < reported; ++i)
    {
        const RayCallback::Candidate& candidate = callback[i];
        RaycastHit hit;
        hit.object = candidate.object;
        if (candidate.object->getKind() == SceneObject::Kind::Actor)
            hit.actor = static_cast<Actor*>(candidate.object);
        else if (candidate.object->getKind() == SceneObject::Kind::Character)
            hit.character = static_cast<Character*>(candidate.object);
        hit.customData = candidate.object->getCustomData();
        hit.point = toOgre(from.lerp(to, candidate.fraction));
        hit.normal = toOgre(candidate.normal.normalized());
        // The fraction runs from 0 at the origin to 1 at the far end, so 0.25 of a 200 unit ray is
        // a distance of 50.
        hit.distance = candidate.fraction * mLength;
        if (!onHit(hit))
            break;
    }
    // Counts what was found, not what was reported, so an onHit() that stops early does not change
    // the result.
    return callback.count() > 0;
}

} // namespace Tarvek::Physics
