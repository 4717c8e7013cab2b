/*
 * Checks the timer by feeding it frame times by hand, so no real clock is involved. A timer goes
 * from Stopped through Waiting, if it has a delay, to Running, and its callback is called from
 * within update. The tests follow the number of calls, the state and the elapsed time through
 * delays, late frames, pauses and restored times.
 */
#include "core/Timer.h"
#include <gtest/gtest.h>
#include <vector>

using namespace Tarvek;

namespace
{

// Keeps the pointer of each call, so the size of the list is the number of firings and its entries
// show what was passed along.
struct RecordingTC : TimerCallback
{
    std::vector<void*> calls;
    void execute(void* userData) override { calls.push_back(userData); }
};

} // namespace

// Each case starts a timer and feeds it frames; after every frame the number of firings
// so far is checked, and at the end the state and the time left over.
TEST(Timer, FiresAtTheRightFrames)
{
    // The "one firing per frame" case runs like this: 0.35 fires and leaves 0.25, then the empty
    // frames fire at 0.25 and 0.15 and leave 0.05, which is too little for the fourth. A timer
    // that doesn't repeat ends at exactly the interval instead, so 0.7 becomes 0.5.
    const struct
    {
        const char* what;
        float interval, delay;
        bool repeat;
        std::vector<float> frames;
        std::vector<int> firedAfter;
        Timer::State endState;
        float endElapsed;
    } cases[] = {
        {"no delay: runs at once, first firing after one interval",
         0.5f,
         0,
         true,
         {0.3f, 0.3f, 0.3f, 0.2f},
         {0, 1, 1, 2},
         Timer::Running,
         0.1f},
        {"leaving the delay keeps the remainder but does not fire",
         0.5f,
         1,
         true,
         {1.2f, 0.2f, 0.1f},
         {0, 0, 1},
         Timer::Running,
         0.0f},
        {"the delay must be exceeded, the interval only reached",
         0.5f,
         1,
         true,
         {1.0f, 0.5f},
         {0, 1},
         Timer::Running,
         0.0f},
        {"a long delay frame may fire in the same frame", 0.5f, 1, true, {1.7f}, {1}, Timer::Running, 0.2f},
        {"one firing per frame; a late timer catches up on later frames",
         0.1f,
         0,
         true,
         {0.35f, 0, 0, 0},
         {1, 2, 3, 3},
         Timer::Running,
         0.05f},
        {"non-repeating: fires once and stops at the interval",
         0.5f,
         0,
         false,
         {0.7f, 1.0f, 1.0f},
         {1, 1, 1},
         Timer::Stopped,
         0.5f},
    };
    for (const auto& c : cases)
    {
        RecordingTC callback;
        // Only its address matters, as a pointer that nothing else can share.
        int owner = 0;
        Timer timer(c.interval, c.repeat, c.delay, &callback, &owner);
        EXPECT_EQ(timer.getState(), Timer::Stopped) << c.what;
        timer.start();
        EXPECT_EQ(timer.getState(), c.delay > 0 ? Timer::Waiting : Timer::Running) << c.what;
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            timer.update(c.frames[i]);
            EXPECT_EQ(callback.calls.size(), size_t(c.firedAfter[i])) << c.what << ", frame " << i;
        }
        EXPECT_EQ(timer.getState(), c.endState) << c.what;
        // Taking the interval off again and again leaves rounding errors, so the times are
        // compared with a tolerance.
        EXPECT_NEAR(timer.getElapsed(), c.endElapsed, 1e-5f) << c.what;
        for (void* data : callback.calls)
            EXPECT_EQ(data, &owner) << c.what;
    }
}

TEST(Timer, PauseAndResumeKeepTheStateAndTime)
{
    RecordingTC callback;
    Timer timer(1.0f, true, 2.0f, &callback, nullptr);

    timer.pause(); // a stopped timer stays stopped
    EXPECT_EQ(timer.getState(), Timer::Stopped);
    timer.resume();
    EXPECT_EQ(timer.getState(), Timer::Stopped);

    timer.start();
    timer.update(1.5f);
    timer.resume(); // not paused: nothing happens
    EXPECT_EQ(timer.getState(), Timer::Waiting);
    timer.pause();
    timer.pause(); // pausing twice must not lose the state before the pause
    // Longer than the delay and the interval together, so a timer that kept counting while paused
    // would show it.
    timer.update(10.0f);
    EXPECT_EQ(timer.getState(), Timer::Paused);
    EXPECT_FLOAT_EQ(timer.getElapsed(), 1.5f);
    timer.resume();
    EXPECT_EQ(timer.getState(), Timer::Waiting);
    timer.update(1.5f); // 3.0: leaves the delay with 1.0 and fires
    EXPECT_EQ(callback.calls.size(), 1u);

    timer.stop();
    // Again more than delay and interval together: a timer still running would fire.
    timer.update(5.0f);
    EXPECT_EQ(callback.calls.size(), 1u);
    EXPECT_EQ(timer.getState(), Timer::Stopped);
}

TEST(Timer, RestoredTimerStartsFromItsSavedTimeAndNullCallbackOnlyCounts)
{
    RecordingTC callback;
    Timer restored(1.0f, true, 0, &callback, nullptr);
    // The argument is the time already elapsed, so with an interval of 1.0 only 0.1 is left until
    // it fires.
    restored.start(0.9f);
    restored.update(0.1f);
    EXPECT_EQ(callback.calls.size(), 1u);

    // Without a callback the timer must still count, stop and cut the elapsed time from 0.6 to
    // 0.5.
    Timer silent(0.5f, false, 0);
    silent.start();
    silent.update(0.6f);
    EXPECT_EQ(silent.getState(), Timer::Stopped);
    EXPECT_FLOAT_EQ(silent.getElapsed(), 0.5f);
}
