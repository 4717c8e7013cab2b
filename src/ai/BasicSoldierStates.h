// The basic soldier's states, one shared instance of each (in the set the blueprint registry keeps,
// reached through getSingleton). They remember nothing themselves: a soldier's timers,
// counters, targets and path live in its SoldierMemory.
//   Idle ⇄ Seeking → Shooting → Reloading → Shooting | Seeking | Idle; Shooting → Seeking;
//   Jump → Run → Idle for soldiers an enemy generator gives birth to;
//   the global state sends a soldier to Idle when the player is dead.
#pragma once
#include "ai/AIStateMachine.h"
#include "ai/BasicSoldier.h"

namespace Tarvek
{

// Every frame before the current state.
class BasicSoldierGlobalState : public SharedState<BasicSoldierGlobalState, BasicSoldier>
{
public:
    void enter(BasicSoldier&) override {}
    void execute(BasicSoldier& soldier, float dt) override;
    void exit(BasicSoldier&) override {}
};

// Resting or wandering round its spot until it notices the player.
class BasicSoldierIdleState : public SharedState<BasicSoldierIdleState, BasicSoldier>
{
public:
    void enter(BasicSoldier& soldier) override;
    void execute(BasicSoldier& soldier, float dt) override;
    void exit(BasicSoldier& soldier) override;
};

// Running to the player, straight when it sees him, along the graph otherwise.
class BasicSoldierSeekingState : public SharedState<BasicSoldierSeekingState, BasicSoldier>
{
public:
    void enter(BasicSoldier& soldier) override;
    void execute(BasicSoldier& soldier, float dt) override;
    void exit(BasicSoldier& soldier) override;
};

// Standing (or crouching) and firing one burst.
class BasicSoldierShootingState : public SharedState<BasicSoldierShootingState, BasicSoldier>
{
public:
    void enter(BasicSoldier& soldier) override;
    void execute(BasicSoldier& soldier, float dt) override;
    void exit(BasicSoldier& soldier) override;
};

// A pause after a burst, still facing the player.
class BasicSoldierReloadingState : public SharedState<BasicSoldierReloadingState, BasicSoldier>
{
public:
    void enter(BasicSoldier& soldier) override;
    void execute(BasicSoldier& soldier, float dt) override;
    void exit(BasicSoldier& soldier) override;
};

// Jumping out of an enemy generator: no shot can hit it meanwhile.
class BasicSoldierJumpState : public SharedState<BasicSoldierJumpState, BasicSoldier>
{
public:
    void enter(BasicSoldier& soldier) override;
    void execute(BasicSoldier& soldier, float dt) override;
    void exit(BasicSoldier&) override {}
};

// A short run away from the generator it jumped out of.
class BasicSoldierRunState : public SharedState<BasicSoldierRunState, BasicSoldier>
{
public:
    void enter(BasicSoldier& soldier) override;
    void execute(BasicSoldier& soldier, float dt) override;
    void exit(BasicSoldier& soldier) override;
};

// Fires a soldier's shot and counts it into the burst; the timer's user data is the soldier.
class BasicSoldierShootTC : public TimerCallback
{
public:
    void execute(void* userData) override;
};

// Every state and the shoot callback of the class, one set per blueprint registry; each soldier finds it as
// it is made.
struct BasicSoldierStates : SharedPart
{
    BasicSoldierGlobalState global;
    BasicSoldierIdleState idle;
    BasicSoldierSeekingState seeking;
    BasicSoldierShootingState shooting;
    BasicSoldierReloadingState reloading;
    BasicSoldierJumpState jump;
    BasicSoldierRunState run;
    BasicSoldierShootTC shoot;
};

} // namespace Tarvek
