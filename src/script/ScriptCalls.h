// What a level script asks of the game, read from its text without running it: the calls
// of the game's script functions with the arguments written as string literals. The data
// checker compares those names with what the level holds, so a misspelt door or trigger is
// found before a player walks into the script that names it.
#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Tarvek
{

struct ScriptCall
{
    std::string function;
    int line = 0; // of the function's name, counted from 1
    // One entry per argument: its text when the argument is a single string literal,
    // nothing when it is any other expression (a variable, a number, a concatenation).
    std::vector<std::optional<std::string>> arguments;
};

// The calls of `functions` in Lua source, in order, including calls nested in other calls'
// arguments. Comments and strings are skipped; method calls ("t:name(...)", "t.name(...)")
// are not the game's functions and are left out; "name 'text'" counts as a call with one
// argument. Unbalanced brackets end the scan quietly: the Lua parser reports those.
std::vector<ScriptCall> findScriptCalls(const std::string& source, const std::set<std::string>& functions);

// "" when the Lua file parses, otherwise Lua's message (naming the file and the line).
std::string luaSyntaxProblem(const std::string& path);

} // namespace Tarvek
