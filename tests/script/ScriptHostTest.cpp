/*
 * Runs real Lua scripts from a temporary level folder through GameScript and checks what they
 * change. The fixture's run() writes the text to run.lua, starts it and returns the error message,
 * or "no error". Script effects arrive in two places: variables, flags and objectives change in
 * the tables that LevelContext ties together, while everything else reaches the hooks, which
 * record it as text. The Lua state lives as long as the fixture, so runs within one test share
 * their globals, but tests don't.
 */
#include "ErrorOf.h"
#include "TestFiles.h"
#include "core/LevelContext.h"
#include "script/GameScript.h"
#include "script/Objectives.h"
#include "script/ScriptTable.h"

#include <gtest/gtest.h>
#include <lua.hpp>

using namespace Tarvek;
using TestKit::errorOf;

namespace
{

// Writes every hook call as one line into a single list, so a test can compare the order of calls
// across different hooks. Numbers are cut to int, which keeps the text exact: 4.5 seconds is
// recorded as 4.
struct RecordingHooks : GameScriptHooks
{
    std::vector<std::string> calls;
    void playMusic(const std::string& fileName) override { calls.push_back("music " + fileName); }
    void stopMusic() override { calls.push_back("stop music"); }
    void setCamera(const Ogre::Vector3& p, const Ogre::Vector3& t) override
    {
        // Mixing two parts of p with one of t shows where the arguments go: setCamera(1, 2, 3, 4,
        // 5) fills p with 1, 2, 3 and starts t with 4, 5, giving "camera 1 3 5".
        calls.push_back("camera " + std::to_string(int(p.x)) + " " + std::to_string(int(p.z)) + " " +
                        std::to_string(int(t.y)));
    }
    void addPlayerWeapon(const std::string& weapon) override { calls.push_back("weapon " + weapon); }
    void showObjectiveCompleted() override { calls.push_back("objective notice"); }
    void showSecretFound() override { calls.push_back("secret notice"); }
    void flagsChanged() override { calls.push_back("flags"); }
    void showGUIMessage(const std::string& text, const std::string& set, const std::string& image,
                        float seconds) override
    {
        calls.push_back("message " + text + " " + set + "/" + image + " " + std::to_string(int(seconds)));
    }
    void hideGUIMessage() override { calls.push_back("hide message"); }
    void showMapPoint(const std::string& name, bool visible) override
    {
        calls.push_back("map point " + name + (visible ? " shown" : " hidden"));
    }
    void playStructureAnimation(const std::string& name, const std::string& animation, bool loop) override
    {
        calls.push_back("animation " + name + " " + animation + (loop ? " looping" : " once"));
    }
    void moveDoor(const std::string& name, bool open) override
    {
        calls.push_back((open ? "open " : "close ") + name);
    }
    void bindTeleporters(const std::string& first, const std::string& second) override
    {
        calls.push_back("pair " + first + " " + second);
    }
    void setActiveEnemyGenerator(const std::string& name, bool active) override
    {
        calls.push_back("generator " + name + (active ? " on" : " off"));
    }
    void showComic(const std::string& name) override { calls.push_back("comic " + name); }
    void showFinalComic(const std::string& name, float seconds) override
    {
        calls.push_back("final comic " + name + " " + std::to_string(int(seconds)));
    }
    void enablePlayerCE() override { calls.push_back("CE"); }
    void learnPower(const std::string& name) override { calls.push_back("power " + name); }
};

// A level folder with a "scripts" folder, the tables and the host of one in-game stay.
struct ScriptHostTest : testing::Test
{
    ScriptHostTest()
    {
        // Scripts are looked up in this subfolder, although setLevelFolder is given its parent.
        std::filesystem::create_directories(folder.path / "scripts");
        // Lua takes a plain function pointer, so the lambda can't capture the fixture. It gets the
        // host from the Lua state instead and stores its result in a static list.
        scripts.setLevelFolder(folder.path.string());
        // A probe scripts call to see where they would spawn objects.
        lua_register(scripts.getLuaState(), "recordPosition",
                     [](lua_State* L)
                     {
                         const Ogre::Vector3& p =
                             static_cast<GameScript&>(Script::hostOf(L)).getScriptPosition();
                         gPositions.push_back(std::to_string(int(p.x)) + " " + std::to_string(int(p.y)) +
                                              " " + std::to_string(int(p.z)));
                         // The count of values handed back to the script.
                         return 0;
                     });
        // The static list outlives each fixture, so entries of an earlier test have to be dropped
        // here.
        gPositions.clear();
    }
    void write(const std::string& name, const std::string& text)
    {
        TestFiles::writeAll(folder.path / "scripts" / name, text);
    }
    std::string path(const std::string& name) const { return (folder.path / "scripts" / name).string(); }
    // Each call overwrites the same run.lua, so an expected error message can be built from
    // path("run.lua"). Tables and Lua globals keep what earlier calls in the test left.
    std::string run(const std::string& text)
    {
        write("run.lua", text);
        return errorOf([&] { scripts.runLevelScript("run.lua"); });
    }

