/*
 * Builds the player's body, mesh, camera, weapons and light, saves and restores its state, and
 * drives it through each frame. create() does the building, called by initialize() for a fresh
 * start and by deserialize() for a saved one, and destroyVisuals() takes it down again. In a
 * frame, update() turns the move intent into movement and animations and marks a due shot in
 * mFireNow; postStep() then poses the skeleton, puts the shooting node at the muzzle and fires.
 * mCharacter is null before create() and after destroyVisuals(), and several methods test it to do
 * nothing then.
 */
#include "player/Player.h"
#include "core/LevelContext.h"
#include "core/AnimationCallback.h"
#include "core/DataPath.h"
#include "core/Error.h"
#include "world/GameCamera.h"
#include "core/Random.h"
#include "audio/SoundLibrary.h"
#include "audio/SoundManager.h"
#include "core/DataError.h"
#include "data/PropertySet.h"
#include "energy/CEPowers.h"
#include "physics/Scene.h"
#include "physics/World.h"
#include "player/Bullet.h"
#include "player/CameraClearance.h"
#include "player/NxCharacterMovementController.h"
#include "player/PlayerCamera.h"
#include "player/PlayerCollisionReport.h"
#include "player/PlayerHurtEffect.h"
#include "player/PlayerLight.h"
#include "player/PlayerType.h"
#include "player/Weapon.h"
#include "player/WeaponManager.h"
#include "player/WeaponShootAC.h"
#include "player/WeaponType.h"
#include "world/Level.h"
#include <OgreAnimationState.h>
#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>
#include <OgreStringConverter.h>
#include <tinyxml.h>

