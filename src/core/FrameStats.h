// Where the time of one frame goes. The automation writes the current record out with
// --stats at the end of each frame and starts a new one, so work done between frames (a
// level loaded on start-up) counts to the next frame; the subsystems add to their slot
// with StatsTimer.
// Fixed slots, no allocation: safe on the per-frame path.
#pragma once
#include <chrono>

namespace Tarvek
{

struct FrameStats
{
    double frameMs = 0;       // the whole frame
    double inputMs = 0;       // device capture and every input callback
    double soundMs = 0;       // the sound system's update
    double levelUpdateMs = 0; // the level's update inside the in-game state's frame listener
    double physicsMs = 0;     // the physics step
    double renderMs = 0;      // rendering: the Ogre frame minus the level update and physics
    double levelLoadMs = 0;   // loading a level (fresh, from a save or a quick load)
    double levelSaveMs = 0;   // writing the level into its saved-game element
    // What the renderer drew (filled when --stats or --benchmark asks for it): batches and
    // triangles over every render target, shadow maps included; the lights reaching the
    // camera's view; the pixels that passed the depth test, of the frame before (0 where the
    // renderer cannot count them).
    unsigned long batches = 0;
    unsigned long triangles = 0;
    unsigned long lights = 0;
    unsigned long pixels = 0;

    // The record of the frame in progress.
    static FrameStats& current()
    {
        static FrameStats stats;
        return stats;
    }
};

// Adds the time between its construction and destruction to one slot, in milliseconds.
class StatsTimer
{
public:
    explicit StatsTimer(double& slot) : slot(slot), start(std::chrono::steady_clock::now()) {}
    ~StatsTimer()
    {
        slot += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    StatsTimer(const StatsTimer&) = delete;
    StatsTimer& operator=(const StatsTimer&) = delete;

private:
    double& slot;
    std::chrono::steady_clock::time_point start;
};

} // namespace Tarvek
