// What the robot and the turret share: they are machines (an EMP stuns them), they fire
// from one or two muzzle nodes, pitch a gun at the player, and when destroyed they leave a
// wreck, a kinematic box showing the wreck's mesh, which is a refilling source of cyber
// energy (CEStore). Both are built of entities on child nodes of their scene node; a
// machine owns those entities and nodes, and its wreck's entity.
#pragma once
#include "ai/Enemy.h"
#include "core/Timer.h"
#include "energy/CEStore.h"
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <array>
#include <initializer_list>
#include <string>

namespace Ogre
{
class AnimationState;
class Entity;
class SceneManager;
} // namespace Ogre

namespace Tarvek
{

// The blueprint keys of a machine's weapon and wreck.
struct MachineSpec
{
    int maxHealth = 0;
    float shootStartDelay = 0, shootTimer = 0;
    std::string shootFX, bulletName;
    std::string destroyedMesh;
    Ogre::Vector3 destroyedSize = Ogre::Vector3::ZERO;
    std::string destroyFX;
    CEStoreSpec ce;
    // Muzzle positions in the gun's frame (0, 1 or 2 of them).
    int muzzleCount = 0;
    Ogre::Vector3 muzzles[2] = {Ogre::Vector3::ZERO, Ogre::Vector3::ZERO};

    // "maxHealth", "shootStartDelay", "shootTimer" (above 0), "shootFX", "bulletName",
    // "shootingPositionCount" (0 to 2) with the muzzle keys named, "destroyedMesh",
    // "destroyedSize", "destroyFX", and the energy keys of CEStoreSpec.
    void read(const PropertySet& properties, const char* firstMuzzle, const char* secondMuzzle);
};

class CyberMachine : public Enemy
{
public:
    // Sight tests and aims start this high above the feet.
    static constexpr float kEyeHeight = 150.0f;

    CyberMachine(const std::string& name, const ObjectType* type, const MachineSpec& spec);
    ~CyberMachine() override;

    // "position", "rotation", "script", "health", "empTimer", "maxEMPTime", "destroyed",
    // "isCyber", the energy ("remainingCE", "CEAccumulator", "regenerateCETimer") and, while
    // it stands, the local poses of its two moving pieces ("position_<piece>",
    // "rotation_<piece>").
    std::unique_ptr<TiXmlElement> serialize() const override;
    // A machine saved destroyed comes back a wreck holding what energy it held; one saved
    // stunned comes back stunned for the time that was left.
    void deserialize(const TiXmlElement& element) override;
    // Below 1 its living pieces go and it becomes a wreck, once.
    void damage(int amount) override;
    // Stunned on every hit while it is a machine (not as a wreck).
    void hitByEMP() override;
    void empEnded() override;
    int giveCE(float amount) override { return mCE.give(amount); }
    bool hasCE() const override { return mCE.has(); }

    bool isDestroyed() const { return mDestroyed; }
    const CEStore& getCEStore() const { return mCE; }
    Timer& shootTimer() { return mShootTimer; }
    Ogre::SceneNode* getMuzzle(int index) const { return mMuzzles[index]; }

    // The pitch, in radians, that points a gun at `from` toward `to`: up is positive, and a
    // target straight above or below gives ±π/2 (never a division by a zero height).
    static float pitchToward(const Ogre::Vector3& from, const Ogre::Vector3& to);
    // The signed turn, in radians within (−π, π], from the flat direction `forward` to the
    // flat direction `toTarget` about +Y (to the left is positive); a target straight behind
    // gives π, not 0.
    static float yawError(const Ogre::Vector3& forward, const Ogre::Vector3& toTarget);

protected:
    // A piece whose local pose a save keeps, under the key's name.
    struct Piece
    {
        const char* key;
        Ogre::SceneNode* node;
    };
    // Its living pieces go: machine, entities, nodes; the wreck takes their place.
    virtual void tearDown() = 0;
    // Its machine goes to its stunned state, or back to idle.
    virtual void enterStun() = 0;
    virtual void leaveStun() = 0;
    // The two pieces that turn (top and gun, rotor and head).
    virtual std::array<Piece, 2> getPieces() const = 0;

    // Makes the scene-graph pieces every machine has: the manager it lives in and the wreck's
    // entity (hidden until the wreck shows it); throws when the scene is missing.
    void prepare();
    // An entity of `mesh` named name + suffix on `node`, casting shadows.
    Ogre::Entity* attachEntity(Ogre::SceneNode* node, const std::string& suffix, const std::string& mesh);
    // The muzzle nodes under `gun` at the blueprint's positions.
    void makeMuzzles(Ogre::SceneNode* gun, const char* firstSuffix, const char* secondSuffix);
    // Turns `gun` (a node whose parent turns only about +Y) to the pitch toward `target`.
    void pitchGun(Ogre::SceneNode* gun, const Ogre::Vector3& target) const;
    // Brings the world poses of its nodes up to date: a node learns of its parents' moves
    // only in a scene-graph update, and the pieces turn between two of them.
    void refreshNodes() const;
    // The named animation of `entity`, or a GameError naming the mesh.
    Ogre::AnimationState* animation(Ogre::Entity* entity, const std::string& name) const;
    // One bullet from every muzzle, each with the muzzle effect: at `target` when there is
    // one (the flash turned that way), else along the muzzle's own +X.
    void fireFromMuzzles(const Ogre::Vector3* target);

    // The destruction every machine shares, after the concrete class tore down its living
    // parts: health 0, no more EMP, the wreck at the pose, the effects, the kill counted and
    // the script run, and its energy for the taking.
    void becomeWreck(const Ogre::Vector3& position, const Ogre::Quaternion& orientation);
    // The wreck's body at a pose, showing the wreck's entity; the scene node becomes its node.
    void buildWreck(const Ogre::Vector3& position, const Ogre::Quaternion& orientation);
    // The stun's effect stops and the countdown ends (a destroyed machine is not stunned).
    void endStun();
    // Destroys the muzzles, then the entities, then the nodes, and forgets them.
    void destroyPieces(std::initializer_list<Ogre::Entity**> entities,
                       std::initializer_list<Ogre::SceneNode**> nodes);

    const MachineSpec& mSpec;
    Ogre::SceneManager* mSceneManager = nullptr;
    Ogre::Entity* mDestroyedEntity = nullptr;
    Ogre::SceneNode* mMuzzles[2] = {nullptr, nullptr};
    Timer mShootTimer;
    bool mDestroyed = false;
    CEStore mCE;
};

} // namespace Tarvek
