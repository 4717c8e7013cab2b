/*
 * Reads a soldier's blueprint and runs the soldier made from it, from creation through combat to
 * death and saving. create() builds the body first, then the animations, steering, planner, timer
 * and state machine that the frame code relies on. Each update() refreshes the feet position and
 * the view of the player, which turning, sight, path planning and shooting then use. damage()
 * starts the death, update() completes it when the dying animation ends, and deserialize() can put
 * a soldier straight into the dead state.
 */
#include "ai/BasicSoldier.h"
#include "core/LevelContext.h"
#include "ai/BasicSoldierStates.h"
#include "audio/SoundManager.h"
#include "core/Error.h"
#include "core/Random.h"
#include "data/PropertySet.h"
#include "effects/SpecialEffectManager.h"
#include "player/BulletManager.h"
#include "player/Player.h"
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <tinyxml.h>

namespace Tarvek
{

namespace
{
const char* const kGroans[] = {"enemy_groan_01", "enemy_groan_02", "enemy_groan_03"};
} // namespace

// ---------------------------------------------------------------------------------------
// The blueprint

void BasicSoldierType::load(const TiXmlElement& element)
{
    const PropertySet p = readProperties(element);
    readWalkerKeys(p);
    shootingPositionStanding = p.get("shootingPositionStanding").asVector3();
    shootingPositionCrouched = p.get("shootingPositionCrouched").asVector3();
    shootTimer = p.get("shootTimer").asReal();
    // create() builds the shoot timer from this value, so zero and negative intervals are refused
    // while the blueprint is read.
    if (shootTimer <= 0)
        throw GameError("Property \"shootTimer\" must be above 0, not \"" + p.get("shootTimer").asString() +
                        "\"");
    shootStartDelay = p.get("shootStartDelay").asReal();
    shootFX = p.get("shootFX").asString();
    bulletName = p.get("bulletName").asString();
    readAIType(p);
    readBurstKeys(p);
    readSeekKeys(p);
    animRest01 = p.get("animRest01").asString();
    animRest02 = p.get("animRest02").asString();
    animShot01 = p.get("animShot01").asString();
    animShot02 = p.get("animShot02").asString();
    animRun = p.get("animRun").asString();
    animWalk = p.get("animWalk").asString();
    animJump = p.get("animJump").asString();
    isExoskeleton = p.get("isExoeskeleton").asBool();
    // The index is part of the key: for i = 1 the keys are "dieAnimation_1", "dieFX_1" and
    // "deadAnimation_1".
    for (size_t i = 0; i < deaths.size(); ++i)
    {
        const std::string n = std::to_string(i);
        deaths[i].dieAnimation = p.get("dieAnimation_" + n).asString();
        deaths[i].dieFX = p.get("dieFX_" + n).asString();
        deaths[i].deadAnimation = p.get("deadAnimation_" + n).asString();
    }
    readMaterial(p);
}

void BasicSoldierType::addSharedParts(ObjectTypeManager& registry)
{
    // create() keeps a plain pointer to this object, so the registry has to outlive the soldiers
    // that use it.
    registry.addSharedPart(std::make_unique<BasicSoldierStates>());
}

// ---------------------------------------------------------------------------------------
// Creation

BasicSoldier::BasicSoldier(const std::string& name, const BasicSoldierType* type)
    : Enemy(name, type, type->maxHealth), mSoldierType(type)
{
}

BasicSoldier::~BasicSoldier()
{
    // These go before the body they work on, and the behaviours go before the agent, because they
    // were built on a reference to it. Resetting the machine does not run the current state's
    // exit.
    mMachine.reset();
    mPlanner.reset();
    mBehaviours.reset();
    mAgent.reset();
    // The shooting node hangs on the body's node: it goes before it.
    if (mShootingNode)
        mBody.getSceneManager()->destroySceneNode(mShootingNode);
    mShootingNode = nullptr;
    mSceneNode = nullptr;
    mBody.destroy();
}

Ogre::AnimationState* BasicSoldier::animationState(const std::string& name) const
{
    Ogre::Entity* entity = mBody.getEntity();
    // Checked first so that a wrong name in the blueprint is reported together with the mesh it
    // was meant for.
    if (!entity->hasAnimationState(name))
        throw GameError("The soldier's mesh \"" + mSoldierType->meshName + "\" has no animation \"" + name +
                        "\"");
    return entity->getAnimationState(name);
}

void BasicSoldier::create(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    const BasicSoldierType& type = *mSoldierType;
    // No shot hits a soldier before its first state.
    kind = ObjectKind::JumpingSoldier;
    // The order matters: the body supplies the scene node, showMesh gives it the entity, and
    // animationState() below looks the animations up on that entity.
    mBody.create(*this, type.size, type.speed, position, orientation);
    mSceneNode = mBody.getNode();
    mBody.showMesh(type.meshName, type.scale);
    // The entries must stand in the order of the Animation enumerators, because mAnimations is
    // filled by position here and indexed by enumerator everywhere else.
    const std::string* names[AnimationCount] = {&type.animRest01,
                                                &type.animRest02,
                                                &type.animShot01,
                                                &type.animShot02,
                                                &type.animRun,
                                                &type.animWalk,
                                                &type.deaths[0].dieAnimation,
                                                &type.deaths[0].deadAnimation,
                                                &type.deaths[1].dieAnimation,
                                                &type.deaths[1].deadAnimation,
                                                &type.animJump};
    for (int i = 0; i < AnimationCount; ++i)
        mAnimations[i] = animationState(*names[i]);

    // Three of the four values 0 to 3 give a standing soldier, and 3 gives a crouched one. The
    // stance picks both the rest animation and the height of the muzzle node.
    mStanding = randomInt(0, 3) != 3;
    mCurrentAnimation = mStanding ? Rest01 : Rest02;
    mAnimations[mCurrentAnimation]->setLoop(true);
    mAnimations[mCurrentAnimation]->setEnabled(true);
    mShootingNode = mSceneNode->createChildSceneNode(
        mName + "_shootingPos", mStanding ? type.shootingPositionStanding : type.shootingPositionCrouched);

    mFeet = position;
    mAgent = std::make_unique<SteeringAgent>(*this, type.speed);
    mBehaviours = std::make_unique<SteeringBehaviours>(*mAgent);
    mPlanner = std::make_unique<PathPlanner>(context().get<NavGraph>());
    mStates = &context().get<ObjectTypeManager>().getSharedPart<BasicSoldierStates>();
    mShootTimer = Timer(type.shootTimer, true, type.shootStartDelay, &mStates->shoot, this);
    // Made last, because the machine's constructor runs the idle state's enter on this soldier at
    // once, when the parts above must already exist.
    mMachine = std::make_unique<AIStateMachine<BasicSoldier>>(*this, mStates->idle, &mStates->global);
}

// ---------------------------------------------------------------------------------------
// Saving and loading

std::unique_ptr<TiXmlElement> BasicSoldier::serialize() const
{
    PropertySet properties = saveBasics();
    properties.add("dying", mDying);
    properties.add("dead", mDead);
    properties.add("deathIndex", mDeathIndex);
    properties.add("isStandingShoot", mStanding);
    return makeObjectElement(properties);
}

void BasicSoldier::deserialize(const TiXmlElement& element)
{
    const PropertySet properties = restoreBasics(element);
    const bool dying = properties.get("dying").asBool();
    const bool dead = properties.get("dead").asBool();
    mDeathIndex = properties.get("deathIndex").asInt();
    // The index selects one of the two deaths and its animations, so any other value in a save is
    // refused before it is used.
    if (mDeathIndex != 0 && mDeathIndex != 1)
        throw GameError("The soldier's \"deathIndex\" must be 0 or 1, not " + std::to_string(mDeathIndex));
    mStanding = properties.get("isStandingShoot").asBool();
    // create() placed this node for a stance drawn at random, so it has to be moved to match the
    // saved one.
    mShootingNode->setPosition(mStanding ? mSoldierType->shootingPositionStanding
                                         : mSoldierType->shootingPositionCrouched);
    if (dying || dead)
    {
        // Its death was seen and counted before the save: it lies there, silently.
        mDying = mDead = true;
        // With the character dropped, setPose() would do nothing, so the saved pose goes directly
        // onto the scene node. A soldier saved in mid-fall also comes back fully dead, and
        // update() then returns before it could play the death effect.
        mBody.dropCharacter();
        mSceneNode->setPosition(properties.get("position").asVector3());
        mSceneNode->setOrientation(properties.get("rotation").asQuaternion());
        playAnimation(mDeathIndex == 0 ? Dead01 : Dead02, false);
    }
    else
        playAnimation(mStanding ? Rest01 : Rest02, true);
}

void BasicSoldier::setPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    // A corpse has no character any more and stays where it fell.
    if (!mBody.hasCharacter())
        return;
    mBody.setPose(position, orientation);
    mFeet = position;
}

