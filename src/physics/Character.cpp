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

// The closest of the surfaces a sweep meets, leaving out those the motion leaves or runs along
// (otherwise a character would stick to the floor it walks on).
class SweepResult : public btCollisionWorld::ClosestConvexResultCallback
{
public:
    SweepResult(const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), mMotion(to - from)
    {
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
    // Offers a contact found in closed form, in world space.
    void offer(const btCollisionObject* object, btCollisionWorld::LocalShapeInfo* shape,
               const CapsuleSweepHit& hit, const btVector3& point)
    {
        if (hit.fraction > m_closestHitFraction)
            return;
        btCollisionWorld::LocalConvexResult result(object, shape, hit.normal, point, hit.fraction);
        addSingleResult(result, true);
    }

private:
    btVector3 mMotion;
};

bool boxesOverlap(const btVector3& minA, const btVector3& maxA, const btVector3& minB, const btVector3& maxB)
{
    return minA.x() <= maxB.x() && minB.x() <= maxA.x() && minA.y() <= maxB.y() && minB.y() <= maxA.y() &&
           minA.z() <= maxB.z() && minB.z() <= maxA.z();
}

bool boxInside(const btVector3& min, const btVector3& max, const btVector3& outerMin,
               const btVector3& outerMax)
{
    return min.x() >= outerMin.x() && min.y() >= outerMin.y() && min.z() >= outerMin.z() &&
           max.x() <= outerMax.x() && max.y() <= outerMax.y() && max.z() <= outerMax.z();
}

} // namespace

// What one move can meet, gathered from a box its sweeps stay inside: the broadphase and each
// mesh's tree are walked once per move instead of once per sweep, and every sweep of the move
// tests only what overlaps its own box. Mesh triangles are kept in world space and, like other
// characters' capsules, met in closed form (Bullet's convex cast iterates on each); anything
// else goes through Bullet's cast. Characters move one at a time, so the scene's controller
// lends them one set of buffers.
struct CharacterSweepCandidates
{
    struct Triangle
    {
        SweepTriangle shape;
        // Its bounds, thickened by the mesh's margin.
        btVector3 min, max;
        btScalar margin;
        const btCollisionObject* mesh;
        int part, index;
    };
    struct Body
    {
        const btCollisionObject* object;
        btVector3 min, max;
    };
    std::vector<Triangle> triangles;
    std::vector<Body> capsules;
    std::vector<Body> others;
    // The box gathered from, and the character it was gathered for.
    btVector3 min{0, 0, 0}, max{0, 0, 0};
    const Character* owner = nullptr;
};

namespace
{

// Everything solid except the character itself, sorted by how its sweeps meet it.
class GatherCallback : public btBroadphaseAabbCallback, public btTriangleCallback
{
public:
    GatherCallback(CharacterSweepCandidates& candidates, const btCollisionObject* self)
        : mCandidates(candidates), mSelf(self)
    {
    }
    bool process(const btBroadphaseProxy* proxy) override
    {
        if (proxy->m_clientObject == mSelf || (proxy->m_collisionFilterGroup & GroupSolid) == 0)
            return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        switch (object->getCollisionShape()->getShapeType())
        {
        case TRIANGLE_MESH_SHAPE_PROXYTYPE:
            gatherMesh(*object);
            break;
        case CAPSULE_SHAPE_PROXYTYPE:
            mCandidates.capsules.push_back({object, proxy->m_aabbMin, proxy->m_aabbMax});
            break;
        default:
            mCandidates.others.push_back({object, proxy->m_aabbMin, proxy->m_aabbMax});
            break;
        }
        return true;
    }
    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override
    {
        CharacterSweepCandidates::Triangle& kept = mCandidates.triangles.emplace_back();
        kept.shape =
            makeSweepTriangle(mToWorld * triangle[0], mToWorld * triangle[1], mToWorld * triangle[2]);
        kept.min = kept.shape.corners[0];
        kept.max = kept.shape.corners[0];
        for (int i = 1; i < 3; ++i)
        {
            kept.min.setMin(kept.shape.corners[i]);
            kept.max.setMax(kept.shape.corners[i]);
        }
        const btVector3 margin(mMargin, mMargin, mMargin);
        kept.min -= margin;
        kept.max += margin;
        kept.margin = mMargin;
        kept.mesh = mMesh;
        kept.part = partId;
        kept.index = triangleIndex;
    }

private:
    void gatherMesh(const btCollisionObject& mesh)
    {
        mMesh = &mesh;
        mToWorld = mesh.getWorldTransform();
        mMargin = mesh.getCollisionShape()->getMargin();
        // The gathered box in the mesh's frame: its centre carried over, its half extents through
        // the absolute rotation.
        const btTransform toLocal = mToWorld.inverse();
        const btVector3 centre = toLocal * ((mCandidates.min + mCandidates.max) * btScalar(0.5));
        const btVector3 half = (mCandidates.max - mCandidates.min) * btScalar(0.5);
        const btMatrix3x3 rotation = toLocal.getBasis().absolute();
        const btVector3 localHalf(rotation[0].dot(half), rotation[1].dot(half), rotation[2].dot(half));
        static_cast<const btConcaveShape*>(mesh.getCollisionShape())
            ->processAllTriangles(this, centre - localHalf, centre + localHalf);
    }

