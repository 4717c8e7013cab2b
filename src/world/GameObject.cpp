/*
 * The shared behaviour of level objects. Pose and position go through the physics actor when there
 * is one and through the scene node otherwise. The actor is owned here: setActor replaces it, and
 * destroyActor hands it back to its own scene.
 */
#include "world/GameObject.h"
#include "core/Error.h"
#include "data/ObjectType.h"
#include "data/PropertySet.h"
#include "physics/Scene.h"
#include <OgreSceneNode.h>
#include <tinyxml.h>

namespace Tarvek
{

GameObject::GameObject(const std::string& name, const ObjectType* type) : mName(name), mType(type) {}

const LevelContext& GameObject::context() const
{
    if (!mContext)
        throw GameError("The object \"" + mName + "\" is in no level");
    return *mContext;
}

GameObject::~GameObject()
{
    destroyActor();
}

void GameObject::setPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    if (mActor)
    {
        mActor->setGlobalPosition(position);
        mActor->setGlobalOrientation(orientation);
    }
    else if (mSceneNode)
    {
        mSceneNode->setPosition(position);
        mSceneNode->setOrientation(orientation);
    }
}

void GameObject::update(float) {}

Ogre::Vector3 GameObject::getPosition() const
{
    if (mActor)
        return mActor->getGlobalPosition();
    // Derived means in world space, with the parent nodes' transforms applied, whereas setPose
    // writes the node's position relative to its parent.
    return mSceneNode ? mSceneNode->_getDerivedPosition() : Ogre::Vector3::ZERO;
}

void GameObject::onBulletHit(Bullet*) {}

int GameObject::giveCE(float)
{
    return 0;
}

bool GameObject::hasCE() const
{
    return false;
}

void GameObject::damage(int) {}

void GameObject::postStep() {}

std::unique_ptr<TiXmlElement> GameObject::makeObjectElement(const PropertySet& properties) const
{
    auto element = std::make_unique<TiXmlElement>("object");
    element->SetAttribute("name", mName);
    element->SetAttribute("type", mType ? mType->getName() : std::string());
    // The element takes ownership of the linked child, hence the release.
    element->LinkEndChild(properties.serialize().release());
    return element;
}

void GameObject::setActor(Physics::Actor* actor)
{
    // Without this test, setting the same actor again would destroy it and then keep a dangling
    // pointer.
    if (actor == mActor)
        return;
    destroyActor();
    mActor = actor;
    if (mActor)
        mActor->setCustomData(this);
}

void GameObject::destroyActor()
{
    if (!mActor)
        return;
    mActor->getScene().destroyActor(mActor);
    mActor = nullptr;
}

} // namespace Tarvek
