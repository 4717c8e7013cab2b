// The game's frame against a bare Ogre render of the same scene: `zelvane --level level01`
// runs 600 frames standing at the level's start (median frame_ms of its --stats), then
// zelvane_bare_render draws the same level (its objects as still meshes, the player's light
// with them) from the camera pose the game printed with --log-camera, with the same
// configuration. Counters: game_median_ms,
// bare_median_ms and ratio (the project keeps it under 1.15). Needs a display.
#include "GameProcess.h"
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
constexpr int kFrames = 600;

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The words after `key` on the line of the file that starts with it.
std::vector<std::string> wordsAfter(const fs::path& file, const std::string& key)
{
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + " ", 0) == 0)
        {
            std::stringstream words(line.substr(key.size() + 1));
            std::vector<std::string> result;
            for (std::string word; words >> word;)
                result.push_back(word);
            return result;
        }
    return {};
}
} // namespace

static void GameFrameAgainstBareRender(benchmark::State& state)
{
    if (!std::getenv("DISPLAY"))
    {
        state.SkipWithError("no DISPLAY: start Xvfb first");
        return;
    }
    const fs::path dir = BenchKit::prepareGameFolder("frames", {"profiles", "levels"});
    // The bare render's copy of the level, without its objects.
    const fs::path bare = dir / "data_DEMO" / "levels" / "level01_bare";
    fs::copy(dir / "data_DEMO" / "levels" / "level01", bare, fs::copy_options::recursive);
    fs::rename(bare / "objects.xml", bare / "standins.xml");
    std::ofstream(bare / "objects.xml") << "<objects></objects>\n";

    double gameSum = 0, bareSum = 0;
    for (auto _ : state)
    {
        const std::vector<std::string> gameArgs = {"--profile",    "bench",
                                                   "--level",      "level01",
                                                   "--frames",     std::to_string(kFrames),
                                                   "--stats",      "stats.csv",
                                                   "--log-camera", std::to_string(kFrames)};
        if (BenchKit::runGame(dir, gameArgs, (dir / "game.txt").string()) != 0)
        {
            state.SkipWithError("the game run failed");
            break;
        }
        std::vector<std::string> bareArgs = {"level01_bare", std::to_string(kFrames)};
        for (const std::string& word : wordsAfter(dir / "game.txt", "camera"))
            bareArgs.push_back(word);
        std::vector<double> times;
        for (const std::vector<double>& columns : BenchKit::readStats(dir / "stats.csv"))
            times.push_back(columns.at(1));
        if (bareArgs.size() != 12 || times.empty() ||
            BenchKit::runProgram(dir, ZELVANE_BARE_RENDER, bareArgs, (dir / "bare.txt").string()) != 0)
        {
            state.SkipWithError("no camera pose from the game, or the bare render failed");
            break;
        }
        const std::vector<std::string> bareMedian = wordsAfter(dir / "bare.txt", "median_ms");
        if (bareMedian.empty())
        {
            state.SkipWithError("the bare render printed no median");
            break;
        }
        gameSum += median(times);
        bareSum += std::stod(bareMedian[0]);
    }
    state.counters["game_median_ms"] = benchmark::Counter(gameSum, benchmark::Counter::kAvgIterations);
    state.counters["bare_median_ms"] = benchmark::Counter(bareSum, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bareSum > 0 ? gameSum / bareSum : 0.0;
    fs::remove_all(dir);
}
BENCHMARK(GameFrameAgainstBareRender)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
