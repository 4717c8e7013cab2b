// The player's movement controller: the frame's direction is taken in the player's own
// frame (x forward, z to the right), normalised and turned by the character's facing; the
// displacement is (gravity + turned direction × speed) × t, t being the frame's time.
// Owned by the player and installed on its character.
#pragma once
#include "physics/Character.h"

namespace Tarvek
{

class NxCharacterMovementController : public Physics::CharacterMovementVectorController
{
public:
    explicit NxCharacterMovementController(float speed) : mSpeed(speed) {}

    void move(Ogre::Vector3& out, const Ogre::Vector3& direction, const Ogre::Quaternion& orientation,
              const Ogre::Vector3& gravity, float t) override;
    float getSpeed() const { return mSpeed; }

private:
    float mSpeed;
};

} // namespace Tarvek
