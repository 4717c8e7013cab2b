// Whether something solid lies between two points of the level's physics scene, for the
// masks of the enemies' eyes, the turrets' view and the navigation graph's links. Owned by
// the Level.
#pragma once
#include <OgreVector.h>

namespace Tarvek
{

namespace Physics
{
class Scene;
}

class LineOfSight
{
public:
    // Kind masks of the tests.
    enum SightMask : int
    {
        ObstructedMask = 0x1770, // everything solid: terrain, doors, breakables, structures...
        GraphLinkMask = 0x1740,  // the same without doors and breakable objects
        TurretViewMask = 0x1570  // the same as ObstructedMask without see-through terrain
    };

    // Without a scene nothing is ever obstructed.
    explicit LineOfSight(Physics::Scene* scene) : mScene(scene) {}

    // True when something of the mask lies between a and b.
    bool isObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const;
    bool isGraphLinkObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const;
    bool isTurretViewObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const;
    bool isObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b, int mask) const;

private:
    Physics::Scene* mScene;
};

} // namespace Tarvek
