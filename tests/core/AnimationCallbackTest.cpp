/*
 * Pins down when a callback manager fires the entries attached to animation states. Entries are
 * added to a state in rising time order, and an update fires those the state's time has reached
 * since the update before, passing each entry's number to its callback. The fixture supplies two
 * enabled states of length 1 and a callback that records the numbers, so most checks move a state,
 * update once and compare the record. The later tests cover disabling, removal and firing order
 * between states.
 */
#include "core/AnimationCallback.h"
#include "core/Error.h"
#include <OgreAnimationState.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

using namespace Tarvek;

namespace
{

struct RecordingAC : AnimationCallback
{
    std::vector<unsigned int> fired;
    void execute(unsigned int userData) override { fired.push_back(userData); }
};

class AnimationCallbacks : public ::testing::Test
{
protected:
    AnimationCallbacks()
    {
        // Arguments after the name are position 0, length 1, weight 1 and enabled. Ogre states
        // loop by default, which the wrap test relies on.
        walk = states.createAnimationState("walk", 0, 1.0f, 1.0f, true);
        shoot = states.createAnimationState("shoot", 0, 1.0f, 1.0f, true);
    }
    // The entries fired by one update at the given time position of walk.
    std::vector<unsigned int> updateAt(float time)
    {
        // A looping state wraps its position at the length, so 1.0 would become 0; the tests stay
        // below it.
        walk->setTimePosition(time);
        recorder.fired.clear();
        manager.update();
        return recorder.fired;
    }

    using Fired = std::vector<unsigned int>;
    // Owns both states; the pointers below are valid only as long as this set.
    Ogre::AnimationStateSet states;
    Ogre::AnimationState* walk;
    Ogre::AnimationState* shoot;
    RecordingAC recorder;
    AnimationCallbackManager manager;
};

} // namespace

TEST_F(AnimationCallbacks, FireInTimeOrderAndEqualTimesInInsertionOrder)
{
    manager.addCallback(walk, 0.2f, &recorder, 1);
    manager.addCallback(walk, 0.5f, &recorder, 2);
    manager.addCallback(walk, 0.5f, &recorder, 3);
    manager.addCallback(walk, 0.8f, &recorder, 4);

    EXPECT_EQ(updateAt(0.1f), Fired{});
    // An entry exactly at the current position counts as reached, and one update can fire several.
    EXPECT_EQ(updateAt(0.5f), (Fired{1, 2, 3}));
    // Time has not moved, so entries already fired stay silent.
    EXPECT_EQ(updateAt(0.5f), Fired{});
    EXPECT_EQ(updateAt(0.9f), Fired{4});
    EXPECT_EQ(updateAt(0.95f), Fired{});
}

TEST_F(AnimationCallbacks, LoopWrapStartsAgainFromTheFirstEntry)
{
    manager.addCallback(walk, 0.0f, &recorder, 1);
    manager.addCallback(walk, 0.1f, &recorder, 2);
    manager.addCallback(walk, 0.5f, &recorder, 3);
    manager.addCallback(walk, 0.95f, &recorder, 4);

    // The entry at 0.0 fires too: a new list starts before its first entry, even one at time zero.
    EXPECT_EQ(updateAt(0.6f), (Fired{1, 2, 3}));
    EXPECT_EQ(updateAt(0.9f), Fired{});
    // 0.9 -> 0.1: the entry at 0.95 was passed between two frames and is skipped this loop.
    ASSERT_TRUE(walk->getLoop());
    // Uses addTime to cross the end as playback does: 0.9 + 0.2 = 1.1, which wraps to 0.1.
    walk->addTime(0.2f);
    ASSERT_NEAR(walk->getTimePosition(), 0.1f, 1e-5f);
    recorder.fired.clear();
    manager.update();
    EXPECT_EQ(recorder.fired, (Fired{1, 2}));
}

TEST_F(AnimationCallbacks, OutOfOrderAddThrowsAndAppendsNothing)
{
    manager.addCallback(walk, 0.5f, &recorder, 1);
    try
    {
        manager.addCallback(walk, 0.4f, &recorder, 2);
        // Reached only if the late entry was accepted.
        FAIL() << "no error";
    }
    catch (const GameError& e)
    {
        EXPECT_STREQ(e.what(), "A callback with a higher time stamp was already in the queue.");
    }
    // Goes past both times; only entry 1 fires, so the rejected entry left no trace in the list.
    EXPECT_EQ(updateAt(0.99f), Fired{1});
}

