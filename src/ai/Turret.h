// The turret (blueprint category "turret"): a fixed gun emplacement of three pieces, a base
// body that never moves, a rotor that yaws on it and a head that pitches on the rotor's bone
// "BoneTop" carrying one or two muzzles. It wakes when the player comes within
// "minPlayerAimDist", turns toward him and fires along its muzzles while he stays in view
// within "minAimAngle" of its aim, and keeps firing until he leaves "maxAimAngle" or the view.
// An EMP stuns it; destroyed, it leaves a wreck that holds cyber energy. Its behaviour is an
// AIStateMachine over the shared states of TurretStates.h.
//
// Owned by the level; it owns its body (the base, then the wreck), its entities and nodes,
// its state machine and shoot timer. Every piece faces along its node's +X axis.
#pragma once
#include "ai/AIStateMachine.h"
#include "ai/CyberMachine.h"
#include "data/ObjectType.h"
#include <memory>

namespace Ogre
{
class Bone;
}

namespace Tarvek
{

class Turret;
struct TurretStates;

class TurretType : public BlueprintOf<TurretType, Turret>
{
public:
    using BlueprintOf::BlueprintOf;

    // Every key of the blueprint, once; the wake-up radius is kept squared too.
    void load(const TiXmlElement& element) override;

    // Makes the turret's shared states and shoot callback and hands them to the registry.
    static void addSharedParts(ObjectTypeManager& registry);

    std::string baseMeshName, rotorMeshName, headMeshName;
    Ogre::Vector3 rotorPosition = Ogre::Vector3::ZERO;
    // The head's offset from the rotor's bone "BoneTop".
    Ogre::Vector3 headPosition = Ogre::Vector3::ZERO;
    // Turning blend rate of the rotor per second.
    float rotorSpeed = 0;
    float headSpeed = 0;
    float minPlayerAimDist = 0, minPlayerAimDistSq = 0;
    // Half-widths in radians of the cone in which it starts and keeps firing.
    float minAimAngle = 0, maxAimAngle = 0;
    bool shootWhileAiming = false;
    // x: radius and y: height of the base's prism.
    Ogre::Vector3 size = Ogre::Vector3::ZERO;
    MachineSpec machine;
};

class Turret : public CyberMachine
{
public:
    // The rotor's bone the head hangs at.
    static const char* const kTopBone;

    Turret(const std::string& name, const TurretType* type);
    ~Turret() override;

    void update(float dt) override;
    // Fires along each muzzle's own +X: the rotor and the head do the aiming.
    void shoot() override;

    // For the states.
    const TurretType& type() const { return *mTurretType; }
    AIStateMachine<Turret>& machine() { return *mMachine; }
    // The class's states, from the level's blueprint registry once the turret is made.
    TurretStates& states() const { return *mStates; }
    // "rest" or "shot" on rotor and head together.
    void setTurretAnimation(bool shooting);
    bool isShootingAnimation() const { return mShotAnimation; }
    // The signed angle between the rotor's aim and the player, about +Y.
    float aimError() const;
    // The head sees the player's eyes.
    bool seesPlayer() const;
    // The player's eyes as the turret aims at them.
    const Ogre::Vector3& getPlayerAim() const { return mPlayerAim; }
    // From the rotor to the player, flat, and its squared length.
    const Ogre::Vector3& getToPlayer() const { return mToPlayer; }
    float getDistanceSq() const { return mDistanceSq; }
    // One frame of turning the rotor toward the player and pitching the head at him.
    void turnToPlayer(float dt);
    Ogre::SceneNode* getRotorNode() const { return mRotorNode; }
    Ogre::SceneNode* getHeadNode() const { return mHeadNode; }

protected:
    void create(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) override;
    // The living pieces go (machine, rotor, head); the base's body makes way for the wreck.
    void tearDown() override;
    void enterStun() override;
    void leaveStun() override;
    // "rotor" and "head".
    std::array<Piece, 2> getPieces() const override;

private:
    const TurretType* mTurretType;
    Ogre::Entity* mRotorEntity = nullptr;
    Ogre::Entity* mHeadEntity = nullptr;
    Ogre::SceneNode* mRotorNode = nullptr;
    Ogre::SceneNode* mHeadNode = nullptr;
    Ogre::Bone* mTopBone = nullptr;
    // rest, shot of the rotor and of the head.
    Ogre::AnimationState* mRotorAnimations[2] = {nullptr, nullptr};
    Ogre::AnimationState* mHeadAnimations[2] = {nullptr, nullptr};
    bool mShotAnimation = false;
    TurretStates* mStates = nullptr;
    std::unique_ptr<AIStateMachine<Turret>> mMachine;
    Ogre::Vector3 mPlayerAim = Ogre::Vector3::ZERO;
    Ogre::Vector3 mToPlayer = Ogre::Vector3::ZERO;
    float mDistanceSq = 0;
};

} // namespace Tarvek
