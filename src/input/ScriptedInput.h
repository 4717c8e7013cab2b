// Timed input events from a text file (--input), delivered at the start of their frame
// through the same InputManager callbacks that OIS calls, so everything behind them behaves
// as with real devices. Owned by the entry point's automation for the whole process.
#pragma once
#include <OISMouse.h>

#include <cstddef>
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
    // order of the file. A key-down carries no text; a Text event is a press and release of
    // OIS::KC_UNASSIGNED carrying the character.
    void deliver(long frame, InputManager& input);

private:
    std::vector<ScriptedEvent> events; // sorted by frame, file order kept within a frame
    size_t next = 0;
    OIS::MouseState ownMouseState; // used when there is no real mouse
};

} // namespace Tarvek
