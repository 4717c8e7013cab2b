// Conversions between Ogre's and Bullet's math types (layer-internal).
#pragma once
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

namespace Tarvek::Physics
{

inline btVector3 toBullet(const Ogre::Vector3& v)
{
    return {v.x, v.y, v.z};
}
inline Ogre::Vector3 toOgre(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBullet(const Ogre::Quaternion& q)
{
    // Bullet's constructor takes the scalar part w last, while Ogre's takes it first, so the order
    // here must differ from the one in the reverse conversion.
    return {q.x, q.y, q.z, q.w};
}
inline Ogre::Quaternion toOgre(const btQuaternion& q)
{
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform toBullet(const Ogre::Vector3& p, const Ogre::Quaternion& q)
{
    // btTransform wants the rotation before the origin, the opposite of this function's own
    // argument order.
    return btTransform(toBullet(q), toBullet(p));
}

} // namespace Tarvek::Physics
