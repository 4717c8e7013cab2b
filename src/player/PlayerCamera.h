// The player's third-person camera rig: a camera node and a target node under the player's
// node (so they follow it), placed from camera slots given in the player's own frame. A
// change of slot blends both nodes from where they were to the new slot over one second;
// shake() jolts both for 0.4 s. With a clearance test the camera is pulled in along the line
// from a pivot (the player's head) towards its slot whenever geometry stands in between, at
// once, and eased back out when the way is free again. Owned by the player.
#pragma once
#include <OgreVector.h>
#include <functional>
#include <vector>

namespace Ogre
{
class SceneNode;
}

namespace Tarvek
{

class GameCamera;

class PlayerCamera
{
public:
    struct CameraSlot
    {
        Ogre::Vector3 position;
        Ogre::Vector3 target;
    };

    // Creates "player_camera" and "player_camera_target" under parent; `camera` (the game's)
    // is let go of the nodes when they go.
    PlayerCamera(Ogre::SceneNode& parent, GameCamera& camera);
    ~PlayerCamera();
    PlayerCamera(const PlayerCamera&) = delete;
    PlayerCamera& operator=(const PlayerCamera&) = delete;

    // Appends a slot; the first one becomes current and the nodes go to it.
    void addSlot(const Ogre::Vector3& position, const Ogre::Vector3& target);
    // Starts blending from the nodes' present places to slot `index` (unknown ones are ignored).
    void selectSlot(int index);
    // Advances the blend and the shake and places the nodes.
    void update(float dt);
    // Shakes the camera for kShakeTime seconds.
    void shake();

    // The share (0..1) of the line between two world points the camera may travel from the
    // first before it comes too near geometry.
    using Clearance = std::function<float(const Ogre::Vector3& from, const Ogre::Vector3& to)>;
    // Keeps the camera in front of geometry seen from pivot (in the parent's frame).
    void setClearance(Clearance clearance, const Ogre::Vector3& pivot);
    // The share of the line from the pivot to the slot position the camera stands at now.
    float getPull() const { return mPull; }

    Ogre::SceneNode* getCameraNode() const { return mCameraNode; }
    Ogre::SceneNode* getTargetNode() const { return mTargetNode; }
    const std::vector<CameraSlot>& getSlots() const { return mSlots; }
    int getCurrentSlot() const { return mCurrentSlot; }
    int getPreviousSlot() const { return mPreviousSlot; }
    float getBlend() const { return mBlend; }
    float getShakeTime() const { return mShakeTime; }

    static constexpr float kShakeTime = 0.4f;
    // How fast a pulled-in camera goes back out: shares of its line per second.
    static constexpr float kEaseOutRate = 1.5f;
    // Largest shake offset on each axis.
    static const Ogre::Vector3 kShakeRange;

private:
    GameCamera& mGameCamera;
    Ogre::SceneNode* mCameraNode;
    Ogre::SceneNode* mTargetNode;
    std::vector<CameraSlot> mSlots;
    int mCurrentSlot = -1;
    int mPreviousSlot = -1;
    float mBlend = 1.0f;
    Ogre::Vector3 mFromPosition = Ogre::Vector3::ZERO;
    Ogre::Vector3 mFromTarget = Ogre::Vector3::ZERO;
    float mShakeTime = 0.0f;
    Clearance mClearance;
    Ogre::Vector3 mPivot = Ogre::Vector3::ZERO;
    float mPull = 1.0f;
};

} // namespace Tarvek
