/*
 * Shows flying bullets as mesh entities taken from a pool that grows on demand and is emptied only
 * in the destructor. createBullet claims a free visual and notes its pool index under the bullet's
 * address, updateBullet moves it, and destroyBullet hides it and frees it for the next bullet.
 * deserialize must come first, as the mesh and animation names are used when a visual is made.
 */
#include "player/ProjectileBulletType.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <tinyxml.h>

namespace Tarvek
{

ProjectileBulletType::ProjectileBulletType(std::string name, Ogre::SceneManager& sceneManager)
    : BulletType(std::move(name)), mSceneManager(&sceneManager)
{
}

// The scene manager must outlive this type, because the pooled entities and nodes are handed back
// to it here.
ProjectileBulletType::~ProjectileBulletType()
{
    for (Visual& visual : mPool)
    {
        mSceneManager->destroyEntity(visual.entity);
        mSceneManager->destroySceneNode(visual.node);
    }
}

// The clone takes over only the scene manager: it has an empty pool and needs its own deserialize.
std::unique_ptr<BulletType> ProjectileBulletType::clone(const std::string& name) const
{
    return std::make_unique<ProjectileBulletType>(name, *mSceneManager);
}

void ProjectileBulletType::deserialize(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    mMeshName = properties.get("meshName").asString();
    mAnimationName = properties.get("animationName").asString();
    readFlight(properties);
    mDefaultCollisionFX = properties.get("defaultCollisionFX").asString();
    readExplosion(properties);
}

ProjectileBulletType::Visual& ProjectileBulletType::freeVisual()
{
    for (Visual& visual : mPool)
    {
        if (!visual.inUse)
            return visual;
    }
    // The pool never shrinks, so its size gives an unused number: "rocket_projectile_0", then
    // "rocket_projectile_1" for a type named "rocket".
    const std::string name = mName + "_projectile_" + std::to_string(mPool.size());
    Visual visual;
    try
    {
        visual.entity = mSceneManager->createEntity(name, mMeshName);
    }
    catch (const Ogre::Exception& e)
    {
        throw GameError("Bullet type \"" + mName + "\" can't show the mesh \"" + mMeshName +
                        "\": " + e.getDescription());
    }
    visual.node = mSceneManager->getRootSceneNode()->createChildSceneNode(name);
    visual.node->attachObject(visual.entity);
    // Growing the vector can move its elements, which is why mInFlight holds indices and not
    // pointers.
    mPool.push_back(visual); // pooled at once: the pool destroys it whatever happens next
    Visual& pooled = mPool.back();
    if (!mAnimationName.empty())
    {
        if (!pooled.entity->hasAnimationState(mAnimationName))
            throw GameError("Bullet type \"" + mName + "\": the mesh \"" + mMeshName +
                            "\" has no animation \"" + mAnimationName + "\"");
        pooled.animation = pooled.entity->getAnimationState(mAnimationName);
        pooled.animation->setEnabled(true);
        pooled.animation->setLoop(true);
    }
    return mPool.back();
}

std::unique_ptr<Bullet> ProjectileBulletType::createBullet(const Ogre::Vector3& position,
                                                           const Ogre::Vector3& direction)
{
    auto bullet = std::make_unique<Bullet>(*this);
    startBullet(*bullet, position, direction);
    // This can throw; the bullet is not in mInFlight yet, so no entry is left pointing at a freed
    // one.
    Visual& visual = freeVisual();
    visual.inUse = true;
    visual.node->setVisible(true);
    // startBullet has to run before this, since the place and the heading are read from the
    // bullet. UNIT_Y is the axis for the half turn when the velocity points along -X, where no
    // single shortest rotation exists.
    visual.node->setPosition(bullet->getCurrent());
    // The mesh flies along its local +X.
    visual.node->setOrientation(
        Ogre::Vector3::UNIT_X.getRotationTo(bullet->getVelocity(), Ogre::Vector3::UNIT_Y));
    mInFlight[bullet.get()] = static_cast<size_t>(&visual - mPool.data());
    return bullet;
}

void ProjectileBulletType::updateBullet(const Bullet& bullet)
{
    const auto it = mInFlight.find(&bullet);
    if (it == mInFlight.end())
        throw GameError("A bullet of type \"" + mName + "\" has no projectile to show");
    // Only the position follows the bullet; the orientation stays as createBullet set it.
    mPool[it->second].node->setPosition(bullet.getCurrent());
}

void ProjectileBulletType::destroyBullet(const Bullet& bullet)
{
    // Unlike updateBullet, an unknown bullet is ignored, so a second call for the same one does
    // nothing.
    const auto it = mInFlight.find(&bullet);
    if (it == mInFlight.end())
        return;
    Visual& visual = mPool[it->second];
    visual.node->setVisible(false);
    visual.inUse = false;
    mInFlight.erase(it);
}

} // namespace Tarvek