    CharacterSweepCandidates& mCandidates;
    const btCollisionObject* mSelf;
    const btCollisionObject* mMesh = nullptr;
    btTransform mToWorld;
    btScalar mMargin = 0;
};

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

CharacterController::CharacterController() : mSweepCandidates(std::make_unique<CharacterSweepCandidates>()) {}

CharacterController::~CharacterController() = default;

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

void Character::gather(const btVector3& min, const btVector3& max)
{
    CharacterSweepCandidates& candidates = mScene->getCharacterController().sweepCandidates();
    candidates.triangles.clear();
    candidates.capsules.clear();
    candidates.others.clear();
    candidates.min = min;
    candidates.max = max;
    candidates.owner = this;
    GatherCallback callback(candidates, mObject.get());
    mScene->getBulletWorld()->getBroadphase()->aabbTest(min, max, callback);
}

Character::Sweep Character::sweep(const Ogre::Vector3& from, const Ogre::Vector3& to)
{
    Sweep result;
    if (from.squaredDistance(to) < kTinyMotion * kTinyMotion)
        return result;
    const btVector3 start = toBullet(from);
    const btVector3 end = toBullet(to);
    const btVector3 motion = end - start;
    const btScalar radius = mShape->getRadius();
    const btVector3 half(radius, mShape->getHalfHeight() + radius, radius);
    btVector3 min = start, max = start;
    min.setMin(end);
    max.setMax(end);
    min -= half;
    max += half;

    CharacterSweepCandidates& candidates = mScene->getCharacterController().sweepCandidates();
    if (candidates.owner != this || !boxInside(min, max, candidates.min, candidates.max))
    {
        // Beyond what the move gathered (or another character's): gather this sweep's own box.
        btVector3 gatherMin = min, gatherMax = max;
        if (candidates.owner == this)
        {
            gatherMin.setMin(candidates.min);
            gatherMax.setMax(candidates.max);
        }
        gather(gatherMin, gatherMax);
    }

    SweepResult closest(start, end);
    const btVector3 axis(0, mShape->getHalfHeight(), 0);
    const btVector3 bottom = start - axis, top = start + axis;
    CapsuleSweepHit hit;
    for (CharacterSweepCandidates::Triangle& triangle : candidates.triangles)
    {
        if (!boxesOverlap(min, max, triangle.min, triangle.max) ||
            !sweepCapsuleTriangle(bottom, top, radius + triangle.margin, motion, triangle.shape, hit))
            continue;
        btCollisionWorld::LocalShapeInfo shape{triangle.part, triangle.index};
        closest.offer(triangle.mesh, &shape, hit, hit.point);
    }
    // Two capsules touch where their cores come within the sum of their radii.
    for (const CharacterSweepCandidates::Body& body : candidates.capsules)
    {
        if (!boxesOverlap(min, max, body.min, body.max))
            continue;
        const auto& shape = static_cast<const btCapsuleShape&>(*body.object->getCollisionShape());
        const btTransform& pose = body.object->getWorldTransform();
        btVector3 otherHalf(0, 0, 0);
        otherHalf[shape.getUpAxis()] = shape.getHalfHeight();
        const btVector3 otherBottom = pose * -otherHalf, otherTop = pose * otherHalf;
        if (sweepCapsuleSegment(bottom, top, radius + shape.getRadius(), motion, otherBottom, otherTop, hit))
            closest.offer(body.object, nullptr, hit, hit.point + hit.normal * shape.getRadius());
    }
    const btTransform fromPose(btQuaternion::getIdentity(), start), toPose(btQuaternion::getIdentity(), end);
    for (const CharacterSweepCandidates::Body& body : candidates.others)
        if (boxesOverlap(min, max, body.min, body.max))
            btCollisionWorld::objectQuerySingle(
                mShape.get(), fromPose, toPose, const_cast<btCollisionObject*>(body.object),
                body.object->getCollisionShape(), body.object->getWorldTransform(), closest, 0.0f);

    if (!closest.hasHit())
        return result;
    result.hit = true;
    result.fraction = closest.m_closestHitFraction;
    result.normal = toOgre(closest.m_hitNormalWorld.normalized());
    result.point = toOgre(closest.m_hitPointWorld);
    result.object = closest.m_hitCollisionObject;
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
    Ogre::Vector3 previous = Ogre::Vector3::ZERO;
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
        // Slid back into the surface met before: only the crease between the two is free (for a
        // walk, with both normals level, nothing is: it stands in a corner or a crowd).
        if (i > 0 && rest.dotProduct(previous) < 0.0f)
        {
            Ogre::Vector3 crease = previous.crossProduct(normal);
            if (crease.normalise() < 1e-4f)
                break;
            rest = crease * rest.dotProduct(crease);
        }
        if (rest.dotProduct(intended) <= 0.0f)
            break;
        previous = normal;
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

void Character::gatherForMove(const Ogre::Vector3& displacement, float stepUp)
{
    // Up by the step and any rise, sideways by the displacement (deflected, never longer), down
    // by the step and the fall. A steep surface landed on is slid down further than that, but
    // rarely: such a sweep gathers again for itself.
    const float rise = std::max(displacement.y, 0.0f);
    const float fall = std::max(-displacement.y, 0.0f);
    const float sideways = Ogre::Vector3(displacement.x, 0.0f, displacement.z).length() + kCharacterSkin;
    const btScalar radius = mShape->getRadius();
    const btVector3 half(radius, mShape->getHalfHeight() + radius, radius);
    const btVector3 centre = toBullet(mPosition);
    gather(centre - half - btVector3(sideways, stepUp + fall + kCharacterSkin, sideways),
           centre + half + btVector3(sideways, stepUp + rise + kCharacterSkin, sideways));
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
    gatherForMove(displacement, stepUp);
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
