// Characters: upright capsules moved by sweeps, not by the solver.
//
// Scene::createCharacter makes one from a pose (the capsule's centre) and a parameter text
// ("stepoffset: 20, slopelimit: 0.7854, type: capsule, dimensions: <radius> <height>", height
// being the straight part). Each frame the game gives a direction (addMovement sums unit
// axes of the character's own frame, setRawNextMovementDirection replaces it); at the step
// the character's CharacterMovementVectorController turns it into a displacement, and the
// character moves by it:
//   - up by the step offset (when it stood on ground), then sideways with sliding along
//     what it meets, then down by the step-up plus the fall;
//   - a surface steeper than the slope limit is a wall when walking and is slid down when
//     landed on; a move that would end higher on such a surface is redone without stepping up;
//   - it stops a skin's width (kCharacterSkin) short of what it touches and is pushed out
//     of anything that overlaps it (a closing door, another character) before it moves.
// Everything that is not a trigger blocks it; it pushes nothing. The scene's
// CharacterController calls its hit reports once per touched actor or character per step.
// Movement directions of addMovement: 0 = -X, 1 = +X, 2 = -Z, 3 = +Z (the character's frame).
#pragma once
#include "physics/Actor.h"
#include "physics/Params.h"
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <memory>
#include <vector>

class btCapsuleShape;
class btCollisionObject;
class btVector3;

namespace Tarvek::Physics
{

class Actor;
class Character;
struct CharacterSweepCandidates;

// Turns the frame's movement direction into this step's displacement.
class CharacterMovementVectorController
{
public:
    virtual ~CharacterMovementVectorController() = default;
    virtual void move(Ogre::Vector3& out, const Ogre::Vector3& direction, const Ogre::Quaternion& orientation,
                      const Ogre::Vector3& gravity, float t) = 0;
};

// Told what a character touched while moving. The answer is kept for the game's own use;
// the layer does not push bodies whatever it is.
class CharacterHitReport
{
public:
    virtual ~CharacterHitReport() = default;
    virtual int onActor(Character* character, Actor* actor) { return 0; }
    virtual int onCharacter(Character* character, Character* other) { return 0; }
};

// One per scene: the hit reports (not owned) called for every character's contacts.
class CharacterController
{
public:
    CharacterController();
    ~CharacterController();
    CharacterController(const CharacterController&) = delete;
    CharacterController& operator=(const CharacterController&) = delete;
    void addHitReport(CharacterHitReport* report);
    void removeHitReport(CharacterHitReport* report);
    const std::vector<CharacterHitReport*>& getHitReports() const { return mReports; }

    // Working space for the character that is moving.
    CharacterSweepCandidates& sweepCandidates() { return *mSweepCandidates; }

private:
    std::vector<CharacterHitReport*> mReports;
    std::unique_ptr<CharacterSweepCandidates> mSweepCandidates;
};

class Character : public SceneObject
{
public:
    enum Movement
    {
        NegativeX = 0,
        PositiveX = 1,
        NegativeZ = 2,
        PositiveZ = 3
    };

    // Adds one unit axis of the character's frame to this frame's direction.
    void addMovement(int movement);
    // Replaces this frame's direction (the controller decides in which frame it is meant).
    void setRawNextMovementDirection(const Ogre::Vector3& direction);
    const Ogre::Vector3& getNextMovementDirection() const { return mDirection; }
    // Not owned; without one the displacement is (gravity + orientation × direction) × t.
    void setMovementVectorController(CharacterMovementVectorController* controller)
    {
        mController = controller;
    }

    // The facing; the capsule itself stays upright.
    void setDirection(const Ogre::Quaternion& orientation) { mOrientation = orientation; }
    const Ogre::Quaternion& getGlobalOrientation() const { return mOrientation; }
    // Teleports the capsule's centre.
    void setPosition(const Ogre::Vector3& position);
    const Ogre::Vector3& getGlobalPosition() const { return mPosition; }

    // A scene node (child of the root) that follows the character after each step.
    Ogre::SceneNode* createNode();
    Ogre::SceneNode* getNode() const { return mNode; }
    // Puts the node at the character's pose now.
    void render(float dt = 0.0f);

    // Moves by a displacement with collisions, as the step does with the controller's.
    void move(const Ogre::Vector3& displacement);
    // Stood on walkable ground at the end of its last move.
    bool isOnGround() const { return mOnGround; }
    float getRadius() const { return mParams.radius; }
    float getHeight() const { return mParams.height; }
    float getStepOffset() const { return mParams.stepOffset; }
    float getSlopeLimit() const { return mParams.slopeLimit; }

protected:
    Character(const std::string& name, Scene& scene, const Pose& pose, const CharacterParams& params);
    ~Character() override;

    // The step's work: displacement from the controller, move, hit reports.
    void advance(float dt);

private:
    struct Sweep;
    Sweep sweep(const Ogre::Vector3& from, const Ogre::Vector3& to);
    // Gathers what the sweeps of a move can meet, from a box round the character.
    void gather(const btVector3& min, const btVector3& max);
    void gatherForMove(const Ogre::Vector3& displacement, float stepUp);
    Ogre::Vector3 slide(Ogre::Vector3 position, Ogre::Vector3 motion, bool walking);
    bool isWalkable(const Sweep& hit, const Ogre::Vector3& centre) const;
    void recoverFromPenetration(bool withStatic);
    // One attempt: up by stepUp, sideways, down. Returns where it ends; sets ground.
    Ogre::Vector3 tryMove(const Ogre::Vector3& start, const Ogre::Vector3& displacement, float stepUp,
                          bool& grounded);
    void touch(const btCollisionObject* object);
    void placeCollisionObject();

    CharacterParams mParams;
    float mCosSlopeLimit;
    Ogre::Vector3 mPosition;
    Ogre::Quaternion mOrientation;
    Ogre::Vector3 mDirection = Ogre::Vector3::ZERO;
    CharacterMovementVectorController* mController = nullptr;
    Ogre::SceneNode* mNode = nullptr;
    bool mOnGround = false;
    // Stood still on the ground at the end of its last full move, with the scene's solid
    // things as they were then (Scene::getSolidChanges); such a character skips its sweeps
    // while nothing moves it, which most standing enemies are most of the time.
    bool mResting = false;
    // The scene's solid changes at the end of its last full move.
    unsigned mRestSolidChanges = 0;
    // Its place came from its own sweeps, not from setPosition.
    bool mSweptClear = false;
    int mRestingMoves = 0;
    std::unique_ptr<btCapsuleShape> mShape;
    std::unique_ptr<btCollisionObject> mObject;
    std::vector<const btCollisionObject*> mTouched;
    friend class Scene;
};

} // namespace Tarvek::Physics
