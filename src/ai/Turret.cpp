/*
 * Builds a turret from its blueprint, drives it each frame and takes it apart again. The head
 * hangs under the rotor and the rotor under the base, so yawing the rotor carries the head and its
 * muzzles round. A frame measures the player first and runs the state machine last; the states
 * read those measurements and call back to turn, animate and, through the shoot timer, fire. A
 * destroyed turret just refills its cyber energy.
 */
#include "ai/Turret.h"
#include "core/LevelContext.h"
#include "ai/Steering.h"
#include "ai/TurretStates.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include "effects/SpecialEffectManager.h"
#include "data/BlueprintKeys.h"
#include "objects/ObjectActions.h"
#include "physics/Actor.h"
#include "world/Level.h"
#include <OgreAnimationState.h>
#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>
#include <tinyxml.h>

namespace Tarvek
{

const char* const Turret::kTopBone = "BoneTop";

namespace
{
// The base is a prism of this many sides.
const int kBaseSides = 16;
} // namespace

// ---------------------------------------------------------------------------------------
// The blueprint

void TurretType::load(const TiXmlElement& element)
{
    const PropertySet p = readProperties(element);
    baseMeshName = BlueprintKeys::name(p, "baseMeshName");
    rotorMeshName = BlueprintKeys::name(p, "rotorMeshName");
    headMeshName = BlueprintKeys::name(p, "headMeshName");
    rotorPosition = p.get("rotorPosition").asVector3();
    headPosition = p.get("headPosition").asVector3();
    rotorSpeed = BlueprintKeys::positive(p, "rotorSpeed");
    headSpeed = p.get("headSpeed").asReal();
    minPlayerAimDist = BlueprintKeys::positive(p, "minPlayerAimDist");
    // Lets the wake-up test compare squared lengths without a root: a radius of 300 is kept as
    // 90000.
    minPlayerAimDistSq = minPlayerAimDist * minPlayerAimDist;
    minAimAngle = BlueprintKeys::positive(p, "minAimAngle");
    maxAimAngle = p.get("maxAimAngle").asReal();
    // Equal angles pass. With 0.2 to start firing and 0.1 to go on, an aim error of 0.15 would
    // flip the turret between aiming and shooting.
    if (maxAimAngle < minAimAngle)
        throw GameError("Property \"maxAimAngle\" must not be below \"minAimAngle\", not \"" +
                        p.get("maxAimAngle").asString() + "\"");
    shootWhileAiming = p.get("shootWhileAiming").asBool();
    size = BlueprintKeys::positiveSize(p, "size");
    readAIType(p);
    machine.read(p, "shootingPositionOne", "shootingPositionTwo");
    readMaterial(p);
}

void TurretType::addSharedParts(ObjectTypeManager& registry)
{
    registry.addSharedPart(std::make_unique<TurretStates>());
}

// ---------------------------------------------------------------------------------------
// Creation

Turret::Turret(const std::string& name, const TurretType* type)
    : CyberMachine(name, type, type->machine), mTurretType(type)
{
}

Turret::~Turret()
{
    // Has to happen in this destructor: once it is over, a base destructor no longer reaches this
    // class's override.
    tearDown();
}

void Turret::create(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    if (mActor)
        throw GameError("The turret \"" + mName + "\" was created twice");
    prepare();
    const TurretType& type = *mTurretType;
    setActor(ObjectActions::createStandingBody(*this, type.baseMeshName, 3, type.size, kBaseSides, position,
                                               orientation, "kinematic: yes"));
    mSceneNode = mActor->getNode();
    if (Ogre::Entity* base = mActor->getEntity())
        base->setCastShadows(false);

    mRotorNode = mSceneNode->createChildSceneNode(mName + "_rotor", type.rotorPosition);
    mRotorEntity = attachEntity(mRotorNode, "_rotor", type.rotorMeshName);
    // Checked before the bone is fetched, so that a wrong mesh is reported by its name.
    if (!mRotorEntity->hasSkeleton() || !mRotorEntity->getSkeleton()->hasBone(kTopBone))
        throw GameError("The turret's rotor mesh \"" + type.rotorMeshName + "\" has no bone \"" + kTopBone +
                        "\"");
    mTopBone = mRotorEntity->getSkeleton()->getBone(kTopBone);
    // The head's node is a child of the rotor's node, not of the bone, so the bone's place within
    // the rotor is added by hand here and again each frame in update().
    mHeadNode = mRotorNode->createChildSceneNode(mName + "_head",
                                                 mTopBone->_getDerivedPosition() + type.headPosition);
    mHeadEntity = attachEntity(mHeadNode, "_head", type.headMeshName);
    const char* names[2] = {"rest", "shot"};
    // Index 0 is rest and 1 is shot, so mShotAnimation can serve as the index.
    for (int i = 0; i < 2; ++i)
    {
        mRotorAnimations[i] = animation(mRotorEntity, names[i]);
        mHeadAnimations[i] = animation(mHeadEntity, names[i]);
    }
    // Rest has to be enabled here: setTurretAnimation(false) returns early while mShotAnimation is
    // still false.
    for (Ogre::AnimationState* rest : {mRotorAnimations[0], mHeadAnimations[0]})
    {
        rest->setLoop(true);
        rest->setEnabled(true);
    }
    makeMuzzles(mHeadNode, "_shootingOne", "_shootingTwo");
    mStates = &context().get<ObjectTypeManager>().getSharedPart<TurretStates>();
    // The timer keeps a plain pointer to this turret as its user data, which the shared callback
    // casts back to call shoot().
    mShootTimer = Timer(mSpec.shootTimer, true, mSpec.shootStartDelay, &mStates->shoot, this);
    mMachine = std::make_unique<AIStateMachine<Turret>>(*this, mStates->idle, &mStates->global);
}

void Turret::tearDown()
{
    // The machine and the timer go before the pieces they work on, and the head is listed before
    // the rotor that carries it.
    mMachine.reset();
    mShootTimer.stop();
    destroyPieces({&mHeadEntity, &mRotorEntity}, {&mHeadNode, &mRotorNode});
    // The bone belonged to the skeleton of the rotor entity, which is gone by now.
    mTopBone = nullptr;
}

std::array<CyberMachine::Piece, 2> Turret::getPieces() const
{
    return {Piece{"rotor", mRotorNode}, Piece{"head", mHeadNode}};
}

// ---------------------------------------------------------------------------------------
// The frame

void Turret::update(float dt)
{
    // A wreck must not get past this point: the code below uses the machine, nodes and animations
    // that tearDown() clears.
    if (mDestroyed)
    {
        mCE.refill(dt, getPosition());
        return;
    }
    lookForPlayer(mActor->getGlobalPosition());
    // While the player is not near, the rest of the frame is skipped, so animations, states and
    // the shoot timer stand still.
    if (!mPlayerView.near)
        return;
    Enemy::update(dt);
    mRotorAnimations[mShotAnimation]->addTime(dt);
    mHeadAnimations[mShotAnimation]->addTime(dt);
    // Ogre would otherwise pose the skeleton only when it renders; posing it now makes the bone
    // position read below that of this frame.
    mRotorEntity->getSkeleton()->setAnimationState(*mRotorEntity->getAllAnimationStates());
    mHeadNode->setPosition(mTopBone->_getDerivedPosition() + mTurretType->headPosition);
    mPlayerAim = mPlayerView.feet + Ogre::Vector3(0, kEyeHeight, 0);
    // Height is dropped, so both the aim error and the wake-up distance are horizontal: a player
    // 30 along x, 40 along z and far above still gives 2500.
    mToPlayer = mPlayerView.feet - mRotorNode->_getDerivedPosition();
    mToPlayer.y = 0;
    mDistanceSq = mToPlayer.squaredLength();
    mMachine->update(dt);
}

void Turret::setTurretAnimation(bool shooting)
{
    // The aiming state asks for rest in every frame without sight of the player; returning here
    // keeps the running animation from being rewound each time.
    if (shooting == mShotAnimation)
        return;
    for (Ogre::AnimationState** pair : {mRotorAnimations, mHeadAnimations})
    {
        pair[mShotAnimation]->setEnabled(false);
        pair[shooting]->setLoop(true);
        pair[shooting]->setEnabled(true);
        pair[shooting]->setTimePosition(0);
    }
    mShotAnimation = shooting;
}

float Turret::aimError() const
{
    // Compares world directions, so the base's own orientation is already included. The direction
    // to the player is the one measured by the last update().
    return yawError(mRotorNode->_getDerivedOrientation() * Ogre::Vector3::UNIT_X, mToPlayer);
}

bool Turret::seesPlayer() const
{
    return !context().get<Level>().getSight().isTurretViewObstructed(mHeadNode->_getDerivedPosition(),
                                                                     mPlayerAim);
}

void Turret::turnToPlayer(float dt)
{
    // The derived orientation read below has to be current before it is blended.
    refreshNodes();
    const Ogre::Vector3 facing = mRotorNode->_getDerivedOrientation() * Ogre::Vector3::UNIT_X;
    // Set as a world orientation, which Ogre converts to one relative to the base. With rotorSpeed
    // 2 and dt 0.05 the blend is 0.1, which turns about 6 degrees toward a player 90 degrees off.
    mRotorNode->_setDerivedOrientation(
        facingOrientation(turnToward(facing, mToPlayer, mTurretType->rotorSpeed, dt)));
    // Comes after the yaw, because the head is carried round by the rotor and has to be pitched
    // from its new facing.
    pitchGun(mHeadNode, mPlayerAim);
}

// ---------------------------------------------------------------------------------------
// Shots, stuns and destruction

void Turret::shoot()
{
    fireFromMuzzles(nullptr);
}

void Turret::enterStun()
{
    // Leaving the aiming or shooting state stops the shoot timer in its exit(), so no shot falls
    // during the stun.
    mMachine->changeState(mStates->emp);
}

void Turret::leaveStun()
{
    // Goes to idle rather than to the state before the stun: idle checks the player and the radius
    // afresh and moves on to aiming if both still hold.
    mMachine->changeState(mStates->idle);
}

} // namespace Tarvek
