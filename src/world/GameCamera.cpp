#include "world/GameCamera.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace Tarvek
{

GameCamera::GameCamera(Ogre::SceneManager* sceneManager)
    : sceneManager(sceneManager), camera(sceneManager->createCamera("MainCamera"))
{
    // Ogre's 100 units would cut into the player and poke the view's corners through a wall
    // whenever the third-person camera is pulled in close.
    camera->setNearClipDistance(kNearClip);
}

GameCamera::~GameCamera()
{
    // Through the camera itself: a node destroyed meanwhile has already let it go.
    camera->detachFromParent();
    sceneManager->destroyCamera(camera);
}

void GameCamera::attachTo(Ogre::SceneNode* node)
{
    camera->detachFromParent();
    attachedNode = node;
    if (node)
        node->attachObject(camera);
}

void GameCamera::detach()
{
    camera->detachFromParent();
    attachedNode = nullptr;
    camera->setAutoTracking(false);
    trackedNode = nullptr;
}

void GameCamera::track(Ogre::SceneNode* node)
{
    trackedNode = node;
    camera->setAutoTracking(true, node, Ogre::Vector3::ZERO);
    camera->setFixedYawAxis(true, Ogre::Vector3::UNIT_Y);
}

void GameCamera::setPosition(const Ogre::Vector3& position)
{
    camera->setPosition(position);
}

void GameCamera::lookAt(const Ogre::Vector3& point)
{
    camera->lookAt(point);
}

} // namespace Tarvek
