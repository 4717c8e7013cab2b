/*
 * Turns blueprints into level architecture: solid meshes that may break into ruins, and bodiless
 * anchors that only run an effect. A type is filled by load() and then makes the game objects,
 * which keep reading their settings from it. A structure is set up either by initialize() or, from
 * a save, by deserialize(); both go through buildIntactBody(), and serialize() and damage() need
 * the body it makes. Bullet hits go through onBulletHit() to damage(), which swaps in the ruin
 * once health reaches 0. After that, update() also refills the ruin's CE store.
 */
#include "objects/Structure.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include "objects/ObjectActions.h"
#include "physics/Scene.h"
#include "player/Bullet.h"
#include "player/Player.h"
#include "player/PlayerCamera.h"
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <cmath>
#include <tinyxml.h>

namespace Tarvek
{

// ---------------------------------------------------------------------------------------
// Blueprints

std::unique_ptr<ObjectType> StructureType::create(const std::string& name) const
{
    return std::make_unique<StructureType>(name);
}

std::unique_ptr<GameObject> StructureType::createObject(const std::string& name) const
{
    // The object gets a pointer to this blueprint and reads its settings through it for as long as
    // it lives, so the blueprint must outlive it.
    return std::make_unique<Structure>(name, this);
}

void StructureType::load(const TiXmlElement& element)
{
    const PropertySet properties = readProperties(element);
    mMeshName = BlueprintKeys::name(properties, "meshName");
    mAnimationName = properties.get("animationName").asString();
    readAIType(properties);
    mColType = colTypeFromText(properties.get("col_type").asString());
    mBreakable = properties.get("breakable").asBool();
    mCollisionMesh = properties.get("collision_mesh").asString();
    // This fallback has to come before the one for the broken collision mesh, which copies
    // mCollisionMesh. With "meshName" wall.mesh and both collision keys empty, the intact body and
    // the ruin both collide as wall.mesh.
    if (mCollisionMesh.empty())
        mCollisionMesh = mMeshName;
    // For an unbreakable structure these keys are not read and the members keep their defaults,
    // such as a maximum health of 0.
    if (mBreakable)
    {
        mBrokenMeshName = BlueprintKeys::name(properties, "brokenMeshName");
        mMaxHealth = BlueprintKeys::positiveInt(properties, "maxHealth");
        mBreakFX = properties.get("breakFX").asString();
        mShakeScreen = properties.get("shakeScreen").asBool();
        mBrokenCollisionMesh = properties.get("broken_collision_mesh").asString();
        if (mBrokenCollisionMesh.empty())
            mBrokenCollisionMesh = mCollisionMesh;
        mExplodes = properties.get("explodes").asBool();
        if (mExplodes)
            mExplosion = ExplosionParams::read(properties);
        mCE = CEStoreSpec::read(properties);
    }
    readMaterial(properties);
    // Without the key the name stays empty, which means no standing effect.
    if (properties.has("special_effect"))
        mSpecialEffect = properties.get("special_effect").asString();
}

std::unique_ptr<ObjectType> SFXStructureType::create(const std::string& name) const
{
    return std::make_unique<SFXStructureType>(name);
}

std::unique_ptr<GameObject> SFXStructureType::createObject(const std::string& name) const
{
    return std::make_unique<SFXStructure>(name, this);
}

void SFXStructureType::load(const TiXmlElement& element)
{
    const PropertySet properties = readProperties(element);
    mSpecialEffect = properties.get("special_effect").asString();
    readAIType(properties);
}

// ---------------------------------------------------------------------------------------
// Structures

Structure::Structure(const std::string& name, const StructureType* type)
    : GameObject(name, type), mCE(*this, type->getCE())
{
    // An unbreakable structure keeps a health of 0, and damage() turns it away in any case. For a
    // breakable one this is the full health of a new structure; deserialize() overwrites it with
    // the saved value.
    kind = ObjectKind::Absorber;
    if (type->isBreakable())
        mHealth = type->getMaxHealth();
}

Structure::~Structure()
{
    ObjectActions::stopEffect(*this, mStandingEffect);
}

Ogre::Entity* Structure::getEntity() const
{
    return mActor ? mActor->getEntity() : nullptr;
}

// The order matters: the scene node is taken from the new actor, and playAnimation() finds the
// entity through that actor. The blueprint's animation starts here, looping, so deserialize() has
// to correct it when the save says otherwise.
void Structure::buildIntactBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation)
{
    const StructureType& type = structureType();
    Physics::Scene& scene = ObjectActions::levelScene(*this);
    const std::string identifier = mName + "; " + type.getMeshName();
    const Physics::Pose pose(position, rotation);
    // A breakable one may be swapped for its ruin, which a triangle mesh could not be moved for.
    if (type.isBreakable())
        setActor(scene.createBody(identifier, Physics::ConvexShape(type.getCollisionMesh()), pose,
                                  "kinematic: yes"));
    else
        setActor(scene.createBody(identifier, Physics::TriangleMeshShape(type.getCollisionMesh()), pose,
                                  "static: yes"));
    mSceneNode = mActor->getNode();
    if (!type.getAnimationName().empty())
        playAnimation(type.getAnimationName(), true);
}

