/*
 * Drives a soldier from frame to frame: the global check may send it to idle first, then the
 * current state counts its timer, picks a target or a successor state, and steers or turns the
 * body. The states hold no data, so one instance serves many soldiers; whatever must last goes
 * into the soldier's memory. Each enter sets up what its execute counts on (object kind,
 * animation, speed, timer), and the exits undo what must not go on, such as seeking or the shoot
 * timer. After a changeState the execute methods return at once, so the old state does not steer
 * on top of the new one.
 */
#include "ai/BasicSoldierStates.h"
#include "ai/WalkerStates.h"
#include "core/Random.h"
#include "world/NxCustomData.h"

namespace Tarvek
{

using namespace WalkerStates;

namespace
{
// A planned path still leads to the player when its end is within 500 units of him.
const float kPathStillGoodSq = 250000.0f;
// Tries to find a wander target in sight before giving up.
const int kWanderTries = 11;
bool arrivedAt(const BasicSoldier& soldier, const Ogre::Vector3& point)
{
    return Enemy::flatDistanceSq(soldier.getFeet(), point) < kArrivedSq;
}

// Does not touch wanderTarget or home; after the pause the idle state still compares the feet with
// the last target tried.
void rest(BasicSoldier& soldier)
{
    soldier.steering().stopSeek();
    soldier.memory().stateTimer = soldier.type().seekTime;
    soldier.playAnimation(soldier.isStanding() ? BasicSoldier::Rest01 : BasicSoldier::Rest02, true);
}

// Picks a point at `reach` from home in a random direction that the soldier can walk to
// straight and seeks it; false when none of the tries is free.
bool seekWanderTarget(BasicSoldier& soldier, float reach)
{
    // Each try overwrites wanderTarget and the running seek before the way is tested. A failing
    // call therefore leaves the soldier seeking a blocked point, and the caller has to stop the
    // seek.
    SoldierMemory& memory = soldier.memory();
    for (int i = 0; i < kWanderTries; ++i)
    {
        Ogre::Vector3 direction(static_cast<float>(randomInt(-1000, 1000)), 0,
                                static_cast<float>(randomInt(-1000, 1000)));
        // normalise returns the length from before, which is 0 when both draws are 0. Such a draw
        // has no direction and uses up one try.
        if (direction.normalise() == 0)
            continue;
        memory.wanderTarget = memory.home + direction * reach;
        soldier.steering().seek(memory.wanderTarget);
        if (soldier.canWalk(soldier.getFeet(), memory.wanderTarget))
            return true;
    }
    return false;
}
} // namespace

// ---------------------------------------------------------------------------------------

void BasicSoldierGlobalState::execute(BasicSoldier& soldier, float)
{
    // The test for idle keeps the change from being made anew in each frame, which would reset the
    // home and the rest timer again and again.
    if (!soldier.getPlayerView().alive && !soldier.machine().isInState(soldier.states().idle))
        soldier.machine().changeState(soldier.states().idle);
}

// ---------------------------------------------------------------------------------------

void BasicSoldierIdleState::enter(BasicSoldier& soldier)
{
    // Also undoes the kind set by the jump state, whose exit does nothing; the global state can
    // break off a jump straight into idle.
    soldier.kind = ObjectKind::Enemy;
    soldier.playAnimation(soldier.isStanding() ? BasicSoldier::Rest01 : BasicSoldier::Rest02, true);
    SoldierMemory& memory = soldier.memory();
    // Home is wherever idling begins, so a soldier that gives up a chase wanders round that place
    // and does not go back. With the target at its own feet it counts as arrived when the first
    // rest runs out.
    memory.home = memory.wanderTarget = soldier.getFeet();
    soldier.setSpeed(soldier.type().speed / 3);
    memory.stateTimer = soldier.type().seekTime;
}

void BasicSoldierIdleState::execute(BasicSoldier& soldier, float dt)
{
    const BasicSoldierType& type = soldier.type();
    SoldierMemory& memory = soldier.memory();
    if (noticesPlayer(soldier))
    {
        soldier.machine().changeState(soldier.states().seeking);
        return;
    }
    // The timer runs on below zero. At or above zero it is the rest still to go; below zero it
    // tells how long the walk has lasted, and at -seekTime a soldier that never arrived gives up
    // its target. With a seekTime of 4 a walk ends on arrival or after 4 seconds.
    memory.stateTimer -= dt;
    if (memory.stateTimer <= 0 &&
        (memory.stateTimer <= -type.seekTime || arrivedAt(soldier, memory.wanderTarget)))
    {
        // The reach is the way covered in seekTime at the agent's top speed, so an unhindered walk
        // can just be finished before it is given up.
        if (randomInt(0, 100) < kRestChance ||
            !seekWanderTarget(soldier, type.seekTime * soldier.agent().getMaxSpeed()))
            rest(soldier);
        else
        {
            soldier.playAnimation(BasicSoldier::Walk, true);
            // From zero the next frame already goes negative, so arrival is tested from then on.
            memory.stateTimer = 0;
        }
    }
    soldier.steerAndTurn(dt);
}

void BasicSoldierIdleState::exit(BasicSoldier& soldier)
{
    soldier.steering().stopSeek();
}

// ---------------------------------------------------------------------------------------

void BasicSoldierSeekingState::enter(BasicSoldier& soldier)
{
    soldier.kind = ObjectKind::Enemy;
    soldier.playAnimation(BasicSoldier::Run, true);
    soldier.memory().stateTimer = soldier.type().seekTime;
    soldier.setSpeed(soldier.type().speed);
}

void BasicSoldierSeekingState::execute(BasicSoldier& soldier, float dt)
{
    const BasicSoldierType& type = soldier.type();
    SoldierMemory& memory = soldier.memory();
    AIStateMachine<BasicSoldier>& machine = soldier.machine();
    memory.stateTimer -= dt;
    if (givesUpSeeking(soldier, memory.stateTimer))
    {
        machine.changeState(soldier.states().idle);
        return;
    }
    const Ogre::Vector3& player = soldier.getPlayerView().feet;
    Ogre::Vector3 target = player;
    // The sight ray is the costly test: the radius goes first (the chance must stay last, so the
    // random draws do not change).
    if (withinShootRadius(soldier) && soldier.seesPlayer() && BasicSoldier::chance(type.shootChance))
    {
        machine.changeState(soldier.states().shooting);
        return;
    }
    // Seen over a low wall or from below a gallery, the player is reached along the graph.
    if (!soldier.canWalkToPlayer(soldier.getFeet(), dt))
    {
        // The old path is kept while its end is near enough to the player, which saves planning in
        // each frame. A player 300 units off in x and 400 in z is exactly at the limit, and the
        // path stays.
        std::vector<Ogre::Vector3>& path = memory.path;
        if ((path.empty() || Enemy::flatDistanceSq(path.back(), player) > kPathStillGoodSq) &&
            !soldier.planPathToPlayer())
            path.clear();
        // Waypoints reached are dropped; with none left there is nowhere to go.
        auto reached = path.begin();
        while (reached != path.end() && arrivedAt(soldier, *reached))
            ++reached;
        // A failed plan has emptied the path too, so both cases end in the idle state below, and
        // front() is only reached with a waypoint left.
        path.erase(path.begin(), reached);
        if (path.empty())
        {
            machine.changeState(soldier.states().idle);
            return;
        }
        target = path.front();
    }
    soldier.steering().seek(target);
    soldier.steerAndTurn(dt);
}

void BasicSoldierSeekingState::exit(BasicSoldier& soldier)
{
    soldier.steering().stopSeek();
}

// ---------------------------------------------------------------------------------------

void BasicSoldierShootingState::enter(BasicSoldier& soldier)
{
    soldier.kind = ObjectKind::Enemy;
    soldier.playAnimation(soldier.isStanding() ? BasicSoldier::Shoot01 : BasicSoldier::Shoot02, true);
    soldier.shootTimer().start();
}

void BasicSoldierShootingState::execute(BasicSoldier& soldier, float dt)
{
    // Tested before the timer moves on, so no further shot falls in the frame that ends the burst.
    if (burstEnds(soldier))
        return;
    soldier.turnTowardPlayer(dt);
    soldier.shootTimer().update(dt);
}

void BasicSoldierShootingState::exit(BasicSoldier& soldier)
{
    soldier.shootTimer().stop();
}

// ---------------------------------------------------------------------------------------

void BasicSoldierReloadingState::enter(BasicSoldier& soldier)
{
    soldier.kind = ObjectKind::Enemy;
    soldier.playAnimation(soldier.isStanding() ? BasicSoldier::Rest01 : BasicSoldier::Rest02, true);
    soldier.memory().reloadElapsed = 0;
}

void BasicSoldierReloadingState::execute(BasicSoldier& soldier, float dt)
{
    soldier.turnTowardPlayer(dt);
    SoldierMemory& memory = soldier.memory();
    // Counts up and must exceed reloadTime, so a pause of exactly that length lasts one frame
    // more.
    memory.reloadElapsed += dt;
    if (memory.reloadElapsed > soldier.type().reloadTime)
        afterReload(soldier);
}

void BasicSoldierReloadingState::exit(BasicSoldier& soldier)
{
    // The burst count is cleared on leaving the reload, not on leaving the shooting state.
    soldier.memory().burstCount = 0;
}

// ---------------------------------------------------------------------------------------

void BasicSoldierJumpState::enter(BasicSoldier& soldier)
{
    soldier.kind = ObjectKind::JumpingSoldier;
    soldier.turnBy(Ogre::Degree(-90));
    // Must not loop: execute waits for the animation's end to go on to the run.
    soldier.playAnimation(BasicSoldier::Jump, false);
}

void BasicSoldierJumpState::execute(BasicSoldier& soldier, float)
{
    if (soldier.hasAnimationEnded())
        soldier.machine().changeState(soldier.states().run);
}

// ---------------------------------------------------------------------------------------

void BasicSoldierRunState::enter(BasicSoldier& soldier)
{
    soldier.kind = ObjectKind::Enemy;
    soldier.playAnimation(BasicSoldier::Run, true);
    SoldierMemory& memory = soldier.memory();
    memory.home = memory.wanderTarget = soldier.getFeet();
    soldier.setSpeed(soldier.type().speed);
    // Set after the speed, since the reach is computed from it. A seekTime of 8 gives a run of 1
    // second, over the way covered in that second.
    const float runTime = soldier.type().seekTime / 8;
    memory.stateTimer = runTime;
    if (!seekWanderTarget(soldier, runTime * soldier.agent().getMaxSpeed()))
    {
        soldier.steering().stopSeek();
        soldier.machine().changeState(soldier.states().idle);
    }
}

void BasicSoldierRunState::execute(BasicSoldier& soldier, float dt)
{
    SoldierMemory& memory = soldier.memory();
    memory.stateTimer -= dt;
    // The run lasts at least runTime and at most about twice that: with a seekTime of 8, arrival
    // counts from 1 second on, and at 2 seconds the run ends anyway.
    if (memory.stateTimer <= 0 &&
        (memory.stateTimer <= -soldier.type().seekTime / 8 || arrivedAt(soldier, memory.wanderTarget)))
    {
        soldier.machine().changeState(soldier.states().idle);
        return;
    }
    soldier.steerAndTurn(dt);
}

void BasicSoldierRunState::exit(BasicSoldier& soldier)
{
    soldier.steering().stopSeek();
}

// ---------------------------------------------------------------------------------------

void BasicSoldierShootTC::execute(void* userData)
{
    // The timer's user data must have been stored as a BasicSoldier pointer. The class has several
    // bases, and a pointer to one of them, passed through void*, could come out at the wrong
    // address.
    auto* soldier = static_cast<BasicSoldier*>(userData);
    soldier->shoot();
    ++soldier->memory().burstCount;
}

} // namespace Tarvek
