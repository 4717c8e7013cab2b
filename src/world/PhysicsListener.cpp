#include "world/PhysicsListener.h"
#include "world/Level.h"

namespace Tarvek
{

bool PhysicsListener::levelRuns() const
{
    return !mLevel.isPaused() && !mLevel.isMissionComplete();
}

void PhysicsListener::beforeStep()
{
    // A running level without its "player" is broken: getObject throws.
    if (levelRuns())
        mLevel.getObject("player");
}

void PhysicsListener::afterStep()
{
    if (levelRuns())
        mLevel.getRegistry().runPostStepWork();
}

} // namespace Tarvek
