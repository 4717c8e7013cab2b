// Command-line options of the game, for tests, benchmarks and people who script it.
#pragma once
#include <string>
#include <vector>

namespace Tarvek
{

// A file acted on at a frame: a screenshot written, or a Lua file run in the level.
struct FrameFile
{
    long frame = 0;
    std::string file;
};
using Screenshot = FrameFile;

struct LaunchOptions
{
    bool help = false;
    bool version = false;
    // Check the data folder and end, instead of playing.
    bool checkData = false;
    long frames = 0;   // end after this many frames; 0: run until the player quits
    float fixedDt = 0; // every frame's time step in seconds; 0: the real time since the last frame
    std::string inputFile;
    std::string recordFile; // write the player's input here, in the --input format
    std::vector<Screenshot> screenshots;
    // Lua files run in the running level's script host at the start of their frame.
    std::vector<FrameFile> luaFiles;
    bool logStates = false;
    // Developer keys in a level (F11: a damaging test explosion where the camera looks).
    bool developerKeys = false;
    std::string statsFile;
    long logCameraFrame = 0; // print the camera's pose after this frame; 0: never
    // Developer shortcut: skip the front end, make this profile current (creating it when
    // missing) and play this level. Given together.
    std::string levelName;
    std::string profileName;
    // Benchmark mode: play this level along a fixed route with a fixed step (1/60 s unless
    // --fixed-dt says otherwise) for kBenchmarkFrames frames (unless --frames says otherwise),
    // touching no profile, and print one summary line.
    std::string benchmarkLevel;
};

constexpr long kBenchmarkFrames = 900;
// Frames the benchmark does not count: the level's load and its first steps.
constexpr long kBenchmarkWarmUpFrames = 30;

// Parses the arguments after the program name. Throws GameError naming the option and the
// bad value, or an unknown option.
LaunchOptions parseLaunchOptions(const std::vector<std::string>& args);

// The text of --help.
const char* launchOptionsHelp();

// The line --version prints: the program's name and version.
std::string versionLine();

} // namespace Tarvek
