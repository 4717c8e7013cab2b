// The benchmark mode (--benchmark LEVEL): a fixed route through the level played with a fixed
// step, and one summary line of where the frames' time went, for players comparing machines
// and for comparing builds.
#pragma once
#include "core/FrameStats.h"

#include <string>
#include <vector>

namespace Tarvek
{

// The route, as --input lines for `frames` frames: the player walks a square (MoveForward
// held, a quarter turn every two seconds at the default mouse sensitivity) and fires half a
// second out of every three.
std::string benchmarkRoute(long frames);

// The frames' times after the warm-up (the level's load and first frames), kept without
// allocating on the way.
class BenchmarkRecorder
{
public:
    BenchmarkRecorder(long frames, long warmUpFrames);

    // The record of `frame` (frames count from 1).
    void record(long frame, const FrameStats& stats);
    // "benchmark <level>: frames N, frame median ... p99 ..., level update ..., physics ...,
    // render ..., peak memory ... MB, batches median ... p99 ..., triangles ..., lights ...,
    // pixels median ... M p99 ... M (... screens)": the counts are the same on every machine,
    // the pixels also as a share of the window's `screenPixels`.
    std::string summary(const std::string& level, double peakMemoryMB, double screenPixels) const;

    long getWarmUpFrames() const { return warmUp; }

private:
    long warmUp;
    std::vector<double> frameMs, levelUpdateMs, physicsMs, renderMs;
    std::vector<double> batches, triangles, lights, pixels;
};

// The most memory the process has held so far, in megabytes.
double peakMemoryMB();

} // namespace Tarvek
