// The animation callback the player registers on each weapon's shoot animation at the
// weapon type's "shootTime" (the weapon's handle is its user data). The shot itself comes
// from the player's shot timer, so the call does nothing. One instance, owned by the
// weapon registry.
#pragma once
#include "core/AnimationCallback.h"

namespace Tarvek
{

class WeaponShootAC : public AnimationCallback
{
public:
    void execute(unsigned int) override {}
};

} // namespace Tarvek
