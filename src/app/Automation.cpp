/*
 * Turns the launch options into work done around each frame of the game loop. The constructor
 * prepares everything that can fail early: the sorted file lists, the input script, the recorder
 * and the statistics file. The caller then runs beginFrame first and endFrame last in each frame,
 * with the input and Lua steps between them, and all of them go by the one counter `frame`.
 * endFrame reads the shared FrameStats record that other code has filled, writes it out, resets it
 * for the next frame and tells the caller when to stop.
 */
#include "app/Automation.h"

#include "core/Error.h"
#include "core/FrameStats.h"
#include "script/GameScript.h"
#include "world/GameCamera.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>

namespace Tarvek
{

namespace
{
// Lines of the --stats file written out together.
constexpr long kStatsFlushFrames = 60;

double nowMs()
{
    // The steady clock never jumps with the system time, so the difference of two readings is a
    // real duration; a single reading means nothing by itself.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

Automation::Automation(const LaunchOptions& options) : options(options)
{
    // The parameter hides the member of the same name, hence `this->options`: the sorted lists
    // exist only in the member. The sort is stable, so files due at the same frame keep the order
    // in which they were given.
    const auto byFrame = [](const FrameFile& a, const FrameFile& b) { return a.frame < b.frame; };
    std::stable_sort(this->options.screenshots.begin(), this->options.screenshots.end(), byFrame);
    std::stable_sort(this->options.luaFiles.begin(), this->options.luaFiles.end(), byFrame);
    // A missing Lua file ends the run before it starts, not minutes into it.
    for (const FrameFile& lua : this->options.luaFiles)
        if (!std::ifstream(lua.file))
            throw GameError("option --lua: \"" + lua.file + "\" cannot be read");
    if (!options.inputFile.empty())
        input = ScriptedInput::load(options.inputFile);
    if (!options.benchmarkLevel.empty())
    {
        // The route replaces whatever an input file loaded just above.
        input = ScriptedInput::parse(benchmarkRoute(options.frames), "the benchmark's route");
        benchmark = std::make_unique<BenchmarkRecorder>(options.frames, kBenchmarkWarmUpFrames);
    }
    if (!options.recordFile.empty())
        recorder = std::make_unique<InputRecorder>(options.recordFile);
    if (!options.statsFile.empty())
    {
        stats = std::fopen(options.statsFile.c_str(), "w");
        if (!stats)
            throw GameError("\"" + options.statsFile + "\" cannot be written: " + std::strerror(errno));
        // A buffer large enough for a block of lines: they reach the disk every
        // kStatsFlushFrames frames, so a run that is killed or times out keeps all but the
        // last block, and no frame pays for a write of its own.
        statsBuffer.resize(1 << 16);
        // The buffer must be set before the first write to the stream and must live until the
        // stream is closed.
        std::setvbuf(stats, statsBuffer.data(), _IOFBF, statsBuffer.size());
        std::fputs("frame,frame_ms,input_ms,sound_ms,level_update_ms,physics_ms,render_ms,level_load_ms,"
                   "level_save_ms,batches,triangles,lights,pixels\n",
                   stats);
    }
}

Automation::~Automation()
{
    // Closing writes the lines still buffered. It happens in the destructor's body, while
    // statsBuffer, which the stream writes from, still exists.
    if (stats)
        std::fclose(stats);
}

void Automation::beginFrame()
{
    ++frame;
    frameStartMs = nowMs();
    if (recorder)
        recorder->beginFrame(frame);
}

void Automation::deliverInput(InputManager& inputManager)
{
    input.deliver(frame, inputManager);
}

void Automation::runLuaFiles(bool levelRunning)
{
    // nextLuaFile only moves forward, so a file runs once. With files due at frames 5, 5 and 9,
    // frame 5 runs the first two and leaves the index at the third until frame 9.
    for (; nextLuaFile < options.luaFiles.size() && options.luaFiles[nextLuaFile].frame <= frame;
         ++nextLuaFile)
    {
        const std::string& file = options.luaFiles[nextLuaFile].file;
        if (!levelRunning)
            throw GameError("option --lua: \"" + file + "\" is due at frame " + std::to_string(frame) +
                            ", but no level is running");
        GameScript::getSingleton().runFile(file);
    }
}

bool Automation::endFrame(Ogre::RenderWindow& window)
{
    FrameStats& s = FrameStats::current();
    // Taken before anything is written, so the statistics line and the screenshots don't count in
    // this frame's time.
    s.frameMs = nowMs() - frameStartMs;
    // The Ogre frame runs the level update and the physics step inside its listeners.
    s.renderMs = std::max(0.0, s.renderMs - s.levelUpdateMs - s.physicsMs);
    if (stats)
    {
        // The values must stay in the order of the header line the constructor writes.
        std::fprintf(stats, "%ld,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%lu,%lu,%lu,%lu\n", frame, s.frameMs,
                     s.inputMs, s.soundMs, s.levelUpdateMs, s.physicsMs, s.renderMs, s.levelLoadMs,
                     s.levelSaveMs, s.batches, s.triangles, s.lights, s.pixels);
        if (frame % kStatsFlushFrames == 0)
            std::fflush(stats);
    }
    if (benchmark)
        benchmark->record(frame, s);
    // Reset only after the file and the benchmark have read the record, which `s` refers to
    // directly.
    s = FrameStats();
    if (options.logCameraFrame == frame)
    {
        const Ogre::Camera& c = *GameCamera::getSingleton().getCamera();
        const Ogre::Vector3 p = c.getDerivedPosition();
        const Ogre::Quaternion q = c.getDerivedOrientation();
        std::printf("camera %.3f %.3f %.3f %.6f %.6f %.6f %.6f %.3f %.3f %.4f\n", p.x, p.y, p.z, q.w, q.x,
                    q.y, q.z, c.getNearClipDistance(), c.getFarClipDistance(), c.getFOVy().valueDegrees());
        std::fflush(stdout);
    }
    for (const Screenshot& shot : options.screenshots)
        if (shot.frame == frame)
            window.writeContentsToFile(shot.file);
    // A limit of 0 means the run has no last frame.
    const bool last = options.frames > 0 && frame >= options.frames;
    if (last && benchmark)
    {
        const double screenPixels = double(window.getWidth()) * double(window.getHeight());
        std::printf("%s\n", benchmark->summary(options.benchmarkLevel, peakMemoryMB(), screenPixels).c_str());
        std::fflush(stdout);
    }
    return last;
}

} // namespace Tarvek
