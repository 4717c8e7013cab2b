/*
 * Carries the life of a machine enemy that is built from several scene nodes and ends as a single
 * wreck. Prepare fetches the scene manager and loads the wreck's mesh, and has to come before
 * pieces and muzzles are made. From then on the helpers aim and fire the guns, and an EMP hit
 * stuns the machine until the stun ends. Fatal damage tears the pieces down and puts the wreck's
 * body in their place; loading a destroyed machine takes the same way without the effects and the
 * record of its death. The flag mDestroyed decides which of the two shapes is saved, restored or
 * woken from a stun.
 */
#include "ai/CyberMachine.h"
#include "core/LevelContext.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include "effects/SpecialEffectManager.h"
#include "data/BlueprintKeys.h"
#include "objects/ObjectActions.h"
#include "physics/Scene.h"
#include "physics/Actor.h"
#include "player/BulletManager.h"
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <cmath>
#include <tinyxml.h>

namespace Tarvek
{

// The caller names the muzzle keys, and a key is read only when the count calls for it. The limit
// of two also bounds the array indexes in makeMuzzles.
void MachineSpec::read(const PropertySet& properties, const char* firstMuzzle, const char* secondMuzzle)
{
    muzzleCount = properties.get("shootingPositionCount").asInt();
    if (muzzleCount < 0 || muzzleCount > 2)
        throw GameError("Property \"shootingPositionCount\" must be 0, 1 or 2, not \"" +
                        properties.get("shootingPositionCount").asString() + "\"");
    if (muzzleCount > 0)
        muzzles[0] = properties.get(firstMuzzle).asVector3();
    if (muzzleCount > 1)
        muzzles[1] = properties.get(secondMuzzle).asVector3();
    maxHealth = BlueprintKeys::positiveInt(properties, "maxHealth");
    shootStartDelay = properties.get("shootStartDelay").asReal();
    shootTimer = BlueprintKeys::positive(properties, "shootTimer");
    shootFX = properties.get("shootFX").asString();
    bulletName = BlueprintKeys::name(properties, "bulletName");
    destroyedMesh = BlueprintKeys::name(properties, "destroyedMesh");
    destroyedSize = BlueprintKeys::positiveSize(properties, "destroyedSize");
    destroyFX = properties.get("destroyFX").asString();
    ce = CEStoreSpec::read(properties);
}

CyberMachine::CyberMachine(const std::string& name, const ObjectType* type, const MachineSpec& spec)
    : Enemy(name, type, spec.maxHealth), mSpec(spec), mCE(*this, spec.ce)
{
    mIsCyber = true;
    kind = ObjectKind::Enemy;
}

CyberMachine::~CyberMachine()
{
    // The wreck's body only lends the entity its node: the body goes first.
    destroyActor();
    if (mSceneManager && mDestroyedEntity)
        mSceneManager->destroyEntity(mDestroyedEntity);
    ObjectActions::stopEffect(*this, mEMPEffect);
}

// Angle above the horizontal in radians, negative for a target below. A target 10 units away and
// 10 higher gives pi/4; one straight above gives pi/2, as atan2 copes with a flat distance of 0.
float CyberMachine::pitchToward(const Ogre::Vector3& from, const Ogre::Vector3& to)
{
    const Ogre::Vector3 v = to - from;
    return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z));
}

float CyberMachine::yawError(const Ogre::Vector3& forward, const Ogre::Vector3& toTarget)
{
    // cross(forward, toTarget).y over the dot, both flat: a left turn about +Y is positive.
    const float cross = forward.z * toTarget.x - forward.x * toTarget.z;
    // The lengths need not be 1, since they scale cross and dot alike. Facing (1, 0, 0) with the
    // target toward (0, 0, -1), cross is 1 and dot 0, which gives +90 degrees, a left turn.
    const float dot = forward.x * toTarget.x + forward.z * toTarget.z;
    if (cross == 0.0f && dot == 0.0f)
        return 0.0f;
    return std::atan2(cross, dot);
}

void CyberMachine::prepare()
{
    mSceneManager = ObjectActions::levelScene(*this).getSceneManager();
    if (!mSceneManager)
        throw GameError("The machine \"" + mName +
                        "\" needs the physics scene \"Main\" with a scene manager");
    // Made ahead and attached to no node, so a bad mesh name fails here and not at the moment of
    // death. buildWreck finds the entity by this name, so the suffix must be the same in both
    // places.
    mDestroyedEntity = attachEntity(nullptr, "_destroyed", mSpec.destroyedMesh);
}

