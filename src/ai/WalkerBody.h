// The body of a walker (soldier, robot, kamikaze robot): a capsule character that the
// movement controller drives, the character's node and, under it, the walker's own node
// with its feet at the character's bottom. The walker owns it; it owns the character, both
// nodes, the controller and the entity it shows (not what else the walker attaches to its
// node).
#pragma once
#include "ai/SoldierMovementController.h"
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <memory>
#include <string>

namespace Ogre
{
class Entity;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Tarvek
{

class GameObject;

class WalkerBody
{
public:
    WalkerBody() = default;
    ~WalkerBody();
    WalkerBody(const WalkerBody&) = delete;
    WalkerBody& operator=(const WalkerBody&) = delete;

    // A capsule of size (x radius, y height, z third dimension) named owner's name +
    // "_character", its feet at position, facing along the orientation's +X, carrying the
    // owner; the owner's node (named after it) and a controller walking at speed.
    void create(GameObject& owner, const Ogre::Vector3& size, float speed, const Ogre::Vector3& position,
                const Ogre::Quaternion& orientation);
    // The character, its node and the controller go; the owner's node stays where it stood,
    // under the scene's root.
    void dropCharacter();
    // Shows `mesh` on the owner's node at `scale`, casting shadows: an entity named after the
    // owner, or a GameError naming the mesh and the owner.
    Ogre::Entity* showMesh(const std::string& mesh, const Ogre::Vector3& scale);
    // Everything goes: the entity shown, then the owner's node (what else hangs on it is the
    // owner's, and goes first).
    void destroy();

    bool hasCharacter() const { return mCharacter != nullptr; }
    Ogre::SceneNode* getNode() const { return mNode; }
    Ogre::Entity* getEntity() const { return mEntity; }
    Ogre::SceneManager* getSceneManager() const { return mSceneManager; }
    // Brings the owner's node up to date with the character's last move.
    void refresh() const;
    // The feet (the owner's node).
    Ogre::Vector3 getFeet() const;
    // The capsule's centre (the feet without a character).
    Ogre::Vector3 getCentre() const;
    // The facing: the character's +X, flat.
    Ogre::Vector3 getFacing() const;
    void setPose(const Ogre::Vector3& feet, const Ogre::Quaternion& orientation);
    void setSpeed(float speed);
    // Moves along `force` this frame (none: stands) and turns toward it at rate.
    void walk(const Ogre::Vector3& force, float rate, float dt);
    // Turns toward the flat direction `wish` at rate without moving.
    void turnToward(const Ogre::Vector3& wish, float rate, float dt);
    // Turns about the vertical axis at once (positive: to the left).
    void turnBy(const Ogre::Radian& angle);

private:
    Ogre::SceneManager* mSceneManager = nullptr;
    Physics::Character* mCharacter = nullptr;
    Ogre::SceneNode* mCharacterNode = nullptr;
    Ogre::SceneNode* mNode = nullptr;
    Ogre::Entity* mEntity = nullptr;
    std::unique_ptr<SoldierMovementController> mController;
    float mHalfHeight = 0;
};

} // namespace Tarvek
