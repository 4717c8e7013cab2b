// The movement controller of walking enemies (soldiers, robots, kamikaze robots): the frame's
// direction is taken in world space, normalised (a zero one stays zero), and the displacement
// is (gravity + direction × speed) × t. Owned by its enemy and installed on its character;
// the enemy's states change the speed (walking, running).
#pragma once
#include "physics/Character.h"

namespace Tarvek
{

class SoldierMovementController : public Physics::CharacterMovementVectorController
{
public:
    explicit SoldierMovementController(float speed) : mSpeed(speed) {}

    void move(Ogre::Vector3& out, const Ogre::Vector3& direction, const Ogre::Quaternion& orientation,
              const Ogre::Vector3& gravity, float t) override;
    float getSpeed() const { return mSpeed; }
    void setSpeed(float speed) { mSpeed = speed; }

private:
    float mSpeed;
};

} // namespace Tarvek