// Ogre wants entity names unique within a scene manager, so each piece of a machine needs its own
// suffix. A null node leaves the entity unattached and unseen.
Ogre::Entity* CyberMachine::attachEntity(Ogre::SceneNode* node, const std::string& suffix,
                                         const std::string& mesh)
{
    Ogre::Entity* entity = nullptr;
    try
    {
        entity = mSceneManager->createEntity(mName + suffix, mesh);
    }
    catch (const Ogre::Exception& e)
    {
        throw GameError("Can't show the mesh \"" + mesh + "\" of \"" + mName + "\": " + e.getDescription());
    }
    entity->setCastShadows(true);
    if (node)
        node->attachObject(entity);
    return entity;
}

void CyberMachine::makeMuzzles(Ogre::SceneNode* gun, const char* firstSuffix, const char* secondSuffix)
{
    const char* suffixes[2] = {firstSuffix, secondSuffix};
    // As children of the gun the muzzles follow its turns; their positions are in the gun's own
    // frame.
    for (int i = 0; i < mSpec.muzzleCount; ++i)
        mMuzzles[i] = gun->createChildSceneNode(mName + suffixes[i], mSpec.muzzles[i]);
}

void CyberMachine::refreshNodes() const
{
    // Ogre passes a node's movement on to its children only in an update, normally when the frame
    // is drawn. Without this, derived positions of guns and muzzles could still be those from
    // before the machine moved.
    if (mSceneNode)
        mSceneNode->_update(true, false);
}

void CyberMachine::pitchGun(Ogre::SceneNode* gun, const Ogre::Vector3& target) const
{
    // The pitch replaces the gun's whole local orientation. It is measured from the horizontal, so
    // it points at the target only if the gun's parent stands upright and has already turned its
    // +X that way.
    refreshNodes();
    // A positive turn about the gun's own Z axis raises its +X.
    gun->setOrientation(Ogre::Quaternion(Ogre::Radian(pitchToward(gun->_getDerivedPosition(), target)),
                                         Ogre::Vector3::UNIT_Z));
}

Ogre::AnimationState* CyberMachine::animation(Ogre::Entity* entity, const std::string& name) const
{
    if (!entity->hasAnimationState(name))
        throw GameError("The mesh \"" + entity->getMesh()->getName() + "\" of \"" + mName +
                        "\" has no animation \"" + name + "\"");
    return entity->getAnimationState(name);
}

void CyberMachine::fireFromMuzzles(const Ogre::Vector3* target)
{
    // Needed even right after pitchGun, which refreshes before it turns the gun and not after.
    refreshNodes();
    for (Ogre::SceneNode* muzzle : mMuzzles)
    {
        if (!muzzle)
            continue;
        const Ogre::Vector3 origin = muzzle->_getDerivedPosition();
        Ogre::Quaternion flash = muzzle->_getDerivedOrientation();
        Ogre::Vector3 direction = flash * Ogre::Vector3::UNIT_X;
        if (target)
        {
            // Each muzzle aims from its own place, so two muzzles' shots meet at the target. A
            // target right at the muzzle gives no direction, and that muzzle neither flashes nor
            // fires.
            const Ogre::Vector3 toTarget = *target - origin;
            if (toTarget.isZeroLength())
                continue;
            // The shortest turn from the muzzle's +X to the target, applied on top of its
            // orientation, makes the flash point along the bullet's way.
            flash = direction.getRotationTo(toTarget) * flash;
            direction = toTarget.normalisedCopy();
        }
        ObjectActions::playEffect(*this, mSpec.shootFX, origin, flash);
        context().get<BulletManager>().fire(mSpec.bulletName, origin, direction);
    }
}

// Only clears the effect and the countdown; it does not call leaveStun, so it also suits a machine
// whose pieces are gone.
void CyberMachine::endStun()
{
    ObjectActions::stopEffect(*this, mEMPEffect);
    mEMPTime = 0;
}

void CyberMachine::buildWreck(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    // The old body goes first and its pointer is cleared before the new one is made. The body is
    // kinematic, so forces do not push the wreck about.
    destroyActor();
    mActor = nullptr;
    setActor(ObjectActions::createStandingBody(*this, "(entity) " + mName + "_destroyed", 2,
                                               mSpec.destroyedSize, 0, position, orientation,
                                               "kinematic: yes"));
    mSceneNode = mActor->getNode();
    kind = ObjectKind::Enemy;
}

