#include "ai/BasicSoldier.h"
#include "ai/BasicSoldierStates.h"
#include "ai/SoldierMovementController.h"
#include "audio/SoundManager.h"
#include "core/Error.h"
#include "core/Random.h"
#include "data/PropertySet.h"
#include "effects/SpecialEffectManager.h"
#include "physics/Scene.h"
#include "physics/World.h"
#include "player/BulletManager.h"
#include "player/Player.h"
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <tinyxml.h>

namespace Tarvek
{

namespace
{
const char* const kPhysicsScene = "Main";
const char* const kGroans[] = {"enemy_groan_01", "enemy_groan_02", "enemy_groan_03"};

std::string real6(float value)
{
    return Ogre::StringConverter::toString(value, 6);
}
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
    BasicSoldierGlobalState::addTo(registry);
    BasicSoldierIdleState::addTo(registry);
    BasicSoldierShootingState::addTo(registry);
    BasicSoldierSeekingState::addTo(registry);
    BasicSoldierReloadingState::addTo(registry);
    BasicSoldierJumpState::addTo(registry);
    BasicSoldierRunState::addTo(registry);
    registry.addSharedPart(std::make_unique<BasicSoldierShootTC>());
}

// ---------------------------------------------------------------------------------------
// Creation

BasicSoldier::BasicSoldier(const std::string& name, BasicSoldierType* type)
    : Enemy(name, type, type->maxHealth), mSoldierType(type)
{
}

BasicSoldier::~BasicSoldier()
{
    destroyVisuals();
}

void BasicSoldier::destroyVisuals()
{
    mMachine.reset();
    mPlanner.reset();
    mBehaviours.reset();
    mAgent.reset();
    if (!mSceneManager)
        return;
    if (mCharacter)
        mCharacter->setMovementVectorController(nullptr);
    mController.reset();
    if (mShootingNode)
        mSceneManager->destroySceneNode(mShootingNode);
    if (mEntity)
        mSceneManager->destroyEntity(mEntity);
    if (mSceneNode)
        mSceneManager->destroySceneNode(mSceneNode);
    if (mCharacterNode)
        mSceneManager->destroySceneNode(mCharacterNode);
    if (mCharacter)
        mCharacter->getScene().destroyCharacter(mCharacter);
    mShootingNode = mSceneNode = mCharacterNode = nullptr;
    mEntity = nullptr;
    mCharacter = nullptr;
    mSceneManager = nullptr;
}

Ogre::AnimationState* BasicSoldier::animationState(const std::string& name) const
{
    if (!mEntity->hasAnimationState(name))
        throw GameError("The soldier's mesh \"" + mSoldierType->meshName + "\" has no animation \"" + name +
                        "\"");
    return mEntity->getAnimationState(name);
}

void BasicSoldier::create(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    if (mCharacter || mSceneNode)
        throw GameError("The soldier \"" + mName + "\" was created twice");
    Physics::Scene* scene = Physics::World::getSingleton().getScene(kPhysicsScene);
    if (!scene || !scene->getSceneManager())
        throw GameError("The soldier \"" + mName +
                        "\" needs the physics scene \"Main\" with a scene manager");
    mSceneManager = scene->getSceneManager();
    const BasicSoldierType& type = *mSoldierType;
    // No shot hits a soldier before its first state.
    kind = ObjectKind::JumpingSoldier;

    const std::string params =
        "stepoffset: 20, slopelimit: 0.7854, type: capsule, dimensions: " + real6(type.size.x) + " " +
        real6(type.size.y - 2 * type.size.x) + " " + real6(type.size.z);
    const Ogre::Vector3 centre = position + Ogre::Vector3(0, type.size.y * 0.5f + 1.0f, 0);
    mCharacter = scene->createCharacter(mName + "_character", Physics::Pose(centre, orientation), params);
    mCharacter->setDirection(orientation);
    mCharacter->setCustomData(this);
    mCharacterNode = mCharacter->createNode();
    mSceneNode = mCharacterNode->createChildSceneNode(mName);
    mSceneNode->setPosition(0, -type.size.y * 0.5f, 0);
    mSceneNode->setScale(type.scale);
    try
    {
        mEntity = mSceneManager->createEntity(mName, type.meshName);
    }
    catch (const Ogre::Exception& e)
    {
        throw GameError("Can't show the soldier's mesh \"" + type.meshName + "\": " + e.getDescription());
    }
    mSceneNode->attachObject(mEntity);
    mCharacter->render(0);

    mController = std::make_unique<SoldierMovementController>(type.speed);
    mCharacter->setMovementVectorController(mController.get());
    mEntity->setCastShadows(true);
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

    mStanding = randomInt(0, 3) != 3;
    mCurrentAnimation = mStanding ? Rest01 : Rest02;
    mAnimations[mCurrentAnimation]->setLoop(true);
    mAnimations[mCurrentAnimation]->setEnabled(true);
    mShootingNode = mSceneNode->createChildSceneNode(
        mName + "_shootingPos", mStanding ? type.shootingPositionStanding : type.shootingPositionCrouched);

    mFeet = position;
    mAgent = std::make_unique<SteeringAgent>(*this, type.speed);
    mBehaviours = std::make_unique<SteeringBehaviours>(*mAgent);
    mPlanner = std::make_unique<PathPlanner>(NavGraph::getSingleton());
    mShootTimer =
        Timer(type.shootTimer, true, type.shootStartDelay, &BasicSoldierShootTC::getSingleton(), this);
    mMachine = std::make_unique<AIStateMachine<BasicSoldier>>(*this, BasicSoldierIdleState::getSingleton(),
                                                              &BasicSoldierGlobalState::getSingleton());
}

void BasicSoldier::dropCharacter()
{
    if (!mCharacter)
        return;
    refreshNodes();
    const Ogre::Vector3 position = mSceneNode->_getDerivedPosition();
    const Ogre::Quaternion orientation = mSceneNode->_getDerivedOrientation();
    mCharacterNode->removeChild(mSceneNode);
    mSceneManager->getRootSceneNode()->addChild(mSceneNode);
    mSceneNode->setPosition(position);
    mSceneNode->setOrientation(orientation);
    mCharacter->setMovementVectorController(nullptr);
    mController.reset();
    mSceneManager->destroySceneNode(mCharacterNode);
    mCharacterNode = nullptr;
    mCharacter->getScene().destroyCharacter(mCharacter);
    mCharacter = nullptr;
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
    if (mDeathIndex != 0 && mDeathIndex != 1)
        throw GameError("The soldier's \"deathIndex\" must be 0 or 1, not " + std::to_string(mDeathIndex));
    mStanding = properties.get("isStandingShoot").asBool();
    mShootingNode->setPosition(mStanding ? mSoldierType->shootingPositionStanding
                                         : mSoldierType->shootingPositionCrouched);
    if (dying || dead)
    {
        // Its death was seen and counted before the save: it lies there, silently.
        mDying = mDead = true;
        dropCharacter();
        mSceneNode->setPosition(properties.get("position").asVector3());
        mSceneNode->setOrientation(properties.get("rotation").asQuaternion());
        playAnimation(mDeathIndex == 0 ? Dead01 : Dead02, false);
    }
    else
        playAnimation(mStanding ? Rest01 : Rest02, true);
}

void BasicSoldier::setPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    if (!mCharacter)
        return;
    mCharacter->setPosition(position + Ogre::Vector3(0, mSoldierType->size.y * 0.5f, 0));
    mCharacter->setDirection(orientation);
    mFeet = position;
}