    static inline std::vector<std::string> gPositions;
    TestFiles::TempDir folder{"zelvane_scripts"};
    ScriptVars vars;
    ScriptFlags flags;
    LevelObjectiveManager objectives;
    RecordingHooks hooks;
    // Order matters here: the context is built from the three tables above it, and the host below
    // from the hooks and the context. Destruction runs in reverse, so the host goes before what it
    // uses.
    LevelContext level{vars, flags, objectives};
    GameScript scripts{hooks, level};
};

} // namespace

TEST_F(ScriptHostTest, EveryFunctionIsRegisteredInOrder)
{
    const auto& functions = GameScript::functions();
    // Fatal on a mismatch, so the index 16 below is not reached with a shorter list.
    ASSERT_EQ(functions.size(), 48u);
    EXPECT_STREQ(functions.front().name, "setVar");
    // Scripts call the function by exactly this spelling, as the objectives test below does.
    EXPECT_STREQ(functions[16].name, "getObjetiveCounter");
    EXPECT_STREQ(functions.back().name, "addPlayerWeapon");
    for (const auto& function : functions)
    {
        // Pushes one value, which the pop at the end of the loop removes again. Otherwise the
        // stack would grow by one entry per function.
        lua_getglobal(scripts.getLuaState(), function.name);
        EXPECT_TRUE(lua_isfunction(scripts.getLuaState(), -1)) << function.name;
        lua_pop(scripts.getLuaState(), 1);
    }
}

