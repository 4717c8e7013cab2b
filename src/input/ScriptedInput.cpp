/*
 * Turns script lines into events, plays them into an InputManager frame by frame, and writes live
 * events back out in the same line format. Parsing sorts the events by frame, and delivery then
 * walks the list with a cursor that only moves forward, so an event is handed on once. The
 * recorder stamps each line with the frame last given to beginFrame, which therefore has to run
 * before that frame's events arrive. Reader and recorder share one grammar: a change to a line's
 * form on one side needs the same change on the other.
 */
#include "input/ScriptedInput.h"

#include "core/Error.h"
#include "input/InputManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Tarvek
{

namespace
{
// Accepts a word only when all of it is one decimal number that fits a long: "12" passes, "12x"
// fails because strtol stops at the x. The value may be overwritten even when the result is false.
bool parseLong(const std::string& word, long& value)
{
    // Without this test an empty word would pass as 0, since strtol would stop at once on the
    // terminator.
    if (word.empty())
        return false;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    value = std::strtol(word.c_str(), &end, 10);
    return *end == '\0' && errno == 0;
}

// Decodes exactly one UTF-8 character; false for anything else.
bool decodeOneCharacter(const std::string& s, unsigned int& cp)
{
    if (s.empty())
        return false;
    // The lead byte gives the length and the top bits, and each following byte adds six more. For
    // the bytes C3 A9 the length is 2 and cp starts as 3, then becomes (3 << 6) | 0x29 = 0xE9.
    const unsigned char c = static_cast<unsigned char>(s[0]);
    size_t len = 1;
    if (c < 0x80)
        cp = c;
    else if ((c & 0xE0) == 0xC0)
        len = 2, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        len = 3, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        len = 4, cp = c & 0x07;
    else
        return false;
    // Refuses both a cut-off character and a second one behind the first, and keeps the loop below
    // inside the string.
    if (s.size() != len)
        return false;
    for (size_t i = 1; i < len; ++i)
    {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    return true;
}
} // namespace

ScriptedInput ScriptedInput::parse(const std::string& text, const std::string& fileName)
{
    ScriptedInput script;
    std::istringstream lines(text);
    std::string line;
    for (int lineNo = 1; std::getline(lines, line); ++lineNo)
    {
        // The file is read in binary, so a CR LF line end leaves its CR here; "text a" would
        // otherwise seem to hold two characters.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines and # lines are skipped but still counted, so the line number in an error
        // matches the file.
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        // Only builds the error; the caller throws it. It captures by reference, so it quotes the
        // current line, already without its CR.
        auto bad = [&](const std::string& why)
        {
            return GameError("\"" + fileName + "\" line " + std::to_string(lineNo) + ": " + why + ": \"" +
                             line + "\"");
        };

        std::istringstream words(line);
        std::string frameWord, device;
        words >> frameWord >> device;
        ScriptedEvent event;
        // A line with a frame but no device gets past this check and ends in the unknown event
        // error below.
        if (!parseLong(frameWord, event.frame) || event.frame < 1)
            throw bad("the frame must be a number of 1 or more");

        std::vector<std::string> rest;
        if (device == "text")
        {
            // The character is everything after "text " (so a space can be typed too).
            const size_t at = line.find("text", line.find(frameWord) + frameWord.size()) + 5;
            // In "7 text a" the word starts at 2, so the character is at 7. For "7 text" that
            // index lies past the size of 6, where substr would throw its own exception, so the
            // size is tested first.
            if (at > line.size() || !decodeOneCharacter(line.substr(at), event.text))
                throw bad("\"text\" takes exactly one character");
            event.kind = ScriptedEvent::Text;
            script.events.push_back(event);
            continue;
        }
        for (std::string w; words >> w;)
            rest.push_back(w);
        std::vector<long> numbers;
        // Arguments are converted before the verb is looked at, so a word that is no number is
        // reported first, even after an unknown verb.
        for (size_t i = 1; i < rest.size(); ++i)
        {
            long n = 0;
            if (!parseLong(rest[i], n))
                throw bad("\"" + rest[i] + "\" is not a number");
            numbers.push_back(n);
        }
        const std::string verb = rest.empty() ? "" : rest[0];
        if (device == "key" && (verb == "down" || verb == "up"))
        {
            const bool down = verb == "down";
            // The count is tested before numbers[0] is read. Only a press may have a second
            // number, so the character check below concerns presses alone.
            if (numbers.empty() || numbers.size() > (down ? 2u : 1u) || numbers[0] < 0 || numbers[0] > 255)
                throw bad(down
                              ? "a key press takes one OIS key code (0 to 255) and an optional character code"
                              : "a key release takes one OIS key code (0 to 255)");
            if (numbers.size() == 2 && (numbers[1] < 0 || numbers[1] > 0x10FFFF))
                throw bad("a key's character code is a Unicode code point (0 to 1114111)");
            event.kind = down ? ScriptedEvent::KeyDown : ScriptedEvent::KeyUp;
            event.code = static_cast<int>(numbers[0]);
            event.text = numbers.size() == 2 ? static_cast<unsigned int>(numbers[1]) : 0;
        }
        else if (device == "mouse" && verb == "move")
        {
            if (numbers.size() != 2 && numbers.size() != 3)
                throw bad("a mouse move takes DX DY and an optional DZ");
            event.kind = ScriptedEvent::MouseMove;
            event.dx = static_cast<int>(numbers[0]);
            event.dy = static_cast<int>(numbers[1]);
            event.dz = numbers.size() == 3 ? static_cast<int>(numbers[2]) : 0;
        }
        else if (device == "mouse" && (verb == "down" || verb == "up"))
        {
            if (numbers.size() != 1 || numbers[0] < 0 || numbers[0] > 7)
                throw bad("a mouse button event takes one OIS button id (0 to 7)");
            event.kind = verb == "down" ? ScriptedEvent::MouseDown : ScriptedEvent::MouseUp;
            event.code = static_cast<int>(numbers[0]);
        }
        else
            throw bad("unknown event (key down|up, text, mouse move|down|up)");
        script.events.push_back(event);
    }
    // Lines may stand in any frame order, but deliver stops at the first event that is still to
    // come, so the list must ascend. The stable sort keeps a press ahead of its release when both
    // fall in one frame.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    return script;
}

ScriptedInput ScriptedInput::load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw GameError("\"" + path + "\" cannot be opened");
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

void ScriptedInput::deliver(long frame, InputManager& input)
{
    OIS::Keyboard* keyboard = input.getKeyboard();
    OIS::Mouse* mouse = input.getMouse();
    // With a real mouse, its own state moves along, so code that reads the device later
    // sees the same position and buttons as the events said.
    OIS::MouseState& state = mouse ? const_cast<OIS::MouseState&>(mouse->getMouseState()) : ownMouseState;

    // The cursor outlives the call, so later events wait for a later frame. A script object plays
    // through once; nothing here sets the cursor back.
    for (; next < events.size() && events[next].frame <= frame; ++next)
    {
        const ScriptedEvent& e = events[next];
        switch (e.kind)
        {
        case ScriptedEvent::KeyDown:
            input.keyPressed(OIS::KeyEvent(keyboard, static_cast<OIS::KeyCode>(e.code), e.text));
            break;
        case ScriptedEvent::KeyUp:
            input.keyReleased(OIS::KeyEvent(keyboard, static_cast<OIS::KeyCode>(e.code), 0));
            break;
        case ScriptedEvent::Text:
            // Press and release go out in the same frame, so no key stays held after a typed
            // character.
            input.keyPressed(OIS::KeyEvent(keyboard, OIS::KC_UNASSIGNED, e.text));
            input.keyReleased(OIS::KeyEvent(keyboard, OIS::KC_UNASSIGNED, 0));
            break;
        case ScriptedEvent::MouseMove:
            state.X.rel = e.dx;
            state.Y.rel = e.dy;
            state.Z.rel = e.dz;
            // Only the absolute position stops at the window's edge: at 790 of 800, a dx of 20
            // gives 800 while the relative part stays 20. The wheel total has no limit.
            state.X.abs = std::clamp(state.X.abs + e.dx, 0, state.width);
            state.Y.abs = std::clamp(state.Y.abs + e.dy, 0, state.height);
            state.Z.abs += e.dz;
            input.mouseMoved(OIS::MouseEvent(mouse, state));
            // The state is kept between events, so without this reset a following button event
            // would carry the old movement again.
            state.X.rel = state.Y.rel = state.Z.rel = 0;
            break;
        case ScriptedEvent::MouseDown:
            // The button mask changes before the call, so listeners see the new state in the
            // event: button 1 sets bit value 2, and its release clears that bit first.
            state.buttons |= 1 << e.code;
            input.mousePressed(OIS::MouseEvent(mouse, state), static_cast<OIS::MouseButtonID>(e.code));
            break;
        case ScriptedEvent::MouseUp:
            state.buttons &= ~(1 << e.code);
            input.mouseReleased(OIS::MouseEvent(mouse, state), static_cast<OIS::MouseButtonID>(e.code));
            break;
        }
    }
}

namespace
{
// Lines written out together, as with the --stats file.
constexpr long kRecordFlushFrames = 60;

// The character as UTF-8 into out (at least 5 bytes); false for a control character or a
// value that is no character.
bool encodeCharacter(unsigned int cp, char* out)
{
    // Control characters could break the line format, and the surrogate range D800 to DFFF holds
    // no characters. Other values take one to four bytes plus the terminator: 0x20AC becomes E2 82
    // AC.
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp < 0xE000))
        return false;
    char* o = out;
    if (cp < 0x80)
        *o++ = char(cp);
    else if (cp < 0x800)
        *o++ = char(0xC0 | (cp >> 6)), *o++ = char(0x80 | (cp & 0x3F));
    else if (cp < 0x10000)
        *o++ = char(0xE0 | (cp >> 12)), *o++ = char(0x80 | ((cp >> 6) & 0x3F)),
        *o++ = char(0x80 | (cp & 0x3F));
    else
        *o++ = char(0xF0 | (cp >> 18)), *o++ = char(0x80 | ((cp >> 12) & 0x3F)),
        *o++ = char(0x80 | ((cp >> 6) & 0x3F)), *o++ = char(0x80 | (cp & 0x3F));
    *o = '\0';
    return true;
}
} // namespace

