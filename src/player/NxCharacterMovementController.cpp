#include "player/NxCharacterMovementController.h"

namespace Tarvek
{

void NxCharacterMovementController::move(Ogre::Vector3& out, const Ogre::Vector3& direction,
                                         const Ogre::Quaternion& orientation, const Ogre::Vector3& gravity,
                                         float t)
{
    if (t < kMinStep)
        t = kMinStep;
    Ogre::Vector3 heading = direction;
    if (!heading.isZeroLength())
        heading.normalise();
    out = (gravity + (orientation * heading) * mSpeed) * t;
}

} // namespace Tarvek