namespace Tarvek
{

namespace
{
// Weapons hang on this bone and the muzzle is worked out from it, so create() refuses a mesh
// without it.
const char* const kHandBone = "Bip01 R Hand";
const char* const kPhysicsScene = "Main";
// hurt() picks one with randomInt(0, 2); those bounds go with the three entries here.
const char* const kHurtSounds[] = {"player_hurt_01", "player_hurt_02", "player_hurt_03"};
const char* const kPowerRefused = "not_enough_ce_01";
// The camera's pivot, the head: this share of the player's height above the feet.
const float kCameraPivotHeight = 0.85f;

std::string real6(Ogre::Real value)
{
    // The 6 counts significant digits, not decimals: 12.3456789 becomes 12.3457.
    return Ogre::StringConverter::toString(value, 6);
}

// Whether the campaign counts the level as finished: only what the player learnt or picked up
// in a finished mission goes on into the next one.
bool isMissionComplete(const LevelContext& context, const std::string& level)
{
    return context.get<Level>().isFinished(level);
}

Ogre::AnimationState* animationOf(Ogre::Entity& entity, const std::string& name)
{
    // Tested first so that the error names the mesh as well as the animation.
    if (!entity.hasAnimationState(name))
        throw GameError("The player's mesh \"" + entity.getMesh()->getName() + "\" has no animation \"" +
                        name + "\"");
    return entity.getAnimationState(name);
}
} // namespace

// Nothing here reaches for context(); the two callbacks do so only when mWeapons calls them. The
// scene objects wait for create().
Player::Player(const std::string& name, const PlayerType* type)
    : GameObject(name, type), mPlayerType(type), mHealth(type->maxHealth),
      mEnergy(type->maxCE, type->cyberEnergySpeed),
      mWeapons([this](Weapon* previous, Weapon* selected) { holdWeapon(previous, selected); },
               [this](const std::string& level) { return isMissionComplete(context(), level); })
{
}

Player::~Player()
{
    destroyVisuals();
}

// Undoes create(). Each pointer is tested on its own because create() can throw with only some of
// them set. mSceneManager also serves as the mark that there is something to undo: create() sets
// it before building, and it is cleared last here, so a second call returns at once.
void Player::destroyVisuals()
{
    if (!mSceneManager)
        return;
    // The energy was attached to mPlayerNode, so it lets go while that node still exists.
    mEnergy.detach();
    // Comes before the mesh is destroyed: the held weapon hangs on its hand bone and the shoot
    // callbacks watch its animation states.
    releaseWeapons();
    if (mLight)
        mSceneManager->destroyLight(mLight);
    if (mLightNode)
        mSceneManager->destroySceneNode(mLightNode);
    if (mShootingNode)
        mSceneManager->destroySceneNode(mShootingNode);
    // The rig's clearance callback uses mCameraClearance, so the rig goes first.
    mCamera.reset();
    mCameraClearance.reset();
    if (mCharacter)
    {
        // The controller and the character hold plain pointers to the report and the movement
        // controller. Both are taken back before the objects are freed below, or the pointers
        // would dangle.
        if (mCollisionReport)
            mCharacter->getScene().getCharacterController().removeHitReport(mCollisionReport.get());
        mCharacter->setMovementVectorController(nullptr);
    }
    mCollisionReport.reset();
    mMovementController.reset();
    if (mEntity)
    {
        // Animation callbacks watching this entity's states go with it.
        mSceneManager->destroyEntity(mEntity);
    }
    if (mPlayerNode)
        mSceneManager->destroySceneNode(mPlayerNode);
    // The child mPlayerNode went first. The character itself goes last, as its scene was still
    // needed above to remove the hit report.
    if (mCharacterNode)
        mSceneManager->destroySceneNode(mCharacterNode);
    if (mCharacter)
        mCharacter->getScene().destroyCharacter(mCharacter);
    mLight = nullptr;
    mLightNode = mShootingNode = mPlayerNode = mCharacterNode = nullptr;
    mEntity = nullptr;
    mHandBone = nullptr;
    mCharacter = nullptr;
    mLowerAnimation = mUpperAnimation = mDieAnimation = nullptr;
    mSceneManager = nullptr;
}

// ---------------------------------------------------------------------------------------
// Creation

void Player::create(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    if (mCharacter)
        throw GameError("The player \"" + mName + "\" was created twice");
    Physics::Scene* scene = &context().get<Physics::Scene>();
    if (!scene->getSceneManager())
        throw GameError("The player needs the physics scene \"Main\" with a scene manager");
    // Set before the first object is built, so destroyVisuals() can clean up if a later step
    // throws.
    mSceneManager = scene->getSceneManager();
    const PlayerType& type = *mPlayerType;
    // Hit tests compare this value with their masks; BulletManager uses it to decide whether a
    // shot does damage.
    kind = ObjectKind::Player;

    // The capsule: radius, straight part and the third dimension.
    const std::string params =
        "stepoffset: 20, slopelimit: 0.7854, type: capsule, dimensions: " + real6(type.size.x) + " " +
        real6(type.size.y - 2 * type.size.x) + " " + real6(type.size.z);
    // The given position is at the feet, while the capsule is placed by its centre. With a radius
    // of 20 and a height of 180 the straight part is 180 - 2 × 20 = 140 and the centre lies 90
    // above the feet.
    const Ogre::Vector3 centre = position + Ogre::Vector3(0, type.size.y * 0.5f, 0);
    mCharacter = scene->createCharacter(mName, Physics::Pose(centre, orientation), params);
    mCharacter->setDirection(orientation);
    mCharacter->setCustomData(this);

    // The hit report and the nodes.
    mCollisionReport = std::make_unique<PlayerCollisionReport>();
    scene->getCharacterController().addHitReport(mCollisionReport.get());
    mCharacterNode = mCharacter->createNode();
    mPlayerNode = mCharacterNode->createChildSceneNode(mName);
    mEnergy.attach(context(), *scene, *mPlayerNode);

    // The mesh, its feet at the capsule's bottom.
    try
    {
        mEntity = mSceneManager->createEntity(mName, type.meshName);
    }
    catch (const Ogre::Exception& e)
    {
        throw GameError("Can't show the player's mesh \"" + type.meshName + "\": " + e.getDescription());
    }
    mPlayerNode->attachObject(mEntity);
    // The character's node sits at the capsule's centre, so this one drops by half the height.
    // getFeetPosition() relies on that.
    mPlayerNode->setPosition(0, -type.size.y * 0.5f, 0);

    // Movement, shadows, blending, the hand.
    mMovementController = std::make_unique<NxCharacterMovementController>(type.speed);
    mCharacter->setMovementVectorController(mMovementController.get());
    mEntity->setCastShadows(true);
    // Checked once here because postStep() uses the bone without a test.
    if (!mEntity->hasSkeleton() || !mEntity->getSkeleton()->hasBone(kHandBone))
        throw GameError("The player's mesh \"" + type.meshName + "\" has no bone \"" + kHandBone + "\"");
    // The upper and lower body animations run at the same time; cumulative blending adds them at
    // full weight instead of averaging them.
    mEntity->getSkeleton()->setBlendMode(Ogre::ANIMBLEND_CUMULATIVE);
    mHandBone = mEntity->getSkeleton()->getBone(kHandBone);

    // Animations.
    mUpperAnimation = animationOf(*mEntity, type.animPistolRest);
    mUpperAnimation->setLoop(true);
    mUpperAnimation->setEnabled(true);
    mLowerAnimation = animationOf(*mEntity, type.animRest);
    mLowerAnimation->setLoop(true);
    mLowerAnimation->setEnabled(true);
    // Looked up now and kept disabled until hurt() brings the health below 1.
    mDieAnimation = animationOf(*mEntity, type.animDie);
    mDieAnimation->setEnabled(false);
    // Every animation the update may switch to must exist.
    for (const std::string* name : {&type.animRunBackward, &type.animRunForward, &type.animRunLeft,
                                    &type.animRunRight, &type.animRestTop, &type.animRunTop})
        animationOf(*mEntity, *name);

    // The camera rig, with the game camera on it.
    GameCamera& camera = context().get<GameCamera>();
    mCamera = std::make_unique<PlayerCamera>(*mPlayerNode, camera);
    for (const PlayerType::CameraSlot& slot : type.cameraSlots)
        mCamera->addSlot(slot.position, slot.target);
    // The camera keeps in front of the walls seen from the player's head.
    mCameraClearance = std::make_unique<CameraClearance>(*scene);
    // The callback captures this and uses mCameraClearance, so that object must stay for as long
    // as the rig may call it. For a height of 180 the pivot lies 180 × 0.85 = 153 above the feet.
    mCamera->setClearance([this](const Ogre::Vector3& from, const Ogre::Vector3& to)
                          { return (*mCameraClearance)(from, to); },
                          Ogre::Vector3(0, type.size.y * kCameraPivotHeight, 0));
    // The camera's own offset is zeroed so that the rig's camera node alone decides where it
    // stands.
    camera.setPosition(Ogre::Vector3::ZERO);
    camera.lookAt(Ogre::Vector3::ZERO);
    camera.attachTo(mCamera->getCameraNode());
    camera.track(mCamera->getTargetNode());
    mCharacter->render(0);

    // The weapons' shoot callbacks, the slots and the pistol.
    createWeapons();

    // The shooting point.
    mShootingNode = mSceneManager->getRootSceneNode()->createChildSceneNode(mName + "_shooting_node");

    // The light.
    createLight();
}

void Player::createLight()
{
    // The level read its "player_light.xml" with its other files.
    const Level& level = context().get<Level>();
    const TiXmlElement& root = level.getPlayerLight();
    mLight = mSceneManager->createLight(mName + "_light");
    mLight->setType(Ogre::Light::LT_SPOTLIGHT);
    mLight->setCastShadows(level.getPlayerLightCastsShadows());
    mLightNode = mPlayerNode->createChildSceneNode(mName + "_light_node");
    mLightNode->attachObject(mLight);
    // The element was parsed elsewhere, so an error in it is given the name of its file here.
    try
    {
        readPlayerLight(root, *mLight, *mLightNode);
    }
    catch (...)
    {
        rethrowWithPlace(level.getPlayerLightFile());
    }
}

// ---------------------------------------------------------------------------------------
// Saving and loading

std::unique_ptr<TiXmlElement> Player::serialize() const
{
    PropertySet properties;
    properties.add("inputEnabled", mAcceptsControl);
    // The feet are saved rather than the capsule's centre, because create() expects the feet. A
    // height below zero is stored as 0, so y = -3.5 becomes 0.
    Ogre::Vector3 position = getFeetPosition();
    if (position.y < 0)
        position.y = 0;
    properties.add("position", position);
    properties.add("rotation",
                   mPlayerNode ? mPlayerNode->_getDerivedOrientation() : Ogre::Quaternion::IDENTITY);
    properties.add("health", mHealth);
    properties.add("cyber_energy", mEnergy.get());
    properties.add("ceEnabled", mEnergy.isEnabled());
    properties.add("ceEnabledInLevel", mEnergy.getEnabledInLevel());
    std::unique_ptr<TiXmlElement> element = makeObjectElement(properties);
    // LinkEndChild() takes ownership of the node, hence the release().
    element->LinkEndChild(mWeapons.serialize().release());
    return element;
}

void Player::deserialize(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    mAcceptsControl = properties.get("inputEnabled").asBool();
    // Must come before the weapons are restored: it opens mWeapons, and a weapon put in hand is
    // attached to the mesh made here.
    create(properties.get("position").asVector3(), properties.get("rotation").asQuaternion());
    mHealth = properties.get("health").asInt();
    mEnergy.restore(properties.get("cyber_energy").asInt(), properties.get("ceEnabled").asBool(),
                    properties.get("ceEnabledInLevel").asString());
    const TiXmlElement* weapons = element.FirstChildElement("available_weapons");
    if (!weapons)
        throw GameError("The saved player has no \"available_weapons\" element");
    mWeapons.restore(*weapons, true);
}

void Player::initialize(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    // Health is not read here, so the player starts with the full health set by the constructor.
    mAcceptsControl = true;
    create(properties.get("position").asVector3(), properties.get("rotation").asQuaternion());
    // What the player brings from the previous level, when the level carries its record.
    const TiXmlElement* carried = context().get<Level>().getCarriedState();
    // Without a carried record, or without "objects" in it, the pointer is null and the loop does
    // not run.
    const TiXmlElement* objects = carried ? carried->FirstChildElement("objects") : nullptr;
    for (const TiXmlElement* object = objects ? objects->FirstChildElement("object") : nullptr; object;
         object = object->NextSiblingElement("object"))
    {
        const char* name = object->Attribute("name");
        if (!name || std::string(name) != "player")
            continue;
        try
        {
            const PropertySet previous = PropertySet::fromChildOf(*object);
            // CE learnt in a level left unfinished is forgotten.
            const std::string learntIn = previous.get("ceEnabledInLevel").asString();
            // The energy itself restarts at 0. CE stays enabled only if it was enabled before and
            // the level it was learnt in is finished.
            mEnergy.restore(0, isMissionComplete(context(), learntIn) && previous.get("ceEnabled").asBool(),
                            learntIn);
            if (const TiXmlElement* weapons = object->FirstChildElement("available_weapons"))
                mWeapons.restore(*weapons, false);
        }
        catch (...)
        {
            rethrowWithPlace("the player's record carried from the previous level");
        }
        // Only the first object named "player" counts.
        break;
    }
}

void Player::setPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    // Takes the feet position, as create() does, and adds half the height to reach the capsule's
    // centre. Before create() the call has no effect.
    if (!mCharacter)
        return;
    mCharacter->setPosition(position + Ogre::Vector3(0, mPlayerType->size.y * 0.5f, 0));
    mCharacter->setDirection(orientation);
}

