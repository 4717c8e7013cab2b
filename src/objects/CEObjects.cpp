/*
 * Loads the blueprints of the CE objects and runs the objects made from them. A type has to be
 * loaded before its objects are placed, as they take mesh, size and limits from it. Placing a
 * receiver builds its body through the subclass's buildBody, then attaches animation and bar. CE
 * enters through receiveCE, which caps it at the limit, runs onFull on the call that fills the
 * object and returns the cost in whole units. The absorber shares the blueprint base but not the
 * receiver code: its update turns time spent near it into whole points of damage.
 */
#include "objects/CEObjects.h"
#include "core/LevelContext.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include "energy/FloatingBar.h"
#include "objects/ObjectActions.h"
#include "physics/Scene.h"
#include "player/Player.h"
#include "player/PlayerCamera.h"
#include "world/Level.h"
#include <OgreAnimationState.h>
#include <algorithm>
#include <OgreStringConverter.h>
#include <cmath>
#include <tinyxml.h>

namespace Tarvek
{

namespace
{
const char* const kBarBack = "FloatingBarBack";
const char* const kBarFront = "FloatingBarBlue";
} // namespace

// Three calls of 0.4 that do not fill the object return 0, 0 and 1 and leave about 0.2 in
// remainder. If the third call fills it, the 1.2 is rounded up instead: 2 is returned and nothing
// is carried over.
int takeWholeUnits(float& remainder, float amount, bool justFilled)
{
    remainder += amount;
    if (justFilled)
    {
        // The tolerance keeps a sum that should be whole from costing a unit more.
        const int units = static_cast<int>(std::ceil(remainder - 1e-3f));
        remainder = 0.0f;
        return std::max(0, units);
    }
    if (remainder >= 1.0f)
    {
        const float whole = std::floor(remainder);
        remainder -= whole;
        return static_cast<int>(whole);
    }
    return 0;
}

// With current 95, amount 10 and max 100 the sum is 105, so the 5 too many come off the amount, 5
// is returned and current becomes exactly 100. isFull compares with the same limit and relies on
// that exact value.
float addUpTo(float& current, float amount, float max)
{
    current += amount;
    if (current <= max)
        return amount;
    // The excess has to be worked out before current is capped, as it cannot be told afterwards.
    amount -= current - max;
    current = max;
    return amount;
}

// ---------------------------------------------------------------------------------------
// Blueprints

void CEObjectType::readLook(const PropertySet& properties)
{
    mMeshName = BlueprintKeys::name(properties, "meshName");
    mAnimationName = properties.get("animationName").asString();
    readAIType(properties);
}

void CEObjectType::readShapedReceiver(const PropertySet& properties)
{
    mColType = BlueprintKeys::bodyShape(properties);
    mSize = BlueprintKeys::positiveSize(properties, "size");
    mBreakFX = properties.get("breakFX").asString();
    // A receiver that holds nothing would be full from the start, its action never run.
    mMaxCE = BlueprintKeys::positiveInt(properties, "maxCE");
}

// Falls back on mMeshName, so readLook has to run first; otherwise the fallback would copy a name
// not yet read.
void CEObjectType::readCollisionMesh(const PropertySet& properties)
{
    mCollisionMesh = properties.get("collision_mesh").asString();
    if (mCollisionMesh.empty())
        mCollisionMesh = mMeshName;
}

std::unique_ptr<ObjectType> CEBombType::create(const std::string& name) const
{
    return std::make_unique<CEBombType>(name);
}

// The object reads this type through mType for as long as it lives, so the type has to outlive it.
// Passing a CEBombType here is what makes the static_cast in CEBomb::onFull valid.
std::unique_ptr<GameObject> CEBombType::createObject(const std::string& name) const
{
    return std::make_unique<CEBomb>(name, this);
}

void CEBombType::load(const TiXmlElement& element)
{
    const PropertySet properties = readProperties(element);
    readLook(properties);
    readShapedReceiver(properties);
    mExplosion = ExplosionParams::read(properties);
    readMaterial(properties);
}

std::unique_ptr<ObjectType> CEChestType::create(const std::string& name) const
{
    return std::make_unique<CEChestType>(name);
}

std::unique_ptr<GameObject> CEChestType::createObject(const std::string& name) const
{
    return std::make_unique<CEChest>(name, this);
}

void CEChestType::load(const TiXmlElement& element)
{
    const PropertySet properties = readProperties(element);
    readLook(properties);
    readShapedReceiver(properties);
    mMass = BlueprintKeys::positive(properties, "mass");
    readMaterial(properties);
}

std::unique_ptr<ObjectType> CEReceiverType::create(const std::string& name) const
{
    return std::make_unique<CEReceiverType>(name);
}

std::unique_ptr<GameObject> CEReceiverType::createObject(const std::string& name) const
{
    return std::make_unique<CEReceiver>(name, this);
}

void CEReceiverType::load(const TiXmlElement& element)
{
    const PropertySet properties = readProperties(element);
    readLook(properties);
    mMaxCE = BlueprintKeys::positiveInt(properties, "maxCE");
    readCollisionMesh(properties);
    readMaterial(properties);
}

std::unique_ptr<ObjectType> CEAbsorberType::create(const std::string& name) const
{
    return std::make_unique<CEAbsorberType>(name);
}

std::unique_ptr<GameObject> CEAbsorberType::createObject(const std::string& name) const
{
    return std::make_unique<CEAbsorber>(name, this);
}

void CEAbsorberType::load(const TiXmlElement& element)
{
    const PropertySet properties = readProperties(element);
    readLook(properties);
    const float radius = BlueprintKeys::positive(properties, "absorbRadius");
    // A reach of 300 is kept as 90000, ready for the squaredDistance test in update.
    mAbsorbRadiusSquared = radius * radius;
    // Blueprints have to spell the key just like this, as it is looked up by these letters.
    mAbsorbSpeed = BlueprintKeys::positive(properties, "absrobSpeed");
    readCollisionMesh(properties);
    mSpecialEffect = properties.get("special_effect").asString();
    readMaterial(properties);
}

// ---------------------------------------------------------------------------------------
// Receivers

CEReceiverObject::CEReceiverObject(const std::string& name, const CEObjectType* type, const char* barPrefix,
                                   const Ogre::Vector3& barOffset)
    : GameObject(name, type), mBarName(barPrefix + name + "_bar"), mBarOffset(barOffset)
{
    kind = ObjectKind::CEObject;
}

CEReceiverObject::~CEReceiverObject()
{
    // An exception leaving a destructor ends the program, so a GameError from the lookup in
    // removeBar has to stop here.
    try
    {
        removeBar();
    }
    catch (const GameError&)
    {
        // No bar manager: its bars went with it.
    }
}

// Called by onFull and again by the destructor; the second call finds mBar null and returns.
void CEReceiverObject::removeBar()
{
    if (!mBar)
        return;
    // Cleared before the lookup, so that a lookup that throws does not leave a pointer behind.
    mBar = nullptr;
    context().get<FloatingBarManager>().remove(mBarName);
}

// Shared by a fresh start and a load. The body comes first, because the scene node, the animated
// entity and the bar's anchor are all taken from it. It calls the virtual buildBody, so it cannot
// be moved into the constructor.
void CEReceiverObject::place(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    setActor(buildBody(properties.get("position").asVector3(), properties.get("rotation").asQuaternion()));
    mSceneNode = mActor->getNode();
    if (properties.has("script"))
        mScript = properties.get("script").asString();
    mAnimation = ObjectActions::startLoopedAnimation(mName, mActor->getEntity(), ceType().getAnimationName());
    // An object placed a second time keeps its bar instead of creating another under the same
    // name.
    if (!mBar)
        mBar = &context().get<FloatingBarManager>().create(mBarName, kBarBack, kBarFront, mSceneNode,
                                                           mBarOffset);
}

void CEReceiverObject::initialize(const TiXmlElement& element)
{
    place(element);
}

void CEReceiverObject::deserialize(const TiXmlElement& element)
{
    place(element);
    const PropertySet properties = PropertySet::fromChildOf(element);
    const float maxCE = static_cast<float>(ceType().getMaxCE());
    // With a limit of 100 a saved 120 becomes 100 and a saved -5 becomes 0, so the progress below
    // stays within 0 to 1.
    mCurrentCE = std::max(0.0f, std::min(properties.get("currentCE").asReal(), maxCE));
    // An object saved full just loses the bar that place has made. onFull is not called, so
    // loading does not run its script again.
    if (isFull())
        removeBar();
    else
        mBar->setProgress(mCurrentCE / maxCE);
}

std::unique_ptr<TiXmlElement> CEReceiverObject::serialize() const
{
    PropertySet properties;
    // The pose is read from the body and not from the values it was placed with, so a chest that
    // was pushed is saved where it now stands.
    properties.add("position", mActor->getGlobalPosition());
    properties.add("rotation", mActor->getGlobalOrientation());
    properties.add("script", mScript);
    properties.add("currentCE", mCurrentCE);
    return makeObjectElement(properties);
}

void CEReceiverObject::update(float dt)
{
    if (mAnimation)
        mAnimation->addTime(dt);
}

// With 98 of 100 held and no fraction waiting, an offer of 5 adds 2, runs onFull and returns 2.
// The result tells the caller what was used, which may be less than it offered.
int CEReceiverObject::receiveCE(float amount)
{
    // The negated comparison refuses NaN along with zero and negative amounts; a NaN added to
    // mCurrentCE would stay there.
    if (isFull() || !(amount > 0.0f))
        return 0;
    const float maxCE = static_cast<float>(ceType().getMaxCE());
    amount = addUpTo(mCurrentCE, amount, maxCE);
    const bool filled = isFull();
    // isFull is already true while onFull runs, so CE offered to this object from within it is
    // turned away above and the action cannot start twice.
    if (filled)
        onFull();
    // Has to be tested after onFull, which removes the bar and leaves mBar null.
    if (mBar)
    {
        mBar->setProgress(mCurrentCE / maxCE);
        mBar->setVisible(true);
    }
    // Runs after onFull, so the object must still exist at this point even when onFull has asked
    // the level to remove it.
    return takeWholeUnits(mRemainder, amount, filled);
}

CEBomb::CEBomb(const std::string& name, const CEBombType* type)
    : CEReceiverObject(name, type, "cec_", {0, 75, 0})
{
}

Physics::Body* CEBomb::buildBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation)
{
    const CEObjectType& type = ceType();
    return ObjectActions::createStandingBody(*this, type.getMeshName(), type.getColType(), type.getSize(), 16,
                                             position, rotation, "kinematic: yes");
}

