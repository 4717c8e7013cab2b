/*
 * Turns the command line into a LaunchOptions value, or throws a GameError saying what was wrong.
 * parseLaunchOptions walks the arguments once, handing numbers and FRAME:FILE pairs to the small
 * parsers at the top, and only then checks the options against each other, so those checks do not
 * depend on the order of the arguments. Zero and the empty string stand for "not given" in the
 * result; the parsing refuses both as values, and the later checks and defaults rely on that. No
 * named file is opened here.
 */
#include "app/LaunchOptions.h"

#include "core/Error.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace Tarvek
{

namespace
{
// The whole text must be one decimal number: strtol stops at the first character it cannot use, so
// "12x" leaves end at the x and is refused. The lower bound refuses "0" and "-3"; zero has to stay
// invalid because the options use it for "not given".
long parseFrame(const std::string& option, const std::string& text)
{
    // strtol signals a number too large for long through errno and never clears it, so a value
    // left by an earlier call would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < 1)
        throw GameError("option " + option + ": \"" + text + "\" is not a frame number (1 or more)");
    return value;
}

// "FRAME:FILE", as --screenshot and --lua take it.
FrameFile parseFrameFile(const std::string& option, const std::string& spec)
{
    // The first colon splits, so the file name may hold more of them: "120:shots:a.png" gives
    // frame 120 and file "shots:a.png".
    const size_t colon = spec.find(':');
    // Only a missing colon or an empty file name is caught here; ":a.png" passes this test and
    // fails in parseFrame, whose message quotes just the empty frame part.
    if (colon == std::string::npos || colon + 1 == spec.size())
        throw GameError("option " + option + ": \"" + spec + "\" is not FRAME:FILE");
    return {parseFrame(option, spec.substr(0, colon)), spec.substr(colon + 1)};
}

// Works like parseFrame, but for a fraction. The step must be written as a number such as 0.02:
// "1/60" is refused because strtof reads only up to the slash.
float parseSeconds(const std::string& option, const std::string& text)
{
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // strtof accepts "inf" and "nan" without setting errno, hence the isfinite test. Zero is
    // refused because a fixedDt of 0 means the real frame time.
    if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(value) || value <= 0)
        throw GameError("option " + option + ": \"" + text + "\" is not a time step in seconds (above 0)");
    return value;
}
} // namespace