void BasicSoldier::refreshNodes() const
{
    // The character moves its own node; the nodes below learn of it only in the scene graph's
    // update, which comes with rendering.
    if (mCharacterNode)
        mCharacterNode->_update(true, false);
}

Ogre::Vector3 BasicSoldier::getPosition() const
{
    refreshNodes();
    return mSceneNode ? mSceneNode->_getDerivedPosition() : Ogre::Vector3::ZERO;
}

Ogre::Vector3 BasicSoldier::getSteeringPosition() const
{
    return mCharacter ? mCharacter->getGlobalPosition() : getPosition();
}

// ---------------------------------------------------------------------------------------
// The frame

void BasicSoldier::update(float dt)
{
    if (mDead || !mSceneNode)
        return;
    refreshNodes();
    mFeet = mCharacter ? mCharacter->getGlobalPosition() - Ogre::Vector3(0, mSoldierType->size.y * 0.5f, 0)
                       : getPosition();
    lookForPlayer(mFeet);
    // Far from the player everything stands still, the dying included.
    if (!mPlayerView.near)
        return;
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
    playAnimation(mDeathIndex == 0 ? Dead01 : Dead02, false);
    mDead = true;
    if (!death.dieFX.empty())
        SpecialEffectManager::getSingleton().play(death.dieFX, getPosition(),
                                                  mSceneNode->_getDerivedOrientation());
}