void CEBomb::onFull()
{
    // Read once up front, so that blast, script and effect share one spot whatever the earlier
    // steps do to the body.
    const Ogre::Vector3 position = getPosition();
    ObjectActions::explode(*this, position, static_cast<const CEBombType&>(*mType).getExplosion());
    ObjectActions::runScriptAt(*this, mScript, position);
    // The player or his camera may be missing; the bomb then goes off without a shake.
    if (Player* player = ObjectActions::findPlayer(*this))
        if (PlayerCamera* camera = player->getCamera())
            camera->shake();
    ObjectActions::playEffect(*this, ceType().getBreakFX(), position);
    removeBar();
    // countDestroyed below and receiveCE afterwards still use this object, so the removal must not
    // delete it within this call.
    context().get<Level>().removeObject(mName);
    ObjectActions::countDestroyed(*this, false);
}

CEChest::CEChest(const std::string& name, const CEChestType* type)
    : CEReceiverObject(name, type, "cec_", {0, 75, 0})
{
}

Physics::Body* CEChest::buildBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation)
{
    const CEObjectType& type = ceType();
    // Body parameters are passed as text, so a mass of 50 goes in as "Mass: 50".
    Physics::Body* body = ObjectActions::createStandingBody(
        *this, type.getMeshName(), type.getColType(), type.getSize(), 8, position, rotation,
        "Mass: " + Ogre::StringConverter::toString(static_cast<const CEChestType&>(type).getMass()));
    // Both thresholds are set before the body is put to sleep, so they already hold when it first
    // wakes.
    body->setSleepAngularVelocity(225.0f);
    body->setSleepLinearVelocity(196.0f);
    body->putToSleep();
    return body;
}