// A single-valued option given twice keeps its last value, while --screenshot and --lua append in
// the order given. The first problem found throws, so a caller never receives a half-filled
// result.
LaunchOptions parseLaunchOptions(const std::vector<std::string>& args)
{
    LaunchOptions options;
    for (size_t i = 0; i < args.size(); ++i)
    {
        std::string option = args[i];
        std::string value;
        bool hasValue = false;
        const size_t eq = option.find('=');
        // Splits "--frames=60" into "--frames" and "60". Only the first equals sign counts, so
        // "--lua=5:a=b.lua" keeps "5:a=b.lua" as its value. An argument that does not start with
        // two dashes is left whole.
        if (option.rfind("--", 0) == 0 && eq != std::string::npos)
        {
            value = option.substr(eq + 1);
            option = option.substr(0, eq);
            hasValue = true;
        }
        // Called only by the branches whose option takes a value, so a flag never swallows the
        // argument after it. Without an inline value it takes the next argument, leading dashes or
        // not, and moves i on, which keeps the loop from reading that argument as an option: after
        // "--frames 60", i stands on the 60. The returned reference is to value, which lasts for
        // this pass of the loop.
        auto takeValue = [&]() -> const std::string&
        {
            if (!hasValue)
            {
                if (i + 1 >= args.size())
                    throw GameError("option " + option + " needs a value");
                value = args[++i];
                hasValue = true;
            }
            // Covers both "--stats=" and an empty next argument; an empty string stored in the
            // options would later count as not given.
            if (value.empty())
                throw GameError("option " + option + " needs a value");
            return value;
        };

        // The final else quotes args[i] to show the argument as typed, with any =value part; i has
        // not moved there, because no branch called takeValue. A new option without a value also
        // belongs in the list below this chain.
        if (option == "--help" || option == "-h")
            options.help = true;
        else if (option == "--version")
            options.version = true;
        else if (option == "--log-states")
            options.logStates = true;
        else if (option == "--check-data")
            options.checkData = true;
        else if (option == "--developer-keys")
            options.developerKeys = true;
        else if (option == "--frames")
            options.frames = parseFrame(option, takeValue());
        else if (option == "--fixed-dt")
            options.fixedDt = parseSeconds(option, takeValue());
        else if (option == "--input")
            options.inputFile = takeValue();
        else if (option == "--record")
            options.recordFile = takeValue();
        else if (option == "--stats")
            options.statsFile = takeValue();
        else if (option == "--log-camera")
            options.logCameraFrame = parseFrame(option, takeValue());
        else if (option == "--level")
            options.levelName = takeValue();
        else if (option == "--profile")
            options.profileName = takeValue();
        else if (option == "--benchmark")
            options.benchmarkLevel = takeValue();
        else if (option == "--screenshot")
            options.screenshots.push_back(parseFrameFile(option, takeValue()));
        else if (option == "--lua")
            options.luaFiles.push_back(parseFrameFile(option, takeValue()));
        else
            throw GameError("unknown option \"" + args[i] + "\" (see --help)");

        // hasValue is also true once takeValue has run, so the options without a value have to be
        // listed by name. This refuses "--version=2", which the chain above has already matched.
        if (hasValue &&
            (option == "--help" || option == "-h" || option == "--version" || option == "--log-states" ||
             option == "--check-data" || option == "--developer-keys"))
            throw GameError("option " + option + " takes no value");
    }
    // Both names are empty when neither option is given, and that must not count as a clash.
    if (!options.recordFile.empty() && options.recordFile == options.inputFile)
        throw GameError("option --record would write over its own --input file \"" + options.inputFile +
                        "\"");
    // Comes before the level and profile pairing test, so --check-data with --level alone gets
    // this message instead of a request for a profile.
    if (options.checkData && (!options.levelName.empty() || !options.benchmarkLevel.empty()))
        throw GameError("option --check-data checks every level: it takes no --level or --benchmark");
    // With level and profile both refused here, the pairing test at the end finds two empty names
    // and lets a benchmark through.
    if (!options.benchmarkLevel.empty())
    {
        if (!options.levelName.empty() || !options.profileName.empty() || !options.inputFile.empty())
            throw GameError(
                "option --benchmark plays its own route: it takes no --level, --profile or --input");
        // A count of 0 can only mean that --frames was absent, since parseFrame refuses it.
        if (options.frames == 0)
            options.frames = kBenchmarkFrames;
        // At least one frame must remain after the warm-up: --frames 30 is refused, 31 leaves one
        // frame to count, and the default 900 leaves 870.
        if (options.frames <= kBenchmarkWarmUpFrames)
            throw GameError("option --benchmark needs more than " + std::to_string(kBenchmarkWarmUpFrames) +
                            " frames (--frames)");
        // Comparing a float with exactly 0 works because parseSeconds never returns 0; the field
        // still holds it only when --fixed-dt was not given.
        if (options.fixedDt == 0)
            options.fixedDt = 1.0f / 60.0f;
    }
    // True when exactly one of the two names is empty. An empty levelName then means that the
    // profile came alone, which picks the message.
    if (options.levelName.empty() != options.profileName.empty())
        throw GameError(options.levelName.empty() ? "option --profile is used with --level NAME"
                                                  : "option --level needs --profile NAME as well");
    return options;
}

