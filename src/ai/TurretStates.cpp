#include "ai/TurretStates.h"

namespace Tarvek
{

namespace
{
bool withinWakeRadius(const Turret& turret)
{
    return turret.getDistanceSq() <= turret.type().minPlayerAimDistSq;
}
} // namespace

void TurretGlobalState::execute(Turret& turret, float)
{
    AIStateMachine<Turret>& machine = turret.machine();
    // A stunned turret stays stunned whatever happens to the player.
    if (!turret.getPlayerView().alive && !machine.isInState(turret.states().idle) &&
        !machine.isInState(turret.states().emp))
        machine.changeState(turret.states().idle);
}

// ---------------------------------------------------------------------------------------

void TurretIdleState::enter(Turret& turret)
{
    turret.setTurretAnimation(false);
}

void TurretIdleState::execute(Turret& turret, float)
{
    if (turret.getPlayerView().alive && withinWakeRadius(turret))
        turret.machine().changeState(turret.states().aiming);
}

// ---------------------------------------------------------------------------------------

void TurretAimingState::enter(Turret& turret)
{
    const bool fire = turret.type().shootWhileAiming && turret.seesPlayer();
    turret.setTurretAnimation(fire);
    if (fire)
        turret.shootTimer().start();
}

void TurretAimingState::execute(Turret& turret, float dt)
{
    const float yaw = turret.aimError();
    const float cone = turret.type().minAimAngle;
    if (!turret.seesPlayer())
    {
        turret.setTurretAnimation(false);
        turret.shootTimer().stop();
    }
    else if (-cone < yaw && yaw < cone)
    {
        turret.machine().changeState(turret.states().shooting);
        return;
    }
    // A stopped timer does not fire.
    turret.shootTimer().update(dt);
    turret.turnToPlayer(dt);
    if (!withinWakeRadius(turret))
        turret.machine().changeState(turret.states().idle);
}

void TurretAimingState::exit(Turret& turret)
{
    turret.shootTimer().stop();
}

// ---------------------------------------------------------------------------------------

void TurretShootingState::enter(Turret& turret)
{
    turret.setTurretAnimation(true);
    turret.shootTimer().start();
}

void TurretShootingState::execute(Turret& turret, float dt)
{
    const float yaw = turret.aimError();
    const float cone = turret.type().maxAimAngle;
    // It holds its aim while it fires: a player who strafes out of the wider cone makes it stop
    // and turn again, which is his chance to get away. His leaving the wake-up radius does not
    // stop it.
    if (-cone <= yaw && yaw <= cone && turret.seesPlayer())
        turret.shootTimer().update(dt);
    else
        turret.machine().changeState(turret.states().aiming);
}

void TurretShootingState::exit(Turret& turret)
{
    turret.shootTimer().stop();
}

// ---------------------------------------------------------------------------------------

void TurretEMPState::enter(Turret& turret)
{
    turret.setTurretAnimation(false);
}

void TurretShootTC::execute(void* userData)
{
    static_cast<Turret*>(userData)->shoot();
}

} // namespace Tarvek
