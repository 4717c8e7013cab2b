// The kamikaze robot's states, one shared instance of each (in the set the blueprint registry keeps);
// what a robot remembers lives in its KamikazeMemory. Idle (wandering) ⇄ Seeking (running at
// the player with the alarm on); the global state sends it to Idle when the player is dead.
// There is no attack state: the robot's update blows it up beside the player.
#pragma once
#include "ai/AIStateMachine.h"
#include "ai/KamikazeRobot.h"

namespace Tarvek
{

class KamikazeRobotGlobalState : public SharedState<KamikazeRobotGlobalState, KamikazeRobot>
{
public:
    void enter(KamikazeRobot&) override {}
    void execute(KamikazeRobot& robot, float dt) override;
    void exit(KamikazeRobot&) override {}
};

// Wandering round its spot at a third of its speed until it notices the player.
class KamikazeRobotIdleState : public SharedState<KamikazeRobotIdleState, KamikazeRobot>
{
public:
    void enter(KamikazeRobot& robot) override;
    void execute(KamikazeRobot& robot, float dt) override;
    void exit(KamikazeRobot& robot) override;
};

// Running at the player, straight when it sees him, along the graph otherwise; the alarm plays.
class KamikazeRobotSeekingState : public SharedState<KamikazeRobotSeekingState, KamikazeRobot>
{
public:
    void enter(KamikazeRobot& robot) override;
    void execute(KamikazeRobot& robot, float dt) override;
    void exit(KamikazeRobot& robot) override;
};

// Every state of the class, one set per blueprint registry; each kamikazeRobot finds it as it is made.
struct KamikazeRobotStates : SharedPart
{
    KamikazeRobotGlobalState global;
    KamikazeRobotIdleState idle;
    KamikazeRobotSeekingState seeking;
};

} // namespace Tarvek
