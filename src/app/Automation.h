// What the launch options ask of the frame loop: scripted input, a fixed time step,
// screenshots, per-frame statistics and the frame limit. Owned by the entry point and kept
// across restarts, so frames are counted for the whole process.
#pragma once
#include "app/Benchmark.h"
#include "app/LaunchOptions.h"
#include "input/ScriptedInput.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Ogre
{
class RenderWindow;
}

namespace Tarvek
{

class InputManager;

class Automation
{
public:
    // Loads the input script and opens the statistics file; throws GameError naming the file.
    explicit Automation(const LaunchOptions& options);
    ~Automation();
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;

    // Starts the next frame (frames count from 1) and clears its statistics.
    void beginFrame();
    // Delivers this frame's scripted input events.
    void deliverInput(InputManager& input);
    // Runs this frame's --lua files in the level's script host; throws GameError naming the
    // file when no level is running or the script fails.
    void runLuaFiles(bool levelRunning);
    // The time step to hand to Ogre, or 0 for the real time since the last frame.
    float fixedTimeStep() const { return options.fixedDt; }
    // After rendering: takes due screenshots and writes the statistics line. Returns true
    // when the frame limit is reached (a benchmark then prints its summary on stdout).
    bool endFrame(Ogre::RenderWindow& window);

    // Whether the frames' statistics need the renderer's counts (RenderCounts).
    bool wantsRenderCounts() const { return stats != nullptr || benchmark != nullptr; }
    long getFrame() const { return frame; }
    // The --record writer for the input manager, or nullptr.
    InputRecorder* getRecorder() { return recorder.get(); }
    const LaunchOptions& getOptions() const { return options; }

private:
    LaunchOptions options;
    ScriptedInput input;
    std::unique_ptr<InputRecorder> recorder;
    std::FILE* stats = nullptr;
    std::vector<char> statsBuffer;
    // The next --lua file due (they are sorted by frame).
    size_t nextLuaFile = 0;
    std::unique_ptr<BenchmarkRecorder> benchmark;
    long frame = 0;
    double frameStartMs = 0;
};

} // namespace Tarvek