InputRecorder::InputRecorder(const std::string& path) : path(path)
{
    file = std::fopen(path.c_str(), "w");
    if (!file)
        throw GameError("option --record: \"" + path + "\" cannot be written: " + std::strerror(errno));
    // The stream uses this memory until it is closed, so the vector must not be resized later.
    // setvbuf has to come before the first write.
    buffer.resize(1 << 16);
    std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    // The leading # makes the parser skip this line on replay.
    std::fputs("# zelvane input recording: replay with --input FILE and the same --fixed-dt\n", file);
}

InputRecorder::~InputRecorder()
{
    // Closing writes out what is still buffered; the buffer is a member and so still exists while
    // this body runs.
    std::fclose(file);
}

void InputRecorder::checkWritten()
{
    // The event methods do not look at the result of their writes. The stream's error flag stays
    // set, so a failure among them shows up here.
    if (std::fflush(file) != 0 || std::ferror(file))
        throw GameError("option --record: \"" + path +
                        "\" cannot be written any more: " + std::strerror(errno));
}

void InputRecorder::beginFrame(long frameNumber)
{
    frame = frameNumber;
    // At frame 60 the lines up to frame 59 are pushed out; a full buffer goes out earlier by
    // itself.
    if (frame % kRecordFlushFrames == 0)
        checkWritten();
}

