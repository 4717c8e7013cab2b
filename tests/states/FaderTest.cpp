/*
 * Checks a timed screen fade by recording the alpha values it draws and the tags it hands back
 * when it finishes. Starting a fade draws its first alpha at once, each update moves it by the
 * elapsed time, and the update that completes it calls the user with the tag given at the start.
 * The later tests cover what happens around that call: the state it sees, a fade replaced before
 * its end, and a new fade started from inside the call.
 */
#include "states/Fader.h"
#include "states/GameState.h"
#include "states/GameStateManager.h"
#include "states/IFaderUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Tarvek;

namespace
{

// Keeps what the fader drew: every alpha, and how often the overlay was shown.
struct PanelRecord
{
    std::vector<float> alphas;
    int shown = 0;
    // -1 lies outside the 0 to 1 range of a fade, so it cannot be mistaken for a drawn value.
    float alpha() const { return alphas.empty() ? -1.0f : alphas.back(); }
};

class RecordingPanel : public FadePanel
{
public:
    // The fader owns the panel, so results go to a record outside it that the test can read
    // directly. That record must outlive the panel.
    explicit RecordingPanel(PanelRecord& record) : record(record) {}
    void setAlpha(float alpha) override { record.alphas.push_back(alpha); }
    void show() override { ++record.shown; }

private:
    PanelRecord& record;
};

struct RecordingUser : IFaderUser
{
    std::vector<int> tags;
    std::function<void(int)> onFinished;
    void fadeFinished(int tag) override
    {
        tags.push_back(tag);
        if (onFinished)
            onFinished(tag);
    }
};

struct FaderTest : testing::Test
{
    // Declared before the fader, whose panel refers to it, so it is built first and destroyed
    // last.
    PanelRecord panel;
    Fader fader{0.6f, std::make_unique<RecordingPanel>(panel)};
};

} // namespace

TEST_F(FaderTest, AlphaFollowsTheElapsedTimeInBothDirections)
{
    struct Case
    {
        bool fadeOut;
        float start;
        std::vector<std::pair<float, float>> steps; // dt, alpha after it
    };
    // With a length of 0.6 seconds, 0.15 is a quarter of the fade. Fading in gives 1 - 0.15 / 0.6
    // = 0.75, then 0.5 at 0.3 seconds, and 0 once 0.65 has passed the end.
    const std::vector<Case> cases = {
        {false, 1.0f, {{0.15f, 0.75f}, {0.15f, 0.5f}, {0.35f, 0.0f}}},
        {true, 0.0f, {{0.15f, 0.25f}, {0.3f, 0.75f}, {1.0f, 1.0f}}}, // an overshoot is clamped
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fadeOut ? "fade out" : "fade in");
        RecordingUser user;
        c.fadeOut ? fader.fadeOut(&user, 3) : fader.fadeIn(&user, 3);
        EXPECT_FLOAT_EQ(panel.alpha(), c.start);
        EXPECT_FALSE(fader.isFinished());
        for (auto [dt, alpha] : c.steps)
        {
            // Checked before each step, so the single call found after the loop must have come
            // from the last step.
            EXPECT_TRUE(user.tags.empty());
            fader.update(dt);
            EXPECT_NEAR(panel.alpha(), alpha, 1e-5f);
        }
        EXPECT_TRUE(fader.isFinished());
        EXPECT_EQ(user.tags, std::vector<int>{3});
        // A finished fader draws nothing more and calls nobody again.
        const size_t drawn = panel.alphas.size();
        fader.update(0.1f);
        EXPECT_EQ(panel.alphas.size(), drawn);
        EXPECT_EQ(user.tags.size(), 1u);
    }
    // One per fade: the overlay is shown when a fade starts, not on each update.
    EXPECT_EQ(panel.shown, 2);
}

TEST_F(FaderTest, UserIsCalledLastWithTheScreenAlreadyBlack)
{
    RecordingUser user;
    float alphaSeen = -1.0f;
    bool finishedSeen = false;
    // Samples the fader inside the call, because checks made after update returns could not tell
    // whether the call came before or after the last drawing.
    user.onFinished = [&](int)
    {
        alphaSeen = panel.alpha();
        finishedSeen = fader.isFinished();
    };
    fader.fadeOut(&user, 1);
    fader.update(0.7f);
    EXPECT_FLOAT_EQ(alphaSeen, 1.0f);
    EXPECT_TRUE(finishedSeen);
}

TEST_F(FaderTest, ReplacedFadeDoesNotCallItsUser)
{
    RecordingUser first, second;
    fader.fadeOut(&first, 1);
    fader.update(0.3f);
    fader.fadeIn(&second, 0);
    // The first fade was half way, at alpha 0.5, but the new one starts from its own full 1.0.
    EXPECT_FLOAT_EQ(panel.alpha(), 1.0f);
    fader.update(0.3f);
    EXPECT_FALSE(fader.isFinished()); // the new fade runs its full time
    // Brings the second fade to 0.61 seconds, just past its 0.6, so rounding cannot leave it
    // unfinished.
    fader.update(0.31f);
    EXPECT_TRUE(first.tags.empty());
    EXPECT_EQ(second.tags, std::vector<int>{0});
}

TEST_F(FaderTest, StateSwitchInsideFadeFinishedKeepsTheNewFadeIn)
{
    // Screen A fades out with tag 1 and then changes to B, whose enter() fades in.
    struct Screen : GameState, IFaderUser
    {
        Fader* fader = nullptr;
        GameState* next = nullptr;
        std::vector<int> tags;
        void enter() override { fader->fadeIn(this, 0); }
        void exit() override {}
        void pause() override {}
        void resume() override {}
        const char* stateName() const override { return "Screen"; }
        void fadeFinished(int tag) override
        {
            tags.push_back(tag);
            // This runs B's enter() before returning, so B's fadeIn restarts the fader while the
            // update that made this call is still in progress. That update must not touch the new
            // fade afterwards.
            if (tag == 1)
                GameStateManager::getSingleton().changeState(next);
        }
    };
    // The screens outlive the manager, whose end closes the one on top.
    Screen a, b;
    GameStateManager manager;
    a.fader = b.fader = &fader;
    a.next = &b;
    manager.changeState(&a);
    // Finishes with tag 0, which causes no switch.
    fader.update(1.0f); // A's own fade-in
    fader.fadeOut(&a, 1);
    // Overshoots A's fade-out by 0.4 seconds. None of that is carried into B's fade, which is
    // still at full alpha below.
    fader.update(1.0f);
    EXPECT_EQ(manager.getTop(), &b);
    EXPECT_FALSE(fader.isFinished());
    EXPECT_FLOAT_EQ(panel.alpha(), 1.0f); // B's fade-in starts from black
    EXPECT_TRUE(b.tags.empty());
    fader.update(0.3f);
    EXPECT_NEAR(panel.alpha(), 0.5f, 1e-5f);
    fader.update(0.31f);
    EXPECT_EQ(a.tags, (std::vector<int>{0, 1}));
    EXPECT_EQ(b.tags, std::vector<int>{0});
}
