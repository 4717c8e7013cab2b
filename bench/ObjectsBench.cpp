// A chain of blasts in level01, measured without a window: 50 fuel barrels and 20 land mines
// across the training hall, close enough for each blast to reach the next, set off by one
// grenade; 4 s of frames at a fixed 1/50 s. Counters: the worst frame's level update and
// physics step in ms (goal: their sum under 8), the mean frame, and the objects destroyed
// (each barrel and mine once, and the grenade: 71, more when the blasts reach the level's
// own props: 75 here) with the bench's barrels and mines left standing.
#include "Level01Managers.h"
#include "script/NoScriptHooks.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>

using namespace Tarvek;

namespace
{

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void BarrelAndMineChain(benchmark::State& state)
{
    TestKit::Level01World base;
    NoScriptHooks hooks;
    double worstLevel = 0, worstPhysics = 0, worstFrame = 0, total = 0;
    long frames = 0;
    int destroyed = 0, left = 0;
    for (auto _ : state)
    {
        {
            Bench::Level01Managers m(base, hooks);
            Player& player = m.player();
            // Out of the way, and not to be killed.
            player.setPose({-900, 0, 0}, Ogre::Quaternion::IDENTITY);
            player.setEndOfLevel(true);
            // Barrels 100 apart in ten columns of five (blast radius 300), the mines in two rows
            // south of them.
            for (int i = 0; i < 50; ++i)
                m.level.spawnObject("Barrel", "bench_barrel_" + std::to_string(i),
                                    {500.0f + 100.0f * (i % 10), 0.0f, -500.0f + 100.0f * (i / 10)},
                                    Ogre::Quaternion::IDENTITY, "");
            for (int i = 0; i < 20; ++i)
                m.level.spawnObject("LandMine", "bench_mine_" + std::to_string(i),
                                    {500.0f + 100.0f * (i % 10), 0.0f, 100.0f + 100.0f * (i / 10)},
                                    Ogre::Quaternion::IDENTITY, "");
            const int before = m.statistics.getDestroyed();
            m.level.spawnObject("Grenade01", "bench_grenade", {450, 0, -550}, Ogre::Quaternion::IDENTITY, "");
            const float dt = 0.02f;
            for (int frame = 0; frame < 200; ++frame, ++frames)
            {
                const Clock::time_point start = Clock::now();
                if (m.level.update(dt))
                {
                    m.callbacks.update();
                    m.effects.update(dt);
                    m.particles.update(dt);
                    m.explosions.update(dt);
                }
                const Clock::time_point middle = Clock::now();
                base.world->simulate(dt);
                const Clock::time_point end = Clock::now();
                worstLevel = std::max(worstLevel, milliseconds(middle - start));
                worstPhysics = std::max(worstPhysics, milliseconds(end - middle));
                worstFrame = std::max(worstFrame, milliseconds(end - start));
                total += milliseconds(end - start);
            }
            destroyed = m.statistics.getDestroyed() - before;
            left = 0;
            for (int i = 0; i < 50; ++i)
                left += m.level.hasObject("bench_barrel_" + std::to_string(i));
            for (int i = 0; i < 20; ++i)
                left += m.level.hasObject("bench_mine_" + std::to_string(i));
        }
    }
    state.counters["worst_frame_ms"] = worstFrame;
    state.counters["worst_level_ms"] = worstLevel;
    state.counters["worst_physics_ms"] = worstPhysics;
    state.counters["mean_frame_ms"] = total / frames;
    state.counters["destroyed"] = destroyed;
    state.counters["left_standing"] = left;
}
BENCHMARK(BarrelAndMineChain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
