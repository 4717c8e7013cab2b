/*
 * Casts a ray between two points and reports whether it hits something of a kind mask; the named
 * tests differ only in their mask.
 */
#include "world/LineOfSight.h"
#include "world/FilteredRaycast.h"

namespace Tarvek
{

bool LineOfSight::isObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const
{
    return isObstructed(a, b, ObstructedMask);
}

bool LineOfSight::isGraphLinkObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const
{
    return isObstructed(a, b, GraphLinkMask);
}

bool LineOfSight::isTurretViewObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const
{
    return isObstructed(a, b, TurretViewMask);
}

bool LineOfSight::isObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b, int mask) const
{
    Ogre::Vector3 direction = b - a;
    const float length = direction.length();
    // Points this close give no usable direction to divide by, so they count as unobstructed.
    if (length <= 0.0001f || !mScene)
        return false;
    // From (0,0,0) to (0,3,4) the length is 5 and the direction (0,0.6,0.8).
    direction /= length;
    FilteredRaycast ray(mask, a, direction, length, Physics::RayCastType::All, mScene);
    return ray.castShape(Physics::ActorFilter::All) && !ray.getHits().empty();
}

} // namespace Tarvek
