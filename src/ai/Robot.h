// The robot (blueprint category "robot"): a walking war machine of three pieces, a legged base
// that walks, a body top that swivels on the base's hip bone and a gun on the top that pitches
// at the player and fires from one or two muzzles. It looks round while idle, notices the
// player within its seek radius when it sees him, walks to him (straight or along the
// navigation graph), fires bursts and reloads. An EMP stuns it; destroyed, it leaves a wreck
// that holds cyber energy. Its behaviour is an AIStateMachine over the shared states of
// RobotStates.h; what those states remember of one robot lives here (RobotMemory).
//
// Owned by the level; it owns its walker body (until it is destroyed), its entities and
// nodes, steering, path planner, state machine and shoot timer. Every piece faces +X.
#pragma once
#include "ai/AIStateMachine.h"
#include "ai/CyberMachine.h"
#include "ai/EnemyKeys.h"
#include "ai/NavGraph.h"
#include "ai/Steering.h"
#include "ai/WalkerBody.h"
#include "data/ObjectType.h"
#include <memory>
#include <vector>

namespace Ogre
{
class Bone;
}

namespace Tarvek
{

class Robot;
struct RobotStates;

class RobotType : public BlueprintOf<RobotType, Robot>, public SeekKeys, public BurstKeys
{
public:
    using BlueprintOf::BlueprintOf;

    // Every key of the blueprint, once; radii are kept squared.
    void load(const TiXmlElement& element) override;

    // Makes the robot's shared states and shoot callback and hands them to the registry.
    static void addSharedParts(ObjectTypeManager& registry);

    std::string bodyBaseMeshName, bodyTopMeshName, turretMeshName;
    // The top's offset from the base's root bone; the gun's place on the top.
    Ogre::Vector3 bodyTopPosition = Ogre::Vector3::ZERO, turretPosition = Ogre::Vector3::ZERO;
    // Turning blend rate per second of the top (the base's is rotationSpeed).
    float turretRotationSpeed = 0;
    // x: capsule radius, y: height, z: the capsule's third dimension.
    Ogre::Vector3 size = Ogre::Vector3::ZERO;
    float mass = 0, minAimAngle = 0, maxAimAngle = 0;
    float speed = 0;
    MachineSpec machine;
};

// What one robot's states remember between frames.
struct RobotMemory
{
    float seekTimer = 0, reloadElapsed = 0, lookTimer = 0;
    // Shots of the current burst.
    int burstCount = 0;
    // Where the top looks while idle.
    Ogre::Vector3 lookTarget = Ogre::Vector3::ZERO;
    // Waypoints to the player (the last one his place when planned).
    std::vector<Ogre::Vector3> path;
};

class Robot : public CyberMachine, public ISteerable
{
public:
    Robot(const std::string& name, const RobotType* type);
    ~Robot() override;

    // Puts the feet at position, facing along the orientation's +X.
    void setPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) override;
    void update(float dt) override;
    // The feet; the wreck's place once destroyed.
    Ogre::Vector3 getPosition() const override;
    // One bullet from each muzzle at the player.
    void shoot() override;

    // ISteerable: the capsule's centre and the drawn node.
    Ogre::Vector3 getSteeringPosition() const override { return mBody.getCentre(); }
    Ogre::SceneNode* getSceneNode() const override { return mBody.getNode(); }

    // For the states.
    const RobotType& type() const { return *mRobotType; }
    AIStateMachine<Robot>& machine() { return *mMachine; }
    // The class's states, from the level's blueprint registry once the robot is made.
    RobotStates& states() const { return *mStates; }
    SteeringBehaviours& steering() { return *mBehaviours; }
    SteeringAgent& agent() { return *mAgent; }
    RobotMemory& memory() { return mMemory; }
    const Ogre::Vector3& getFeet() const { return mFeet; }
    // "rest"/"walk" of the base, "rest"/"shot" of the gun.
    void setAnimations(bool walking, bool shooting);
    bool isWalking() const { return mWalking; }
    bool isShootingAnimation() const { return mShooting; }
    // Turns the top toward the player, or toward a point, at its rate.
    void aimTop(float dt);
    void turnTopToward(const Ogre::Vector3& point, float dt);
    // Pitches the gun at the player's eyes.
    void pitchGun();
    // Turns the base toward the player without moving.
    void turnToPlayer(float dt);
    // Walks along the steering force, the base turning toward it; stands without one.
    void walk(float dt);
    void stand();
    // The player in sight from the robot's eyes.
    bool seesPlayer() const;
    // The next waypoint of memory().path to the player's feet (planned anew when it no longer
    // leads near him); false when there is no way.
    bool nextWaypointToPlayer(float stillGoodSq, Ogre::Vector3& next);
    // The top's facing (its world +X, flat) and the gun's world pose.
    Ogre::Vector3 getTopFacing() const;
    Ogre::SceneNode* getGunNode() const { return mGunNode; }
    Ogre::SceneNode* getTopNode() const { return mTopNode; }

protected:
    void create(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) override;
    // The living robot goes: machine, steering, entities, nodes and its character.
    void tearDown() override;
    void enterStun() override;
    void leaveStun() override;
    // "body_top" and "turret" (the gun).
    std::array<Piece, 2> getPieces() const override;

private:
    const RobotType* mRobotType;
    WalkerBody mBody;
    Ogre::Entity* mBaseEntity = nullptr;
    Ogre::Entity* mTopEntity = nullptr;
    Ogre::Entity* mGunEntity = nullptr;
    Ogre::SceneNode* mTopNode = nullptr;
    Ogre::SceneNode* mGunNode = nullptr;
    Ogre::Bone* mRootBone = nullptr;
    // rest, walk of the base; rest, shot of the gun.
    Ogre::AnimationState* mBaseAnimations[2] = {nullptr, nullptr};
    Ogre::AnimationState* mGunAnimations[2] = {nullptr, nullptr};
    bool mWalking = false, mShooting = false;
    std::unique_ptr<SteeringAgent> mAgent;
    std::unique_ptr<SteeringBehaviours> mBehaviours;
    std::unique_ptr<PathPlanner> mPlanner;
    RobotStates* mStates = nullptr;
    std::unique_ptr<AIStateMachine<Robot>> mMachine;
    RobotMemory mMemory;
    Ogre::Vector3 mFeet = Ogre::Vector3::ZERO;
    Ogre::Vector3 mPlayerAim = Ogre::Vector3::ZERO;
};

} // namespace Tarvek
