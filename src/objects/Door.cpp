/*
 * Slides a door between its closed and open ends. build works out both ends from the placed pose
 * and the blueprint, open and close set the direction, and update changes the moved distance until
 * an end is reached. The leaf's position is derived from that distance by moveLeaf, so the
 * distance and the state are what a load has to bring back.
 */
#include "objects/Door.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include "data/BlueprintKeys.h"
#include "objects/ObjectActions.h"
#include "physics/Scene.h"
#include "world/Level.h"
#include <algorithm>
#include <cmath>
#include <tinyxml.h>

namespace Tarvek
{

std::unique_ptr<ObjectType> DoorType::create(const std::string& name) const
{
    return std::make_unique<DoorType>(name);
}

std::unique_ptr<GameObject> DoorType::createObject(const std::string& name) const
{
    return std::make_unique<Door>(name, this);
}

void DoorType::load(const TiXmlElement& element)
{
    const PropertySet properties = readProperties(element);
    mMeshName = BlueprintKeys::name(properties, "meshName");
    mOpenDirection = properties.get("openDirection").asVector3();
    if (mOpenDirection.isZeroLength())
        throw GameError("Property \"openDirection\" must not be zero, not \"" +
                        properties.get("openDirection").asString() + "\"");
    mOpenSpeed = properties.get("openSpeed").asReal();
    // NaN is not equal to zero and needs the isfinite test, which refuses infinities too.
    if (mOpenSpeed == 0.0f || !std::isfinite(mOpenSpeed))
        throw GameError("Property \"openSpeed\" must not be zero, not \"" +
                        properties.get("openSpeed").asString() + "\"");
    // The sign can go because update takes the direction from the state.
    mOpenSpeed = std::fabs(mOpenSpeed);
    // Has to be above zero, as moveLeaf divides by it.
    mMaxMoveDistance = BlueprintKeys::positive(properties, "maxMoveDistance");
    readAIType(properties);
    mColType = colTypeFromText(properties.get("col_type").asString());
    readMaterial(properties);
}

Door::Door(const std::string& name, const DoorType* type) : GameObject(name, type)
{
    kind = ObjectKind::Door;
}

void Door::build(const Ogre::Vector3& closedPosition, const Ogre::Quaternion& rotation)
{
    const DoorType& type = doorType();
    mClosedPosition = closedPosition;
    // The direction is turned into the world by the rotation but not normalized, so its length
    // scales the way: (0, 2, 0) with a distance of 100 opens 200 units along the door's own Y. The
    // moved distance still runs from 0 to 100, so the real speed is doubled as well.
    mOpenPosition = closedPosition + rotation * type.getOpenDirection() * type.getMaxMoveDistance();
    setActor(ObjectActions::levelScene(*this).createBody(
        mName + "; " + type.getMeshName(), Physics::ConvexShape(type.getMeshName()),
        Physics::Pose(closedPosition, rotation), "kinematic: yes"));
    mSceneNode = mActor->getNode();
}

void Door::initialize(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    build(properties.get("position").asVector3(), properties.get("rotation").asQuaternion());
    if (properties.has("script"))
        mScript = properties.get("script").asString();
}

void Door::deserialize(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    const int state = properties.get("state").asInt();
    // Checked before the cast, so that mState holds one of the four named states.
    if (state < Opening || state > Closed)
        throw GameError("Property \"state\" of door \"" + mName + "\" must be 0 to 3, not \"" +
                        properties.get("state").asString() + "\"");
    mState = static_cast<State>(state);
    build(properties.get("closedPosition").asVector3(), properties.get("rotation").asQuaternion());
    // Brought within the blueprint's range, so that moveLeaf cannot put the leaf beyond either
    // end. The saved "position" is not read, as it follows from this distance.
    mMovedDistance =
        std::max(0.0f, std::min(properties.get("movedDistance").asReal(), doorType().getMaxMoveDistance()));
    moveLeaf();
    if (properties.has("script"))
        mScript = properties.get("script").asString();
}

std::unique_ptr<TiXmlElement> Door::serialize() const
{
    PropertySet properties;
    properties.add("state", static_cast<int>(mState));
    properties.add("closedPosition", mClosedPosition);
    properties.add("movedDistance", mMovedDistance);
    properties.add("position", mActor->getGlobalPosition());
    properties.add("rotation", mActor->getGlobalOrientation());
    properties.add("script", mScript);
    return makeObjectElement(properties);
}

Door& Door::find(const Level& level, const std::string& name)
{
    // A name that finds nothing and an object that is not a Door both end up null here and give
    // the same error.
    auto* door = dynamic_cast<Door*>(level.getRegistry().getDoor(name));
    if (!door)
        throw GameError("There's no door named \"" + name + "\"");
    return *door;
}

// Changes just the state. A door caught while closing keeps its moved distance, so it turns back
// from where it stands without a jump.
void Door::open()
{
    if (mState == Closed || mState == Closing)
        mState = Opening;
}

void Door::close()
{
    if (mState == Open || mState == Opening)
        mState = Closing;
}

void Door::moveLeaf()
{
    // A share of the way from 0 (closed) to 1 (open): 25 of 100 puts the leaf a quarter of the way
    // along.
    const float t = mMovedDistance / doorType().getMaxMoveDistance();
    mActor->setGlobalPosition(mClosedPosition + (mOpenPosition - mClosedPosition) * t);
    // The scene node follows within the same frame.
    if (auto* body = dynamic_cast<Physics::Body*>(mActor))
        body->render(0.0f);
}

void Door::update(float dt)
{
    if (mState != Opening && mState != Closing)
        return;
    const float step = doorType().getOpenSpeed() * dt;
    const float end = doorType().getMaxMoveDistance();
    // The last step is cut to the end: at speed 40, distance 100 and steps of one second the door
    // stands at 40, 80 and 100. The cut gives the exact end value that the tests below compare
    // with.
    if (mState == Opening)
        mMovedDistance = std::min(end, mMovedDistance + step);
    else
        mMovedDistance = std::max(0.0f, mMovedDistance - step);
    // Moves the leaf before the state changes to Open or Closed, since from then on update returns
    // early and would not place it at its end.
    moveLeaf();
    if (mState == Opening && mMovedDistance >= end)
        mState = Open;
    else if (mState == Closing && mMovedDistance <= 0.0f)
        mState = Closed;
}

} // namespace Tarvek
