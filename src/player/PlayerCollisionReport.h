// What the player's capsule touched while moving: walking onto a land mine sets it off (its
// damage, by more than any health).
// Owned by the player and registered with its scene's character controller.
#pragma once
#include "physics/Character.h"

namespace Tarvek
{

class PlayerCollisionReport : public Physics::CharacterHitReport
{
public:
    // The platform's answers: a mine was touched, or nothing to do.
    enum Response
    {
        MineTouched = 2,
        Nothing = 255
    };
    int onActor(Physics::Character* character, Physics::Actor* actor) override;
    int onCharacter(Physics::Character* character, Physics::Character* other) override;
};

} // namespace Tarvek
