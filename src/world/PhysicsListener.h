// Hears the physics world's steps for a level (made by the level's owner and set as the world's
// step listener while the level lives). Before a step it checks that the level still has its
// "player" (an unknown name throws); after it, the level deletes the objects removed during
// the frame. Both do nothing while the level is paused or its mission is complete.
#pragma once
#include "physics/World.h"

namespace Tarvek
{

class Level;

class PhysicsListener : public Physics::StepListener
{
public:
    explicit PhysicsListener(Level& level) : mLevel(level) {}

    void beforeStep() override;
    void afterStep() override;

private:
    bool levelRuns() const;

    Level& mLevel;
};

} // namespace Tarvek
