/*
 * Runs a walking robot whose weapon is its own explosion, from its blueprint to its removal from
 * the level. Each frame update refreshes the feet and the view of the player, then either triggers
 * the blast or lets the state machine think; the states act through setSpeed, walk,
 * nextWaypointToPlayer and the alarm methods. Shots and the robot's own trigger both end in
 * damage, so there is a single path to the explosion. create must have run before update, since
 * the body, steering, planner and machine are made there.
 */
#include "ai/KamikazeRobot.h"
#include "core/LevelContext.h"
#include "ai/KamikazeRobotStates.h"
#include "audio/Sound.h"
#include "audio/SoundLibrary.h"
#include "data/PropertySet.h"
#include "objects/ObjectActions.h"
#include "world/Level.h"
#include <OgreSceneNode.h>
#include <tinyxml.h>

namespace Tarvek
{

const char* const KamikazeRobot::kAlarmFile = "kamikaze.wav";

namespace
{
const float kAlarmReferenceDistance = 100.0f;
const float kAlarmMaxDistance = 800.0f;
} // namespace

// ---------------------------------------------------------------------------------------
// The blueprint

void KamikazeRobotType::load(const TiXmlElement& element)
{
    const PropertySet p = readProperties(element);
    readWalkerKeys(p);
    readAIType(p);
    readSeekKeys(p);
    destroyFX = p.get("destroyFX").asString();
    explosion = ExplosionParams::read(p);
    explosionDistance = BlueprintKeys::positive(p, "explosionDistance");
    // Squared once here for the comparison in update: a distance of 100 is kept as 10000, so a
    // player 90 away (8100) sets the robot off.
    explosionDistanceSq = explosionDistance * explosionDistance;
}

void KamikazeRobotType::addSharedParts(ObjectTypeManager& registry)
{
    registry.addSharedPart(std::make_unique<KamikazeRobotStates>());
}

// ---------------------------------------------------------------------------------------
// Creation

KamikazeRobot::KamikazeRobot(const std::string& name, const KamikazeRobotType* type)
    : Enemy(name, type, type->maxHealth), mKamikazeType(type)
{
    kind = ObjectKind::Enemy;
}

// The machine goes while the whole robot still exists. Left to member order, mMemory, which the
// states use, would be destroyed before it.
KamikazeRobot::~KamikazeRobot()
{
    stopAlarm();
    mMachine.reset();
}

// The order matters: the scene node comes from the body, the behaviours need the agent, and the
// machine is made last because its states use all of these as well as mFeet.
void KamikazeRobot::create(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    const KamikazeRobotType& type = *mKamikazeType;
    mBody.create(*this, type.size, type.speed, position, orientation);
    mSceneNode = mBody.getNode();
    mBody.showMesh(type.meshName, type.scale);
    mFeet = position;
    mAgent = std::make_unique<SteeringAgent>(*this, type.speed);
    mBehaviours = std::make_unique<SteeringBehaviours>(*mAgent);
    mPlanner = std::make_unique<PathPlanner>(context().get<NavGraph>());
    mStates = &context().get<ObjectTypeManager>().getSharedPart<KamikazeRobotStates>();
    mMachine = std::make_unique<AIStateMachine<KamikazeRobot>>(*this, mStates->idle, &mStates->global);
}

// ---------------------------------------------------------------------------------------
// Saving and loading

std::unique_ptr<TiXmlElement> KamikazeRobot::serialize() const
{
    PropertySet properties = saveBasics();
    // A kamikaze robot never lies dying: the two keys keep the form of a saved enemy.
    properties.add("dying", false);
    properties.add("dead", mDead);
    properties.add("deathIndex", 0);
    return makeObjectElement(properties);
}

void KamikazeRobot::deserialize(const TiXmlElement& element)
{
    const PropertySet properties = restoreBasics(element);
    // A save marked as dying is restored as dead, since this robot has no state between the two.
    // Its body then loses its character and update does nothing.
    mDead = properties.get("dead").asBool() || properties.get("dying").asBool();
    properties.get("deathIndex").asInt();
    if (mDead)
        mBody.dropCharacter();
}

// The cached feet move along, so that sight and path queries before the next update start from the
// new place.
void KamikazeRobot::setPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    mBody.setPose(position, orientation);
    mFeet = position;
}

// ---------------------------------------------------------------------------------------
// The frame

void KamikazeRobot::update(float dt)
{
    if (mDead)
        return;
    mFeet = mBody.getFeet();
    lookForPlayer(mFeet);
    if (!mPlayerView.near)
        return;
    // Tested before thinking, so no state has to know about the blast. The damage equals full
    // health and goes through the same death as a shot; the return keeps the dead robot from
    // steering or changing state in this frame.
    if (mPlayerView.flatDistanceSq <= mKamikazeType->explosionDistanceSq)
    {
        damage(mKamikazeType->maxHealth);
        return;
    }
    mAgent->update(dt);
    mMachine->update(dt);
}

void KamikazeRobot::setSpeed(float speed)
{
    // Steering and body each hold a speed of their own, and both must change together.
    mAgent->setMaxSpeed(speed);
    mBody.setSpeed(speed);
}

void KamikazeRobot::walk(float dt)
{
    mBody.walk(mBehaviours->calculate(), mKamikazeType->rotationSpeed, dt);
}

bool KamikazeRobot::seesPlayer() const
{
    // The player's point takes the robot's own height, so the sight line runs level however much
    // higher or lower he stands.
    const Ogre::Vector3 player(mPlayerView.feet.x, mFeet.y, mPlayerView.feet.z);
    return sees(mFeet, player, kEyeHeight);
}

bool KamikazeRobot::nextWaypointToPlayer(float stillGoodSq, Ogre::Vector3& next)
{
    return mPlanner->followPath(mFeet, mPlayerView.feet, stillGoodSq, mMemory.path, next);
}

void KamikazeRobot::startAlarm()
{
    // A second start keeps the sound already playing; replacing the pointer would lose the one
    // that stopAlarm has to release.
    if (mAlarm)
        return;
    SoundLibrary& sounds = context().get<SoundLibrary>();
    mAlarm = sounds.createSound(kAlarmFile);
    mAlarm->referenceDistance = kAlarmReferenceDistance;
    mAlarm->maxDistance = kAlarmMaxDistance;
    sounds.setSoundPosition(mAlarm, getPosition());
    sounds.playSound(mAlarm, true);
}

void KamikazeRobot::moveAlarm()
{
    if (mAlarm)
        context().get<SoundLibrary>().setSoundPosition(mAlarm, getPosition());
}

void KamikazeRobot::stopAlarm()
{
    if (!mAlarm)
        return;
    SoundLibrary& sounds = context().get<SoundLibrary>();
    sounds.stopSound(mAlarm);
    sounds.releaseSound(mAlarm);
    // The null pointer makes a repeated stop harmless: leaving the seeking state, dying and the
    // destructor all call this.
    mAlarm = nullptr;
}

// ---------------------------------------------------------------------------------------
// The blast

void KamikazeRobot::damage(int amount)
{
    if (!loseHealth(amount))
        return;
    mDead = true;
    // Its alarm ends with it, whatever state it was in.
    stopAlarm();
    const Ogre::Vector3 position = getPosition();
    ObjectActions::playEffect(*this, mKamikazeType->destroyFX, position);
    recordDeath(position);
    ObjectActions::explode(*this, position, mKamikazeType->explosion);
    // Removal comes last, because the steps before it still use this robot's position, blueprint
    // and context.
    context().get<Level>().removeObject(mName);
}

} // namespace Tarvek
