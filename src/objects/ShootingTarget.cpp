/*
 * Loads target blueprints and runs the targets made from them: static boxes that count the bullets
 * striking them. Both initialize() and deserialize() read the pose and go through create(), which
 * builds the body and must come before serialize(), since that reads the pose back from mActor.
 * Bullet hits arrive in onBulletHit(), and the count is the only state that changes during play.
 */
#include "objects/ShootingTarget.h"
#include "core/LevelContext.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include "physics/World.h"
#include <OgreLogManager.h>
#include <tinyxml.h>

namespace Tarvek
{

std::unique_ptr<ObjectType> TargetType::create(const std::string& name) const
{
    return std::make_unique<TargetType>(name);
}

std::unique_ptr<GameObject> TargetType::createObject(const std::string& name) const
{
    return std::make_unique<ShootingTarget>(name, this);
}

void TargetType::load(const TiXmlElement& element)
{
    const PropertySet properties = readProperties(element);
    mMeshName = properties.get("meshName").asString();
    mSize = properties.get("size").asVector3();
    // Asking for all sides above 0 and negating the answer also refuses NaN, which a test for
    // sides at or below 0 would let through.
    if (!(mSize.x > 0.0f && mSize.y > 0.0f && mSize.z > 0.0f))
        throw GameError("Property \"size\" must be above 0 in every direction, not \"" +
                        properties.get("size").asString() + "\"");
    readAIType(properties);
    readMaterial(properties);
}

ShootingTarget::ShootingTarget(const std::string& name, const TargetType* type) : GameObject(name, type) {}

void ShootingTarget::create(const Ogre::Vector3& position, const Ogre::Quaternion& rotation)
{
    Physics::Scene* scene = &context().get<Physics::Scene>();
    const auto& type = static_cast<const TargetType&>(*mType);
    const Ogre::Vector3& size = type.getSize();
    // The box is centred on its offset, so half the height stands it on the target's origin. A
    // size.y of 1.8 gives "offset: 0 0.900000 0", and the box reaches from 0 to 1.8.
    const std::string offset = "offset: 0 " + std::to_string(size.y * 0.5f) + " 0";
    setActor(scene->createBody(mName + "; " + type.getMeshName(), Physics::CubeShape(size, offset),
                               Physics::Pose(position, rotation), "static: yes"));
    kind = ObjectKind::Breakable;
    // The node comes from the body, so this has to follow setActor(), which supplies mActor.
    mSceneNode = mActor->getNode();
}

void ShootingTarget::initialize(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    create(properties.get("position").asVector3(), properties.get("rotation").asQuaternion());
}

void ShootingTarget::deserialize(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    create(properties.get("position").asVector3(), properties.get("rotation").asQuaternion());
    // The count is the one thing a saved target has beyond a new one, where mHits stays at its
    // initial 0.
    mHits = properties.get("hits").asInt();
}

std::unique_ptr<TiXmlElement> ShootingTarget::serialize() const
{
    PropertySet properties;
    // The body is the source of the saved pose, and create() takes the same two values to rebuild
    // it.
    properties.add("position", mActor->getGlobalPosition());
    properties.add("rotation", mActor->getGlobalOrientation());
    properties.add("hits", mHits);
    return makeObjectElement(properties);
}

void ShootingTarget::setPose(const Ogre::Vector3&, const Ogre::Quaternion&)
{
    throw GameError("Cannot move static object (target \"" + mName + "\")");
}

void ShootingTarget::onBulletHit(Bullet*)
{
    ++mHits;
    // Without a log manager the pointer is null and the message is skipped, but the hit has
    // already been counted.
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage("Target \"" + mName + "\" hit " + std::to_string(mHits) + " times");
}

} // namespace Tarvek