Ogre::Vector3 BasicSoldier::getPosition() const
{
    return mBody.getFeet();
}

// ---------------------------------------------------------------------------------------
// The frame

void BasicSoldier::update(float dt)
{
    if (mDead || !mSceneNode)
        return;
    // The feet come first, since the search for the player starts from them and seesPlayer() and
    // planPathToPlayer() reuse the stored value.
    mFeet = mBody.getFeet();
    lookForPlayer(mFeet);
    // Far from the player everything stands still, the dying included.
    if (!mPlayerView.near)
        return;
    // Time advances before the states run, so a state that asks hasAnimationEnded() gets the
    // answer for this frame.
    mAnimations[mCurrentAnimation]->addTime(dt);
    if (!mDying)
    {
        mAgent->update(dt);
        mMachine->update(dt);
        return;
    }
    if (!hasAnimationEnded())
        return;
    const BasicSoldierType::Death& death = mSoldierType->deaths[mDeathIndex];
    // From the next frame on update() returns at its first check, so the dead animation gets no
    // more time and holds its first pose.
    playAnimation(mDeathIndex == 0 ? Dead01 : Dead02, false);
    mDead = true;
    if (!death.dieFX.empty())
        context().get<SpecialEffectManager>().play(death.dieFX, getPosition(),
                                                   mSceneNode->_getDerivedOrientation());
}

