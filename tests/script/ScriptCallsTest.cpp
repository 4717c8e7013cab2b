/*
 * Checks two ways of examining Lua source without running it. findScriptCalls takes a text and a
 * set of function names and returns the calls it finds, which describe flattens into one string
 * for comparison. luaSyntaxProblem takes a path and returns an empty string if the file parses,
 * otherwise a message.
 */
#include "script/ScriptCalls.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

using namespace Tarvek;
using namespace TestFiles;

namespace
{
const std::set<std::string> kFunctions = {"openDoor", "setFlag", "getFlag", "showGUIMessage", "runScript"};

std::string describe(const std::vector<ScriptCall>& calls)
{
    std::string text;
    for (const ScriptCall& call : calls)
    {
        text += call.function + "@" + std::to_string(call.line) + "(";
        for (const auto& argument : call.arguments)
            text += (argument ? "'" + *argument + "'" : std::string("?")) + ",";
        text += ") ";
    }
    return text;
}
} // namespace

TEST(ScriptCalls, ReadsLiteralArgumentsOfTheGamesFunctions)
{
    struct Case
    {
        const char* source;
        const char* expected;
    } cases[] = {
        {"openDoor(\"door_a\")", "openDoor@1('door_a',) "},
        {"setFlag('card_B', true)", "setFlag@1('card_B',?,) "},
        {"openDoor(name)\nopenDoor(\"a\" .. n)", "openDoor@1(?,) openDoor@2(?,) "},
        {"if getFlag(\"x\") then openDoor(\"d\") end", "getFlag@1('x',) openDoor@1('d',) "},
        // Nested calls count too; numbers and tables are arguments like any other.
        {"showGUIMessage(\"msg\", \"\", \"\", 4.5e1)\nsetFlag(\"f\", getFlag(\"g\"))",
         "showGUIMessage@1('msg','','',?,) setFlag@2('f',?,) getFlag@2('g',) "},
        {"runScript \"next.lua\"", "runScript@1('next.lua',) "},
        // Comments, strings and fields that look like calls are not calls.
        {"-- openDoor(\"gone\")\n--[[ openDoor(\"gone\")\n]] openDoor(\"here\")", "openDoor@3('here',) "},
        {"local s = \"openDoor('x')\" t.openDoor(\"y\") t:openDoor(\"z\")", ""},
        {"local s = [==[\nopenDoor('x')]==] openDoor([[long]])", "openDoor@2('long',) "},
        {"openDoor(\"a\\\"b\\65\")", "openDoor@1('a\"bA',) "},
        {"openDoor", ""},
        {"openDoor(\"a\", (", ""},
        {"unknownCall(\"a\")", ""},
    };
    // An outer call is listed before those inside its arguments. Line breaks inside comments and
    // long strings still count, and a call left unclosed at the end of the text yields nothing.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, describe(findScriptCalls(c.source, kFunctions))) << c.source;
}

TEST(ScriptCalls, SyntaxProblemsNameTheFileAndLine)
{
    TempDir dir("script_calls");
    writeAll(dir.path / "good.lua", "setFlag(\"a\", true)\n");
    // The call lacks its closing bracket and the if its end, so parsing fails.
    writeAll(dir.path / "bad.lua", "if x then\nsetFlag(\"a\"\n");
    EXPECT_EQ("", luaSyntaxProblem((dir.path / "good.lua").string()));
    const std::string problem = luaSyntaxProblem((dir.path / "bad.lua").string());
    EXPECT_NE(std::string::npos, problem.find("bad.lua:")) << problem;
    // A file that can't be read is reported as a problem too, not taken as an empty script.
    EXPECT_NE("", luaSyntaxProblem((dir.path / "missing.lua").string()));
}
