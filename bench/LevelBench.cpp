// Loading and saving the demo level, measured inside whole runs of the game:
// `zelvane --level level01` with a quick save (F5) at frame 10 and a quick load (F9) at
// frame 20, its --stats file read back. Counters: fresh_load_ms (the level entered on
// start-up, goal under 1000), serialize_ms (the quick save's level element, goal under 30)
// and quick_load_ms. Needs a display (test.sh and play.sh start Xvfb when there is none).
#include "GameProcess.h"
#include <benchmark/benchmark.h>

#include <fstream>

namespace fs = std::filesystem;

namespace
{
struct LevelTimes
{
    double freshLoad = 0, serialize = 0, quickLoad = 0;
};

// The level_load_ms and level_save_ms columns of a --stats file: the first load is the
// fresh one, a later one the quick load.
bool readTimes(const fs::path& file, LevelTimes& times)
{
    int loads = 0;
    for (const std::vector<double>& columns : BenchKit::readStats(file))
    {
        if (columns.size() < 9)
            return false;
        if (columns[7] > 0)
            (loads++ == 0 ? times.freshLoad : times.quickLoad) = columns[7];
        if (columns[8] > 0)
            times.serialize = columns[8];
    }
    return loads == 2 && times.serialize > 0;
}
} // namespace

static void LevelLoadAndSaveInAWholeRun(benchmark::State& state)
{
    if (!std::getenv("DISPLAY"))
    {
        state.SkipWithError("no DISPLAY: start Xvfb first");
        return;
    }
    const fs::path dir = BenchKit::prepareGameFolder("level");
    std::ofstream(dir / "input.txt") << "10 key down 63\n10 key up 63\n20 key down 67\n20 key up 67\n";
    const std::vector<std::string> args = {"--profile", "bench",     "--level",    "level01",
                                           "--frames",  "30",        "--fixed-dt", "0.02",
                                           "--input",   "input.txt", "--stats",    "stats.csv"};
    LevelTimes sum;
    for (auto _ : state)
    {
        LevelTimes times;
        if (BenchKit::runGame(dir, args) != 0 || !readTimes(dir / "stats.csv", times))
        {
            state.SkipWithError("the run failed or its stats lack the load and save times");
            break;
        }
        sum.freshLoad += times.freshLoad;
        sum.serialize += times.serialize;
        sum.quickLoad += times.quickLoad;
    }
    state.counters["fresh_load_ms"] = benchmark::Counter(sum.freshLoad, benchmark::Counter::kAvgIterations);
    state.counters["serialize_ms"] = benchmark::Counter(sum.serialize, benchmark::Counter::kAvgIterations);
    state.counters["quick_load_ms"] = benchmark::Counter(sum.quickLoad, benchmark::Counter::kAvgIterations);
    fs::remove_all(dir);
}
BENCHMARK(LevelLoadAndSaveInAWholeRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
