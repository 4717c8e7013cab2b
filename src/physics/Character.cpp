#include "physics/Character.h"
#include "physics/CapsuleSweep.h"
#include "physics/Convert.h"
#include "physics/Scale.h"
#include "physics/Scene.h"
#include "core/Error.h"
#include <btBulletDynamicsCommon.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <algorithm>
#include <array>
#include <cmath>

namespace Tarvek::Physics
{
namespace
{

const Ogre::Vector3 kUp = Ogre::Vector3::UNIT_Y;
// A resting character makes a full move at least this often, for changes the scene does not
// count (a dynamic body pushed under or into it).
constexpr int kRestingMovesBetweenChecks = 16;
// Motions shorter than this are not worth a sweep.
constexpr float kTinyMotion = 1e-3f;

SceneObject* ownerOf(const btCollisionObject* object)
{
    return object ? static_cast<SceneObject*>(object->getUserPointer()) : nullptr;
}

// Everything solid except the character itself; surfaces the motion leaves or runs along
// do not stop it (otherwise a character would stick to the floor it walks on). Triangle meshes
// and capsules (other characters) are set aside for sweepSetAside, which meets them in closed
// form.
class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback
{
public:
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestConvexResultCallback(from, to), mSelf(self), mMotion(to - from)
    {
        m_collisionFilterGroup = GroupCharacter;
        m_collisionFilterMask = GroupSolid;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        if (proxy->m_clientObject == mSelf || (proxy->m_collisionFilterGroup & m_collisionFilterMask) == 0)
            return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int type = object->getCollisionShape()->getShapeType();
        if ((type != TRIANGLE_MESH_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE) ||
            mSetAsideCount == mSetAside.size())
            return true;
        mSetAside[mSetAsideCount++] = object;
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (normal.dot(mMotion) >= 0)
            return 1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    void sweepSetAside(const btCapsuleShape& capsule, const btVector3& from);

private:
    void sweepMesh(const btCapsuleShape& capsule, const btVector3& from, const btCollisionObject& mesh);
    void sweepCapsule(const btCapsuleShape& capsule, const btVector3& from, const btCollisionObject& other);

    const btCollisionObject* mSelf;
    btVector3 mMotion;
    // Bullet's needsCollision is const, but it is where these are met.
    mutable std::array<const btCollisionObject*, 32> mSetAside{};
    mutable std::size_t mSetAsideCount = 0;
};

// The triangles of a mesh in the swept box, met in closed form (Bullet's convex cast iterates on
// each).
class MeshSweep : public btTriangleCallback
{
public:
    MeshSweep(const btCapsuleShape& capsule, const btVector3& from, const btVector3& motion,
              const btCollisionObject& mesh, btCollisionWorld::ConvexResultCallback& result)
        : mMesh(mesh), mResult(result)
    {
        const btTransform& toWorld = mesh.getWorldTransform();
        const btTransform toLocal = toWorld.inverse();
        mBasis = toWorld.getBasis();
        const btVector3 axis = toLocal.getBasis() * btVector3(0, capsule.getHalfHeight(), 0);
        const btVector3 start = toLocal * from;
        mMotion = toLocal.getBasis() * motion;
        mBottom = start - axis;
        mTop = start + axis;
        // The mesh's margin thickens its triangles.
        mRadius = capsule.getRadius() + mesh.getCollisionShape()->getMargin();
    }

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override
    {
        CapsuleSweepHit hit;
        if (!sweepCapsuleTriangle(mBottom, mTop, mRadius, mMotion, triangle[0], triangle[1], triangle[2],
                                  hit) ||
            hit.fraction > mResult.m_closestHitFraction)
            return;
        btCollisionWorld::LocalShapeInfo shape{partId, triangleIndex};
        btCollisionWorld::LocalConvexResult result(&mMesh, &shape, mBasis * hit.normal,
                                                   mMesh.getWorldTransform() * hit.point, hit.fraction);
        mResult.addSingleResult(result, true);
    }

private:
    const btCollisionObject& mMesh;
    btCollisionWorld::ConvexResultCallback& mResult;
    btMatrix3x3 mBasis;
    btVector3 mBottom, mTop, mMotion;
    btScalar mRadius = 0;
};

void SweepCallback::sweepSetAside(const btCapsuleShape& capsule, const btVector3& from)
{
    for (std::size_t i = 0; i < mSetAsideCount; ++i)
    {
        const btCollisionObject& object = *mSetAside[i];
        if (object.getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE)
            sweepCapsule(capsule, from, object);
        else
            sweepMesh(capsule, from, object);
    }
    mSetAsideCount = 0;
}

void SweepCallback::sweepMesh(const btCapsuleShape& capsule, const btVector3& from,
                              const btCollisionObject& mesh)
{
    MeshSweep triangles(capsule, from, mMotion, mesh, *this);
    const btTransform toLocal = mesh.getWorldTransform().inverse();
    btVector3 boxMin, boxMax;
    capsule.getAabb(btTransform(toLocal.getBasis()), boxMin, boxMax);
    const btVector3 start = toLocal * from;
    // Bullet's query is not const, but walking the tree changes nothing.
    const_cast<btBvhTriangleMeshShape*>(static_cast<const btBvhTriangleMeshShape*>(mesh.getCollisionShape()))
        ->performConvexcast(&triangles, start, start + toLocal.getBasis() * mMotion, boxMin, boxMax);
}

// Two capsules touch where their cores come within the sum of their radii: the other's core is
// a triangle with two corners in one place.
void SweepCallback::sweepCapsule(const btCapsuleShape& capsule, const btVector3& from,
                                 const btCollisionObject& other)
{
    const auto& shape = static_cast<const btCapsuleShape&>(*other.getCollisionShape());
    const btTransform& pose = other.getWorldTransform();
    btVector3 half(0, 0, 0);
    half[shape.getUpAxis()] = shape.getHalfHeight();
    const btVector3 otherBottom = pose * -half, otherTop = pose * half;
    const btVector3 axis(0, capsule.getHalfHeight(), 0);
    CapsuleSweepHit hit;
    if (!sweepCapsuleTriangle(from - axis, from + axis, capsule.getRadius() + shape.getRadius(), mMotion,
                              otherBottom, otherTop, otherTop, hit) ||
        hit.fraction > m_closestHitFraction)
        return;
    btCollisionWorld::LocalConvexResult result(&other, nullptr, hit.normal,
                                               hit.point + hit.normal * shape.getRadius(), hit.fraction);
    addSingleResult(result, true);
}

class ProbeCallback : public btCollisionWorld::ClosestRayResultCallback
{
public:
    ProbeCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), mSelf(self)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return proxy->m_clientObject != mSelf && (proxy->m_collisionFilterGroup & GroupSolid) != 0;
    }

private:
    const btCollisionObject* mSelf;
};

// The deepest overlap of the character with anything solid, or with anything solid that can
// move.
class PenetrationCallback : public btCollisionWorld::ContactResultCallback
{
public:
    PenetrationCallback(const btCollisionObject* self, bool withStatic) : mSelf(self), mWithStatic(withStatic)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return proxy->m_clientObject != mSelf && (proxy->m_collisionFilterGroup & GroupSolid) != 0 &&
               (mWithStatic ||
                !static_cast<const btCollisionObject*>(proxy->m_clientObject)->isStaticObject());
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override
    {
        const btScalar depth = -point.getDistance();
        if (depth > deepest)
        {
            deepest = depth;
            // The normal points from b to a: push the character out along it.
            push = (a->getCollisionObject() == mSelf ? 1.0f : -1.0f) * point.m_normalWorldOnB * depth;
        }
        return 0;
    }
    btScalar deepest = 0.0f;
    btVector3 push{0, 0, 0};

private:
    const btCollisionObject* mSelf;
    bool mWithStatic;
};

} // namespace

