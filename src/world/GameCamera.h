// The wrapper of the camera "MainCamera": which node carries it and which node it tracks.
// Owned by Game: created in Game::init on the scene manager, destroyed with Game.
#pragma once
#include "core/Singleton.h"

#include <OgreVector.h>

namespace Ogre
{
class Camera;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Tarvek
{

class GameCamera : public Singleton<GameCamera>
{
public:
    explicit GameCamera(Ogre::SceneManager* sceneManager);

    // The near clip distance, in world units (centimetres).
    static constexpr float kNearClip = 10.0f;
    ~GameCamera();

    Ogre::Camera* getCamera() const { return camera; }
    Ogre::SceneNode* getAttachedNode() const { return attachedNode; }
    Ogre::SceneNode* getTrackedNode() const { return trackedNode; }

    // Hangs the camera on node (taking it off the node it hung on before).
    void attachTo(Ogre::SceneNode* node);
    // Takes the camera off its node and switches auto-tracking off.
    void detach();
    // Keeps the camera turned towards node (zero offset), yawing around world Y.
    void track(Ogre::SceneNode* node);
    void setPosition(const Ogre::Vector3& position);
    void lookAt(const Ogre::Vector3& point);

private:
    Ogre::SceneManager* sceneManager;
    Ogre::Camera* camera;
    Ogre::SceneNode* attachedNode = nullptr;
    Ogre::SceneNode* trackedNode = nullptr;
};

} // namespace Tarvek