// Replaces the intact body with the ruin's static one at the given pose. The animation state
// belongs to the entity of the old body, so the pointer is dropped before that body is destroyed;
// update() would otherwise advance a state that is gone. mSceneNode is taken again from the new
// actor for the same reason.
void Structure::buildBrokenBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation)
{
    const StructureType& type = structureType();
    mAnimation = nullptr;
    destroyActor();
    mActor = nullptr;
    Physics::Scene& scene = ObjectActions::levelScene(*this);
    setActor(scene.createBody(mName + "; " + type.getBrokenMeshName(),
                              Physics::TriangleMeshShape(type.getBrokenCollisionMesh()),
                              Physics::Pose(position, rotation), "static: yes"));
    mSceneNode = mActor->getNode();
}

void Structure::startStandingEffect()
{
    // The structure never moves: the effect stands at its pose rather than on its scene node,
    // which goes with the body when it breaks.
    if (!mStandingEffect && mActor)
        mStandingEffect =
            ObjectActions::playEffect(*this, structureType().getSpecialEffect(), mActor->getGlobalPosition(),
                                      mActor->getGlobalOrientation());
}

void Structure::initialize(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    buildIntactBody(properties.get("position").asVector3(), properties.get("rotation").asQuaternion());
    if (properties.has("script"))
        mScript = properties.get("script").asString();
    startStandingEffect();
}

// Builds the intact body first even for a ruin, then swaps it, so both states share one path. The
// CE store is restored before showIfHolding() is called on it.
void Structure::deserialize(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    const Ogre::Vector3 position = properties.get("position").asVector3();
    const Ogre::Quaternion rotation = properties.get("rotation").asQuaternion();
    buildIntactBody(position, rotation);
    if (isBreakable())
    {
        mHealth = properties.get("health").asInt();
        mBroken = properties.get("broken").asBool();
        mCE.restore(properties);
    }
    if (mBroken)
    {
        buildBrokenBody(position, rotation);
        mCE.showIfHolding(getPosition());
    }
    else
    {
        const std::string animation =
            properties.has("animation") ? properties.get("animation").asString() : "";
        // buildIntactBody() may already be playing the blueprint's animation. A saved name
        // replaces it and resumes at the saved time; an empty or absent name means nothing was
        // playing, so the default is switched off again.
        if (!animation.empty())
        {
            playAnimation(animation, properties.get("animationLoop").asBool());
            mAnimation->setTimePosition(properties.get("animationTime").asReal());
        }
        else if (mAnimation)
        {
            mAnimation->setEnabled(false);
            mAnimation = nullptr;
        }
        startStandingEffect();
    }
    if (properties.has("script"))
        mScript = properties.get("script").asString();
}

std::unique_ptr<TiXmlElement> Structure::serialize() const
{
    PropertySet properties;
    properties.add("position", mActor->getGlobalPosition());
    properties.add("rotation", mActor->getGlobalOrientation());
    properties.add("script", mScript);
    if (isBreakable())
    {
        properties.add("health", mHealth);
        properties.add("broken", mBroken);
        mCE.save(properties);
    }
    // An empty name records that nothing was playing, which deserialize() tells apart from the
    // blueprint's default animation.
    properties.add("animation", mAnimation ? mAnimation->getAnimationName() : std::string());
    if (mAnimation)
    {
        properties.add("animationTime", mAnimation->getTimePosition());
        properties.add("animationLoop", mAnimation->getLoop());
    }
    return makeObjectElement(properties);
}

void Structure::setPose(const Ogre::Vector3&, const Ogre::Quaternion&)
{
    throw GameError("Cannot move static object (structure \"" + mName + "\")");
}

