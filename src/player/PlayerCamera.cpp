/*
 * Places two scene nodes on each update in a fixed order: blend towards the current slot, add the
 * shake, then shorten the camera's line to what the clearance test allows. The other methods
 * mostly set state that the next update reads. Positions are in the parent's frame, except the
 * points handed to the clearance test. Until a first slot is added, update does nothing.
 */
#include "player/PlayerCamera.h"
#include "world/GameCamera.h"
#include <algorithm>
#include <OgreMath.h>
#include <OgreNode.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace Tarvek
{

const Ogre::Vector3 PlayerCamera::kShakeRange(10.0f, 70.0f, 50.0f);

PlayerCamera::PlayerCamera(Ogre::SceneNode& parent, GameCamera& camera)
    : mGameCamera(camera), mCameraNode(parent.createChildSceneNode("player_camera")),
      mTargetNode(parent.createChildSceneNode("player_camera_target"))
{
}

PlayerCamera::~PlayerCamera()
{
    // The game camera must not keep pointing at nodes that go now.
    if (mGameCamera.getAttachedNode() == mCameraNode || mGameCamera.getTrackedNode() == mTargetNode)
        mGameCamera.detach();
    Ogre::SceneManager* manager = mCameraNode->getCreator();
    manager->destroySceneNode(mCameraNode);
    manager->destroySceneNode(mTargetNode);
}

void PlayerCamera::addSlot(const Ogre::Vector3& position, const Ogre::Vector3& target)
{
    mSlots.push_back({position, target});
    if (mSlots.size() == 1)
    {
        // mBlend is still 1 here, so update yields the slot itself and the zero start points have
        // no effect.
        mCurrentSlot = mPreviousSlot = 0;
        mCameraNode->setPosition(position);
        mTargetNode->setPosition(target);
    }
}

void PlayerCamera::selectSlot(int index)
{
    if (index < 0 || index >= static_cast<int>(mSlots.size()) || index == mCurrentSlot)
        return;
    mPreviousSlot = mCurrentSlot;
    mCurrentSlot = index;
    // The start is where the nodes stand now, shake and pull included, so a change during a blend
    // goes on from there.
    mFromPosition = mCameraNode->getPosition();
    mFromTarget = mTargetNode->getPosition();
    mBlend = 0.0f;
}

void PlayerCamera::update(float dt)
{
    if (mCurrentSlot < 0)
        return;
    if (mBlend < 1.0f)
        mBlend = std::min(1.0f, mBlend + dt);
    const CameraSlot& slot = mSlots[mCurrentSlot];
    Ogre::Vector3 position = mFromPosition + (slot.position - mFromPosition) * mBlend;
    Ogre::Vector3 target = mFromTarget + (slot.target - mFromTarget) * mBlend;
    if (mShakeTime > 0.0f)
    {
        // The time is taken off first, so the update that brings it to 0 still jolts and the next
        // one adds no offset.
        mShakeTime = std::max(0.0f, mShakeTime - dt);
        const Ogre::Vector3 offset(Ogre::Math::RangeRandom(-kShakeRange.x, kShakeRange.x),
                                   Ogre::Math::RangeRandom(-kShakeRange.y, kShakeRange.y),
                                   Ogre::Math::RangeRandom(-kShakeRange.z, kShakeRange.z));
        // One offset for both nodes shifts the view without turning it.
        position += offset;
        target += offset;
    }
    if (mClearance)
    {
        Ogre::Node& parent = *mCameraNode->getParent();
        // Clamped, so the camera neither passes its slot nor goes behind the pivot. With mPull
        // 0.4, a free line and dt 0.1, the new pull is 0.4 + 1.5 * 0.1 = 0.55.
        const float allowed =
            std::max(0.0f, std::min(1.0f, mClearance(parent.convertLocalToWorldPosition(mPivot),
                                                     parent.convertLocalToWorldPosition(position))));
        // In at once (a wall must never come between), out gently (no jump when it is passed).
        mPull = allowed < mPull ? allowed : std::min(allowed, mPull + kEaseOutRate * dt);
        position = mPivot + (position - mPivot) * mPull;
    }
    mCameraNode->setPosition(position);
    mTargetNode->setPosition(target);
}

void PlayerCamera::shake()
{
    // Set, not added: a second call during a shake starts the 0.4 s again.
    mShakeTime = kShakeTime;
}

void PlayerCamera::setClearance(Clearance clearance, const Ogre::Vector3& pivot)
{
    // An empty function turns the test off, since update checks for one.
    mClearance = std::move(clearance);
    mPivot = pivot;
    mPull = 1.0f;
}

} // namespace Tarvek
