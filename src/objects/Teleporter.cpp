/*
 * Runs paired pads that fill with CE and then carry the player from one to the other. build()
 * makes the body, two entities, a bar and a trigger volume for both new and saved pads. CE arrives
 * through receiveCE(), which shares it with the partner and calls switchOn() when the pad fills.
 * The trigger's callbacks then arm the pad or start a teleport, and update() counts it down and
 * moves the player. Partners hold plain pointers to each other, so bind() and the destructor must
 * keep both sides in step; after a load, postStep() restores the link from the saved name.
 */
#include "objects/Teleporter.h"
#include "core/LevelContext.h"
#include "audio/SoundManager.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include "energy/FloatingBar.h"
#include "data/BlueprintKeys.h"
#include "objects/CEObjects.h"
#include "objects/ObjectActions.h"
#include "physics/Scene.h"
#include "player/Player.h"
#include "player/PlayerInput.h"
#include "script/GameScript.h"
#include "world/Level.h"
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <algorithm>
#include <tinyxml.h>

namespace Tarvek
{

std::unique_ptr<ObjectType> TeleporterType::create(const std::string& name) const
{
    return std::make_unique<TeleporterType>(name);
}

std::unique_ptr<GameObject> TeleporterType::createObject(const std::string& name) const
{
    return std::make_unique<Teleporter>(name, this);
}

void TeleporterType::load(const TiXmlElement& element)
{
    const PropertySet properties = readProperties(element);
    mMeshName = BlueprintKeys::name(properties, "meshName");
    mActivatedMeshName = BlueprintKeys::name(properties, "activatedMeshName");
    readAIType(properties);
    mMaxCE = BlueprintKeys::positiveInt(properties, "maxCE");
    mTriggerSize = BlueprintKeys::positiveSize(properties, "triggerSize");
    mTeleportEffect = properties.get("teleportEffect").asString();
}

Teleporter::Teleporter(const std::string& name, const TeleporterType* type) : GameObject(name, type)
{
    kind = ObjectKind::CEObject;
}

Teleporter::~Teleporter()
{
    // The partner is cleared only if it still points back here, since it may have been paired with
    // another pad in the meantime.
    if (mPartner && mPartner->mPartner == this)
        mPartner->mPartner = nullptr;
    // The trigger holds this pad as its callback, so it must not outlive it.
    if (mTrigger)
        mTrigger->getScene().destroyTrigger(mTrigger);
    // The body only lets go of the entity it shows; the pad made both.
    Ogre::SceneManager* manager = mSceneNode ? mSceneNode->getCreator() : nullptr;
    // The scene manager was fetched through the node beforehand because the node goes with the
    // body. The entities are destroyed after the body, so it never shows one that is gone.
    destroyActor();
    mActor = nullptr;
    if (manager)
    {
        if (mEntity)
            manager->destroyEntity(mEntity);
        if (mActivatedEntity)
            manager->destroyEntity(mActivatedEntity);
    }
    // Looking up the bar manager can throw, and an exception that leaves a destructor ends the
    // program.
    try
    {
        removeBar();
    }
    catch (const GameError&)
    {
        // No bar manager: its bars went with it.
    }
}

void Teleporter::build(const Ogre::Vector3& position, const Ogre::Quaternion& rotation)
{
    const TeleporterType& type = teleporterType();
    Physics::Scene& scene = ObjectActions::levelScene(*this);
    Ogre::SceneManager* manager = scene.getSceneManager();
    if (!manager)
        throw GameError("Teleporter \"" + mName + "\" needs a scene");
    // Ogre requires entity names to be unique within a scene manager, hence the "_On" suffix. Both
    // entities are made up front, but only the first is shown; the other waits unattached until
    // the pad is on. The body's identifier names the first entity, so that entity has to exist
    // before the body does.
    mEntity = manager->createEntity(mName, type.getMeshName());
    mActivatedEntity = manager->createEntity(mName + "_On", type.getActivatedMeshName());
    setActor(scene.createBody(type.getMeshName() + "; (entity) " + mName,
                              Physics::TriangleMeshShape(type.getMeshName()),
                              Physics::Pose(position, rotation), "static: yes"));
    mSceneNode = mActor->getNode();
    mBar = &context().get<FloatingBarManager>().create("cec_" + mName + "_bar", "FloatingBarBack",
                                                       "FloatingBarBlue", mSceneNode, {0, 75, 0});
    const Ogre::Vector3& size = type.getTriggerSize();
    // Raising the box by half its height puts its underside at the pad's origin: a height of 40
    // gives an offset of 20, and the volume reaches from 0 to 40.
    mTrigger = scene.createTrigger(
        mName,
        Physics::CubeShape(size,
                           "offset: " + Ogre::StringConverter::toString(Ogre::Vector3(0, size.y * 0.5f, 0))),
        Physics::Pose(position, rotation));
    mTrigger->setCustomData(this);
    mTrigger->setCallback(this);
}

void Teleporter::initialize(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    build(properties.get("position").asVector3(), properties.get("rotation").asQuaternion());
    mTriggerEnabled = false;
    if (properties.has("script"))
        mScript = properties.get("script").asString();
}

void Teleporter::deserialize(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    build(properties.get("position").asVector3(), properties.get("rotation").asQuaternion());
    const float maxCE = static_cast<float>(teleporterType().getMaxCE());
    // Saved numbers are held to their valid ranges: a timer of 2.5 becomes 1, and a negative
    // charge becomes 0.
    mCurrentCE = std::max(0.0f, std::min(properties.get("currentCE").asReal(), maxCE));
    mTeleportTimer = std::max(0.0f, std::min(properties.get("teleportTimer").asReal(), kTeleportSeconds));
    mTriggerEnabled = properties.get("triggerEnabled").asBool();
    if (properties.has("partner"))
        mSavedPartner = properties.get("partner").asString();
    // Repeats the mesh swap of switchOn() without calling it, because that would also play the
    // sound and arm the pad, overriding the saved "triggerEnabled".
    if (isFull())
    {
        removeBar();
        mSceneNode->detachObject(mEntity);
        mSceneNode->attachObject(mActivatedEntity);
    }
    else
        mBar->setProgress(mCurrentCE / maxCE);
    // A teleport was under way when the game was saved, so control is taken away again until
    // update() finishes the countdown.
    if (mTeleportTimer > 0.0f)
        if (Player* player = ObjectActions::findPlayer(*this))
        {
            player->setAcceptsControl(false);
            player->getInput().clearMovement();
        }
    if (properties.has("script"))
        mScript = properties.get("script").asString();
}

std::unique_ptr<TiXmlElement> Teleporter::serialize() const
{
    PropertySet properties;
    properties.add("position", mActor->getGlobalPosition());
    properties.add("rotation", mActor->getGlobalOrientation());
    properties.add("currentCE", mCurrentCE);
    properties.add("script", mScript);
    properties.add("teleportTimer", mTeleportTimer);
    properties.add("triggerEnabled", mTriggerEnabled);
    // Until postStep() has paired the pads, the saved name stands in for the partner, so saving
    // again that early does not lose the link.
    properties.add("partner", mPartner ? mPartner->getName() : mSavedPartner);
    return makeObjectElement(properties);
}

void Teleporter::setPose(const Ogre::Vector3&, const Ogre::Quaternion&)
{
    throw GameError("Cannot move static object (teleporter \"" + mName + "\")");
}

bool Teleporter::isFull() const
{
    return mCurrentCE >= static_cast<float>(teleporterType().getMaxCE());
}

Ogre::Entity* Teleporter::getShownEntity() const
{
    // Whether the switched-on entity is attached serves as the record of which one is shown.
    return mActivatedEntity && mActivatedEntity->isAttached() ? mActivatedEntity : mEntity;
}

void Teleporter::removeBar()
{
    if (!mBar)
        return;
    // The pointer is cleared before the manager is looked up, so it does not linger if the lookup
    // throws. A null mBar also tells receiveCE() that the pad has already been switched on.
    mBar = nullptr;
    context().get<FloatingBarManager>().remove("cec_" + mName + "_bar");
}

void Teleporter::switchOn()
{
    removeBar();
    mSceneNode->detachObject(mEntity);
    mSceneNode->attachObject(mActivatedEntity);
    mTriggerEnabled = true;
    context().get<SoundManager>().play("activate_teleporter", getPosition());
}

// The flag is set before the partner is called. The partner passes the CE back here in turn, and
// that call finds the flag set and returns 0, which ends the recursion. A pad that is already full
// returns before it reaches its partner, so it passes nothing on.
int Teleporter::receiveCE(float amount)
{
    if (mReceivedThisFrame)
        return 0;
    mReceivedThisFrame = true;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // amounts.
    if (isFull() || !(amount > 0.0f))
        return 0;
    const float maxCE = static_cast<float>(teleporterType().getMaxCE());
    // From here on, amount is what the pad really took: holding 95 of 100 and offered 10, it takes
    // 5 and offers its partner 5.
    amount = addUpTo(mCurrentCE, amount, maxCE);
    const bool filled = isFull();
    if (filled && mBar)
        switchOn();
    if (mBar)
    {
        mBar->setProgress(mCurrentCE / maxCE);
        mBar->setVisible(true);
    }
    // The partner's return value is dropped, so the giver is charged for this pad's share only.
    if (mPartner)
        mPartner->receiveCE(amount);
    return takeWholeUnits(mRemainder, amount, filled);
}

bool Teleporter::isPlayer(Physics::Character* character)
{
    const auto* data = character ? dynamic_cast<NxCustomData*>(character->getCustomData()) : nullptr;
    return data && data->kind == ObjectKind::Player;
}

// Comparing the timer with exactly 0 works because update() clamps it to 0 and does not let it run
// below.
void Teleporter::onCharacterEnter(Physics::Trigger*, Physics::Character* character)
{
    if (isPlayer(character) && mTriggerEnabled && isFull() && mTeleportTimer == 0.0f)
        startTeleport();
}

// Leaving arms the pad even while it is not full; onCharacterEnter() checks the charge separately.
// This is also what makes a pad usable again after a teleport has disarmed it.
void Teleporter::onCharacterLeave(Physics::Trigger*, Physics::Character* character)
{
    if (isPlayer(character))
        mTriggerEnabled = true;
}

Teleporter& Teleporter::find(const Level& level, const std::string& name)
{
    auto* pad = dynamic_cast<Teleporter*>(level.getObject(name));
    if (!pad)
        throw GameError("There's no teleporter named \"" + name + "\"");
    return *pad;
}

void Teleporter::bind(Teleporter& first, Teleporter& second)
{
    // Old partners are released first: if A is paired with B and is now bound to C, B ends up with
    // no partner instead of pointing at A.
    for (Teleporter* pad : {&first, &second})
        if (pad->mPartner && pad->mPartner->mPartner == pad)
            pad->mPartner->mPartner = nullptr;
    first.mPartner = &second;
    second.mPartner = &first;
    // A name left here would make postStep() look for the old partner again once this pad had lost
    // its new one.
    first.mSavedPartner.clear();
    second.mSavedPartner.clear();
}

// Checks only that the pad is armed and paired; the charge is checked in onCharacterEnter(). The
// pad's script runs before anything else changes.
void Teleporter::startTeleport()
{
    if (!mTriggerEnabled || !mPartner)
        return;
    if (!mScript.empty())
    {
        GameScript& scripts = context().get<GameScript>();
        scripts.runFile(scripts.levelScriptPath(mScript));
    }
    mTriggerEnabled = false;
    // The player will arrive inside the partner's volume, and a partner still armed would send him
    // straight back.
    mPartner->mTriggerEnabled = false;
    const std::string& effect = teleporterType().getTeleportEffect();
    ObjectActions::playEffect(*this, effect, getPosition());
    ObjectActions::playEffect(*this, effect, mPartner->getPosition());
    context().get<SoundManager>().play("teleporter", Ogre::Vector3::ZERO);
    if (Player* player = ObjectActions::findPlayer(*this))
    {
        player->setAcceptsControl(false);
        player->getInput().clearMovement();
    }
    mTeleportTimer = kTeleportSeconds;
}

void Teleporter::update(float dt)
{
    if (mTeleportTimer > 0.0f)
    {
        // Clamped so that the end is hit exactly once: with steps of 0.4 the timer goes 1, 0.6,
        // 0.2, 0. Control comes back even if the partner has gone meanwhile; the player then stays
        // where he is.
        mTeleportTimer = std::max(0.0f, mTeleportTimer - dt);
        if (mTeleportTimer == 0.0f)
            if (Player* player = ObjectActions::findPlayer(*this))
            {
                player->setAcceptsControl(true);
                if (mPartner)
                    player->setPose(mPartner->getPosition(), player->getOrientation());
            }
    }
    // Opens the pad for CE again; until this runs, further calls to receiveCE() return 0.
    mReceivedThisFrame = false;
}

void Teleporter::postStep()
{
    if (mSavedPartner.empty() || mPartner)
        return;
    Level& level = context().get<Level>();
    auto* partner =
        level.hasObject(mSavedPartner) ? dynamic_cast<Teleporter*>(level.getObject(mSavedPartner)) : nullptr;
    // The name is cleared whether or not the pad was found, so the lookup is tried once and a
    // missing partner is no error, unlike in find(). bind() clears the other pad's name too, so
    // its own postStep() has nothing left to do.
    mSavedPartner.clear();
    if (partner)
        bind(*this, *partner);
}

} // namespace Tarvek
