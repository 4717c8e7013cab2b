#include "ingame/DeferredRequest.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tarvek;

namespace
{
// Runs a request over frames: each character of `presses` is one frame, 'x' = the key is
// pressed (request) before the frame runs, '.' = nothing. Returns one character per frame:
// 'R' when the work ran, otherwise the state left after the frame (0, 1 or 2).
std::string play(const std::string& presses)
{
    DeferredRequest request;
    std::string out;
    for (char c : presses)
    {
        if (c == 'x')
            request.request();
        out += request.frame() ? 'R' : static_cast<char>('0' + request.get());
    }
    return out;
}
} // namespace

TEST(DeferredRequest, RunsOnTheSecondFrameAndOnceForRepeatedPresses)
{
    struct Case
    {
        const char* presses;
        const char* expected;
    };
    const Case cases[] = {
        {"....", "0000"},   {"x...", "2R00"}, // one frame with the notice on screen, then the work
        {"xx..", "2R00"}, // the key repeats while the request is due: still once, not later
        {"xxx.", "2R2R"}, // a press after the work is a new request
        {"x.x..", "2R2R0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(play(c.presses), c.expected) << c.presses;

    DeferredRequest request;
    request.request();
    EXPECT_EQ(request.get(), DeferredRequest::Requested);
    request.cancel();
    EXPECT_FALSE(request.frame());
    EXPECT_FALSE(request.frame());
}
