// What a weapon needs of whoever holds it (the player): where its shots leave from, which
// way it faces, and a way to change to another weapon once this one is empty.
#pragma once
#include <OgreQuaternion.h>

namespace Ogre
{
class SceneNode;
}

namespace Tarvek
{

class IWeaponOwner
{
public:
    virtual ~IWeaponOwner() = default;
    // The node the shots leave from (its world position is the muzzle).
    virtual Ogre::SceneNode* getShootingNode() const = 0;
    // The holder's world orientation; a shot with nothing under the aim flies along its +X.
    virtual Ogre::Quaternion getOrientation() const = 0;
    // Changes to the next carried weapon that still has bullets.
    virtual void nextWeapon() = 0;
};

} // namespace Tarvek
