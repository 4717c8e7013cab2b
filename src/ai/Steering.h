// Steering: how a walking enemy turns a wish to reach a point into the direction its physics
// character moves in this frame, and how it turns to face its way. The enemy owns one
// SteeringAgent and one SteeringBehaviours; its states ask them to seek or to stop.
#pragma once
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <memory>
#include <vector>

namespace Ogre
{
class SceneNode;
}

namespace Tarvek
{

// What the steering layer needs of an enemy that walks.
class ISteerable
{
public:
    virtual ~ISteerable() = default;
    // The global position of the enemy's physics character.
    virtual Ogre::Vector3 getSteeringPosition() const = 0;
    // The node the enemy is drawn with.
    virtual Ogre::SceneNode* getSceneNode() const = 0;
};

// The walker's side of steering: its position this frame and how fast it may go.
class SteeringAgent
{
public:
    SteeringAgent(ISteerable& owner, float maxSpeed) : mOwner(owner), mMaxSpeed(maxSpeed) {}

    // Keeps the frame's time and the owner's position.
    void update(float dt);

    ISteerable& getOwner() const { return mOwner; }
    float getMaxSpeed() const { return mMaxSpeed; }
    void setMaxSpeed(float speed) { mMaxSpeed = speed; }
    const Ogre::Vector3& getPosition() const { return mPosition; }
    float getDt() const { return mDt; }

private:
    ISteerable& mOwner;
    float mMaxSpeed;
    float mDt = 0;
    Ogre::Vector3 mPosition = Ogre::Vector3::ZERO;
};

class SteeringBehaviour
{
public:
    virtual ~SteeringBehaviour() = default;
    // This behaviour's wish for the frame, as a force in the horizontal plane.
    virtual Ogre::Vector3 calculate() const = 0;
};

// Heads for a point at the agent's full speed.
class SBSeek : public SteeringBehaviour
{
public:
    SBSeek(const SteeringAgent& agent, const Ogre::Vector3& target) : mAgent(agent), mTarget(target) {}
    // (target − the owner's node position) normalised × maxSpeed, flattened.
    Ogre::Vector3 calculate() const override;
    const Ogre::Vector3& getTarget() const { return mTarget; }
    void setTarget(const Ogre::Vector3& target) { mTarget = target; }

private:
    const SteeringAgent& mAgent;
    Ogre::Vector3 mTarget;
};

// The behaviours one walker follows at a time (at most one seek).
class SteeringBehaviours
{
public:
    explicit SteeringBehaviours(const SteeringAgent& agent) : mAgent(agent) {}

    // Seeks target from now on. States seek every frame: the seek in place is re-aimed
    // rather than made anew.
    void seek(const Ogre::Vector3& target);
    // No more seeking; without behaviours the force is zero and the walker stands.
    void stopSeek();
    // The sum of every behaviour's force.
    Ogre::Vector3 calculate() const;
    const SBSeek* getSeek() const { return mSeek; }

private:
    const SteeringAgent& mAgent;
    std::vector<std::unique_ptr<SteeringBehaviour>> mBehaviours;
    SBSeek* mSeek = nullptr;
};

// The facing after one frame of turning from the forward axis `facing` toward `wish` (both
// taken flat): facing + (wish − facing) × k with k = rate × dt clamped to [0, 1]. For a wish
// straight behind, where the blend would not turn at all, it turns by k half turns instead.
// A zero wish keeps the facing.
Ogre::Vector3 turnToward(const Ogre::Vector3& facing, const Ogre::Vector3& wish, float rate, float dt);

// The orientation whose +X axis points along the flat direction `forward`.
Ogre::Quaternion facingOrientation(const Ogre::Vector3& forward);

} // namespace Tarvek
