// A destruction wave over 500 objects in level01, measured without a window: 500 crates in a
// square around the player, 50 apart, and the wave (1200 a second up to 1200) sent out from the
// player at a fixed 1/50 s. Counters: the worst and the mean frame of the powers' update in ms
// (goal, with the floating bars' update: under 1 ms together), and the crates destroyed (each
// once: 500) with those left standing.
#include "Level01Managers.h"
#include "script/NoScriptHooks.h"
#include "energy/CEPowers.h"
#include "ingame/LevelPowerTargets.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>

using namespace Tarvek;

namespace
{

using Clock = std::chrono::steady_clock;

void DestructionWaveOverFiveHundredObjects(benchmark::State& state)
{
    TestKit::Level01World base;
    NoScriptHooks hooks;
    double worst = 0, total = 0;
    long frames = 0;
    int destroyed = 0, left = 0;
    for (auto _ : state)
    {
        {
            Bench::Level01Managers m(base, hooks);
            CEPowers& powers = m.world.getPowers();
            const Ogre::Vector3 centre(-900, 0, 0);
            Player& player = m.player();
            player.setPose(centre, Ogre::Quaternion::IDENTITY);
            player.setEndOfLevel(true);
            const int side = 23; // 529 places less the 29 nearest the player's column: 500
            int placed = 0;
            for (int i = 0; i < side * side && placed < 500; ++i)
            {
                const Ogre::Vector3 at = centre + Ogre::Vector3(50.0f * (i % side - side / 2), 0.0f,
                                                                50.0f * (i / side - side / 2));
                if (at.distance(centre) < 60.0f)
                    continue;
                m.level.spawnObject("Crate", "bench_crate_" + std::to_string(placed++), at,
                                    Ogre::Quaternion::IDENTITY, "");
            }
            const int before = m.statistics.getDestroyed();
            powers.makeKnown("destruction", "level01");
            powers.getDestruction().activate(centre);
            const float dt = 0.02f;
            for (int frame = 0; frame < 75; ++frame)
            {
                const Clock::time_point start = Clock::now();
                powers.update(dt);
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                worst = std::max(worst, ms);
                total += ms;
                ++frames;
                m.effects.update(dt);
                m.particles.update(dt);
                base.world->simulate(dt);
            }
            destroyed = m.statistics.getDestroyed() - before;
            left = 0;
            for (int i = 0; i < placed; ++i)
                left += m.level.hasObject("bench_crate_" + std::to_string(i));
        }
    }
    state.counters["worst_powers_ms"] = worst;
    state.counters["mean_powers_ms"] = total / frames;
    state.counters["destroyed"] = destroyed;
    state.counters["left_standing"] = left;
}
BENCHMARK(DestructionWaveOverFiveHundredObjects)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
