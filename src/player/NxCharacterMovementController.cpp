#include "player/NxCharacterMovementController.h"

namespace Tarvek
{

void NxCharacterMovementController::move(Ogre::Vector3& out, const Ogre::Vector3& direction,
                                         const Ogre::Quaternion& orientation, const Ogre::Vector3& gravity,
                                         float t)
{
    // The frame's own time, however short: raising short frames to a floor would make the
    // player run and fall faster the higher the frame rate.
    Ogre::Vector3 heading = direction;
    if (!heading.isZeroLength())
        heading.normalise();
    out = (gravity + (orientation * heading) * mSpeed) * t;
}

} // namespace Tarvek
