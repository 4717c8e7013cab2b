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
    // A running level without its "player" is broken: getObject throws.
    if (Level* level = runningLevel())
        level->getObject("player");
}

void PhysicsListener::afterStep()
{
    if (Level* level = runningLevel())
        level->runPostStepWork();
}

} // namespace Tarvek
