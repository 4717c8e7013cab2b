#include "world/PhysicsListener.h"
#include "world/Level.h"

namespace Tarvek
{
namespace
{

Level* runningLevel()
{
    Level* level = Level::getSingletonPtr();
    return level && !level->isPaused() && !level->isMissionComplete() ? level : nullptr;
}

} // namespace

void PhysicsListener::beforeStep()
{
    // A level still without its player (one being built) is stepped all the same.
    Level* level = runningLevel();
    if (level && level->hasObject("player"))
        level->getObject("player");
}

void PhysicsListener::afterStep()
{
    if (Level* level = runningLevel())
        level->runPostStepWork();
}

} // namespace Tarvek