Ogre::Vector3 Player::getPosition() const
{
    // This is the capsule's centre, half the height above getFeetPosition(); before create() it is
    // zero.
    return mCharacter ? mCharacter->getGlobalPosition() : Ogre::Vector3::ZERO;
}

// ---------------------------------------------------------------------------------------
// Weapons

void Player::createWeapons()
{
    WeaponManager& registry = context().get<WeaponManager>();
    const auto& weapons = registry.getWeapons();
    AnimationCallbackManager* callbacks = &context().get<AnimationCallbackManager>();
    {
        for (const auto& entry : weapons)
        {
            const WeaponType& type = entry.second->getType();
            try
            {
                // One callback object is shared by all the weapons, and the weapon's handle is
                // registered along with it. The callbacks watch the states of this mesh, so each
                // create() registers them again.
                callbacks->addCallback(animationOf(*mEntity, type.getShootAnimation()), type.getShootTime(),
                                       &registry.getShootCallback(), entry.second->getHandle());
            }
            catch (...)
            {
                // Weapons sharing a shoot animation must come in name order by their "shootTime".
                rethrowWithPlace("the \"shootTime\" of weapon \"" + entry.first + "\"");
            }
        }
    }
    for (const auto& entry : weapons)
    {
        // Both animations of every weapon must exist before one is needed.
        animationOf(*mEntity, entry.second->getShootAnimation());
        animationOf(*mEntity, entry.second->getRestAnimation());
    }
    // Opened only after the animations are known to exist, because holdWeapon() switches to the
    // weapon's rest animation.
    mWeapons.open(registry);
}

