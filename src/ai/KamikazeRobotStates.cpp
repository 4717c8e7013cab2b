/*
 * Decides what the robot does between frames: it wanders round a home point until it notices the
 * player, then chases him until it gives up or finds no way. The state objects are shared by all
 * robots of the class, so they keep nothing themselves and work on the KamikazeMemory of the robot
 * passed in. Its stateTimer serves both states, and each sets it anew on entering. Both exits stop
 * the seek, so no old target steers the next state.
 */
#include "ai/KamikazeRobotStates.h"
#include "ai/WalkerStates.h"
#include "core/Random.h"

namespace Tarvek
{

using namespace WalkerStates;

namespace
{
// A planned path still leads to the player when its end is within 500 units of him.
const float kPathStillGoodSq = 250000.0f;
// Tries to find a wander target in sight; the last one found is not taken.
const int kWanderTries = 12;

void rest(KamikazeRobot& robot)
{
    robot.steering().stopSeek();
    robot.memory().stateTimer = robot.type().seekTime;
}

// Picks a point round home that the robot sees and seeks it; false when none of the tries
// but the last is clear.
bool seekWanderTarget(KamikazeRobot& robot)
{
    KamikazeMemory& memory = robot.memory();
    // As far as the robot gets in seekTime at its current top speed. With a speed of 300,
    // wandering at 100, and a seekTime of 4, targets lie 400 from home.
    const float reach = robot.type().seekTime * robot.agent().getMaxSpeed();
    for (int i = 0; i < kWanderTries; ++i)
    {
        Ogre::Vector3 direction(randomReal(-1, 1), 0, randomReal(-1, 1));
        if (direction.normalise() == 0)
            continue;
        memory.wanderTarget = memory.home + direction * reach;
        // Set before the sight test, so a failed search leaves the last try as target; the caller
        // then rests, which stops the seek.
        robot.steering().seek(memory.wanderTarget);
        if (robot.sees(robot.getFeet(), memory.wanderTarget, KamikazeRobot::kEyeHeight))
            return i < kWanderTries - 1;
    }
    return false;
}
} // namespace

void KamikazeRobotGlobalState::execute(KamikazeRobot& robot, float)
{
    // Without the idle check the state would be entered again each frame, resetting home and the
    // timer.
    if (!robot.getPlayerView().alive && !robot.machine().isInState(robot.states().idle))
        robot.machine().changeState(robot.states().idle);
}

// ---------------------------------------------------------------------------------------

void KamikazeRobotIdleState::enter(KamikazeRobot& robot)
{
    KamikazeMemory& memory = robot.memory();
    // Home is wherever idling begins, so after a chase the robot wanders round the place where it
    // gave up. The target at its own feet counts as reached, which lets the first choice follow
    // once the timer runs out.
    memory.home = memory.wanderTarget = robot.getFeet();
    robot.setSpeed(robot.type().speed / 3);
    memory.stateTimer = robot.type().seekTime;
}

void KamikazeRobotIdleState::execute(KamikazeRobot& robot, float dt)
{
    const KamikazeRobotType& type = robot.type();
    KamikazeMemory& memory = robot.memory();
    if (noticesPlayer(robot))
    {
        robot.machine().changeState(robot.states().seeking);
        return;
    }
    memory.stateTimer -= dt;
    // The timer counts down a rest above zero and the walk below it. With a seekTime of 4, a
    // target not reached by -4 is abandoned for a new choice.
    if (memory.stateTimer <= 0 && (memory.stateTimer <= -type.seekTime ||
                                   Enemy::flatDistanceSq(robot.getFeet(), memory.wanderTarget) <= kArrivedSq))
    {
        if (randomInt(0, 100) < kRestChance || !seekWanderTarget(robot))
            rest(robot);
        else
            memory.stateTimer = 0;
    }
    robot.walk(dt);
}

void KamikazeRobotIdleState::exit(KamikazeRobot& robot)
{
    robot.steering().stopSeek();
}

// ---------------------------------------------------------------------------------------

void KamikazeRobotSeekingState::enter(KamikazeRobot& robot)
{
    robot.memory().stateTimer = robot.type().seekTime;
    robot.setSpeed(robot.type().speed);
    robot.startAlarm();
}

void KamikazeRobotSeekingState::execute(KamikazeRobot& robot, float dt)
{
    KamikazeMemory& memory = robot.memory();
    AIStateMachine<KamikazeRobot>& machine = robot.machine();
    memory.stateTimer -= dt;
    if (givesUpSeeking(robot, memory.stateTimer))
    {
        machine.changeState(robot.states().idle);
        return;
    }
    const Ogre::Vector3& player = robot.getPlayerView().feet;
    Ogre::Vector3 target = player;
    // The graph is asked only when the player is out of sight; it then replaces the target with
    // the next waypoint.
    if (!robot.seesPlayer() && !robot.nextWaypointToPlayer(kPathStillGoodSq, target))
    {
        machine.changeState(robot.states().idle);
        return;
    }
    robot.steering().seek(target);
    robot.walk(dt);
    // The sound keeps the position it was given, so it has to be moved along each frame.
    robot.moveAlarm();
}

void KamikazeRobotSeekingState::exit(KamikazeRobot& robot)
{
    robot.steering().stopSeek();
    robot.stopAlarm();
}

} // namespace Tarvek