// Script and effect run while the chest is still in the level. As with the bomb, receiveCE goes on
// using the object after this returns.
void CEChest::onFull()
{
    const Ogre::Vector3 position = getPosition();
    ObjectActions::runScriptAt(*this, mScript, position);
    ObjectActions::playEffect(*this, ceType().getBreakFX(), position);
    removeBar();
    context().get<Level>().removeObject(mName);
}

CEReceiver::CEReceiver(const std::string& name, const CEReceiverType* type)
    : CEReceiverObject(name, type, "cer_", {0, 125, 0})
{
}

void CEReceiver::setPose(const Ogre::Vector3&, const Ogre::Quaternion&)
{
    // The body is created static, so an attempt to move it fails with an error naming the
    // receiver.
    throw GameError("Cannot move static object (CEReceiver \"" + mName + "\")");
}

Physics::Body* CEReceiver::buildBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation)
{
    const CEObjectType& type = ceType();
    return ObjectActions::levelScene(*this).createBody(mName + "; " + type.getMeshName(),
                                                       Physics::TriangleMeshShape(type.getCollisionMesh()),
                                                       Physics::Pose(position, rotation), "static: yes");
}

// The offset is added without turning it by the receiver's rotation. The receiver stays in the
// level at its limit, so later offers return 0 and do not run the script again.
void CEReceiver::onFull()
{
    ObjectActions::runScriptAt(*this, mScript, getPosition() + Ogre::Vector3(200, 0, 0));
    removeBar();
}

