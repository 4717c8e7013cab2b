/*
 * Gives a prop its body from blueprint and level data, keeps its health, and runs the break
 * sequence when that is used up. A type is loaded first and then creates objects that keep
 * pointing to it. An object has a body only after initialize or deserialize, which both go through
 * place, so saving or breaking it needs one of them to have run. Bullet hits pass through damage,
 * which alone leads to breakApart.
 */
#include "objects/Breakable.h"
#include "core/LevelContext.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include "objects/ObjectActions.h"
#include "physics/Scene.h"
#include "player/Bullet.h"
#include "world/Level.h"
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreStringConverter.h>
#include <tinyxml.h>

namespace Tarvek
{

// Without a shaped body the animation name, body shape and mass keep their defaults, while the
// mesh, size and health are read either way.
void PropType::readBody(const PropertySet& properties, bool shapedBody)
{
    mMeshName = BlueprintKeys::name(properties, "meshName");
    if (shapedBody)
        mAnimationName = properties.get("animationName").asString();
    readAIType(properties);
    if (shapedBody)
        mColType = BlueprintKeys::bodyShape(properties);
    mSize = BlueprintKeys::positiveSize(properties, "size");
    if (shapedBody)
        mMass = BlueprintKeys::positive(properties, "mass");
    mMaxHealth = BlueprintKeys::positiveInt(properties, "maxHealth");
}

Prop::Prop(const std::string& name, const PropType* type)
    : GameObject(name, type), mHealth(type->getMaxHealth())
{
}

void Prop::place(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    const Ogre::Quaternion rotation = properties.get("rotation").asQuaternion();
    const Ogre::Vector3 position = properties.get("position").asVector3();
    // buildBody is virtual, so the concrete class picks the body, and placing cannot happen in the
    // constructor. The actor must be set before the node and entity are taken from it.
    setActor(buildBody(position, rotation));
    mSceneNode = mActor->getNode();
    if (properties.has("script"))
        mScript = properties.get("script").asString();
    mAnimation =
        ObjectActions::startLoopedAnimation(mName, mActor->getEntity(), propType().getAnimationName());
}

void Prop::initialize(const TiXmlElement& element)
{
    place(element);
    mHealth = propType().getMaxHealth();
}

void Prop::deserialize(const TiXmlElement& element)
{
    place(element);
    // Saved health is held between 1 and the type's maximum: with a maximum of 50, 80 becomes 50
    // and 0 becomes 1. A prop restored at 0 would ignore all damage and could not be broken.
    const PropertySet properties = PropertySet::fromChildOf(element);
    // A damaged prop stays damaged; a save without the key (an older one) means untouched.
    if (properties.has("health"))
        mHealth = std::max(1, std::min(properties.get("health").asInt(), propType().getMaxHealth()));
    // Runs last, so a class's own restore finds the body built and the health set.
    restoreState(properties);
}

std::unique_ptr<TiXmlElement> Prop::serialize() const
{
    PropertySet properties;
    properties.add("health", mHealth);
    // The pose comes from the body, so a prop that was pushed is saved where it now lies.
    properties.add("position", mActor->getGlobalPosition());
    properties.add("rotation", mActor->getGlobalOrientation());
    properties.add("script", mScript);
    saveState(properties);
    return makeObjectElement(properties);
}

void Prop::update(float dt)
{
    if (mAnimation)
        mAnimation->addTime(dt);
}

void Prop::onBulletHit(Bullet* bullet)
{
    if (bullet)
        damage(bullet->getType().getPower());
}

void Prop::damage(int amount)
{
    // Damage that arrives while the prop is breaking, or before it is removed, ends here, so it
    // cannot break twice. This relies on the health being down to 0 before breakApart is called.
    if (mHealth <= 0)
        return;
    // Only what is left counts, so a blow of any size cannot wrap round.
    mHealth -= std::min(amount, mHealth);
    if (mHealth >= 1)
        return;
    mHealth = 0;
    breakApart();
}

void Prop::breakApart()
{
    const PropType& type = propType();
    // Taken once, so the blast, the script and the effect share one place.
    const Ogre::Vector3 position = getPosition();
    if (type.explodes())
        ObjectActions::explode(*this, position, type.getExplosion());
    ObjectActions::runScriptAt(*this, mScript, position);
    ObjectActions::playEffect(*this, type.getBreakFX(), position);
    // countDestroyed still uses this object afterwards, so the removal must stay deferred and not
    // delete it at once.
    context().get<Level>().removeObject(mName);
    ObjectActions::countDestroyed(*this, joinsTotalWhenBroken());
}

Physics::Body* Prop::createShapedBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation,
                                      int sides, const std::string& actorParams)
{
    const PropType& type = propType();
    return ObjectActions::createStandingBody(*this, type.getMeshName(), type.getColType(), type.getSize(),
                                             sides, position, rotation, actorParams);
}

// ---------------------------------------------------------------------------------------

std::unique_ptr<ObjectType> BreakableObjectType::create(const std::string& name) const
{
    return std::make_unique<BreakableObjectType>(name);
}

std::unique_ptr<GameObject> BreakableObjectType::createObject(const std::string& name) const
{
    // The object keeps this type's pointer and reads its mesh, size and health limit through it,
    // so the type must outlive the object.
    return std::make_unique<BreakableObject>(name, this);
}

void BreakableObjectType::load(const TiXmlElement& element)
{
    const PropertySet properties = readProperties(element);
    readBody(properties, true);
    mExplodes = properties.get("explodes").asBool();
    // The blast values are read only for a type that explodes; others keep the default ones.
    if (mExplodes)
        mExplosion = ExplosionParams::read(properties);
    mBreakFX = properties.get("breakFX").asString();
    readMaterial(properties);
}

Physics::Body* BreakableObject::buildBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation)
{
    // The mass travels as text in the actor parameters, so a mass of 25 is passed as "Mass: 25".
    // The 8 is the number of sides if the shape is a prism.
    Physics::Body* body = createShapedBody(position, rotation, 8,
                                           "Mass: " + Ogre::StringConverter::toString(propType().getMass()));
    // Set while the body is built, so this kind is in place only once the object has been placed.
    kind = ObjectKind::Breakable;
    body->setSleepEnergyThreshold(10.0f);
    body->putToSleep();
    body->setAngularDamping(1.0f);
    body->setLinearDamping(1.0f);
    return body;
}

} // namespace Tarvek
