/*
 * Scales a walker's direction to its speed, so a nonzero direction's length has no effect: speed
 * 100 for 0.02 s moves 2 units, plus gravity × t.
 */
#include "ai/SoldierMovementController.h"

namespace Tarvek
{

void SoldierMovementController::move(Ogre::Vector3& out, const Ogre::Vector3& direction,
                                     const Ogre::Quaternion&, const Ogre::Vector3& gravity, float t)
{
    Ogre::Vector3 unit = direction;
    if (!unit.isZeroLength())
        unit.normalise();
    out = (gravity + unit * mSpeed) * t;
}

} // namespace Tarvek
