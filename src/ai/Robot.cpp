/*
 * Builds a robot from its blueprint and runs it frame by frame: a legged base carried by the
 * walker body, a top that follows the base's root bone and a gun on the top. Each update reads the
 * feet, looks for the player and, when he is near, advances the animations, sets the aim point and
 * runs the state machine. The states then call back into the small methods here to turn, walk,
 * plan and fire. What they use must exist before the machine does, so create builds it last and
 * tearDown drops it first.
 */
#include "ai/Robot.h"
#include "core/LevelContext.h"
#include "ai/RobotStates.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include "data/BlueprintKeys.h"
#include "objects/ObjectActions.h"
#include "player/Player.h"
#include <OgreAnimationState.h>
#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>
#include <tinyxml.h>

namespace Tarvek
{

// ---------------------------------------------------------------------------------------
// The blueprint

void RobotType::load(const TiXmlElement& element)
{
    const PropertySet p = readProperties(element);
    bodyBaseMeshName = BlueprintKeys::name(p, "bodyBaseMeshName");
    bodyTopMeshName = BlueprintKeys::name(p, "bodyTopMeshName");
    turretMeshName = BlueprintKeys::name(p, "turretMeshName");
    bodyTopPosition = p.get("bodyTopPosition").asVector3();
    turretPosition = p.get("turretPosition").asVector3();
    turretRotationSpeed = BlueprintKeys::positive(p, "turretRotationSpeed");
    size = readCapsuleSize(p);
    mass = p.get("mass").asReal();
    minAimAngle = p.get("minAimAngle").asReal();
    maxAimAngle = p.get("maxAimAngle").asReal();
    p.get("rotationSpeed").asReal(); // required; "rotation_speed" is the one that turns the base
    speed = BlueprintKeys::positive(p, "speed");
    readAIType(p);
    machine.read(p, "shootingRightPosition", "shootingLeftPosition");
    readBurstKeys(p);
    readSeekKeys(p);
    readMaterial(p);
}

void RobotType::addSharedParts(ObjectTypeManager& registry)
{
    // One set of states serves all robots of a level, so they keep nothing of a single robot;
    // create fetches this set from the same registry.
    registry.addSharedPart(std::make_unique<RobotStates>());
}

// ---------------------------------------------------------------------------------------
// Creation

Robot::Robot(const std::string& name, const RobotType* type)
    : CyberMachine(name, type, type->machine), mRobotType(type)
{
}

Robot::~Robot()
{
    // Called here because the base's destructor could no longer reach this override, and the
    // members would already be gone.
    tearDown();
}

void Robot::create(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    const RobotType& type = *mRobotType;
    mBody.create(*this, type.size, type.speed, position, orientation);
    prepare();
    mSceneNode = mBody.getNode();
    mBaseEntity = attachEntity(mSceneNode, "_bodyBase", type.bodyBaseMeshName);
    if (!mBaseEntity->hasSkeleton())
        throw GameError("The robot's base mesh \"" + type.bodyBaseMeshName + "\" has no skeleton");
    // Needs the skeleton check above: an entity without one has no bones to ask for.
    mRootBone = mBaseEntity->getSkeleton()->getRootBones().front();
    mTopNode = mSceneNode->createChildSceneNode(mName + "_bodyTop");
    mTopNode->setFixedYawAxis(true);
    mTopEntity = attachEntity(mTopNode, "_bodyTop", type.bodyTopMeshName);
    // The top hangs on the scene node, not on the bone, so the bone's place is copied by hand here
    // and again in each update.
    mTopNode->setPosition(mRootBone->_getDerivedPosition() + type.bodyTopPosition);
    mGunNode = mTopNode->createChildSceneNode(mName + "_turret", type.turretPosition);
    mGunEntity = attachEntity(mGunNode, "_turret", type.turretMeshName);
    const char* base[2] = {"rest", "walk"};
    const char* gun[2] = {"rest", "shot"};
    for (int i = 0; i < 2; ++i)
    {
        mBaseAnimations[i] = animation(mBaseEntity, base[i]);
        mGunAnimations[i] = animation(mGunEntity, gun[i]);
    }
    // setAnimations skips a clip whose flag has not changed, and both flags start false, so the
    // rest clips must be switched on here.
    for (Ogre::AnimationState* rest : {mBaseAnimations[0], mGunAnimations[0]})
    {
        rest->setLoop(true);
        rest->setEnabled(true);
    }
    makeMuzzles(mGunNode, "_shootingRight", "_shootingLeft");

    mFeet = position;
    mAgent = std::make_unique<SteeringAgent>(*this, type.speed);
    mBehaviours = std::make_unique<SteeringBehaviours>(*mAgent);
    mPlanner = std::make_unique<PathPlanner>(context().get<NavGraph>());
    mStates = &context().get<ObjectTypeManager>().getSharedPart<RobotStates>();
    // The callback casts its user data straight back to Robot*, so exactly that pointer type must
    // be passed.
    mShootTimer = Timer(mSpec.shootTimer, true, mSpec.shootStartDelay, &mStates->shoot, this);
    mMachine = std::make_unique<AIStateMachine<Robot>>(*this, mStates->idle, &mStates->global);
}

void Robot::tearDown()
{
    mMachine.reset();
    mPlanner.reset();
    mBehaviours.reset();
    mAgent.reset();
    mShootTimer.stop();
    // Children go before parents: the gun's node hangs on the top's.
    destroyPieces({&mGunEntity, &mTopEntity, &mBaseEntity}, {&mGunNode, &mTopNode});
    mRootBone = nullptr;
    // Only a borrowed copy of the body's node is cleared, before the body goes; any other node
    // stays.
    if (mSceneNode == mBody.getNode())
        mSceneNode = nullptr;
    mBody.destroy();
}

std::array<CyberMachine::Piece, 2> Robot::getPieces() const
{
    return {Piece{"body_top", mTopNode}, Piece{"turret", mGunNode}};
}

void Robot::setPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    mBody.setPose(position, orientation);
    // Keeps the cached feet right for whoever reads them before the next update.
    mFeet = position;
}