struct Character::Sweep
{
    bool hit = false;
    float fraction = 1.0f;
    Ogre::Vector3 normal = Ogre::Vector3::ZERO;
    Ogre::Vector3 point = Ogre::Vector3::ZERO;
    const btCollisionObject* object = nullptr;
};

void CharacterController::addHitReport(CharacterHitReport* report)
{
    if (std::find(mReports.begin(), mReports.end(), report) == mReports.end())
        mReports.push_back(report);
}

void CharacterController::removeHitReport(CharacterHitReport* report)
{
    mReports.erase(std::remove(mReports.begin(), mReports.end(), report), mReports.end());
}

Character::Character(const std::string& name, Scene& scene, const Pose& pose, const CharacterParams& params)
    : SceneObject(Kind::Character, name, scene), mParams(params), mCosSlopeLimit(std::cos(params.slopeLimit)),
      mPosition(pose.position), mOrientation(pose.orientation)
{
    mShape = std::make_unique<btCapsuleShape>(params.radius, params.height);
    mObject = std::make_unique<btCollisionObject>();
    mObject->setCollisionShape(mShape.get());
    mObject->setCollisionFlags(mObject->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    mObject->setActivationState(DISABLE_DEACTIVATION);
    mObject->setUserPointer(static_cast<SceneObject*>(this));
    mObject->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(mPosition)));
    mCollisionObject = mObject.get();
    mTouched.reserve(8);
}

Character::~Character() = default;

