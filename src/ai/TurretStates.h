// The turret's states, one shared instance of each (in the set the blueprint registry keeps). They
// remember nothing themselves: what a turret remembers lives on it.
//   Idle → Aiming (the player alive within the wake-up radius) → Shooting (in view, within
//   the narrow cone) → Aiming (out of the wide cone or out of view) → Idle (out of the radius,
//   checked while aiming); any → EMP on a stun, EMP → Idle when it ends; the global state
//   sends a turret that is not stunned to Idle when the player is dead.
#pragma once
#include "ai/AIStateMachine.h"
#include "ai/Turret.h"

namespace Tarvek
{

class TurretGlobalState : public SharedState<TurretGlobalState, Turret>
{
public:
    void enter(Turret&) override {}
    void execute(Turret& turret, float dt) override;
    void exit(Turret&) override {}
};

// At rest until the player comes within the wake-up radius (no sight test).
class TurretIdleState : public SharedState<TurretIdleState, Turret>
{
public:
    void enter(Turret& turret) override;
    void execute(Turret& turret, float dt) override;
    void exit(Turret&) override {}
};

// Turning to the player; firing meanwhile when its blueprint says so and it sees him.
class TurretAimingState : public SharedState<TurretAimingState, Turret>
{
public:
    void enter(Turret& turret) override;
    void execute(Turret& turret, float dt) override;
    void exit(Turret& turret) override;
};

// Firing, and following the player, while he stays in view within the wide cone.
class TurretShootingState : public SharedState<TurretShootingState, Turret>
{
public:
    void enter(Turret& turret) override;
    void execute(Turret& turret, float dt) override;
    void exit(Turret& turret) override;
};

// Stunned by an EMP: at rest, silent.
class TurretEMPState : public SharedState<TurretEMPState, Turret>
{
public:
    void enter(Turret& turret) override;
    void execute(Turret&, float) override {}
    void exit(Turret&) override {}
};

// Fires a turret's shot; the timer's user data is the turret.
class TurretShootTC : public TimerCallback
{
public:
    void execute(void* userData) override;
};

// Every state and the shoot callback of the class, one set per blueprint registry; each turret finds it as it
// is made.
struct TurretStates : SharedPart
{
    TurretGlobalState global;
    TurretIdleState idle;
    TurretAimingState aiming;
    TurretShootingState shooting;
    TurretEMPState emp;
    TurretShootTC shoot;
};

} // namespace Tarvek