void BasicSoldier::playAnimation(Animation animation, bool loop)
{
    Ogre::AnimationState* next = mAnimations[animation];
    // Asking again for the animation already running does not restart it, so callers may repeat
    // the request every frame.
    if (animation == mCurrentAnimation && next->getEnabled())
        return;
    // Disabling comes before enabling because both can be the same animation, when the current one
    // was found disabled.
    mAnimations[mCurrentAnimation]->setEnabled(false);
    mCurrentAnimation = animation;
    next->setLoop(loop);
    next->setEnabled(true);
    next->setTimePosition(0);
}

bool BasicSoldier::hasAnimationEnded() const
{
    const Ogre::AnimationState* current = mAnimations[mCurrentAnimation];
    // Ogre stops an unlooped animation at its length, which this test meets. A looped one wraps
    // round and stays below it, so it does not count as ended.
    return current->getTimePosition() >= current->getLength();
}

void BasicSoldier::setSpeed(float speed)
{
    // The agent and the body each hold a speed. They change together, or the steering would be
    // worked out for a different speed than the body walks at.
    mAgent->setMaxSpeed(speed);
    mBody.setSpeed(speed);
}

void BasicSoldier::steerAndTurn(float dt)
{
    if (mBody.hasCharacter())
        mBody.walk(mBehaviours->calculate(), mSoldierType->rotationSpeed, dt);
}

void BasicSoldier::turnBy(const Ogre::Radian& angle)
{
    mBody.turnBy(angle);
}

void BasicSoldier::turnTowardPlayer(float dt)
{
    mBody.turnToward(mPlayerView.toPlayer, mSoldierType->rotationSpeed, dt);
}

bool BasicSoldier::seesPlayer() const
{
    return sees(mFeet, mPlayerView.feet, kEyeHeight);
}

bool BasicSoldier::planPathToPlayer()
{
    // The planner writes the route into the soldier's own memory, and its result is passed on to
    // the caller.
    return mPlanner->createPathToPosition(mFeet, mPlayerView.feet, mMemory.path);
}

// ---------------------------------------------------------------------------------------
// Shots and death

void BasicSoldier::shoot()
{
    // The muzzle node hangs on the body's node, so the body is refreshed before the muzzle's
    // position and orientation are read.
    mBody.refresh();
    const Ogre::Vector3 origin = mShootingNode->_getDerivedPosition();
    const Ogre::Quaternion orientation = mShootingNode->_getDerivedOrientation();
    if (!mSoldierType->shootFX.empty())
        context().get<SpecialEffectManager>().play(mSoldierType->shootFX, origin, orientation);
    // At the middle of the player's body: above or below the muzzle on raised floors and stairs.
    const Ogre::Vector3 toAim = mPlayerView.player->getPosition() - origin;
    // Exoskeletons keep this direct line to the player, whichever way they face.
    Ogre::Vector3 direction = toAim;
    if (!mSoldierType->isExoskeleton)
    {
        // Plain soldiers shoot where they face, pitched to the player's height.
        Ogre::Vector3 facing = orientation * Ogre::Vector3::UNIT_X;
        facing.y = 0;
        facing.normalise();
        // Facing has length 1 on the ground plane, so scaling it by the horizontal distance keeps
        // the slope to the player. With toAim (3, -1, 4) and facing (1, 0, 0) the distance is 5
        // and the direction (5, -1, 0): the right pitch, but a miss unless the soldier has turned
        // far enough.
        direction = facing * Ogre::Vector2(toAim.x, toAim.z).length() + Ogre::Vector3(0, toAim.y, 0);
    }
    // A zero vector has no direction to normalise, so no bullet is fired.
    if (direction.isZeroLength())
        return;
    context().get<BulletManager>().fire(mSoldierType->bulletName, origin, direction.normalisedCopy());
}

void BasicSoldier::damage(int amount)
{
    // Everything below belongs to the death, and is skipped when loseHealth() returns false.
    if (!loseHealth(amount))
        return;
    // Read while the body still has its character. The groan and the death record both use this
    // place.
    const Ogre::Vector3 position = getPosition();
    // The choice is kept in a member because update() needs it for the matching dead animation and
    // effect, and serialize() saves it.
    mDeathIndex = randomInt(0, 1) == 1 ? 0 : 1;
    playAnimation(mDeathIndex == 0 ? Die01 : Die02, false);
    // The first groan comes up half the time, the other two a quarter each.
    const char* groan = randomInt(0, 1) == 1 ? kGroans[0] : (randomInt(0, 1) == 1 ? kGroans[1] : kGroans[2]);
    context().get<SoundManager>().play(groan, position);
    mDying = true;
    // The timer was given the shoot state in create(), so it stops as dying begins. From here
    // update() no longer runs the agent or the machine, only the animation.
    mShootTimer.stop();
    mBehaviours->stopSeek();
    // Shots pass through the corpse from now on.
    mBody.dropCharacter();
    recordDeath(position);
}

} // namespace Tarvek