// Plays one animation at a time: a different one that was running is disabled first. The name is
// checked before anything changes, so an unknown name throws and leaves the current animation
// running. Its time position is not reset, so asking again for the current animation does not
// restart it.
void Structure::playAnimation(const std::string& name, bool loop)
{
    Ogre::Entity* entity = getEntity();
    if (!entity || !entity->hasAnimationState(name))
        throw GameError("Structure \"" + mName + "\" has no animation \"" + name + "\"");
    Ogre::AnimationState* animation = entity->getAnimationState(name);
    if (mAnimation && mAnimation != animation)
        mAnimation->setEnabled(false);
    mAnimation = animation;
    mAnimation->setLoop(loop);
    mAnimation->setEnabled(true);
}

void Structure::update(float dt)
{
    // A ruin's animation runs too: a broken generator's, or one a script starts on a ruin.
    if (mAnimation)
        mAnimation->addTime(dt);
    if (mBroken)
        mCE.refill(dt, getPosition());
}

// The damage is the power of the bullet's type; a null bullet does nothing.
void Structure::onBulletHit(Bullet* bullet)
{
    if (bullet)
        damage(bullet->getType().getPower());
}

// Takes health off and, on the hit that uses up the last of it, carries out the whole break in one
// call. The check on mHealth lets the break happen only once: the script or the blast may cause
// more damage to this structure, but by then its health is 0 and the call returns at once.
void Structure::damage(int amount)
{
    if (!isBreakable() || mHealth <= 0)
        return;
    // Health cannot drop below 0: a hit of 50 on a health of 30 takes 30.
    mHealth -= std::min(amount, mHealth);
    if (mHealth > 0)
        return;
    mHealth = 0;
    const StructureType& type = structureType();
    // The script runs while the intact body still stands and mBroken is still false.
    ObjectActions::runScriptAt(*this, mScript, Ogre::Vector3::ZERO);
    if (type.shakesScreen())
        if (Player* player = ObjectActions::findPlayer(*this))
            if (PlayerCamera* camera = player->getCamera())
                camera->shake();
    mBroken = true;
    // The pose is copied now because buildBrokenBody() destroys the actor it is read from. The
    // ruin, the break effect, the blast and the CE store all use this copy.
    const Ogre::Vector3 position = getPosition();
    const Ogre::Quaternion orientation = mActor->getGlobalOrientation();
    buildBrokenBody(position, orientation);
    // The standing effect was placed at a pose and not on the scene node, so losing the body does
    // not end it; it has to be stopped here.
    ObjectActions::stopEffect(*this, mStandingEffect);
    ObjectActions::playEffect(*this, type.getBreakFX(), position, orientation);
    if (type.explodes())
        ObjectActions::explode(*this, position, type.getExplosion());
    ObjectActions::countDestroyed(*this, false);
    // Only a blueprint with a CE amount gives its ruin a store to drain. A zero amount leaves it
    // unfilled.
    if (type.getCE().amount > 0)
        mCE.fill(position);
}

// ---------------------------------------------------------------------------------------
// Effect anchors

SFXStructure::SFXStructure(const std::string& name, const SFXStructureType* type) : GameObject(name, type)
{
    kind = ObjectKind::Absorber;
}

// The anchor made its scene node itself, with no body to take it away, so it destroys the node
// here after stopping the effect. The node is still null if initialize() threw before creating it.
SFXStructure::~SFXStructure()
{
    ObjectActions::stopEffect(*this, mEffect);
    if (mSceneNode)
        mSceneNode->getCreator()->destroySceneNode(mSceneNode);
}

void SFXStructure::initialize(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    const Ogre::Vector3 position = properties.get("position").asVector3();
    const Ogre::Quaternion rotation = properties.get("rotation").asQuaternion();
    if (properties.has("script"))
        mScript = properties.get("script").asString();
    // The scene manager is checked before the node is made, so a failure leaves nothing behind to
    // remove. The node holds the pose that serialize() reads back.
    Ogre::SceneManager* manager = ObjectActions::levelScene(*this).getSceneManager();
    if (!manager)
        throw GameError("Effect structure \"" + mName + "\" needs a scene");
    mSceneNode = manager->getRootSceneNode()->createChildSceneNode(position, rotation);
    mEffect = ObjectActions::playEffect(
        *this, static_cast<const SFXStructureType&>(*mType).getSpecialEffect(), position, rotation);
}

// An anchor has no state beyond its pose and script, so a save is read just like a level entry and
// the effect starts afresh.
void SFXStructure::deserialize(const TiXmlElement& element)
{
    initialize(element);
}

std::unique_ptr<TiXmlElement> SFXStructure::serialize() const
{
    PropertySet properties;
    properties.add("position", mSceneNode->getPosition());
    properties.add("rotation", mSceneNode->getOrientation());
    properties.add("script", mScript);
    return makeObjectElement(properties);
}

} // namespace Tarvek