TEST_F(AnimationCallbacks, DisabledStateKeepsItsPlace)
{
    manager.addCallback(walk, 0.2f, &recorder, 1);
    manager.addCallback(walk, 0.5f, &recorder, 2);
    EXPECT_EQ(updateAt(0.3f), Fired{1});

    walk->setEnabled(false);
    // The state's time passes 0.5 while it is disabled, yet entry 2 is not used up and fires at
    // the first update after enabling.
    EXPECT_EQ(updateAt(0.6f), Fired{});
    walk->setEnabled(true);
    recorder.fired.clear();
    manager.update();
    EXPECT_EQ(recorder.fired, Fired{2});
}

TEST_F(AnimationCallbacks, ListsAreIndependentAndRemovable)
{
    manager.addCallback(walk, 0.2f, &recorder, 1);
    manager.addCallback(shoot, 0.2f, &recorder, 10);
    shoot->setTimePosition(0.1f);
    EXPECT_EQ(updateAt(0.3f), Fired{1});

    EXPECT_EQ(manager.removeCallbacks(shoot), 1);
    // Removing a state that has no list is allowed and reports 0.
    EXPECT_EQ(manager.removeCallbacks(shoot), 0);
    shoot->setTimePosition(0.9f);
    recorder.fired.clear();
    manager.update();
    EXPECT_EQ(recorder.fired, Fired{});
}

TEST_F(AnimationCallbacks, CallbackMayRemoveListsWhileTheUpdateRuns)
{
    // A callback that removes the lists of both states as it fires: the rest of its own
    // list and the other list must not fire, and nothing dangles.
    struct RemovingAC : AnimationCallback
    {
        AnimationCallbackManager* manager;
        std::vector<Ogre::AnimationState*> victims;
        std::vector<unsigned int> fired;
        void execute(unsigned int userData) override
        {
            fired.push_back(userData);
            for (auto* state : victims)
                manager->removeCallbacks(state);
        }
    } remover;
    remover.manager = &manager;
    // Includes the state whose list is being walked, the harder case for the manager.
    remover.victims = {walk, shoot};

    manager.addCallback(walk, 0.1f, &remover, 1);
    manager.addCallback(walk, 0.2f, &remover, 2);
    manager.addCallback(shoot, 0.1f, &remover, 3);
    walk->setTimePosition(0.5f);
    shoot->setTimePosition(0.5f);
    manager.update();
    // Whichever list goes first, its first callback removes everything else, so exactly one entry
    // fires.
    EXPECT_EQ(remover.fired.size(), 1u);

    EXPECT_EQ(manager.removeCallbacks(walk), 0);
    EXPECT_EQ(manager.removeCallbacks(shoot), 0);
    manager.addCallback(walk, 0.1f, &recorder, 7); // a removed state can get a new list
    // Position 0.5 is unchanged, but the new list starts from its beginning, so the entry at 0.1
    // is due.
    EXPECT_EQ(updateAt(0.5f), Fired{7});
}

// Callbacks draw random numbers (a soldier's shot): the states go in the order their lists were
// made, whatever their addresses, so a replayed run draws them in the same order.
TEST_F(AnimationCallbacks, StatesFireInTheOrderTheirListsWereMade)
{
    // The state with the higher address gets its list first, so a manager that ordered states by
    // address would fire 2 before 1 and fail.
    Ogre::AnimationState* first = std::max(walk, shoot);
    Ogre::AnimationState* second = std::min(walk, shoot);
    for (Ogre::AnimationState* state : {first, second})
    {
        state->setEnabled(true);
        state->setTimePosition(0.5f);
    }
    manager.addCallback(first, 0.1f, &recorder, 1);
    manager.addCallback(second, 0.1f, &recorder, 2);
    manager.update();
    EXPECT_EQ(recorder.fired, (Fired{1, 2}));

    // A list removed and made again goes last.
    manager.removeCallbacks(first);
    manager.addCallback(first, 0.1f, &recorder, 1);
    // Both states go back to 0 for one update so that the lists start over; otherwise the second
    // state's entry, already fired, would stay silent.
    first->setTimePosition(0.0f);
    second->setTimePosition(0.0f);
    manager.update();
    first->setTimePosition(0.5f);
    second->setTimePosition(0.5f);
    recorder.fired.clear();
    manager.update();
    EXPECT_EQ(recorder.fired, (Fired{2, 1}));
}
