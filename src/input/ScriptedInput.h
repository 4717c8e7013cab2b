// Timed input events from a text file (--input), delivered at the start of their frame
// through the same InputManager callbacks that OIS calls, so everything behind them behaves
// as with real devices. Owned by the entry point's automation for the whole process.
#pragma once
#include <OISMouse.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace Tarvek
{

class InputManager;

struct ScriptedEvent
{
    enum Kind
    {
        KeyDown,
        KeyUp,
        Text,
        MouseMove,
        MouseDown,
        MouseUp
    };
    long frame = 0;
    Kind kind = KeyDown;
    int code = 0;          // OIS key code or mouse button id
    unsigned int text = 0; // Unicode code point of a Text event
    int dx = 0, dy = 0, dz = 0;
};

class ScriptedInput
{
public:
    ScriptedInput() = default;
    // Parses the lines of a script; fileName names it in errors (GameError with the line).
    static ScriptedInput parse(const std::string& text, const std::string& fileName);
    static ScriptedInput load(const std::string& path);

    const std::vector<ScriptedEvent>& getEvents() const { return events; }

    // Delivers every event of this frame (and any earlier one not yet delivered), in the
    // order of the file. A key-down carries the character given on its line (none when
    // left out); a Text event is a press and release of OIS::KC_UNASSIGNED carrying the
    // character.
    void deliver(long frame, InputManager& input);

private:
    std::vector<ScriptedEvent> events; // sorted by frame, file order kept within a frame
    size_t next = 0;
    OIS::MouseState ownMouseState; // used when there is no real mouse
};

// Writes what the player does in the format ScriptedInput reads, each event under the frame
// it came in (--record): replayed with --input and the same fixed time step, a run ends in the
// same state. Every event the InputManager hands on is written, so a recording made while
// another script plays holds that script's events too.
class InputRecorder
{
public:
    // Creates or empties the file; throws GameError naming it when it cannot be written.
    explicit InputRecorder(const std::string& path);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // The frame the next events belong to; writes the lines of earlier frames out now and
    // then, so a run that ends badly keeps nearly all of them. Throws GameError naming the
    // file when it can no longer be written.
    void beginFrame(long frame);
    // A key with its character (0 for none): "key down CODE CHAR", the character as code
    // point. A character without a key (a replayed "text" line) is a "text" line again.
    void keyDown(int code, unsigned int text);
    void keyUp(int code);
    void mouseMove(int dx, int dy, int dz);
    void mouseButton(bool down, int button);

private:
    void checkWritten();

    std::string path;
    std::FILE* file = nullptr;
    std::vector<char> buffer;
    long frame = 1;
    bool textReleasePending = false; // a "text" line was written; its release of no key is in it
};

} // namespace Tarvek
