#include "ai/RobotStates.h"
#include "ai/WalkerStates.h"
#include "core/Random.h"
#include <cmath>

namespace Tarvek
{

using namespace WalkerStates;

namespace
{
// A planned path still leads to the player when its end is within 200 units of him.
const float kPathStillGoodSq = 40000.0f;
// How far from the robot its top looks while idle.
const float kLookReach = 300.0f;

// A point kLookReach from the robot at the angle a (about +Y, from +X), in the world's frame.
void lookAt(Robot& robot, float angle)
{
    robot.memory().lookTarget =
        robot.getFeet() + Ogre::Vector3(kLookReach * std::cos(angle), 0, kLookReach * std::sin(angle));
}
} // namespace

void RobotGlobalState::execute(Robot& robot, float)
{
    AIStateMachine<Robot>& machine = robot.machine();
    // A stunned robot stays stunned whatever happens to the player.
    if (!robot.getPlayerView().alive && !machine.isInState(robot.states().idle) &&
        !machine.isInState(robot.states().emp))
        machine.changeState(robot.states().idle);
}

// ---------------------------------------------------------------------------------------

void RobotIdleState::enter(Robot& robot)
{
    robot.setAnimations(false, false);
    robot.stand();
    // The first look target comes with its first thought: a robot far from the player draws
    // nothing from the game's random numbers.
    robot.memory().lookTimer = 2 * robot.type().reloadTime;
}

void RobotIdleState::execute(Robot& robot, float dt)
{
    const RobotType& type = robot.type();
    RobotMemory& memory = robot.memory();
    if (memory.lookTimer >= 2 * type.reloadTime)
    {
        memory.lookTimer = 0;
        lookAt(robot, randomReal(0, Ogre::Math::PI));
    }
    memory.lookTimer += dt;
    robot.turnTopToward(memory.lookTarget, dt);
    if (noticesPlayer(robot))
        robot.machine().changeState(robot.states().seeking);
}

// ---------------------------------------------------------------------------------------

void RobotSeekingState::enter(Robot& robot)
{
    robot.setAnimations(true, false);
    robot.memory().seekTimer = robot.type().seekTime;
    robot.agent().setMaxSpeed(robot.type().speed);
}

void RobotSeekingState::execute(Robot& robot, float dt)
{
    const RobotType& type = robot.type();
    RobotMemory& memory = robot.memory();
    AIStateMachine<Robot>& machine = robot.machine();
    robot.aimTop(dt);
    memory.seekTimer -= dt;
    if (givesUpSeeking(robot, memory.seekTimer))
    {
        machine.changeState(robot.states().idle);
        return;
    }
    const Ogre::Vector3& player = robot.getPlayerView().feet;
    // The sight ray is the costly test: the radius goes first (the chance stays last, so the
    // random draws do not change).
    if (withinShootRadius(robot) && robot.seesPlayer() && Robot::chance(type.shootChance))
    {
        machine.changeState(robot.states().shooting);
        return;
    }
    Ogre::Vector3 target = player;
    // Seen over a low wall or from below a gallery, the player is reached along the graph.
    if (!robot.canWalkToPlayer(robot.getFeet(), dt) && !robot.nextWaypointToPlayer(kPathStillGoodSq, target))
    {
        machine.changeState(robot.states().idle);
        return;
    }
    robot.steering().seek(target);
    robot.walk(dt);
}

void RobotSeekingState::exit(Robot& robot)
{
    robot.steering().stopSeek();
    robot.stand();
}

// ---------------------------------------------------------------------------------------

void RobotShootingState::enter(Robot& robot)
{
    robot.setAnimations(false, true);
    robot.stand();
    robot.shootTimer().start();
}

void RobotShootingState::execute(Robot& robot, float dt)
{
    robot.aimTop(dt);
    robot.pitchGun();
    if (burstEnds(robot))
        return;
    robot.shootTimer().update(dt);
    robot.turnToPlayer(dt);
}

void RobotShootingState::exit(Robot& robot)
{
    robot.shootTimer().stop();
}

// ---------------------------------------------------------------------------------------

void RobotReloadingState::enter(Robot& robot)
{
    robot.setAnimations(false, false);
    robot.memory().reloadElapsed = 0;
}

void RobotReloadingState::execute(Robot& robot, float dt)
{
    robot.aimTop(dt);
    robot.pitchGun();
    robot.turnToPlayer(dt);
    RobotMemory& memory = robot.memory();
    memory.reloadElapsed += dt;
    if (memory.reloadElapsed > robot.type().reloadTime)
        afterReload(robot);
}

void RobotReloadingState::exit(Robot& robot)
{
    robot.memory().burstCount = 0;
}

// ---------------------------------------------------------------------------------------

void RobotEMPState::enter(Robot& robot)
{
    robot.setAnimations(false, false);
    robot.stand();
}

void RobotShootTC::execute(void* userData)
{
    auto* robot = static_cast<Robot*>(userData);
    robot->shoot();
    ++robot->memory().burstCount;
}

} // namespace Tarvek