void Player::releaseWeapons()
{
    {
        AnimationCallbackManager* callbacks = &context().get<AnimationCallbackManager>();
        if (mEntity && mEntity->getAllAnimationStates())
        {
            // Goes through every animation state of the mesh, not just the shoot animations.
            for (const auto& entry : mEntity->getAllAnimationStates()->getAnimationStates())
                callbacks->removeCallbacks(entry.second);
        }
    }
    // The weapon's entity comes off the hand bone before destroyVisuals() destroys the mesh it
    // hangs on.
    if (mWeapons.getRegistry() && mWeapons.getCurrent() && mEntity)
        mEntity->detachObjectFromBone(mWeapons.getCurrent()->getEntity());
    mWeapons.release(this);
}

const std::string& Player::upperRestAnimation(bool standing) const
{
    // The standing flag matters only with empty hands; a held weapon has one rest animation for
    // both standing and running.
    if (!mWeapons.getCurrent())
        return standing ? mPlayerType->animRestTop : mPlayerType->animRunTop;
    return mWeapons.getCurrent()->getRestAnimation();
}

void Player::holdWeapon(Weapon* previous, Weapon* selected)
{
    // The old weapon leaves the bone before the new one takes its place. With nothing selected the
    // hand stays empty, and update() then picks the plain rest or run animation.
    if (previous && previous->getEntity()->isAttached())
        mEntity->detachObjectFromBone(previous->getEntity());
    if (!selected)
        return;
    mEntity->attachObjectToBone(kHandBone, selected->getEntity());
    selected->setOwner(this);
    switchAnimation(mUpperAnimation, selected->getRestAnimation());
}

