/*
 * Drives the input manager with hand-made OIS events and with scripts, and checks what reaches the
 * listeners. A recorder implementing all three listener kinds turns each callback into a line of
 * text, so a test compares one list holding both content and order. Scripts are parsed from text
 * and delivered frame by frame through the same manager. The last part closes the circle: events
 * are recorded to a file under their frame number, loaded as a script and delivered again, and
 * both logs must match.
 */
#include "core/Error.h"
#include "input/ActionListener.h"
#include "input/InputManager.h"
#include "input/ScriptedInput.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Tarvek;

namespace
{
// Records every call of every listener kind, in order, into one shared log.
struct Recorder : ActionListener, OIS::KeyListener, OIS::MouseListener
{
    // A reference, so that several recorders can write into one list and show their order relative
    // to each other. The list has to outlive them.
    std::vector<std::string>& log;
    std::string name;
    // In the initialisers the name outside the brackets is the member and the one inside is the
    // parameter.
    Recorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}

    // The quotes make an empty action name visible, as in "action up ''".
    void actionPressed(const std::string& a) override { log.push_back(name + " action down '" + a + "'"); }
    void actionReleased(const std::string& a) override { log.push_back(name + " action up '" + a + "'"); }
    bool keyPressed(const OIS::KeyEvent& e) override
    {
        // The typed character is logged as its number, so 'w' appears as 119 and no character as
        // 0.
        log.push_back(name + " key down " + std::to_string(e.key) + " text " + std::to_string(e.text));
        return true;
    }
    bool keyReleased(const OIS::KeyEvent& e) override
    {
        log.push_back(name + " key up " + std::to_string(e.key));
        return true;
    }
    // This one function overrides the move callback of both the action listener and the OIS mouse
    // listener, so the log line doesn't tell which of the two was called.
    bool mouseMoved(const OIS::MouseEvent& e) override
    {
        // X and Y are logged as positions but the wheel as a step, so two moves in a row show
        // where the pointer ends up and how far the wheel turned each time.
        log.push_back(name + " mouse move " + std::to_string(e.state.X.abs) + "," +
                      std::to_string(e.state.Y.abs) + " z " + std::to_string(e.state.Z.rel));
        return true;
    }
    bool mousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID b) override
    {
        log.push_back(name + " mouse down " + std::to_string(b) + " buttons " +
                      std::to_string(e.state.buttons));
        return true;
    }
    bool mouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID b) override
    {
        log.push_back(name + " mouse up " + std::to_string(b) + " buttons " +
                      std::to_string(e.state.buttons));
        return true;
    }
};
} // namespace

TEST(InputManager, DispatchesToTheActionListenerFirstThenTheRawOne)
{
    InputManager input(nullptr);
    std::vector<std::string> log;
    Recorder r(log, "r");
    // KC_W has code 17 and is bound here, while KC_Q has code 16 and isn't. An unbound input is
    // still passed to the action listener, with an empty name.
    input.keyActions[17] = "MoveForward";
    input.mouseActions[0] = "Shoot";

    // No listener at all: events are dropped.
    input.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_W, 0));
    EXPECT_TRUE(log.empty());

    input.setActionListener(&r);
    input.setKeyListener(&r);
    input.setMouseListener(&r);
    // The state is left at its defaults, and the manager hands it on as it is. That is why the log
    // shows "buttons 0" even for a press.
    OIS::MouseState state;
    input.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_W, 'w'));
    input.keyReleased(OIS::KeyEvent(nullptr, OIS::KC_Q, 0));
    input.mousePressed(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
    input.mouseReleased(OIS::MouseEvent(nullptr, state), OIS::MB_Right);
    const std::vector<std::string> expected = {"r action down 'MoveForward'",
                                               "r key down 17 text 119",
                                               "r action up ''",
                                               "r key up 16",
                                               "r action down 'Shoot'",
                                               "r mouse down 0 buttons 0",
                                               "r action up ''",
                                               "r mouse up 1 buttons 0"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(input.getMouseButtonNames().at(0), "Left mouse button");
    // Buttons without a name of their own are numbered, and at() would throw if button 5 had no
    // entry.
    EXPECT_EQ(input.getMouseButtonNames().at(5), "Mouse button #5");
}

TEST(InputManager, ListenersReplacedInsideACallbackTakeOverFromTheNextEvent)
{
    InputManager input(nullptr);
    std::vector<std::string> log;
    Recorder second(log, "second");
    // A state change inside the action callback installs new listeners.
    struct Switcher : Recorder
    {
        InputManager& input;
        Recorder& next;
        Switcher(std::vector<std::string>& log, InputManager& input, Recorder& next)
            : Recorder(log, "first"), input(input), next(next)
        {
        }
        void actionPressed(const std::string& a) override
        {
            // Logs under the name "first" before handing over, so the list shows which listener
            // got the action.
            Recorder::actionPressed(a);
            // Both listeners are replaced while the press is still being dispatched. The raw half
            // of this press must nevertheless go to the old key listener, so that one event isn't
            // split between two screens; the release that follows goes to the new ones.
            input.setActionListener(&next);
            input.setKeyListener(&next);
        }
    } first(log, input, second);
    input.setActionListener(&first);
    input.setKeyListener(&first);

    input.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_RETURN, 0));
    input.keyReleased(OIS::KeyEvent(nullptr, OIS::KC_RETURN, 0));
    const std::vector<std::string> expected = {"first action down ''", "first key down 28 text 0",
                                               "second action up ''", "second key up 28"};
    EXPECT_EQ(log, expected);
}

