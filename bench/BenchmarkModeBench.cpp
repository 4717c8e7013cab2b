// The game's own benchmark mode, `zelvane --benchmark LEVEL`, for each level of the campaign:
// its fixed route at 1/60 s for 600 frames in the default window, its one summary line read
// back into counters (medians and 99th percentiles in milliseconds, peak memory in MB, the
// renderer's median batches, triangles, lights and pixels shaded per screen pixel). Needs
// a display (test.sh and play.sh start Xvfb when there is none).
#include "GameProcess.h"
#include <benchmark/benchmark.h>

#include <fstream>
#include <regex>

namespace fs = std::filesystem;

static void BenchmarkModeOfALevel(benchmark::State& state, const char* level)
{
    if (!std::getenv("DISPLAY"))
    {
        state.SkipWithError("no DISPLAY: start Xvfb first");
        return;
    }
    const fs::path dir = BenchKit::prepareGameFolder(std::string("mode_") + level);
    const std::regex summary(
        "frames ([0-9]+), frame median ([0-9.]+) ms p99 ([0-9.]+) ms, level update "
        "median ([0-9.]+) ms p99 [0-9.]+ ms, physics median ([0-9.]+) ms p99 [0-9.]+ ms, "
        "render median ([0-9.]+) ms p99 [0-9.]+ ms, peak memory ([0-9.]+) MB, batches median ([0-9]+) p99 "
        "[0-9]+, triangles median ([0-9]+) p99 [0-9]+, lights median ([0-9]+) p99 [0-9]+, pixels median "
        "[0-9.]+ M p99 [0-9.]+ M \\(([0-9.]+) screens\\)");
    for (auto _ : state)
    {
        std::smatch m;
        std::string line;
        if (BenchKit::runGame(dir, {"--benchmark", level, "--frames", "600"}, (dir / "out.txt").string()) !=
                0 ||
            !std::getline(std::ifstream(dir / "out.txt") >> std::ws, line) ||
            !std::regex_search(line, m, summary))
        {
            state.SkipWithError("the run failed or printed no summary");
            break;
        }
        state.counters["frames"] = std::stod(m[1]);
        state.counters["frame_median_ms"] = std::stod(m[2]);
        state.counters["frame_p99_ms"] = std::stod(m[3]);
        state.counters["level_update_median_ms"] = std::stod(m[4]);
        state.counters["physics_median_ms"] = std::stod(m[5]);
        state.counters["render_median_ms"] = std::stod(m[6]);
        state.counters["peak_memory_mb"] = std::stod(m[7]);
        state.counters["batches_median"] = std::stod(m[8]);
        state.counters["triangles_median"] = std::stod(m[9]);
        state.counters["lights_median"] = std::stod(m[10]);
        state.counters["pixels_per_screen_pixel"] = std::stod(m[11]);
    }
    fs::remove_all(dir);
}
BENCHMARK_CAPTURE(BenchmarkModeOfALevel, level01, "level01")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BenchmarkModeOfALevel, level02, "level02")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BenchmarkModeOfALevel, level03, "level03")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
