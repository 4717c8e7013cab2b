// The kamikaze robot (blueprint category "kamikaze"): a small walking bomb. It wanders round
// its spot, notices the player, runs at him with a looping alarm and blows itself up as soon
// as it is within "explosionDistance" of him; shot down first, it blows up where it stands.
// Its blast (the explosion manager's ring) does the damage, to the player and to anything
// else in reach, other kamikaze robots included; then it leaves the level. It never fires and
// an EMP does nothing to it. Its behaviour is an AIStateMachine over the shared states of
// KamikazeRobotStates.h; what they remember of one robot lives here (KamikazeMemory).
//
// Owned by the level; it owns its walker body (which shows its mesh), steering, path planner,
// state machine and its alarm while it plays.
#pragma once
#include "ai/AIStateMachine.h"
#include "ai/Enemy.h"
#include "ai/EnemyKeys.h"
#include "ai/NavGraph.h"
#include "ai/Steering.h"
#include "ai/WalkerBody.h"
#include "data/ObjectType.h"
#include "data/BlueprintKeys.h"
#include <memory>
#include <vector>

namespace Tarvek
{

class KamikazeRobot;
struct KamikazeRobotStates;
class Sound;

class KamikazeRobotType : public BlueprintOf<KamikazeRobotType, KamikazeRobot>,
                          public WalkerKeys,
                          public SeekKeys
{
public:
    using BlueprintOf::BlueprintOf;

    // Every key of the blueprint, once; the seek radius is kept squared.
    void load(const TiXmlElement& element) override;

    // Makes the kamikaze robot's shared states and hands them to the registry.
    static void addSharedParts(ObjectTypeManager& registry);

    std::string destroyFX;
    ExplosionParams explosion;
    // It blows up this close to the player (kept squared as well).
    float explosionDistance = 0, explosionDistanceSq = 0;
};

// What one kamikaze robot's states remember between frames.
struct KamikazeMemory
{
    // Wander and seek time left.
    float stateTimer = 0;
    Ogre::Vector3 wanderTarget = Ogre::Vector3::ZERO;
    Ogre::Vector3 home = Ogre::Vector3::ZERO;
    std::vector<Ogre::Vector3> path;
};

class KamikazeRobot : public Enemy, public ISteerable
{
public:
    // Sight tests start this high above its feet.
    static constexpr float kEyeHeight = 150.0f;
    // The alarm's file, heard from 100 units on and not beyond 800.
    static const char* const kAlarmFile;

    KamikazeRobot(const std::string& name, const KamikazeRobotType* type);
    ~KamikazeRobot() override;

    // "position", "rotation", "script", "health", "dying", "dead", "deathIndex".
    std::unique_ptr<TiXmlElement> serialize() const override;
    void deserialize(const TiXmlElement& element) override;
    void setPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) override;
    // Blows up beside the player, else thinks; nothing farther than kActiveDistance away.
    void update(float dt) override;
    Ogre::Vector3 getPosition() const override { return mBody.getFeet(); }
    // Below 1 it blows up, once.
    void damage(int amount) override;

    // ISteerable: the capsule's centre and the drawn node.
    Ogre::Vector3 getSteeringPosition() const override { return mBody.getCentre(); }
    Ogre::SceneNode* getSceneNode() const override { return mBody.getNode(); }

    // For the states.
    const KamikazeRobotType& type() const { return *mKamikazeType; }
    AIStateMachine<KamikazeRobot>& machine() { return *mMachine; }
    // The class's states, from the level's blueprint registry once the kamikazeRobot is made.
    KamikazeRobotStates& states() const { return *mStates; }
    SteeringBehaviours& steering() { return *mBehaviours; }
    SteeringAgent& agent() { return *mAgent; }
    KamikazeMemory& memory() { return mMemory; }
    const Ogre::Vector3& getFeet() const { return mFeet; }
    bool isDead() const { return mDead; }
    void setSpeed(float speed);
    // Walks along the steering force, turning toward it.
    void walk(float dt);
    // The player in sight, both ends at the robot's own height.
    bool seesPlayer() const;
    // The next waypoint of memory().path to the player's feet; false when there is no way.
    bool nextWaypointToPlayer(float stillGoodSq, Ogre::Vector3& next);
    // The alarm starts looping at the robot, follows it, and stops for good.
    void startAlarm();
    void moveAlarm();
    void stopAlarm();
    bool isAlarmOn() const { return mAlarm != nullptr; }

private:
    void create(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) override;

    const KamikazeRobotType* mKamikazeType;
    WalkerBody mBody;
    std::unique_ptr<SteeringAgent> mAgent;
    std::unique_ptr<SteeringBehaviours> mBehaviours;
    std::unique_ptr<PathPlanner> mPlanner;
    KamikazeRobotStates* mStates = nullptr;
    std::unique_ptr<AIStateMachine<KamikazeRobot>> mMachine;
    KamikazeMemory mMemory;
    Ogre::Vector3 mFeet = Ogre::Vector3::ZERO;
    bool mDead = false;
    Sound* mAlarm = nullptr;
};

} // namespace Tarvek