TEST(ScriptedInput, DeliversEachFrameThroughTheInputCallbacks)
{
    // The frames are deliberately out of order and one line ends in a carriage return; comments
    // and empty lines are skipped. The line with two spaces after "text" types a space: the first
    // separates, the second is the character.
    const ScriptedInput parsed = ScriptedInput::parse("# a comment\n"
                                                      "\n"
                                                      "3 mouse up 0\n"
                                                      "2 key down 28\r\n"
                                                      "2 key up 28\n"
                                                      "3 mouse move 10 -5\n"
                                                      "3 mouse move 0 0 120\n"
                                                      "3 mouse down 0\n"
                                                      "4 text \xc3\xa4\n"
                                                      "4 text  \n"
                                                      "5 key down 17 119\n",
                                                      "in.txt");
    // Delivers from a copy, which must therefore carry the parsed events with it.
    ScriptedInput script = parsed;
    InputManager input(nullptr);
    std::vector<std::string> log;
    Recorder r(log, "r");
    input.setKeyListener(&r);
    input.setMouseListener(&r);

    script.deliver(1, input);
    // Nothing is scheduled for frame 1, so nothing may arrive early.
    EXPECT_TRUE(log.empty());
    script.deliver(2, input);
    script.deliver(3, input);
    script.deliver(4, input);
    script.deliver(5, input);
    // The pointer starts at 0,0 and is kept from going negative, so a move by 10 and -5 ends at
    // 10,0. Typed text arrives as a press and release of key 0: the two UTF-8 bytes c3 a4 become
    // the single character 228. Pressing button 0 sets the lowest bit, hence "buttons 1".
    const std::vector<std::string> expected = {"r key down 28 text 0", "r key up 28",
                                               // Same-frame events keep the file's order.
                                               "r mouse up 0 buttons 0", "r mouse move 10,0 z 0",
                                               "r mouse move 10,0 z 120", "r mouse down 0 buttons 1",
                                               "r key down 0 text 228", "r key up 0", "r key down 0 text 32",
                                               "r key up 0",
                                               // A key with the character it typed.
                                               "r key down 17 text 119"};
    EXPECT_EQ(log, expected);
}