Ogre::Vector3 Player::getFeetPosition() const
{
    if (!mPlayerNode)
        return Ogre::Vector3::ZERO;
    // Refreshes the nodes first, or the result could lag behind a character that has just moved.
    updateNodes();
    return mPlayerNode->_getDerivedPosition();
}

void Player::updateNodes() const
{
    // The character moved its node; the nodes below it learn of it only in the scene
    // graph's own update, which comes with rendering.
    mCharacterNode->_update(true, false);
}

Ogre::Quaternion Player::getOrientation() const
{
    return mCharacter ? mCharacter->getGlobalOrientation() : Ogre::Quaternion::IDENTITY;
}

void Player::onBulletHit(Bullet* bullet)
{
    hurt(bullet->getType().getPower());
}

int Player::getAIType() const
{
    return mPlayerType->getAIType();
}

int Player::getMaxHealth() const
{
    return mPlayerType->maxHealth;
}

int Player::getMaxCE() const
{
    return mPlayerType->maxCE;
}

// ---------------------------------------------------------------------------------------
// Commands

void Player::turn(float angle)
{
    if (!mCharacter)
        return;
    const Ogre::Quaternion current = mCharacter->getGlobalOrientation();
    // The angle is in radians, about the character's own up axis. For an upright character that
    // axis is (0, 1, 0), so 1.5708 is a quarter turn that takes the heading from +X to -Z.
    mCharacter->setDirection(current * Ogre::Quaternion(Ogre::Radian(angle), current.yAxis()));
}

void Player::startShooting()
{
    if (!mWeapons.getCurrent())
        return;
    // An empty weapon is changed before the shot. The current weapon is read again below because
    // this call can replace it.
    if (mWeapons.getCurrent()->getBulletCount() <= 0)
        previousWeapon();
    switchAnimation(mUpperAnimation, mWeapons.getCurrent()->getShootAnimation());
    mShooting = true;
    // The shot is only marked here; postStep() fires it once the shooting node is at the muzzle.
    if (mWeapons.pressTrigger())
        mFireNow = true;
}