TEST_F(ScriptHostTest, ArgumentsFollowTheScriptConventions)
{
    // Numbers truncate toward zero, missing numbers read 0, missing booleans false, any
    // value but nil and false is true, incVar always adds exactly one.
    ASSERT_EQ(
        run("createVar('a') setVar('a', 2.9) createVar('b') setVar('b', -2.9) createVar('c') setVar('c')\n"
            "createVar('d') incVar('d', 10)\n"
            "createFlag('f') setFlag('f', 0) createFlag('g') setFlag('g', true) setFlag('g')\n"
            "createFlag('h') flipFlag('h')\n"
            "if getVar('A') ~= 2 or getFlag('f') ~= true then error('read back') end\n"
            "local r = getRandomFloat(5, 5) if r ~= 5 then error('random ' .. r) end\n"
            "setCamera(1, 2, 3, 4, 5) playMusic('theme.ogg') stopMusic() addPlayerWeapon('shotgun')\n"
            "showGUIMessage('Tutorial_Move', 'TarvekLook', 'MouseArrow', 4.5) hideGUIMessage()\n"
            "showMapPoint('exit', true) showMapPoint('console') showComic('Comic03') "
            "showFinalComic('Comic04', 2.5) getCE()\n"
            "getEMPPower() getHealPower() getDestructionPower()\n"
            "openDoor('door_a') closeDoor('door_a') bindTeleporters('pad_a', 'pad_b')\n"
            "setActiveEnemyGenerator('gen_a', false) setActiveEnemyGenerator('gen_a', 1)"),
        "no error");
    // 2.9 is stored as 2 and -2.9 as -2, where rounding down would give -3. The script's own check
    // also shows that getVar('A') finds the variable created as 'a'.
    EXPECT_EQ(vars.getVar("a"), 2);
    EXPECT_EQ(vars.getVar("b"), -2);
    EXPECT_EQ(vars.getVar("c"), 0);
    EXPECT_EQ(vars.getVar("d"), 1);
    // f was set with 0, which Lua counts as true. The second setFlag('g') has no value and turns g
    // off again, and h was flipped once from its initial false.
    EXPECT_TRUE(flags.getFlag("f"));
    EXPECT_FALSE(flags.getFlag("g"));
    EXPECT_TRUE(flags.getFlag("h"));
    // The four "flags" entries come from three setFlag calls and one flipFlag; creating a flag
    // sends no notice. The power getters each report the power they teach.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"flags",
                                                     "flags",
                                                     "flags",
                                                     "flags",
                                                     "camera 1 3 5",
                                                     "music theme.ogg",
                                                     "stop music",
                                                     "weapon shotgun",
                                                     "message Tutorial_Move TarvekLook/MouseArrow 4",
                                                     "hide message",
                                                     "map point exit shown",
                                                     "map point console hidden",
                                                     "comic Comic03",
                                                     "final comic Comic04 2",
                                                     "CE",
                                                     "power emp",
                                                     "power heal",
                                                     "power destruction",
                                                     "open door_a",
                                                     "close door_a",
                                                     "pair pad_a pad_b",
                                                     "generator gen_a off",
                                                     "generator gen_a on"}));
    // A missing string has no default, unlike a missing number or boolean, so the call fails. The
    // path appears twice: first from the host's prefix, then from Lua's own position in front of
    // the reason.
    EXPECT_EQ(run("getVar()"), "Error running script \"" + path("run.lua") + "\": " + path("run.lua") +
                                   ":1: getVar: argument 1 must be a string");
}

TEST_F(ScriptHostTest, ObjectivesAreAddedCountedAndCompletedOnceFromScripts)
{
    ASSERT_EQ(
        run("addObjective('reach', 'Objective_Reach', true) addObjective('crates', 'Objective_Crates')\n"
            "setObjectiveCounterMax('crates', 5.7) setObjectiveCounter('crates', "
            "getObjectiveCounterMax('crates') - 2)\n"
            "if getObjetiveCounter('crates') ~= 3 then error('counter') end\n"
            "setObjectiveComplete('reach') showSecretFound()\n"
            "if not isObjectiveComplete('reach') or isObjectiveComplete('crates') then error('complete') "
            "end"),
        "no error");
    // Display follows the order of adding, so "reach" stays before "crates" although it sorts
    // after it by name. The script's counter check passes because 5.7 is cut to 5 and 5 - 2 is 3.
    EXPECT_EQ(objectives.displayOrder(), (std::vector<std::string>{"reach", "crates"}));
    EXPECT_FALSE(objectives.getObjective("crates").isPrimary);
    // Completing "reach" gives the one objective notice. Adding objectives and changing counters
    // give none.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"objective notice", "secret notice"}));
    // Completing an objective twice is an error for the script, not a silent repeat.
    EXPECT_NE(run("setObjectiveComplete('reach')").find(":1: Objective \"reach\" is already complete."),
              std::string::npos);
    EXPECT_NE(run("getObjetiveCounter('nope')").find(":1: An objective named \"nope\" doesn't exist"),
              std::string::npos);
}

