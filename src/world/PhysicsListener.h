// Hears the physics world's steps for the level (one instance, made by the in-game state and
// set as the world's step listener). Before a step it checks that the level still has its
// "player" (an unknown name throws); after it, the level deletes the objects removed during
// the frame. Both do nothing while the level is paused or its mission is complete, or when
// there is no level.
#pragma once
#include "core/Singleton.h"
#include "physics/World.h"

namespace Tarvek
{

class PhysicsListener : public Physics::StepListener, public Singleton<PhysicsListener>
{
public:
    void beforeStep() override;
    void afterStep() override;
};

} // namespace Tarvek
