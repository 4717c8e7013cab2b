#include "app/Benchmark.h"
#include "app/LaunchOptions.h"
#include "core/Error.h"
#include "input/ScriptedInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Tarvek;
using testing::HasSubstr;

// The route is valid --input for exactly the benchmark's frames: MoveForward held from the
// start, quarter turns, and every press of the fire button released before the end.
TEST(Benchmark, TheRouteWalksTurnsAndFiresWithinItsFrames)
{
    const long frames = 600;
    const ScriptedInput route = ScriptedInput::parse(benchmarkRoute(frames), "route");
    int turns = 0, pressed = 0, presses = 0;
    bool walking = false;
    for (const ScriptedEvent& e : route.getEvents())
    {
        EXPECT_GT(e.frame, 0);
        EXPECT_LT(e.frame, frames);
        if (e.kind == ScriptedEvent::KeyDown && e.code == 17)
            walking = true;
        EXPECT_NE(e.kind, ScriptedEvent::KeyUp) << "MoveForward stays held";
        if (e.kind == ScriptedEvent::MouseMove)
        {
            ++turns;
            EXPECT_GT(e.dx, 0);
        }
        if (e.kind == ScriptedEvent::MouseDown)
            ++pressed, ++presses;
        if (e.kind == ScriptedEvent::MouseUp)
            --pressed;
        EXPECT_GE(pressed, 0);
        EXPECT_LE(pressed, 1);
    }
    EXPECT_TRUE(walking);
    EXPECT_EQ(turns, 4);
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(pressed, 0);
}

// The warm-up is left out; medians and 99th percentiles are of the counted frames only, the
// renderer's counts too, and the pixels are also given as screens' worth.
TEST(Benchmark, TheSummaryCountsTheFramesAfterTheWarmUp)
{
    BenchmarkRecorder recorder(105, 5);
    for (long frame = 1; frame <= 110; ++frame)
    {
        FrameStats stats;
        // The warm-up frames are slow (a load); then 1 to 100 ms, the physics a tenth of it.
        stats.frameMs = frame <= 5 ? 5000.0 : static_cast<double>(frame - 5);
        stats.physicsMs = stats.frameMs / 10;
        stats.levelUpdateMs = 2;
        stats.renderMs = 3;
        stats.batches = frame <= 5 ? 9999 : 80;
        stats.triangles = frame <= 5 ? 9999999 : static_cast<unsigned long>(1000 * (frame - 5));
        stats.lights = 3;
        stats.pixels = frame <= 5 ? 99000000 : static_cast<unsigned long>(20000 * (frame - 5));
        recorder.record(frame, stats);
    }
    const std::string line = recorder.summary("level01", 123.45, 500000);
    EXPECT_THAT(line, HasSubstr("benchmark level01: frames 100,"));
    EXPECT_THAT(line, HasSubstr("frame median 50.00 ms p99 99.00 ms"));
    EXPECT_THAT(line, HasSubstr("level update median 2.00 ms p99 2.00 ms"));
    EXPECT_THAT(line, HasSubstr("physics median 5.00 ms p99 9.90 ms"));
    EXPECT_THAT(line, HasSubstr("render median 3.00 ms p99 3.00 ms"));
    EXPECT_THAT(line, HasSubstr("peak memory 123.5 MB"));
    EXPECT_THAT(
        line, HasSubstr("batches median 80 p99 80, triangles median 50000 p99 99000, lights median 3 p99 3, "
                        "pixels median 1.00 M p99 1.98 M (2.00 screens)"));
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_GT(peakMemoryMB(), 1.0);
}

TEST(Benchmark, TheOptionPlaysItsOwnRouteWithAFixedStep)
{
    const LaunchOptions plain = parseLaunchOptions({"--benchmark", "level02"});
    EXPECT_EQ(plain.benchmarkLevel, "level02");
    EXPECT_EQ(plain.frames, kBenchmarkFrames);
    EXPECT_FLOAT_EQ(plain.fixedDt, 1.0f / 60.0f);
    const LaunchOptions chosen =
        parseLaunchOptions({"--benchmark=level03", "--frames", "100", "--fixed-dt", "0.02"});
    EXPECT_EQ(chosen.frames, 100);
    EXPECT_FLOAT_EQ(chosen.fixedDt, 0.02f);

    const std::vector<std::vector<std::string>> refused = {
        {"--benchmark"},
        {"--benchmark", "level01", "--input", "in.txt"},
        {"--benchmark", "level01", "--level", "level01", "--profile", "p"},
        {"--benchmark", "level01", "--frames", "30"},
    };
    for (const auto& args : refused)
        EXPECT_THROW(parseLaunchOptions(args), GameError) << args.back();
}
