// How far the third-person camera may go from its pivot towards its slot before it comes too
// near the level's walls: a fan of ray casts against the static terrain (a centre ray and
// four reaching a little beyond the camera on every side, so that the near plane's corners
// stay in front of a wall the camera passes close by). Made by the player for its camera rig.
#pragma once
#include "world/FilteredRaycast.h"

namespace Tarvek
{

class CameraClearance
{
public:
    // Rays through `scene`, which must outlive this.
    explicit CameraClearance(Physics::Scene& scene);

    // The share (0..1) of the line from `from` to `to` the camera may travel.
    float operator()(const Ogre::Vector3& from, const Ogre::Vector3& to);

    // How near the camera comes to a wall, and how far around it the fan reaches.
    static constexpr float kMargin = 25.0f;

private:
    // The free length along one ray, less the margin.
    float freeLength(const Ogre::Vector3& from, const Ogre::Vector3& to);

    FilteredRaycast mRay;
};

} // namespace Tarvek