// ---------------------------------------------------------------------------------------
// Absorbers

CEAbsorber::CEAbsorber(const std::string& name, const CEAbsorberType* type) : GameObject(name, type)
{
    kind = ObjectKind::Absorber;
}

CEAbsorber::~CEAbsorber()
{
    ObjectActions::stopEffect(*this, mEffect);
}

void CEAbsorber::initialize(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    const Ogre::Vector3 position = properties.get("position").asVector3();
    const Ogre::Quaternion rotation = properties.get("rotation").asQuaternion();
    const CEAbsorberType& type = absorberType();
    setActor(ObjectActions::levelScene(*this).createBody(mName + "; " + type.getMeshName(),
                                                         Physics::TriangleMeshShape(type.getCollisionMesh()),
                                                         Physics::Pose(position, rotation), "static: yes"));
    mSceneNode = mActor->getNode();
    if (properties.has("script"))
        mScript = properties.get("script").asString();
    mAnimation = ObjectActions::startLoopedAnimation(mName, mActor->getEntity(), type.getAnimationName());
    // The pointer is kept so that the destructor can stop this effect.
    mEffect = ObjectActions::playEffect(*this, type.getSpecialEffect(), position, rotation);
}

// An absorber saves its pose and script under the same keys a level gives it, so loading is the
// same as placing. The fraction in mRemainder is not saved and starts from zero.
void CEAbsorber::deserialize(const TiXmlElement& element)
{
    initialize(element);
}

std::unique_ptr<TiXmlElement> CEAbsorber::serialize() const
{
    PropertySet properties;
    properties.add("position", mActor->getGlobalPosition());
    properties.add("rotation", mActor->getGlobalOrientation());
    properties.add("script", mScript);
    return makeObjectElement(properties);
}

void CEAbsorber::setPose(const Ogre::Vector3&, const Ogre::Quaternion&)
{
    throw GameError("Cannot move static object (CEAbsorber)");
}

void CEAbsorber::update(float dt)
{
    if (mAnimation)
        mAnimation->addTime(dt);
    Player* player = ObjectActions::findPlayer(*this);
    // A player standing exactly at the edge is still drained, since it takes a greater distance to
    // return here. mRemainder keeps its fraction while he is out of reach.
    if (!player ||
        getPosition().squaredDistance(player->getPosition()) > absorberType().getAbsorbRadiusSquared())
        return;
    // hurt is given whole points, so fractions wait here. At a speed of 5 and frames of 0.25
    // seconds the sums are 1.25, 1.5, 1.75 and 2, which makes hits of 1, 1, 1 and 2: five points
    // in one second.
    mRemainder += absorberType().getAbsorbSpeed() * dt;
    if (mRemainder >= 1.0f)
    {
        const float whole = std::floor(mRemainder);
        mRemainder -= whole;
        player->hurt(static_cast<int>(whole));
    }
}

} // namespace Tarvek