TEST(ScriptedInput, BadLinesAreErrorsNamingFileAndLine)
{
    // The rows cover missing, surplus and unknown words as well as values out of range. Frames
    // count from 1, so 0 is refused; a text line takes exactly one character, and a key release
    // takes none. 1114112 is one more than the highest Unicode code point, 1114111.
    const char* bad[] = {"0 key down 28",
                         "x key down 28",
                         "5 key down",
                         "5 key down 300",
                         "5 key press 28",
                         "5 text",
                         "5 text ab",
                         "5 mouse move 1",
                         "5 mouse move 1 2 3 4",
                         "5 mouse down 9",
                         "5 mouse down left",
                         "5 joystick 1",
                         "5 key up 28 119",
                         "5 key down 28 1 2",
                         "5 key down 28 -1",
                         "5 key down 28 1114112"};
    for (const char* line : bad)
    {
        try
        {
            // A valid line goes first, so the error has to give the number of the failing line, 2,
            // and not simply the start of the file.
            ScriptedInput::parse(std::string("1 key down 28\n") + line + "\n", "events.txt");
            ADD_FAILURE() << "accepted: " << line;
        }
        catch (const GameError& e)
        {
            EXPECT_NE(std::string(e.what()).find("\"events.txt\" line 2"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(ScriptedInput::load("/nonexistent/events.txt"), GameError);
}

namespace
{
// Returns an empty string if the file can't be opened, which then fails the searches in the
// recorded text.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

// What goes through the input manager is written in the --input format under its frame, and a
// script replayed from the recording reaches the listeners exactly as the original did.
TEST(InputRecorder, RecordsEveryEventAndReplaysTheSame)
{
    TestFiles::TempDir dir;
    const std::string path = (dir.path / "rec.txt").string();
    // Written exactly as the recorder writes it, with the wheel step spelled out even when it is
    // 0, because the recording is searched for this text unchanged. The move keeps its -5 although
    // the pointer itself stops at 0.
    const std::string script = "2 key down 28\n2 key up 28\n3 mouse move 10 -5 0\n3 mouse move 0 0 120\n"
                               "3 mouse down 0\n4 text \xc3\xa4\n4 text  \n5 mouse up 0\n";
    std::vector<std::string> original, replayed;
    {
        // The block ends before the file is read, so the recorder is destroyed by then.
        InputManager input(nullptr);
        Recorder r(original, "r");
        input.setKeyListener(&r);
        input.setMouseListener(&r);
        InputRecorder recorder(path);
        input.setRecorder(&recorder);
        ScriptedInput played = ScriptedInput::parse(script, "in.txt");
        for (long frame = 1; frame <= 5; ++frame)
        {
            // The frame has to be announced before its events are delivered, since the recorder
            // puts that number in front of each line.
            recorder.beginFrame(frame);
            played.deliver(frame, input);
        }
        // A real keyboard's key carries its character in the same event, a control character too.
        recorder.beginFrame(6);
        input.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_W, 'w'));
        input.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_RETURN, '\r'));
        input.keyReleased(OIS::KeyEvent(nullptr, OIS::KC_RETURN, 0));
        input.keyReleased(OIS::KeyEvent(nullptr, OIS::KC_W, 0));
    }
    const std::string recorded = readFile(path);
    EXPECT_NE(recorded.find(script), std::string::npos) << recorded;
    // A character that comes with its key stays on the key's line, 119 for 'w' and 13 for the
    // carriage return, while key 0 presses are written as text lines.
    EXPECT_NE(recorded.find("6 key down 17 119\n6 key down 28 13\n6 key up 28\n6 key up 17\n"),
              std::string::npos)
        << recorded;

    // A new manager starts with the pointer at 0,0 again. Reusing the first one would shift the
    // logged positions and the two logs would differ.
    InputManager input(nullptr);
    Recorder r(replayed, "r");
    input.setKeyListener(&r);
    input.setMouseListener(&r);
    ScriptedInput replay = ScriptedInput::load(path);
    // One frame more than the script had, for the keys pressed by hand in frame 6.
    for (long frame = 1; frame <= 6; ++frame)
        replay.deliver(frame, input);
    EXPECT_EQ(replayed, original);
}

TEST(InputRecorder, AFileThatCannotBeWrittenIsNamed)
{
    try
    {
        // A file can't be created below /proc, so opening fails whatever rights the test runs
        // with.
        InputRecorder recorder("/proc/no/such/rec.txt");
        ADD_FAILURE() << "opened";
    }
    catch (const GameError& e)
    {
        EXPECT_NE(std::string(e.what()).find("\"/proc/no/such/rec.txt\""), std::string::npos) << e.what();
    }
}
