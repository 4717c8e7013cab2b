/*
 * Checks how a game pad's axes and buttons become actions and mouse movement. A fixture joins an
 * input manager, a listener that logs lines, and the mapper between them. Tests change one axis or
 * button at a time and then take the lines logged since the last look. Sticks and triggers are
 * checked for when they press and release, and the aiming stick for the movement it produces over
 * time through repeated updates.
 */
#include "input/ActionListener.h"
#include "input/InputManager.h"
#include "input/PadMapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tarvek;

namespace
{
struct Log : ActionListener
{
    std::vector<std::string> lines;
    void actionPressed(const std::string& a) override { lines.push_back("down " + a); }
    void actionReleased(const std::string& a) override { lines.push_back("up " + a); }
    bool mouseMoved(const OIS::MouseEvent& e) override
    {
        // Logs the relative values, since aiming and wheel turns are passed on as steps and not as
        // positions.
        lines.push_back("mouse " + std::to_string(e.state.X.rel) + " " + std::to_string(e.state.Y.rel) + " " +
                        std::to_string(e.state.Z.rel));
        return true;
    }
};

// A pad as OIS reports it: six axes and eleven buttons.
struct Pad
{
    InputManager input{nullptr};
    Log log;
    // Members are built in the order they are declared, so the manager has to stand before the
    // mapper that is constructed from it.
    PadMapper mapper{input};
    OIS::JoyStickState state;
    Pad()
    {
        input.setActionListener(&log);
        state.mAxes.resize(6);
        state.mButtons.resize(11);
        // Triggers at rest, as the Linux driver reports them.
        state.mAxes[2].abs = state.mAxes[5].abs = OIS::JoyStick::MIN_AXIS;
    }
    void axis(int a, int value)
    {
        // The value stays in the shared state, so later events still report where the other axes
        // were left.
        state.mAxes[size_t(a)].abs = value;
        mapper.axisMoved(OIS::JoyStickEvent(nullptr, state), a);
    }
    void press(int b) { mapper.buttonPressed(OIS::JoyStickEvent(nullptr, state), b); }
    void release(int b) { mapper.buttonReleased(OIS::JoyStickEvent(nullptr, state), b); }
    std::vector<std::string> take()
    {
        // Swapping empties the log, so the next call returns only what has happened since this
        // one.
        std::vector<std::string> taken;
        taken.swap(log.lines);
        return taken;
    }
};
} // namespace

TEST(PadMapper, SticksInsideTheDeadZoneAreCentredAndTheRestStretched)
{
    struct Case
    {
        int raw;
        float value;
    };
    // The range outside the dead zone is stretched to reach 1 at full travel. The middle case fits
    // a dead zone of about 8191: (20479 - 8191) / (32767 - 8191) = 0.5.
    const std::vector<Case> cases = {{0, 0}, {8000, 0}, {-8191, 0}, {32767, 1}, {-32768, -1}, {20479, 0.5f}};
    for (const Case& c : cases)
        EXPECT_NEAR(padStickValue(c.raw, PadMapper::kDeadZone), c.value, 0.01f) << c.raw;
}

TEST(PadMapper, TheLeftStickHoldsTheMoveActionsOnlyWhileOutOfTheDeadZone)
{
    Pad pad;
    pad.axis(1, 5000); // a resting stick's drift
    pad.axis(0, -3000);
    EXPECT_TRUE(pad.take().empty());
    pad.axis(1, -30000);
    pad.axis(1, -25000); // still pushed: no second press
    pad.axis(0, 30000);
    // The stick jumps from one side to the other without an event near the centre, so this single
    // call has to release MoveRight before it presses MoveLeft.
    pad.axis(0, -30000); // straight across: right lets go, left takes over
    pad.axis(1, 0);
    pad.axis(0, 100);
    const std::vector<std::string> expected = {"down MoveForward", "down MoveRight", "up MoveRight",
                                               "down MoveLeft",    "up MoveForward", "up MoveLeft"};
    EXPECT_EQ(pad.take(), expected);
    pad.axis(1, 32767);
    // Releases what is held without any axis event, so an action isn't left pressed when the pad
    // stops reporting.
    pad.mapper.releaseAll();
    EXPECT_EQ(pad.take(), (std::vector<std::string>{"down MoveBackward", "up MoveBackward"}));
}

TEST(PadMapper, TriggersFireAndDrawCEWithoutFlickering)
{
    Pad pad;
    // Pressing and releasing use different thresholds. 10000 is too little to press, yet after a
    // press 9000 still holds and -1000 lets go. With a single threshold, a trigger trembling
    // around it would fire repeatedly.
    pad.axis(5, 10000); // half pulled: not yet
    pad.axis(5, 30000);
    pad.axis(5, 9000); // eased off a little: still held
    pad.axis(5, -1000);
    pad.axis(2, 32767);
    pad.axis(2, OIS::JoyStick::MIN_AXIS);
    const std::vector<std::string> expected = {"down Shoot", "up Shoot", "down AbsorbCE", "up AbsorbCE"};
    EXPECT_EQ(pad.take(), expected);
}

TEST(PadMapper, ButtonsGiveTheirActionsAndTheShouldersTurnTheWheel)
{
    Pad pad;
    // Buttons 4 and 5 turn the wheel by one step on the press and add nothing on the release.
    // Button 9 has no action and must leave no line, not even one with an empty name.
    for (int b : {0, 2, 3, 1, 6, 7, 4, 5, 9})
    {
        pad.press(b);
        pad.release(b);
    }
    const std::vector<std::string> expected = {
        "down Activate", "up Activate",      "down EMP",       "up EMP",       "down Heal",
        "up Heal",       "down Destruction", "up Destruction", "down HideMap", "up HideMap",
        "down Exit",     "up Exit",          "mouse 0 0 -120", "mouse 0 0 120"};
    EXPECT_EQ(pad.take(), expected);
}

TEST(PadMapper, TheRightStickAimsSteadilyWhileHeld)
{
    Pad pad;
    pad.mapper.update(0.1f);
    EXPECT_TRUE(pad.take().empty());
    pad.axis(3, 32767);
    pad.axis(4, -32768);
    pad.mapper.update(0.1f); // full travel for a tenth of a second
    // Cut to a whole number, as mouse steps are integers. Raw -32768 on the vertical axis counts
    // as -1, so both directions give the same distance.
    const int step = static_cast<int>(PadMapper::kAimSpeed * 0.1f);
    EXPECT_EQ(pad.take(), (std::vector<std::string>{"mouse " + std::to_string(step) + " " +
                                                    std::to_string(-step) + " 0"}));
    // A slight push builds up over frames instead of being lost to rounding.
    pad.axis(3, 9000);
    pad.axis(4, 0);
    // Sixty updates of a sixtieth of a second make one second, so the sum should come to the stick
    // value times the aiming speed.
    for (int i = 0; i < 60; ++i)
        pad.mapper.update(1.0f / 60.0f);
    int moved = 0;
    // Skips the six characters of "mouse " and reads the horizontal step; the conversion stops at
    // the next space.
    for (const std::string& line : pad.take())
        moved += std::stoi(line.substr(6));
    const float expected = padStickValue(9000, PadMapper::kDeadZone) * PadMapper::kAimSpeed;
    // Up to one step may still be waiting as a fraction that hasn't become a whole number yet.
    EXPECT_NEAR(moved, expected, 1.0f);
    pad.axis(3, 0);
    pad.mapper.update(0.1f);
    EXPECT_TRUE(pad.take().empty());
}