Ogre::Vector3 Robot::getPosition() const
{
    if (mDestroyed || !mBody.getNode())
        return GameObject::getPosition();
    return mBody.getFeet();
}

// ---------------------------------------------------------------------------------------
// The frame

void Robot::update(float dt)
{
    if (mDestroyed)
    {
        mCE.refill(dt, getPosition());
        return;
    }
    mFeet = mBody.getFeet();
    lookForPlayer(mFeet);
    // Far from the player the robot freezes: no animation, steering or state runs, and its timers
    // stand still.
    if (!mPlayerView.near)
        return;
    Enemy::update(dt);
    mBaseAnimations[mWalking]->addTime(dt);
    mGunAnimations[mShooting]->addTime(dt);
    // Poses the bones now rather than at rendering, so that the top is placed by this frame's
    // step.
    mBaseEntity->getSkeleton()->setAnimationState(*mBaseEntity->getAllAnimationStates());
    // The top rides on the walking legs.
    mTopNode->setPosition(mRootBone->_getDerivedPosition() + mRobotType->bodyTopPosition);
    // Set before the machine runs, since the states' pitchGun reads it.
    mPlayerAim = mPlayerView.feet + Ogre::Vector3(0, kEyeHeight, 0);
    mAgent->update(dt);
    mMachine->update(dt);
}

void Robot::setAnimations(bool walking, bool shooting)
{
    // The flags index the clip pairs, 0 for rest and 1 for walk or shot. From rest, (true, false)
    // starts the walk from its beginning, while the gun's rest clip runs on undisturbed.
    const bool now[2] = {mWalking, mShooting};
    const bool next[2] = {walking, shooting};
    Ogre::AnimationState** pairs[2] = {mBaseAnimations, mGunAnimations};
    for (int i = 0; i < 2; ++i)
    {
        if (now[i] == next[i])
            continue;
        pairs[i][now[i]]->setEnabled(false);
        pairs[i][next[i]]->setLoop(true);
        pairs[i][next[i]]->setEnabled(true);
        pairs[i][next[i]]->setTimePosition(0);
    }
    mWalking = walking;
    mShooting = shooting;
}

Ogre::Vector3 Robot::getTopFacing() const
{
    Ogre::Vector3 facing = mTopNode->_getDerivedOrientation() * Ogre::Vector3::UNIT_X;
    facing.y = 0;
    return facing;
}

void Robot::turnTopToward(const Ogre::Vector3& point, float dt)
{
    refreshNodes();
    // Without its height the wish turns the top by yaw only; pitching is left to the gun.
    Ogre::Vector3 wish = point - mTopNode->_getDerivedPosition();
    wish.y = 0;
    mTopNode->_setDerivedOrientation(
        facingOrientation(turnToward(getTopFacing(), wish, mRobotType->turretRotationSpeed, dt)));
    // The next turn starts from this orientation, so rounding errors would build up frame after
    // frame if it were not normalised.
    Ogre::Quaternion orientation = mTopNode->getOrientation();
    orientation.normalise();
    mTopNode->setOrientation(orientation);
}

void Robot::aimTop(float dt)
{
    // The feet do as well as the eyes here, because the height is dropped.
    turnTopToward(mPlayerView.feet, dt);
}

void Robot::pitchGun()
{
    CyberMachine::pitchGun(mGunNode, mPlayerAim);
}

void Robot::turnToPlayer(float dt)
{
    mBody.turnToward(mPlayerView.toPlayer, mRobotType->rotationSpeed, dt);
}

void Robot::walk(float dt)
{
    mBody.walk(mBehaviours->calculate(), mRobotType->rotationSpeed, dt);
}

void Robot::stand()
{
    mBody.walk(Ogre::Vector3::ZERO, 0, 0);
}

bool Robot::seesPlayer() const
{
    return sees(mFeet, mPlayerView.feet, kEyeHeight);
}

bool Robot::nextWaypointToPlayer(float stillGoodSq, Ogre::Vector3& next)
{
    // The path is kept between frames. With stillGoodSq at 40000, a player 150 units from its end
    // (22500) keeps it, and one 250 units away (62500) has it planned anew.
    return mPlanner->followPath(mFeet, mPlayerView.feet, stillGoodSq, mMemory.path, next);
}

// ---------------------------------------------------------------------------------------
// Shots, stuns and destruction

void Robot::shoot()
{
    // Asks for his place at the moment of the shot, not the one noted at the start of the frame.
    const Ogre::Vector3 target = mPlayerView.player->getPosition();
    fireFromMuzzles(&target);
}

void Robot::enterStun()
{
    mMachine->changeState(mStates->emp);
}

void Robot::leaveStun()
{
    // Whatever the stun broke off is not resumed: from idle the robot has to notice the player
    // again.
    mMachine->changeState(mStates->idle);
}

} // namespace Tarvek
