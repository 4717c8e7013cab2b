// Doors (category "door"): heavy leaves that slide between two fixed ends when a level script
// opens or closes them. The closed end is where the level placed the door; the open end lies
// "maxMoveDistance" times "openDirection" (in the door's own frame) away. A door is a
// kinematic body: it pushes characters out of its way instead of passing through them.
// Reversed mid-way it goes back along the same line, and a door saved while moving continues
// from where it was.
//
// Blueprint keys: "meshName" (shown, and the convex hull of its body), "openDirection",
// "openSpeed" (travel per second, its sign ignored), "maxMoveDistance", "ai_type", "col_type"
// (kept), "material".
#pragma once
#include "data/ObjectType.h"
#include "world/GameObject.h"

namespace Tarvek
{

class Level;

class DoorType : public ObjectType
{
public:
    using ObjectType::ObjectType;
    std::unique_ptr<ObjectType> create(const std::string& name) const override;
    std::unique_ptr<GameObject> createObject(const std::string& name) const override;
    // A zero direction, speed or distance is refused: such a door could never move.
    void load(const TiXmlElement& element) override;

    const std::string& getMeshName() const { return mMeshName; }
    const Ogre::Vector3& getOpenDirection() const { return mOpenDirection; }
    float getOpenSpeed() const { return mOpenSpeed; }
    float getMaxMoveDistance() const { return mMaxMoveDistance; }
    int getColType() const { return mColType; }

private:
    std::string mMeshName;
    Ogre::Vector3 mOpenDirection = Ogre::Vector3::ZERO;
    float mOpenSpeed = 0.0f;
    float mMaxMoveDistance = 0.0f;
    int mColType = 0;
};

class Door : public GameObject
{
public:
    enum State
    {
        Opening = 0,
        Closing = 1,
        Open = 2,
        Closed = 3
    };

    Door(const std::string& name, const DoorType* type);

    // "state", "closedPosition", "movedDistance", "position", "rotation", "script".
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Back where it was, still moving if it moved.
    void deserialize(const TiXmlElement& element) override;
    // Closed at "position" and "rotation".
    void initialize(const TiXmlElement& element) override;
    // Moves toward the end it is heading for.
    void update(float dt) override;
    int getAIType() const override { return mType->getAIType(); }

    // The running level's door `name`; anything else is an error naming it.
    static Door& find(const Level& level, const std::string& name);
    // Nothing when it is open or opening (closed or closing).
    void open();
    void close();

    State getState() const { return mState; }
    // How far along its way from the closed end it stands, 0 … "maxMoveDistance".
    float getMovedDistance() const { return mMovedDistance; }
    const Ogre::Vector3& getClosedPosition() const { return mClosedPosition; }
    const Ogre::Vector3& getOpenPosition() const { return mOpenPosition; }

private:
    const DoorType& doorType() const { return static_cast<const DoorType&>(*mType); }
    void build(const Ogre::Vector3& closedPosition, const Ogre::Quaternion& rotation);
    // Puts the leaf at its moved distance, the scene node with it.
    void moveLeaf();

    State mState = Closed;
    float mMovedDistance = 0.0f;
    Ogre::Vector3 mClosedPosition = Ogre::Vector3::ZERO;
    Ogre::Vector3 mOpenPosition = Ogre::Vector3::ZERO;
};

} // namespace Tarvek
