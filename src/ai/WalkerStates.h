// What the walking enemies' states (the soldier's, the robot's and the kamikaze robot's) decide
// alike: when the player is in reach, when he is noticed, when a seek gives up, how a burst
// and a reload end. An enemy class E has a blueprint with SeekKeys (and BurstKeys to shoot),
// a memory with "burstCount" when it shoots, and a state set with "idle", "seeking" and, when
// it shoots, "shooting" and "reloading". The random chances come last in every test, so a
// walker far from the player draws no random numbers.
#pragma once
#include "ai/AIStateMachine.h"
#include "ai/Enemy.h"

namespace Tarvek::WalkerStates
{

// Arrived within 50 units of a point (compared flat, squared).
constexpr float kArrivedSq = 2500.0f;
// The chance in percent that an idle walker rests instead of walking on.
constexpr int kRestChance = 31;

template <class E> bool withinShootRadius(const E& walker)
{
    return walker.getPlayerView().flatDistanceSq <= walker.type().shootRadiusSq;
}

template <class E> bool withinSeekRadius(const E& walker)
{
    return walker.getPlayerView().flatDistanceSq <= walker.type().seekRadiusSq;
}

// A living player within the seek radius, by chance, in sight (the costly test last but the
// chance).
template <class E> bool noticesPlayer(const E& walker)
{
    return walker.getPlayerView().alive && withinSeekRadius(walker) &&
           Enemy::chance(static_cast<float>(walker.type().seekChance)) && walker.seesPlayer();
}

// A seek whose time (`timeLeft`) is up may give up, by chance, once the player is out of the
// seek radius.
template <class E> bool givesUpSeeking(const E& walker, float timeLeft)
{
    return timeLeft <= 0 && Enemy::chance(walker.type().seekTimeChance) && !withinSeekRadius(walker);
}

// A burst ends when the player left the shoot radius (by chance: the walker seeks him) or when
// the walker fired its burst (it reloads); true when the walker changed state.
template <class E> bool burstEnds(E& walker)
{
    if (!withinShootRadius(walker) && Enemy::chance(walker.type().seekChance))
    {
        walker.machine().changeState(walker.states().seeking);
        return true;
    }
    if (walker.memory().burstCount >= walker.type().maxBurst)
    {
        walker.machine().changeState(walker.states().reloading);
        return true;
    }
    return false;
}

// After a reload: another burst at a player in range and in sight, a seek of one within the
// seek radius, else back to idling.
template <class E> void afterReload(E& walker)
{
    AIStateMachine<E>& machine = walker.machine();
    if (withinShootRadius(walker) && walker.seesPlayer())
        machine.changeState(walker.states().shooting);
    else if (withinSeekRadius(walker))
        machine.changeState(walker.states().seeking);
    else
        machine.changeState(walker.states().idle);
}

} // namespace Tarvek::WalkerStates