void BasicSoldier::playAnimation(Animation animation, bool loop)
{
    Ogre::AnimationState* next = mAnimations[animation];
    if (animation == mCurrentAnimation && next->getEnabled())
        return;
    mAnimations[mCurrentAnimation]->setEnabled(false);
    mCurrentAnimation = animation;
    next->setLoop(loop);
    next->setEnabled(true);
    next->setTimePosition(0);
}

bool BasicSoldier::hasAnimationEnded() const
{
    const Ogre::AnimationState* current = mAnimations[mCurrentAnimation];
    return current->getTimePosition() >= current->getLength();
}

void BasicSoldier::setSpeed(float speed)
{
    mAgent->setMaxSpeed(speed);
    if (mController)
        mController->setSpeed(speed);
}

Ogre::Vector3 BasicSoldier::getFacing() const
{
    return (mCharacter ? mCharacter->getGlobalOrientation() : mSceneNode->_getDerivedOrientation()) *
           Ogre::Vector3::UNIT_X;
}

void BasicSoldier::steerAndTurn(float dt)
{
    if (!mCharacter)
        return;
    const Ogre::Vector3 force = mBehaviours->calculate();
    mCharacter->setRawNextMovementDirection(force);
    if (!force.isZeroLength())
        mCharacter->setDirection(
            facingOrientation(turnToward(getFacing(), force, mSoldierType->rotationSpeed, dt)));
}

void BasicSoldier::turnBy(const Ogre::Radian& angle)
{
    if (mCharacter)
        mCharacter->setDirection(Ogre::Quaternion(angle, Ogre::Vector3::UNIT_Y) *
                                 mCharacter->getGlobalOrientation());
}

void BasicSoldier::turnTowardPlayer(float dt)
{
    if (mCharacter)
        mCharacter->setDirection(facingOrientation(
            turnToward(getFacing(), mPlayerView.toPlayer, mSoldierType->rotationSpeed, dt)));
}

bool BasicSoldier::seesPlayer() const
{
    return sees(mFeet, mPlayerView.feet, kEyeHeight);
}

bool BasicSoldier::planPathToPlayer()
{
    return mPlanner->createPathToPosition(mFeet, mPlayerView.feet, mMemory.path);
}

// ---------------------------------------------------------------------------------------
// Shots and death

void BasicSoldier::shoot()
{
    refreshNodes();
    const Ogre::Vector3 origin = mShootingNode->_getDerivedPosition();
    const Ogre::Quaternion orientation = mShootingNode->_getDerivedOrientation();
    if (!mSoldierType->shootFX.empty())
        SpecialEffectManager::getSingleton().play(mSoldierType->shootFX, origin, orientation);
    // At the middle of the player's body: above or below the muzzle on raised floors and stairs.
    const Ogre::Vector3 toAim = mPlayerView.player->getPosition() - origin;
    Ogre::Vector3 direction = toAim;
    if (!mSoldierType->isExoskeleton)
    {
        // Plain soldiers shoot where they face, pitched to the player's height.
        Ogre::Vector3 facing = orientation * Ogre::Vector3::UNIT_X;
        facing.y = 0;
        facing.normalise();
        direction = facing * Ogre::Vector2(toAim.x, toAim.z).length() + Ogre::Vector3(0, toAim.y, 0);
    }
    if (direction.isZeroLength())
        return;
    BulletManager::getSingleton().fire(mSoldierType->bulletName, origin, direction.normalisedCopy());
}

void BasicSoldier::damage(int amount)
{
    if (mHealth <= 0)
        return;
    mHealth -= amount;
    if (mHealth >= 1)
        return;
    const Ogre::Vector3 position = getPosition();
    mDeathIndex = randomInt(0, 1) == 1 ? 0 : 1;
    playAnimation(mDeathIndex == 0 ? Die01 : Die02, false);
    const char* groan = randomInt(0, 1) == 1 ? kGroans[0] : (randomInt(0, 1) == 1 ? kGroans[1] : kGroans[2]);
    SoundManager::getSingleton().play(groan, position);
    mDying = true;
    mShootTimer.stop();
    mBehaviours->stopSeek();
    // Shots pass through the corpse from now on.
    dropCharacter();
    recordDeath(position);
}

} // namespace Tarvek