void Player::stopShooting()
{
    if (!mWeapons.getCurrent())
        return;
    switchAnimation(mUpperAnimation, mWeapons.getCurrent()->getRestAnimation());
    // A shot already marked in mFireNow is not withdrawn and still leaves in the next postStep().
    mShooting = false;
}

void Player::hurt(int damage)
{
    // After the end of the level a hit costs no health and makes no sound or flash.
    if (mEndOfLevel)
        return;
    context().get<SoundManager>().play(kHurtSounds[randomInt(0, 2)], Ogre::Vector3::ZERO);
    mHealth -= damage;
    context().get<PlayerHurtEffect>().flash();
    if (mHealth < 1)
    {
        mAlive = false;
        // The body animations are switched off because blending is cumulative and they would add
        // to the dying pose. Without looping, the die animation stops at its last frame.
        if (mUpperAnimation)
            mUpperAnimation->setEnabled(false);
        if (mLowerAnimation)
            mLowerAnimation->setEnabled(false);
        if (mDieAnimation)
        {
            mDieAnimation->setLoop(false);
            mDieAnimation->setEnabled(true);
        }
    }
}

void Player::addHealthPercent(int percent)
{
    // The share is taken of the maximum, not of the current health, and is cut to a whole number.
    // With a maximum of 150, 25 percent gives 37.5, so 37; from 120 that makes 157, which is
    // capped at 150.
    mHealth += static_cast<int>(mPlayerType->maxHealth * percent / 100.0);
    if (mHealth > mPlayerType->maxHealth)
        mHealth = mPlayerType->maxHealth;
}

Player::PowerUse Player::usePower(const std::string& name)
{
    CEPower* power = context().get<CEPowers>().findKnown(name);
    SoundManager& sounds = context().get<SoundManager>();
    if (!power || !power->isEnabled())
    {
        sounds.play(kPowerRefused, Ogre::Vector3::ZERO);
        return PowerUse::Unavailable;
    }
    // Having exactly the cost is enough: a power costing 40 works with 40 left.
    if (power->getCEAmount() > mEnergy.get())
    {
        sounds.play(kPowerRefused, Ogre::Vector3::ZERO);
        if (mNotEnoughCE)
            mNotEnoughCE();
        return PowerUse::NotEnoughCE;
    }
    // Energy is spent only after the power has started, so a failed activation costs nothing.
    if (!power->activate(getFeetPosition()))
    {
        sounds.play(kPowerRefused, Ogre::Vector3::ZERO);
        return PowerUse::Unavailable;
    }
    mEnergy.spend(power->getCEAmount());
    return PowerUse::Used;
}

void Player::enableCE(bool flag)
{
    // Once CE is enabled, further calls change nothing, whatever the flag, so the name of a later
    // level is not passed on.
    if (!mEnergy.isEnabled())
        mEnergy.enable(flag, context().get<Level>().getName());
}

// ---------------------------------------------------------------------------------------
// The frame

const std::string& Player::lowerAnimationFor(const PlayerType& type, const Ogre::Vector3& intent)
{
    const std::string* name = &type.animRest;
    // For an intent of (0.7, 0, -0.7) this picks "animRunLeft" first, and the x test below then
    // replaces it with "animRunBackward".
    if (intent.z < 0)
        name = &type.animRunLeft;
    else if (intent.z > 0)
        name = &type.animRunRight;
    // The forward/backward axis decides when both are set. The blueprint's keys are named
    // from the animation's point of view: +X (forward) plays "animRunBackward".
    if (intent.x < 0)
        name = &type.animRunForward;
    else if (intent.x > 0)
        name = &type.animRunBackward;
    return *name;
}

void Player::switchAnimation(Ogre::AnimationState*& playing, const std::string& name)
{
    Ogre::AnimationState* next = mEntity->getAnimationState(name);
    // An animation already running is left alone, so calling this each frame does not disturb it.
    // The reference parameter lets the caller's member follow the switch. Time positions are not
    // reset: a newly chosen animation goes on from where it last stood.
    if (next == playing && next->getEnabled())
        return;
    if (playing)
        playing->setEnabled(false);
    playing = next;
    playing->setLoop(true);
    playing->setEnabled(true);
}

