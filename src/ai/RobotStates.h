// The robot's states, one shared instance of each (in the set the blueprint registry keeps). They
// remember nothing themselves: a robot's timers, counters, targets and path live in its
// RobotMemory.
//   Idle (looking round) → Seeking → Shooting ⇄ Reloading; Shooting → Seeking; Reloading →
//   Seeking or Idle; Seeking → Idle; any → EMP on a stun, EMP → Idle when it ends; the global
//   state sends a robot that is not stunned to Idle when the player is dead.
#pragma once
#include "ai/AIStateMachine.h"
#include "ai/Robot.h"

namespace Tarvek
{

class RobotGlobalState : public SharedState<RobotGlobalState, Robot>
{
public:
    void enter(Robot&) override {}
    void execute(Robot& robot, float dt) override;
    void exit(Robot&) override {}
};

// Standing, its top looking round, until it notices the player.
class RobotIdleState : public SharedState<RobotIdleState, Robot>
{
public:
    void enter(Robot& robot) override;
    void execute(Robot& robot, float dt) override;
    void exit(Robot&) override {}
};

// Walking to the player, straight when it can, along the graph otherwise.
class RobotSeekingState : public SharedState<RobotSeekingState, Robot>
{
public:
    void enter(Robot& robot) override;
    void execute(Robot& robot, float dt) override;
    void exit(Robot& robot) override;
};

// Standing and firing one burst.
class RobotShootingState : public SharedState<RobotShootingState, Robot>
{
public:
    void enter(Robot& robot) override;
    void execute(Robot& robot, float dt) override;
    void exit(Robot& robot) override;
};

// A pause after a burst, still aiming at the player.
class RobotReloadingState : public SharedState<RobotReloadingState, Robot>
{
public:
    void enter(Robot& robot) override;
    void execute(Robot& robot, float dt) override;
    void exit(Robot& robot) override;
};

// Stunned by an EMP: standing, silent.
class RobotEMPState : public SharedState<RobotEMPState, Robot>
{
public:
    void enter(Robot& robot) override;
    void execute(Robot&, float) override {}
    void exit(Robot&) override {}
};

// Fires a robot's shot and counts it into the burst; the timer's user data is the robot.
class RobotShootTC : public TimerCallback
{
public:
    void execute(void* userData) override;
};

// Every state and the shoot callback of the class, one set per blueprint registry; each robot finds it as it
// is made.
struct RobotStates : SharedPart
{
    RobotGlobalState global;
    RobotIdleState idle;
    RobotSeekingState seeking;
    RobotShootingState shooting;
    RobotReloadingState reloading;
    RobotEMPState emp;
    RobotShootTC shoot;
};

} // namespace Tarvek
