// Time from starting the game to its first intro frame, measured on the whole process:
// `zelvane --frames 1` in a throw-away copy of the game folder (so config.xml exists after
// the first run, as for a player). The time includes shutting the game down again.
// Needs a display (test.sh and play.sh start Xvfb when there is none).
#include "GameProcess.h"
#include <benchmark/benchmark.h>

namespace fs = std::filesystem;

static void StartToFirstIntroFrame(benchmark::State& state)
{
    if (!std::getenv("DISPLAY"))
    {
        state.SkipWithError("no DISPLAY: start Xvfb first");
        return;
    }
    const fs::path dir = BenchKit::prepareGameFolder("startup");
    if (BenchKit::runGame(dir, {"--frames", "1"}) != 0) // first start: creates config.xml
        state.SkipWithError("the game did not start; see Ogre.log in the game folder copy");
    for (auto _ : state)
        if (BenchKit::runGame(dir, {"--frames", "1"}) != 0)
            state.SkipWithError("the game failed");
    fs::remove_all(dir);
}
BENCHMARK(StartToFirstIntroFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
