/*
 * Gives a walking enemy its body: a physics capsule moved by a movement controller, and below the
 * capsule's node a second node at foot level that carries the mesh. create() comes first, as
 * showMesh() needs its node and scene manager; after that walk() passes on each frame's direction
 * and turns the body. dropCharacter() removes the physics half and leaves the mesh where it stood,
 * after which calls to move or turn do nothing. destroy() removes whatever is left.
 */
#include "ai/WalkerBody.h"
#include "ai/Steering.h"
#include "core/Error.h"
#include "objects/ObjectActions.h"
#include "physics/Scene.h"
#include "world/GameObject.h"
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

namespace Tarvek
{

namespace
{
std::string real6(float value)
{
    return Ogre::StringConverter::toString(value, 6);
}
} // namespace

WalkerBody::~WalkerBody()
{
    destroy();
}

void WalkerBody::create(GameObject& owner, const Ogre::Vector3& size, float speed,
                        const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    const std::string& name = owner.getName();
    if (mNode)
        throw GameError("\"" + name + "\" was created twice");
    Physics::Scene& scene = ObjectActions::levelScene(owner);
    mSceneManager = scene.getSceneManager();
    if (!mSceneManager)
        throw GameError("\"" + name + "\" needs the physics scene \"Main\" with a scene manager");
    mHalfHeight = size.y * 0.5f;
    // size.x is taken as the capsule's radius, so the two round ends use up 2 × size.x of the
    // height: a size of (20, 100, 20) leaves 60 between them. size.y therefore has to exceed twice
    // size.x.
    const std::string params =
        "stepoffset: 20, slopelimit: 0.7854, type: capsule, dimensions: " + real6(size.x) + " " +
        real6(size.y - 2 * size.x) + " " + real6(size.z);
    // The given position is that of the feet, while the character is placed by its centre; the
    // extra unit starts it slightly above the ground.
    mCharacter = scene.createCharacter(
        name + "_character", Physics::Pose(position + Ogre::Vector3(0, mHalfHeight + 1.0f, 0), orientation),
        params);
    mCharacter->setDirection(orientation);
    mCharacter->setCustomData(&owner);
    mCharacterNode = mCharacter->createNode();
    mNode = mCharacterNode->createChildSceneNode(name);
    // Brings the mesh's origin from the capsule's centre down to its feet: -50 for a height of
    // 100.
    mNode->setPosition(0, -mHalfHeight, 0);
    mCharacter->render(0);
    mController = std::make_unique<SoldierMovementController>(speed);
    // The character gets a plain pointer; the controller stays owned here and must outlive its use
    // there.
    mCharacter->setMovementVectorController(mController.get());
}

Ogre::Entity* WalkerBody::showMesh(const std::string& mesh, const Ogre::Vector3& scale)
{
    const std::string& name = mNode->getName();
    mNode->setScale(scale);
    try
    {
        mEntity = mSceneManager->createEntity(name, mesh);
    }
    catch (const Ogre::Exception& e)
    {
        // Turned into a GameError that names both mesh and owner; mEntity stays null, so destroy()
        // still works afterwards.
        throw GameError("Can't show the mesh \"" + mesh + "\" of \"" + name + "\": " + e.getDescription());
    }
    mEntity->setCastShadows(true);
    mNode->attachObject(mEntity);
    return mEntity;
}

void WalkerBody::refresh() const
{
    // The character moves its own node; the nodes below learn of it only in the scene graph's
    // update, which comes with rendering.
    if (mCharacterNode)
        mCharacterNode->_update(true, false);
}

void WalkerBody::dropCharacter()
{
    if (!mCharacter)
        return;
    refresh();
    // A creation that failed half way (a name already taken by a node) leaves no node to keep.
    if (mNode && mCharacterNode)
    {
        // The world pose is read while the node still hangs under the character. Under the root
        // node a local pose equals the world pose, so setting it there keeps the mesh in place.
        const Ogre::Vector3 position = mNode->_getDerivedPosition();
        const Ogre::Quaternion orientation = mNode->_getDerivedOrientation();
        mCharacterNode->removeChild(mNode);
        mSceneManager->getRootSceneNode()->addChild(mNode);
        mNode->setPosition(position);
        mNode->setOrientation(orientation);
    }
    // The character lets go of the controller before the controller is deleted.
    mCharacter->setMovementVectorController(nullptr);
    mController.reset();
    if (mCharacterNode)
        mSceneManager->destroySceneNode(mCharacterNode);
    mCharacterNode = nullptr;
    mCharacter->getScene().destroyCharacter(mCharacter);
    mCharacter = nullptr;
}

void WalkerBody::destroy()
{
    // The scene manager doubles as the mark that something was created, so a second call, or one
    // without create(), does nothing.
    if (!mSceneManager)
        return;
    if (mEntity)
        mSceneManager->destroyEntity(mEntity);
    mEntity = nullptr;
    // Needs the scene manager and moves mNode to the root, so both are given up only after it.
    dropCharacter();
    if (mNode)
        mSceneManager->destroySceneNode(mNode);
    mNode = nullptr;
    mSceneManager = nullptr;
}

Ogre::Vector3 WalkerBody::getFeet() const
{
    refresh();
    return mNode ? mNode->_getDerivedPosition() : Ogre::Vector3::ZERO;
}

Ogre::Vector3 WalkerBody::getCentre() const
{
    // Without a character the centre falls back to the feet, half a height lower than before.
    return mCharacter ? mCharacter->getGlobalPosition() : getFeet();
}

Ogre::Vector3 WalkerBody::getFacing() const
{
    // Needs a character or at least the node. Flattening can leave it shorter than 1; turnToward()
    // normalises it.
    Ogre::Vector3 facing =
        (mCharacter ? mCharacter->getGlobalOrientation() : mNode->_getDerivedOrientation()) *
        Ogre::Vector3::UNIT_X;
    facing.y = 0;
    return facing;
}

void WalkerBody::setPose(const Ogre::Vector3& feet, const Ogre::Quaternion& orientation)
{
    if (!mCharacter)
        return;
    // The inverse of the node's offset: feet at height 10 with a half height of 50 put the centre
    // at 60.
    mCharacter->setPosition(feet + Ogre::Vector3(0, mHalfHeight, 0));
    mCharacter->setDirection(orientation);
}

void WalkerBody::setSpeed(float speed)
{
    if (mController)
        mController->setSpeed(speed);
}

void WalkerBody::walk(const Ogre::Vector3& force, float rate, float dt)
{
    if (!mCharacter)
        return;
    // A zero force is passed on too, so that the walker stands; it names no direction, so the
    // facing is left alone.
    mCharacter->setRawNextMovementDirection(force);
    if (!force.isZeroLength())
        turnToward(force, rate, dt);
}

void WalkerBody::turnToward(const Ogre::Vector3& wish, float rate, float dt)
{
    if (mCharacter)
        mCharacter->setDirection(facingOrientation(Tarvek::turnToward(getFacing(), wish, rate, dt)));
}

void WalkerBody::turnBy(const Ogre::Radian& angle)
{
    if (mCharacter)
        mCharacter->setDirection(Ogre::Quaternion(angle, Ogre::Vector3::UNIT_Y) *
                                 mCharacter->getGlobalOrientation());
}

} // namespace Tarvek