void InputRecorder::keyDown(int code, unsigned int text)
{
    // A character typed without a key (a "text" line, which replays as a press and release of
    // no key) is written as that line again, readable; its release is part of it.
    char utf8[5];
    // A control character without a key fails the encoding and is written as a key line with its
    // code point instead. The flag then stays false, so its release gets a line too.
    if (code == OIS::KC_UNASSIGNED && encodeCharacter(text, utf8))
    {
        std::fprintf(file, "%ld text %s\n", frame, utf8);
        textReleasePending = true;
        return;
    }
    // A real key carries its character in the same event, as code point: replayed, the
    // listeners get the very event the keyboard gave (control characters included).
    if (text != 0)
        std::fprintf(file, "%ld key down %d %u\n", frame, code, text);
    else
        std::fprintf(file, "%ld key down %d\n", frame, code);
}

void InputRecorder::keyUp(int code)
{
    // Swallows one release for the text line before it; writing it as well would replay a second
    // release.
    if (code == OIS::KC_UNASSIGNED && textReleasePending)
    {
        textReleasePending = false;
        return;
    }
    std::fprintf(file, "%ld key up %d\n", frame, code);
}

void InputRecorder::mouseMove(int dx, int dy, int dz)
{
    // The window system reports the pointer once as the window opens, without a move: a line
    // that changes nothing.
    if (dx == 0 && dy == 0 && dz == 0)
        return;
    // The wheel value is written even when 0, as in "12 mouse move 3 -1 0", which the parser
    // accepts as its three-number form.
    std::fprintf(file, "%ld mouse move %d %d %d\n", frame, dx, dy, dz);
}

void InputRecorder::mouseButton(bool down, int button)
{
    std::fprintf(file, "%ld mouse %s %d\n", frame, down ? "down" : "up", button);
}

} // namespace Tarvek