void CyberMachine::becomeWreck(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    // The flags are set before the wreck is built: from here on hitByEMP ignores the machine and
    // empEnded no longer wakes pieces that were torn down.
    mHealth = 0;
    mDestroyed = true;
    mIsCyber = false;
    endStun();
    mShootTimer.stop();
    buildWreck(position, orientation);
    ObjectActions::playEffect(*this, mSpec.destroyFX, position);
    if (mSpec.ce.amount > 0)
        mCE.fill(position);
    recordDeath(position);
}

// Takes pointers to the caller's own pointers so that each can be nulled once its object is gone;
// a second call then finds nothing left to destroy.
void CyberMachine::destroyPieces(std::initializer_list<Ogre::Entity**> entities,
                                 std::initializer_list<Ogre::SceneNode**> nodes)
{
    if (!mSceneManager)
        return;
    for (Ogre::SceneNode*& muzzle : mMuzzles)
        if (muzzle)
        {
            mSceneManager->destroySceneNode(muzzle);
            muzzle = nullptr;
        }
    for (Ogre::Entity** entity : entities)
        if (*entity)
        {
            mSceneManager->destroyEntity(*entity);
            *entity = nullptr;
        }
    for (Ogre::SceneNode** node : nodes)
        if (*node)
        {
            mSceneManager->destroySceneNode(*node);
            *node = nullptr;
        }
}

std::unique_ptr<TiXmlElement> CyberMachine::serialize() const
{
    PropertySet properties = saveBasics();
    properties.add("empTimer", mEMPTime);
    properties.add("maxEMPTime", kMaxEMPTime);
    properties.add("destroyed", mDestroyed);
    properties.add("isCyber", mIsCyber);
    mCE.save(properties);
    // A wreck has no pieces left to ask. For a living machine each piece is saved relative to its
    // parent node, under keys made from its own: "gun" would give "position_gun" and
    // "rotation_gun".
    if (!mDestroyed)
        for (const Piece& piece : getPieces())
        {
            properties.add(std::string("position_") + piece.key, piece.node->getPosition());
            properties.add(std::string("rotation_") + piece.key, piece.node->getOrientation());
        }
    return makeObjectElement(properties);
}

void CyberMachine::deserialize(const TiXmlElement& element)
{
    const PropertySet properties = restoreBasics(element);
    const Ogre::Vector3 position = properties.get("position").asVector3();
    const Ogre::Quaternion rotation = properties.get("rotation").asQuaternion();
    mEMPTime = properties.get("empTimer").asReal();
    mDestroyed = properties.get("destroyed").asBool();
    mIsCyber = properties.get("isCyber").asBool();
    mCE.restore(properties);
    if (mDestroyed)
    {
        mEMPTime = 0;
        // The machine being loaded still has its living pieces. buildWreck is called directly, not
        // becomeWreck, so the destroy effect, the filling of mCE and the death record do not
        // happen again.
        tearDown();
        buildWreck(position, rotation);
        mCE.showIfHolding(position);
    }
    else
    {
        for (const Piece& piece : getPieces())
        {
            piece.node->setPosition(properties.get(std::string("position_") + piece.key).asVector3());
            piece.node->setOrientation(properties.get(std::string("rotation_") + piece.key).asQuaternion());
        }
        if (mEMPTime > 0)
        {
            // Still stunned: the countdown goes on from where it was.
            mEMPEffect = ObjectActions::playEffect(*this, "enemy_emp", position);
            // Called directly, because hitByEMP would also run the base class's handling of a new
            // hit.
            enterStun();
        }
    }
}

void CyberMachine::damage(int amount)
{
    if (!loseHealth(amount))
        return;
    // Position and orientation are taken before tearDown, while the living machine can still tell
    // them.
    const Ogre::Vector3 position = getPosition();
    const Ogre::Quaternion orientation = getOrientation();
    tearDown();
    becomeWreck(position, orientation);
}

void CyberMachine::hitByEMP()
{
    if (!mIsCyber)
        return;
    Enemy::hitByEMP();
    enterStun();
}

void CyberMachine::empEnded()
{
    // A machine destroyed while stunned has no pieces to set going again.
    if (!mDestroyed)
        leaveStun();
}

} // namespace Tarvek
