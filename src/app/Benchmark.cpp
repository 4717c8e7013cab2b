/*
 * Writes the input route of a benchmark run and reduces the recorded frames to one line of medians
 * and 99th percentiles. The route is plain text for the input script parser, so a benchmark plays
 * through the same path as any scripted run. The recorder reserves its columns up front, fills
 * them one frame at a time after the warm-up, and does its sorting only when the summary is asked
 * for.
 */
#include "app/Benchmark.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <sys/resource.h>

namespace Tarvek
{

namespace
{
// At 60 frames a second: a quarter turn every two seconds, half a second of fire every three.
constexpr long kTurnEvery = 120;
constexpr long kShootEvery = 180;
constexpr long kShootFor = 30;
// A quarter turn at the default mouse sensitivity (500 mouse units a radian).
constexpr int kQuarterTurn = 785;
constexpr int kMoveForward = 17; // OIS key W
constexpr int kShootButton = 0;

// The value below which `share` of the sorted values lie (nearest rank).
double percentile(std::vector<double> values, double share)
{
    // `values` is a copy, so sorting it leaves the recorder's column in frame order. No values at
    // all give 0.
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // With 10 values, a share of 0.5 gives rank 5 and so index 4, and 0.99 gives rank 10, the
    // largest value. The clamp on the next line keeps the rank between 1 and the number of values.
    const size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::min(values.size(), std::max<size_t>(rank, 1)) - 1];
}

void describe(std::ostringstream& out, const char* what, const std::vector<double>& values)
{
    char text[96];
    std::snprintf(text, sizeof text, ", %s median %.2f ms p99 %.2f ms", what, percentile(values, 0.5),
                  percentile(values, 0.99));
    out << text;
}

void describeCount(std::ostringstream& out, const char* what, const std::vector<double>& values)
{
    char text[96];
    std::snprintf(text, sizeof text, ", %s median %.0f p99 %.0f", what, percentile(values, 0.5),
                  percentile(values, 0.99));
    out << text;
}
} // namespace

std::string benchmarkRoute(long frames)
{
    std::ostringstream route;
    route << "# The benchmark's route: walk a square, firing now and then.\n";
    // The key is never released, so the player walks until the run ends.
    route << "2 key down " << kMoveForward << "\n";
    for (long frame = kTurnEvery; frame < frames; frame += kTurnEvery)
        route << frame << " mouse move " << kQuarterTurn << " 0\n";
    // A shot is added only when its release also falls before the last frame: with 600 frames the
    // button goes down at 180, 360 and 540 and up 30 frames later. These lines follow all the
    // turns, so the text as a whole is not in frame order.
    for (long frame = kShootEvery; frame + kShootFor < frames; frame += kShootEvery)
        route << frame << " mouse down " << kShootButton << "\n"
              << frame + kShootFor << " mouse up " << kShootButton << "\n";
    return route.str();
}

BenchmarkRecorder::BenchmarkRecorder(long frames, long warmUpFrames) : warmUp(warmUpFrames)
{
    // A run shorter than the warm-up would give a negative count, which as a size_t would be huge;
    // it becomes 0 instead.
    const size_t counted = static_cast<size_t>(std::max(0L, frames - warmUpFrames));
    for (std::vector<double>* column :
         {&frameMs, &levelUpdateMs, &physicsMs, &renderMs, &batches, &triangles, &lights, &pixels})
        column->reserve(counted);
}

void BenchmarkRecorder::record(long frame, const FrameStats& stats)
{
    // A full column ends the recording, so push_back never has to allocate. Checking frameMs is
    // enough, since all columns reserve the same count and grow together.
    if (frame <= warmUp || frameMs.size() == frameMs.capacity())
        return;
    frameMs.push_back(stats.frameMs);
    levelUpdateMs.push_back(stats.levelUpdateMs);
    physicsMs.push_back(stats.physicsMs);
    renderMs.push_back(stats.renderMs);
    batches.push_back(static_cast<double>(stats.batches));
    triangles.push_back(static_cast<double>(stats.triangles));
    lights.push_back(static_cast<double>(stats.lights));
    pixels.push_back(static_cast<double>(stats.pixels));
}

std::string BenchmarkRecorder::summary(const std::string& level, double peakMemory, double screenPixels) const
{
    std::ostringstream out;
    out << "benchmark " << level << ": frames " << frameMs.size();
    describe(out, "frame", frameMs);
    describe(out, "level update", levelUpdateMs);
    describe(out, "physics", physicsMs);
    describe(out, "render", renderMs);
    char memory[48];
    std::snprintf(memory, sizeof memory, ", peak memory %.1f MB", peakMemory);
    out << memory;
    describeCount(out, "batches", batches);
    describeCount(out, "triangles", triangles);
    describeCount(out, "lights", lights);
    const double medianPixels = percentile(pixels, 0.5);
    char shaded[128];
    // The share tells how often the window was filled: 4,147,200 pixels in a window of 1920 by
    // 1080 print as 4.15 M and 2.00 screens. A window without pixels gives 0 instead of a division
    // by zero.
    std::snprintf(shaded, sizeof shaded, ", pixels median %.2f M p99 %.2f M (%.2f screens)",
                  medianPixels / 1e6, percentile(pixels, 0.99) / 1e6,
                  screenPixels > 0 ? medianPixels / screenPixels : 0.0);
    out << shaded;
    return out.str();
}

double peakMemoryMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace Tarvek
