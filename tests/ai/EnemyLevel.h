// The world-object test level with what walking and shooting machines need besides: the level
// world's navigation graph (empty unless a test loads one). Its shipped blueprints
// include the robots, turrets, kamikaze robots and enemy generators; the effects they play are
// sounds, so a test sees which ran.
#pragma once
#include "ai/AIStateMachine.h"
#include "ai/LevelSight.h"
#include "ai/NavGraph.h"
#include "objects/ObjectLevel.h"
#include <memory>

namespace TestSupport
{

class EnemyLevel : public ObjectLevel
{
protected:
    void SetUp() override
    {
        ObjectLevel::SetUp();
        graph = &made->world.getNavGraph();
    }

    // The state machine's states a run went through, each once per stay.
    template <class T> struct StateLog
    {
        std::vector<const Tarvek::AIState<T>*> states;
        void note(const Tarvek::AIState<T>& now)
        {
            if (states.empty() || states.back() != &now)
                states.push_back(&now);
        }
    };

    // One frame as ObjectLevel::step runs it; returns the shots enemies asked for in it.
    size_t stepCountingShots(float dt)
    {
        size_t shots = 0;
        if (level->update(dt))
        {
            shots = bullets->getRequestCount();
            callbacks->update();
            bullets->update(dt);
            effects->update(dt);
            bullets->checkHits();
            explosions->update(dt);
        }
        world->simulate(dt);
        return shots;
    }
    // The states of an enemy class, in the set the level's blueprint registry keeps.
    template <class S> S& statesOf() const { return blueprints->getSharedPart<S>(); }
    void placePlayer(const Ogre::Vector3& at) { player().setPose(at, Ogre::Quaternion::IDENTITY); }

    Tarvek::NavGraph* graph = nullptr;
};

} // namespace TestSupport
