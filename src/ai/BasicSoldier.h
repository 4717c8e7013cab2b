// The basic soldier: the walking, shooting foot enemy (blueprint category "basic_soldier").
// It idles and wanders round its spot, notices the player within its seek radius when it
// sees him, runs to him (straight or along the navigation graph), fires bursts standing or
// crouched, reloads, and dies with one of two death animations; its corpse stays. Soldiers
// born from an enemy generator jump out and run a little first. Its behaviour is an
// AIStateMachine over the shared states of BasicSoldierStates.h; everything those states
// remember of one soldier lives here (SoldierMemory).
//
// Owned by the level; it owns its walker body (which shows its mesh, and whose character goes
// when it dies), its shooting node, steering, path planner, state machine and shoot timer.
// The soldier faces along its node's +X axis.
#pragma once
#include "ai/AIStateMachine.h"
#include "ai/Enemy.h"
#include "ai/EnemyKeys.h"
#include "ai/NavGraph.h"
#include "ai/Steering.h"
#include "ai/WalkerBody.h"
#include "data/ObjectType.h"
#include "core/Timer.h"
#include <OgreVector.h>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Ogre
{
class AnimationState;
class Entity;
} // namespace Ogre

namespace Tarvek
{

class BasicSoldier;
struct BasicSoldierStates;

class BasicSoldierType : public BlueprintOf<BasicSoldierType, BasicSoldier>,
                         public WalkerKeys,
                         public SeekKeys,
                         public BurstKeys
{
public:
    using BlueprintOf::BlueprintOf;

    // Every key of the blueprint, once; radii are kept squared.
    void load(const TiXmlElement& element) override;

    // Makes the soldier's shared states and shoot callback and hands them to the registry.
    static void addSharedParts(ObjectTypeManager& registry);

    Ogre::Vector3 shootingPositionStanding = Ogre::Vector3::ZERO;
    Ogre::Vector3 shootingPositionCrouched = Ogre::Vector3::ZERO;
    float shootTimer = 0;
    float shootStartDelay = 0;
    std::string shootFX;
    std::string bulletName;
    std::string animRest01, animRest02, animShot01, animShot02, animRun, animWalk, animJump;
    // Exoskeletons aim their shots at the player; plain soldiers shoot where they face.
    bool isExoskeleton = false;
    // The two ways to die: the dying animation, the effect when it ends, the lying-dead pose.
    struct Death
    {
        std::string dieAnimation, dieFX, deadAnimation;
    };
    std::array<Death, 2> deaths;
};

// What one soldier's states remember between frames.
struct SoldierMemory
{
    // Wander, seek and run time left.
    float stateTimer = 0;
    // Shots of the current burst.
    int burstCount = 0;
    float reloadElapsed = 0;
    Ogre::Vector3 wanderTarget = Ogre::Vector3::ZERO;
    Ogre::Vector3 home = Ogre::Vector3::ZERO;
    // Waypoints to the player (the last one his place when planned).
    std::vector<Ogre::Vector3> path;
};

class BasicSoldier : public Enemy, public ISteerable
{
public:
    // The soldier's animations, each mapped to one of the blueprint's animation names.
    enum Animation
    {
        Rest01,
        Rest02,
        Shoot01,
        Shoot02,
        Run,
        Walk,
        Die01,
        Dead01,
        Die02,
        Dead02,
        Jump,
        AnimationCount
    };
    // Sight tests start this high above the soldier's and the player's feet.
    static constexpr float kEyeHeight = 150.0f;

    BasicSoldier(const std::string& name, const BasicSoldierType* type);
    ~BasicSoldier() override;

    // "position", "rotation", "script", "health", "dying", "dead", "deathIndex", "isStandingShoot".
    std::unique_ptr<TiXmlElement> serialize() const override;
    // A soldier saved while dying or dead comes back lying dead, without its death effect.
    void deserialize(const TiXmlElement& element) override;
    // Puts the feet at position, facing along the orientation's +X.
    void setPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) override;
    void update(float dt) override;
    // Where the feet are (the soldier's node).
    Ogre::Vector3 getPosition() const override;
    void damage(int amount) override;
    // One shot from the shooting node, with the muzzle effect.
    void shoot() override;

    // ISteerable: the capsule's centre and the drawn node.
    Ogre::Vector3 getSteeringPosition() const override { return mBody.getCentre(); }
    Ogre::SceneNode* getSceneNode() const override { return mBody.getNode(); }
    Ogre::Entity* getEntity() const { return mBody.getEntity(); }

    // For the states.
    const BasicSoldierType& type() const { return *mSoldierType; }
    AIStateMachine<BasicSoldier>& machine() { return *mMachine; }
    // The class's states, from the level's blueprint registry once the soldier is made.
    BasicSoldierStates& states() const { return *mStates; }
    SteeringBehaviours& steering() { return *mBehaviours; }
    SteeringAgent& agent() { return *mAgent; }
    SoldierMemory& memory() { return mMemory; }
    bool isStanding() const { return mStanding; }
    bool isDying() const { return mDying; }
    bool isDead() const { return mDead; }
    int getDeathIndex() const { return mDeathIndex; }
    // Where the feet stood at the start of this frame.
    const Ogre::Vector3& getFeet() const { return mFeet; }
    // Plays an animation from its start unless it is the one playing.
    void playAnimation(Animation animation, bool loop);
    Animation getCurrentAnimation() const { return mCurrentAnimation; }
    bool hasAnimationEnded() const;
    // Walking (a third of the blueprint's speed) or running.
    void setSpeed(float speed);
    // Hands the steering force to the character and turns toward it.
    void steerAndTurn(float dt);
    // Turns about the vertical axis at once (positive: to the left).
    void turnBy(const Ogre::Radian& angle);
    // Turns toward the player without moving.
    void turnTowardPlayer(float dt);
    // The facing (the body's +X, flat).
    Ogre::Vector3 getFacing() const { return mBody.getFacing(); }
    // The player in sight from this soldier's eyes.
    bool seesPlayer() const;
    // Plans a way to the player's feet into memory().path; false when there is none.
    bool planPathToPlayer();
    Timer& shootTimer() { return mShootTimer; }

private:
    void create(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) override;
    Ogre::AnimationState* animationState(const std::string& name) const;

    const BasicSoldierType* mSoldierType;
    WalkerBody mBody;
    Ogre::SceneNode* mShootingNode = nullptr;
    std::array<Ogre::AnimationState*, AnimationCount> mAnimations{};
    Animation mCurrentAnimation = Rest01;
    bool mStanding = true;
    std::unique_ptr<SteeringAgent> mAgent;
    std::unique_ptr<SteeringBehaviours> mBehaviours;
    std::unique_ptr<PathPlanner> mPlanner;
    BasicSoldierStates* mStates = nullptr;
    std::unique_ptr<AIStateMachine<BasicSoldier>> mMachine;
    Timer mShootTimer;
    SoldierMemory mMemory;
    Ogre::Vector3 mFeet = Ogre::Vector3::ZERO;
    bool mDying = false;
    bool mDead = false;
    int mDeathIndex = 0;
};

} // namespace Tarvek
