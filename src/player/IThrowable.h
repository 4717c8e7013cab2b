// What a weapon that throws objects (the grenade launcher) needs of the object it spawned.
#pragma once
#include <OgreVector.h>

namespace Tarvek
{

class IThrowable
{
public:
    virtual ~IThrowable() = default;
    // Sets the object flying along direction (a unit vector) with the strength it was made for.
    virtual void throwAlong(const Ogre::Vector3& direction) = 0;
};

} // namespace Tarvek