void Character::addMovement(int movement)
{
    switch (movement)
    {
    case NegativeX:
        mDirection.x -= 1.0f;
        break;
    case PositiveX:
        mDirection.x += 1.0f;
        break;
    case NegativeZ:
        mDirection.z -= 1.0f;
        break;
    case PositiveZ:
        mDirection.z += 1.0f;
        break;
    default:
        break;
    }
}

void Character::setRawNextMovementDirection(const Ogre::Vector3& direction)
{
    mDirection = direction;
}

void Character::setPosition(const Ogre::Vector3& position)
{
    mPosition = position;
    mOnGround = false;
    mResting = false;
    mSweptClear = false;
    placeCollisionObject();
}

Ogre::SceneNode* Character::createNode()
{
    if (mNode)
        return mNode;
    Ogre::SceneManager* manager = mScene->getSceneManager();
    if (!manager)
        throw GameError("Character \"" + mName +
                        "\" can't have a scene node: its scene has no scene manager");
    mNode = manager->getRootSceneNode()->createChildSceneNode(mPosition, mOrientation);
    return mNode;
}

void Character::render(float)
{
    if (!mNode)
        return;
    mNode->setPosition(mPosition);
    mNode->setOrientation(mOrientation);
}

void Character::placeCollisionObject()
{
    mObject->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(mPosition)));
    if (!mDestroyed)
        mScene->getBulletWorld()->updateSingleAabb(mObject.get());
}

Character::Sweep Character::sweep(const Ogre::Vector3& from, const Ogre::Vector3& to) const
{
    Sweep result;
    if (from.squaredDistance(to) < kTinyMotion * kTinyMotion)
        return result;
    const btVector3 start = toBullet(from);
    const btVector3 end = toBullet(to);
    SweepCallback callback(start, end, mObject.get());
    mScene->getBulletWorld()->convexSweepTest(mShape.get(), btTransform(btQuaternion::getIdentity(), start),
                                              btTransform(btQuaternion::getIdentity(), end), callback, 0.0f);
    callback.sweepSetAside(*mShape, start);
    if (!callback.hasHit())
        return result;
    result.hit = true;
    result.fraction = callback.m_closestHitFraction;
    result.normal = toOgre(callback.m_hitNormalWorld.normalized());
    result.point = toOgre(callback.m_hitPointWorld);
    result.object = callback.m_hitCollisionObject;
    return result;
}

void Character::touch(const btCollisionObject* object)
{
    if (std::find(mTouched.begin(), mTouched.end(), object) == mTouched.end())
        mTouched.push_back(object);
}

bool Character::isWalkable(const Sweep& hit, const Ogre::Vector3& centre) const
{
    if (hit.normal.y >= mCosSlopeLimit)
        return true;
    if (hit.normal.y <= 0.0f)
        return false;
    // A steep normal may come from an edge (the rim of a step) rather than a slope: look
    // straight down just beyond the contact, away from the capsule's axis. Beyond a rim lies
    // the step's top; beyond a slope's contact lies more of the slope.
    Ogre::Vector3 outward(hit.point.x - centre.x, 0.0f, hit.point.z - centre.z);
    if (outward.normalise() < 1e-4f)
        return false;
    const Ogre::Vector3 probe = hit.point + outward;
    ProbeCallback callback(toBullet(probe + kUp * 2.0f), toBullet(probe - kUp * 2.0f), mObject.get());
    mScene->getBulletWorld()->rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
    return callback.hasHit() && callback.m_hitNormalWorld.normalized().y() >= mCosSlopeLimit;
}

Ogre::Vector3 Character::slide(Ogre::Vector3 position, Ogre::Vector3 motion, bool walking)
{
    const Ogre::Vector3 intended = motion;
    for (int i = 0; i < 4 && motion.squaredLength() > kTinyMotion * kTinyMotion; ++i)
    {
        const float length = motion.length();
        const Ogre::Vector3 direction = motion / length;
        const Sweep hit = sweep(position, position + motion);
        if (!hit.hit)
            return position + motion;
        touch(hit.object);
        // Stop a skin's width (measured along the normal) short of the surface.
        const float approach = std::max(-direction.dotProduct(hit.normal), 0.2f);
        const float travel = std::max(0.0f, hit.fraction * length - kCharacterSkin / approach);
        position += direction * travel;
        Ogre::Vector3 rest = motion - direction * travel;
        Ogre::Vector3 normal = hit.normal;
        if (walking)
        {
            // Walking never climbs what it runs into: steps and slopes are taken by the
            // step-up and down passes, so everything met sideways is a wall.
            normal.y = 0.0f;
            if (normal.normalise() < 1e-4f)
                break;
        }
        rest -= normal * rest.dotProduct(normal);
        if (rest.dotProduct(intended) <= 0.0f)
            break;
        motion = rest;
    }
    return position;
}

