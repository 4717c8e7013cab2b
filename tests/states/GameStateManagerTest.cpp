/*
 * Pins down the rules of the game state stack by comparing the exact order of enter, exit, pause
 * and resume calls. Fake states write to one shared log, and tests often clear it after setup so
 * that the comparison covers just the step in question. Changing replaces the top state, pushing
 * pauses it and popping resumes the one below, while destroying the manager exits what is left
 * from the top down. The later tests add states that throw, to fix which error is reported and
 * what remains on the stack. States are declared before the manager because it still calls them
 * while it is destroyed.
 */
#include "states/GameState.h"
#include "states/GameStateManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tarvek;

namespace
{

using Log = std::vector<std::string>;

// Records every call as "<operation> <name>".
class FakeState : public GameState
{
public:
    FakeState(std::string name, Log& log) : name(std::move(name)), log(log) {}
    void enter() override { log.push_back("enter " + name); }
    void exit() override { log.push_back("exit " + name); }
    void pause() override { log.push_back("pause " + name); }
    void resume() override { log.push_back("resume " + name); }
    const char* stateName() const override { return name.c_str(); }

private:
    std::string name;
    // Shared between the states of a test, so calls on different states appear in one sequence.
    Log& log;
};

struct Op
{
    char kind; // 'c' change, 'p' push, 'o' pop
    // Null for a pop, which takes no state and never reads this field.
    const char* state;
};

struct StackCase
{
    const char* what;
    std::vector<Op> ops;
    Log expected;
    std::vector<std::string> stackAfter; // bottom first
};

} // namespace

TEST(GameStateManager, StackRules)
{
    // In the second case, pushing B pauses A, and changing to C exits B without resuming A,
    // because A is still covered. The stack ends as A, C.
    const std::vector<StackCase> cases = {
        {"change on empty enters", {{'c', "A"}}, {"enter A"}, {"A"}},
        {"change replaces only the top",
         {{'c', "A"}, {'p', "B"}, {'c', "C"}},
         {"enter A", "pause A", "enter B", "exit B", "enter C"},
         {"A", "C"}},
        {"change to the top does nothing", {{'c', "A"}, {'c', "A"}}, {"enter A"}, {"A"}},
        {"push to the top does nothing", {{'c', "A"}, {'p', "A"}}, {"enter A"}, {"A"}},
        {"pop on empty does nothing", {{'o', nullptr}}, {}, {}},
        {"push then pop pauses and resumes, never exits the lower state",
         {{'c', "A"}, {'p', "B"}, {'o', nullptr}},
         {"enter A", "pause A", "enter B", "exit B", "resume A"},
         {"A"}},
        {"pop of the last state resumes nothing",
         {{'c', "A"}, {'o', nullptr}, {'o', nullptr}},
         {"enter A", "exit A"},
         {}},
    };
    for (const StackCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Log log;
        // A map keeps its elements at fixed addresses, so the pointers given to the manager stay
        // valid. try_emplace builds each state in place, with n as both key and name.
        std::map<std::string, FakeState> states;
        for (const char* n : {"A", "B", "C"})
            states.try_emplace(n, n, log);
        GameStateManager manager;
        for (const Op& op : c.ops)
        {
            if (op.kind == 'c')
                manager.changeState(&states.at(op.state));
            else if (op.kind == 'p')
                manager.pushState(&states.at(op.state));
            else
                manager.popState();
        }
        // Compared while the manager is still alive, so the exits made by its destruction are not
        // in the log.
        EXPECT_EQ(log, c.expected);
        ASSERT_EQ(manager.getStackSize(), c.stackAfter.size());
        if (!c.stackAfter.empty())
        {
            // Compares the text, since one side is a std::string; an empty stack has no top to
            // ask.
            EXPECT_EQ(manager.getTop()->stateName(), c.stackAfter.back());
        }
        log.clear();
    }
}

TEST(GameStateManager, DestructionExitsEveryStateTopFirst)
{
    Log log;
    FakeState a("A", log), b("B", log), c("C", log);
    {
        GameStateManager manager;
        manager.changeState(&a);
        manager.pushState(&b);
        manager.pushState(&c);
        // Drops the calls made while building the stack, leaving the log to the destructor.
        log.clear();
    }
    EXPECT_EQ(log, (Log{"exit C", "exit B", "exit A"}));
}