TEST_F(ScriptHostTest, AGameErrorStopsTheScriptAtItsLineAndNamesFileLineAndReason)
{
    // Makes the script's second line fail as a duplicate.
    vars.createVar("x");
    EXPECT_EQ(run("setVar('x', 1)\ncreateVar('x')\nsetVar('x', 2)"),
              "Error running script \"" + path("run.lua") + "\": " + path("run.lua") +
                  ":2: A variable named \"x\" already exists");
    // The first line's effect stays and the third line never ran: a failed script is stopped, not
    // rolled back.
    EXPECT_EQ(vars.getVar("x"), 1);

    const struct
    {
        const char* script;
        const char* reason;
    } cases[] = {
        {"x = = 1", ":1: unexpected symbol near '='"},
        {"\nlocal t = nil\nt.field = 1", ":3: attempt to index local 't' (a nil value)"},
        {"error('custom')", ":1: custom"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.script),
                  "Error running script \"" + path("run.lua") + "\": " + path("run.lua") + c.reason)
            << c.script;
    // No Lua code was loaded here, so the message has no line number.
    EXPECT_EQ(errorOf([&] { scripts.runLevelScript("missing.lua"); }),
              "Error running script \"" + path("missing.lua") + "\": the file cannot be read");
}

TEST_F(ScriptHostTest, ScriptsCannotReadFilesLeaveTheirFolderRunForeverOrNestWithoutEnd)
{
    EXPECT_EQ(run("if dofile ~= nil or loadfile ~= nil then error('file access') end"), "no error");
    // The folder check covers both ways in: a start from the game with a parent path, and
    // runScript from inside a script with an absolute path.
    EXPECT_NE(errorOf([&] { scripts.runLevelScript("../level.xml"); }).find("leaves its folder"),
              std::string::npos);
    EXPECT_NE(run("runScript('/etc/passwd')").find("leaves its folder"), std::string::npos);

    const std::string endless = run("while true do end");
    EXPECT_NE(endless.find(":1: script ran too long"), std::string::npos) << endless;
    // A script's own pcall cannot swallow the stop and carry on.
    EXPECT_NE(run("while true do pcall(function() while true do end end) end").find("script ran too long"),
              std::string::npos);
    // After a stopped run the next one has its whole budget again.
    EXPECT_EQ(run("local n = 0 for i = 1, 100000 do n = n + i end"), "no error");

    // Calls itself on every level, so it ends only when the nesting limit raises an error.
    write("self.lua", "runScript('self.lua')");
    EXPECT_NE(errorOf([&] { scripts.runLevelScript("self.lua"); }).find("more than 32 deep"),
              std::string::npos);
    // Would fail if the nesting depth were not counted back down after the error.
    EXPECT_EQ(run("createVar('after')"), "no error");
}

TEST_F(ScriptHostTest, OnlyPositionBoundRunsSeeTheirPositionAndNestedRunsKeepTheOuterOne)
{
    write("inner.lua", "recordPosition()");
    write("outer.lua", "recordPosition() runScript('inner.lua')");
    scripts.runLevelScript("outer.lua");
    scripts.runLevelScriptAt("outer.lua", {10, 20, 30});
    scripts.runLevelScript("inner.lua");
    // Two entries per run of outer.lua, one from itself and one from the inner script it starts.
    // Without a position both read zero, with one both read 10 20 30, and the last run reads zero
    // again, so a position does not linger.
    EXPECT_EQ(gPositions, (std::vector<std::string>{"0 0 0", "0 0 0", "10 20 30", "10 20 30", "0 0 0"}));

    write("broken.lua", "recordPosition() error('stop')");
    EXPECT_THROW(scripts.runLevelScriptAt("broken.lua", {1, 2, 3}), GameError);
    // The position is reset even when the script ends with an error; otherwise the next run
    // without a position would see 1 2 3.
    EXPECT_EQ(scripts.getScriptPosition(), Ogre::Vector3::ZERO);
}

TEST_F(ScriptHostTest, LuaGlobalsCarryOverFromRunToRun)
{
    // The first run finds counter nil and stores 0 + 1. The second finds that 1 and makes it 2,
    // which it copies into a variable the test can read.
    ASSERT_EQ(run("counter = (counter or 0) + 1"), "no error");
    ASSERT_EQ(run("counter = (counter or 0) + 1 createVar('seen') setVar('seen', counter)"), "no error");
    EXPECT_EQ(vars.getVar("seen"), 2);
}