Ogre::Vector3 Character::tryMove(const Ogre::Vector3& start, const Ogre::Vector3& displacement, float stepUp,
                                 bool& grounded)
{
    Ogre::Vector3 position = start;
    const float rise = std::max(displacement.y, 0.0f);
    const float fall = std::max(-displacement.y, 0.0f);
    grounded = false;

    // Up: the step offset (and any upward motion), stopped by a ceiling.
    float climbed = 0.0f;
    const float up = stepUp + rise;
    if (up > 0.0f)
    {
        const Sweep hit = sweep(position, position + kUp * up);
        climbed = hit.hit ? std::max(0.0f, hit.fraction * up - kCharacterSkin) : up;
        if (hit.hit)
            touch(hit.object);
        position.y += climbed;
    }

    // Sideways.
    const Ogre::Vector3 across(displacement.x, 0.0f, displacement.z);
    if (across.squaredLength() > kTinyMotion * kTinyMotion)
        position = slide(position, across, true);

    // Down: back by the step-up, then the fall.
    const float down = std::max(0.0f, climbed - rise) + fall;
    if (down <= 0.0f)
        return position;
    const Sweep hit = sweep(position, position - kUp * down);
    if (!hit.hit)
        return position - kUp * down;
    touch(hit.object);
    const float approach = std::max(hit.normal.y, 0.2f);
    const float travel = std::max(0.0f, hit.fraction * down - kCharacterSkin / approach);
    position.y -= travel;
    if (isWalkable(hit, position))
    {
        grounded = true;
        return position;
    }
    // Too steep to stand on: slide down along it with what is left of the fall.
    return slide(position, -kUp * (down - travel), false);
}

void Character::recoverFromPenetration(bool withStatic)
{
    for (int i = 0; i < 4; ++i)
    {
        PenetrationCallback callback(mObject.get(), withStatic);
        mScene->getBulletWorld()->contactTest(mObject.get(), callback);
        if (callback.deepest < 0.01f)
            return;
        mPosition += toOgre(callback.push);
        placeCollisionObject();
    }
}

void Character::move(const Ogre::Vector3& displacement)
{
    const bool walking =
        displacement.x * displacement.x + displacement.z * displacement.z > kTinyMotion * kTinyMotion;
    // Standing still on unchanged ground, pulled only down: the full move would end where it
    // starts. Dynamic bodies do not count as changes, so it checks again every so often.
    if (mResting && !walking && displacement.y <= 0.0f && mRestSolidChanges == mScene->getSolidChanges() &&
        ++mRestingMoves < kRestingMovesBetweenChecks)
        return;
    mTouched.clear();
    // Its own sweeps keep it clear of static things, which cannot move into it: they need
    // checking only after it was placed or they changed.
    recoverFromPenetration(!mSweptClear || mRestSolidChanges != mScene->getSolidChanges());
    const Ogre::Vector3 start = mPosition;
    const float stepUp = walking && mOnGround ? mParams.stepOffset : 0.0f;
    bool grounded = false;
    Ogre::Vector3 end = tryMove(start, displacement, stepUp, grounded);
    // A step-up that ends on nothing it can stand on (it met a steep slope, which it slid back
    // down, or it carried the character onto one) was no step: move plainly instead.
    if (stepUp > 0.0f && !grounded)
        end = tryMove(start, displacement, 0.0f, grounded);
    mPosition = end;
    mOnGround = grounded;
    mResting = grounded && !walking && end.squaredDistance(start) < kTinyMotion * kTinyMotion;
    mRestSolidChanges = mScene->getSolidChanges();
    mRestingMoves = 0;
    mSweptClear = true;
    placeCollisionObject();
}

void Character::advance(float dt)
{
    Ogre::Vector3 displacement;
    const Ogre::Vector3& gravity = mScene->getGravity();
    if (mController)
        mController->move(displacement, mDirection, mOrientation, gravity, dt);
    else
        displacement = (gravity + mOrientation * mDirection) * dt;
    mDirection = Ogre::Vector3::ZERO;
    move(displacement);

    const auto& reports = mScene->getCharacterController().getHitReports();
    if (reports.empty())
        return;
    for (const btCollisionObject* object : mTouched)
    {
        SceneObject* owner = ownerOf(object);
        if (!owner || owner->isDestroyed())
            continue;
        for (CharacterHitReport* report : reports)
        {
            if (owner->getKind() == Kind::Actor)
                report->onActor(this, static_cast<Actor*>(owner));
            else if (owner->getKind() == Kind::Character)
                report->onCharacter(this, static_cast<Character*>(owner));
        }
    }
}

} // namespace Tarvek::Physics