void Player::update(float dt)
{
    if (!mCharacter)
        return;
    // The dead only fall.
    if (!mAlive)
    {
        mDieAnimation->addTime(dt);
        return;
    }
    // Movement: sideways first, the forward axis decides the animation.
    mInput.normaliseMoveIntent();
    const Ogre::Vector3& intent = mInput.getMoveIntent();
    // Both axes may add a movement in the same frame, which makes a diagonal run.
    if (intent.z < 0)
        mCharacter->addMovement(Physics::Character::NegativeZ);
    else if (intent.z > 0)
        mCharacter->addMovement(Physics::Character::PositiveZ);
    if (intent.x < 0)
        mCharacter->addMovement(Physics::Character::NegativeX);
    else if (intent.x > 0)
        mCharacter->addMovement(Physics::Character::PositiveX);
    const bool standing = intent == Ogre::Vector3::ZERO;
    switchAnimation(mLowerAnimation, lowerAnimationFor(*mPlayerType, intent));

    // The upper body: the plain rest or run without a weapon, the held weapon's rest
    // animation otherwise; while shooting it keeps the shoot animation.
    if (!mShooting || !mWeapons.getCurrent())
        switchAnimation(mUpperAnimation, upperRestAnimation(standing));

    // Every weapon's cadence runs on; only the one in hand can be held.
    if (mWeapons.advanceTriggers(dt, mShooting))
        mFireNow = true;

    // Time is added after the switches above, so an animation chosen in this frame already
    // advances by dt.
    mUpperAnimation->addTime(dt);
    mLowerAnimation->addTime(dt);
    mCamera->update(dt);

    // The CE aim and the exchange under way.
    mEnergy.update(dt);
}

void Player::postStep()
{
    if (!mCharacter)
        return;
    // The skeleton as animated now, and the shooting point at the held weapon's muzzle,
    // given in the hand bone's frame.
    updateNodes();
    // Ogre would pose the bones only when rendering; the hand bone read below must match this
    // frame's animation.
    mEntity->getSkeleton()->setAnimationState(*mEntity->getAllAnimationStates());
    Weapon* held = mWeapons.getCurrent();
    // With empty hands the muzzle is the hand bone itself.
    const Ogre::Vector3 offset = held ? held->getType().getShootingPos() : Ogre::Vector3::ZERO;
    const Ogre::Vector3 muzzle =
        mHandBone->_getDerivedPosition() + mHandBone->_getDerivedOrientation() * offset;
    // The muzzle is in the mesh's space, and the shooting node is a child of the root, so it needs
    // world coordinates. With no rotation, a bone at (10, 120, 5) and an offset of (30, 0, 0) give
    // (40, 120, 5); a player at (100, 0, 0) puts the node at (140, 120, 5).
    mShootingNode->setPosition(mPlayerNode->_getFullTransform() * muzzle);
    mShootingNode->setOrientation(mPlayerNode->_getDerivedOrientation());

    // A due shot.
    if (mFireNow)
    {
        // Cleared even when nothing is held, so the mark does not wait for a weapon taken up
        // later.
        mFireNow = false;
        if (held)
            held->shoot();
    }

    // The listener hears from the player's place, facing its way.
    context().get<SoundLibrary>().setListener(mPlayerNode->_getDerivedPosition(),
                                              mPlayerNode->_getDerivedOrientation() * Ogre::Vector3::UNIT_X);
}

void Player::enterTrigger(Trigger& trigger)
{
    // Entering the current trigger again does not repeat its script; that takes leaving it or
    // entering another one in between.
    if (&trigger == mCurrentTrigger)
        return;
    mCurrentTrigger = &trigger;
    context().get<TriggerManager>().runEnterScript(trigger);
}

void Player::leaveTrigger(Trigger& trigger)
{
    // If trigger B is entered before A is left, B is already the current one, and leaving A must
    // not clear it.
    if (&trigger == mCurrentTrigger)
        mCurrentTrigger = nullptr;
}

void Player::activate()
{
    // Outside a trigger the command does nothing.
    if (mCurrentTrigger)
        context().get<TriggerManager>().runActionScript(*mCurrentTrigger);
}

} // namespace Tarvek
