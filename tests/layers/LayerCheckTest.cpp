// scripts/check_layers.sh over small source trees under the real src/layers.txt: each case
// writes a few files with the includes that matter and expects the check to pass or to name
// the offending line.
#include "TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace
{

// The initial -1 remains if the script could not be started and is also used if a signal ended it.
// Neither 0 nor 1, it fails both kinds of expectation.
struct CheckRun
{
    int status = -1;
    std::string output;
};

// Runs the script in a shell and collects all it prints. The path is put in single quotes so that
// spaces survive, and the error output is joined to the normal one because the pipe carries only
// the latter.
CheckRun runCheck(const std::filesystem::path& src)
{
    const std::string command =
        "bash " ZELVANE_SOURCE_DIR "/scripts/check_layers.sh '" + src.string() + "' 2>&1";
    CheckRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    // A line longer than the buffer arrives in several pieces, which appending puts together
    // again.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    // pclose returns a wait status and not the exit code itself; the code may be extracted only if
    // the process ended normally.
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// One file of a made-up source tree; its path begins with the folder that decides which tier it
// belongs to.
struct SourceFile
{
    const char* path; // below src/
    const char* text;
};

struct Case
{
    const char* what;
    std::vector<SourceFile> files;
    const char* complaint; // a line the check prints; null when the tree passes
};

} // namespace

TEST(LayerCheck, TheTiersKeepTheLevelAndTheScreensApart)
{
    // Level and shell are kept apart in both directions, while both may use services and
    // foundation. Within a tier the order of the list counts, so objects may not include ai, but
    // ai may include objects. The passing case also has ingame and app reaching into shell
    // folders, and includes without a folder, such as "Local.h", which raise no complaint.
    const std::vector<Case> cases = {
        {"an enemy including a screen header",
         {{"ai/Soldier.cpp", "#include \"ai/Soldier.h\"\n#include \"frontend/PauseState.h\"\n"}},
         "src/ai/Soldier.cpp:2: ai (level tier) includes frontend (shell tier)"},
        {"the level world including the screen stack",
         {{"world/Level.cpp", "#include \"states/GameStateManager.h\"\n"}},
         "src/world/Level.cpp:1: world (level tier) includes states (shell tier)"},
        {"an object including the input devices",
         {{"objects/Door.h", "#pragma once\n#include \"input/InputManager.h\"\n"}},
         "src/objects/Door.h:2: objects (level tier) includes input (shell tier)"},
        {"a screen reading the level's objectives",
         {{"frontend/PauseState.cpp", "#include \"script/Objectives.h\"\n"}},
         "src/frontend/PauseState.cpp:1: frontend (shell tier) includes script (level tier)"},
        {"a service including a screen",
         {{"audio/Sound.cpp", "#include \"frontend/TextManager.h\"\n"}},
         "src/audio/Sound.cpp:1: audio (services tier) includes frontend (shell tier)"},
        {"the foundation including a service",
         {{"core/Settings.cpp", "#include \"audio/SoundLibrary.h\"\n"}},
         "src/core/Settings.cpp:1: core (foundation tier) includes audio (services tier)"},
        {"a folder including one after it in its own tier",
         {{"objects/Mine.cpp", "#include \"ai/Enemy.h\"\n"}},
         "src/objects/Mine.cpp:1: objects includes ai, which comes after it in the level tier"},
        {"a folder missing from the list",
         {{"extras/Thing.cpp", "#include \"core/Error.h\"\n"}},
         "src/extras is not listed in layers.txt"},
        {"what every tier may include",
         {{"ai/Enemy.cpp",
           "#include \"objects/Door.h\"\n#include \"audio/Sound.h\"\n#include \"core/Error.h\"\n"},
          {"frontend/MapState.cpp", "#include \"states/Fader.h\"\n#include \"input/InputManager.h\"\n"
                                    "#include \"data/Difficulty.h\"\n#include \"audio/MusicStream.h\"\n"},
          {"ingame/IngameState.cpp", "#include \"frontend/PauseState.h\"\n#include \"ai/Enemy.h\"\n"},
          {"app/Game.cpp", "#include \"ingame/IngameState.h\"\n#include \"frontend/MapState.h\"\n"},
          {"world/Level.cpp", "#include <OgreRoot.h>\n#include \"Local.h\"\n"}},
         nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestFiles::TempDir dir("zelvane_layers");
        // The tree is placed in a folder called src, the prefix with which the expected complaints
        // begin.
        const std::filesystem::path src = dir.path / "src";
        std::filesystem::create_directories(src);
        // The real list is copied, so moving a folder to another tier there can change what these
        // cases should expect. The target folder must exist first, as copy_file doesn't create it.
        std::filesystem::copy_file(ZELVANE_SOURCE_DIR "/src/layers.txt", src / "layers.txt");
        for (const SourceFile& file : c.files)
        {
            // Two files may share a folder; creating one that already exists is not an error.
            std::filesystem::create_directories((src / file.path).parent_path());
            TestFiles::writeAll(src / file.path, file.text);
        }
        const CheckRun run = runCheck(src);
        if (c.complaint)
        {
            // Both are checked, since a script that failed for some other reason could also exit
            // with 1.
            EXPECT_EQ(run.status, 1);
            EXPECT_THAT(run.output, testing::HasSubstr(c.complaint));
        }
        else
        {
            EXPECT_EQ(run.status, 0) << run.output;
        }
    }
}

TEST(LayerCheck, RefusesAMalformedListOfLayers)
{
    // Each list breaks one rule. A tier may build only on tiers declared above it: in the second
    // list shell names level, which follows two lines later. The last list declares the same tier
    // twice.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"tier level on nothing\nworld\n", "tier level builds on nothing, which is not a tier before it"},
        {"tier shell on level\nstates\ntier level\nworld\n",
         "tier shell builds on level, which is not a tier before it"},
        {"core\n", "bad line \"core\" (a folder name, one a line, after a tier line)"},
        {"tier base\ncore physics\n", "bad line \"core physics\""},
        {"tier base\ncore\ntier base\ndata\n", "bad tier line \"tier base\""},
    };
    for (const auto& [layers, complaint] : cases)
    {
        SCOPED_TRACE(layers);
        TestFiles::TempDir dir("zelvane_layers");
        // The list is the only file in the folder, so the complaint has to come from reading it
        // and not from any include.
        TestFiles::writeAll(dir.path / "layers.txt", layers);
        const CheckRun run = runCheck(dir.path);
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.output, testing::HasSubstr(complaint));
    }
}