// Returns one string literal, joined by the language from the adjacent pieces, so it lives as long
// as the program and must not be freed. Joining adds no line breaks: each line carries its own.
const char* launchOptionsHelp()
{
    // The benchmark's 900 frames, 30 uncounted frames and 1/60 s step are typed into this text, so
    // a change to the constants or to the default step in parseLaunchOptions has to be repeated
    // here. The same holds for the option names.
    return "Usage: zelvane [options]\n"
           "Starts the game. Installed, it reads its data from the install prefix and keeps\n"
           "profiles and saves in $XDG_DATA_HOME/zelvane (~/.local/share/zelvane), config.xml in\n"
           "$XDG_CONFIG_HOME/zelvane (~/.config/zelvane). Run from a build folder (data_DEMO beside\n"
           "the binary), it reads and writes config.xml, resources_DEMO.xml, plugins.cfg and\n"
           "data_DEMO in the current folder.\n"
           "\n"
           "Options for tests, benchmarks and scripted runs (frames count from 1):\n"
           "  --frames N              end normally after N rendered frames (exit code 0)\n"
           "  --fixed-dt S            every frame reports S seconds as its time step\n"
           "                          (frame listeners and the physics step alike)\n"
           "  --input FILE            play timed input events from FILE, one a line, delivered at the\n"
           "                          start of their frame through the game's input callbacks:\n"
           "                            FRAME key down CODE [CHAR] FRAME key up CODE   (OIS key codes;\n"
           "                                                       CHAR: the character the key typed,\n"
           "                                                       as Unicode code point)\n"
           "                            FRAME text CHAR            (one character, UTF-8)\n"
           "                            FRAME mouse move DX DY [DZ]\n"
           "                            FRAME mouse down BUTTON    FRAME mouse up BUTTON (OIS ids)\n"
           "                          blank lines and lines starting with # are ignored\n"
           "  --record FILE           write everything the player does (keys, characters, mouse) to\n"
           "                          FILE in the --input format, frame by frame; with --fixed-dt, a\n"
           "                          replay (--input FILE and the same --fixed-dt, level and profile\n"
           "                          state) ends where the recorded run ended\n"
           "  --screenshot FRAME:FILE write the window's contents as PNG after rendering that frame\n"
           "                          (may be given several times)\n"
           "  --log-states            print \"state enter|exit|pause|resume <State>\" for every\n"
           "                          state change on stdout\n"
           "  --stats FILE            write one CSV line per frame: frame number and milliseconds\n"
           "                          for the whole frame, input, sound, level update, physics, render,\n"
           "                          level load and level save (work between frames counts to the next),\n"
           "                          then the renderer's batches, triangles, lights and pixels shaded\n"
           "  --lua FRAME:FILE        run the Lua file FILE in the running level's script host at the\n"
           "                          start of that frame, as a level script runs (the level's script\n"
           "                          functions; may be given several times); a file that cannot be\n"
           "                          read, no level at that frame or a failing script is an error\n"
           "  --log-camera FRAME      print \"camera X Y Z QW QX QY QZ NEAR FAR FOVY\" (the camera's world\n"
           "                          pose, clip distances and vertical view angle in degrees) on\n"
           "                          stdout after rendering that frame\n"
           "\n"
           "Checking data:\n"
           "  --check-data            load every file of the data folder the way the game does, without\n"
           "                          playing: texts of every language, sounds, the campaign map, comics,\n"
           "                          GUI layouts, every level folder with its blueprints, weapons, effects\n"
           "                          and start script, the Lua syntax of every level script and the names\n"
           "                          scripts pass to the game; prints every problem found (\"problem: \"\n"
           "                          lines naming the file) and exits with 0 only when there is none\n"
           "\n"
           "Developer aids:\n"
           "  --developer-keys        in a level, F11 sets off a damaging test explosion where the\n"
           "                          camera looks (for tuning effects; off for players)\n"
           "  --level NAME            skip the front end and play the level NAME (a folder of\n"
           "                          data_DEMO/levels); needs --profile\n"
           "  --profile NAME          the player profile to play with: made current, created first\n"
           "                          when it does not exist; used with --level\n"
           "\n"
           "Benchmark:\n"
           "  --benchmark LEVEL       play the level LEVEL along a fixed route (walking a square and\n"
           "                          firing now and then) with a fixed step of 1/60 s for 900 frames\n"
           "                          (--fixed-dt and --frames change them), touching no profile, and\n"
           "                          print one line: the frames counted (the first 30 are not), the\n"
           "                          median and 99th percentile of the frame time, the level update,\n"
           "                          the physics step and rendering, the peak memory, and the\n"
           "                          renderer's batches, triangles, lights and pixels shaded per frame\n"
           "\n"
           "  --help, -h              show this text and end\n"
           "  --version               print the version and end\n"
           "\n"
           "Controls (the keys of a new profile; Options > Controls changes them):\n"
           "  W A S D                 move forward, left, back, right\n"
           "  mouse                   turn and aim\n"
           "  left mouse button       fire the held weapon\n"
           "  right mouse button      draw cyber energy (CE) from what the reticle points at, or give\n"
           "                          it to a CE receiver there\n"
           "  mouse wheel             change weapons\n"
           "  E                       use what you stand at (consoles, doors)\n"
           "  1 2 3                   the CE powers: EMP, heal, destruction\n"
           "  Tab                     hide or show the map\n"
           "  F5 / F9                 quick-save / quick-load\n"
           "  F10                     options\n"
           "  Escape                  pause (again: resume); in menus, back\n"
           "\n"
           "Exit code: 0 for a normal end; non-zero after an error, which is printed on stderr\n"
           "as \"ERROR: <message>\".\n";
}

std::string versionLine()
{
    // No line break is added, so the caller has to end the line.
    return std::string("zelvane ") + ZELVANE_VERSION;
}

} // namespace Tarvek