TEST(GameStateManager, LogsEveryChangeWithTheStateName)
{
    Log log;
    FakeState intro("IntroState", log), ingame("IngameState", log), pause("PauseState", log);
    // The switch is shared by all managers, so it is turned off again below to keep later tests
    // quiet.
    GameStateManager::setLogStates(true);
    testing::internal::CaptureStdout();
    {
        GameStateManager manager;
        manager.changeState(&intro);
        manager.changeState(&ingame);
        manager.pushState(&pause);
        manager.popState();
    }
    // Read after the manager is gone, so the last line, the exit of IngameState, is the one its
    // destructor caused.
    const std::string out = testing::internal::GetCapturedStdout();
    GameStateManager::setLogStates(false);
    EXPECT_EQ(out, "state enter IntroState\n"
                   "state exit IntroState\n"
                   "state enter IngameState\n"
                   "state pause IngameState\n"
                   "state enter PauseState\n"
                   "state exit PauseState\n"
                   "state resume IngameState\n"
                   "state exit IngameState\n");
}

namespace
{

// Fails where told to, like a screen whose level or font cannot load.
class FailingState : public FakeState
{
public:
    FailingState(std::string name, Log& log, bool failEnter, bool failExit)
        : FakeState(std::move(name), log), failEnter(failEnter), failExit(failExit)
    {
    }
    void enter() override
    {
        // Recorded before the throw, so the log shows the failed attempt too.
        FakeState::enter();
        if (failEnter)
            throw std::runtime_error("enter failed");
    }
    void exit() override
    {
        FakeState::exit();
        if (failExit)
            throw std::runtime_error("exit failed");
    }

private:
    bool failEnter;
    bool failExit;
};

// Returns an empty string when nothing is thrown, so a missing error fails the comparison with the
// expected text.
std::string messageOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    return "";
}

} // namespace

// A state still open lower on the stack keeps its windows: entering it again (the map's button
// clicked from under its comic once replaced the comic by the main menu) is refused, and the
// stack stays as it was.
TEST(GameStateManager, AStateLowerOnTheStackIsNotEnteredAgain)
{
    Log log;
    FakeState a("A", log);
    FakeState b("B", log);
    GameStateManager manager;
    manager.changeState(&a);
    manager.pushState(&b);
    log.clear();
    const std::string expected = "The screen A cannot open again while it is still open under another screen";
    EXPECT_EQ(messageOf([&] { manager.pushState(&a); }), expected);
    EXPECT_EQ(messageOf([&] { manager.changeState(&a); }), expected);
    // The refusal comes before any state is called: B is neither paused by the push nor exited by
    // the change.
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(manager.getStackSize(), 2u);
    EXPECT_EQ(manager.getTop(), &b);
}

TEST(GameStateManager, AStateThatFailsToEnterIsClosedAndLeavesTheStackWithTheFirstError)
{
    for (const bool exitFailsToo : {false, true})
    {
        SCOPED_TRACE(exitFailsToo ? "its exit fails too" : "its exit copes");
        Log log;
        FakeState menu("Menu", log);
        FailingState level("Level", log, true, exitFailsToo);
        {
            GameStateManager manager;
            manager.changeState(&menu);
            // The failed state gets its exit call as well. When that throws too, the caller must
            // still see the error from enter, since it came first.
            EXPECT_EQ(messageOf([&] { manager.changeState(&level); }), "enter failed");
            // Menu was exited to make room before Level failed, so nothing is left to return to.
            EXPECT_EQ(manager.getStackSize(), 0u);
            manager.pushState(&menu);
            EXPECT_EQ(messageOf([&] { manager.pushState(&level); }), "enter failed");
            // With a push, Menu was merely paused and stays on the stack as the top.
            ASSERT_EQ(manager.getStackSize(), 1u);
            EXPECT_EQ(manager.getTop(), &menu);
        }
        // The expected calls are the same whether or not Level's exit throws. No resume follows
        // Menu's pause, and the final exit of Menu comes from the manager's destruction.
        EXPECT_EQ(log, (Log{"enter Menu", "exit Menu", "enter Level", "exit Level", "enter Menu",
                            "pause Menu", "enter Level", "exit Level", "exit Menu"}));
    }
}

TEST(GameStateManager, AnExitThatThrowsDuringShutdownDoesNotStopTheOthers)
{
    Log log;
    FakeState a("A", log);
    FailingState b("B", log, false, true);
    {
        GameStateManager manager;
        manager.changeState(&a);
        manager.pushState(&b);
        log.clear();
    }
    // B's exit is logged and then throws, yet A below it still gets its exit and the error does
    // not escape the destructor.
    EXPECT_EQ(log, (Log{"exit B", "exit A"}));
}
