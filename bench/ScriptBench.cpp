// Level scripts in a frame: a 30-line trigger script run through the game's script host
// (file load included), and single script-function calls from Lua. Goal: a trigger run
// under 100 µs, so that no script run shows in a frame.
#include "script/NoScriptHooks.h"
#include "core/LevelContext.h"
#include "script/GameScript.h"
#include "script/ScriptTable.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

using QuietHooks = Tarvek::NoScriptHooks;

// A level folder in the temporary folder with the tables and the host of one stay.
struct ScriptBed
{
    ScriptBed()
    {
        std::filesystem::create_directories(folder / "scripts");
        scripts.setLevelFolder(folder.string());
        vars.createVar("visits");
        vars.createVar("counter");
        flags.createFlag("door_open");
    }
    ~ScriptBed() { std::filesystem::remove_all(folder); }
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder / "scripts" / name) << text;
    }

    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zelvane_script_bench_" + std::to_string(::getpid()));
    Tarvek::ScriptVars vars;
    Tarvek::ScriptFlags flags;
    QuietHooks hooks;
    Tarvek::LevelContext level{vars, flags};
    Tarvek::GameScript scripts{hooks, level};
};

// Thirty lines of the kind a trigger runs: counters, flags, a little arithmetic and branching.
const char* const kTriggerScript = R"(-- a trigger of a busy level
incVar("visits")
local visits = getVar("visits")
if visits > 1000000 then
    setVar("visits", 0)
end
local open = getFlag("door_open")
if not open then
    setFlag("door_open", true)
else
    flipFlag("door_open")
end
local total = 0
for i = 1, 10 do
    total = total + i * visits
end
setVar("counter", total % 1000)
local message = "visit " .. visits
if #message > 100 then
    error("message too long")
end
local spread = getRandomFloat(-1, 1)
if spread > 2 then
    error("random out of range")
end
local a, b, c = 1, 2, 3
a = a + b * c
b = a - c
c = a * b
setVar("counter", getVar("counter") + 1)
)";

void BM_TriggerScriptRun(benchmark::State& state)
{
    ScriptBed bed;
    bed.write("trigger.lua", kTriggerScript);
    for (auto _ : state)
        bed.scripts.runLevelScript("trigger.lua");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TriggerScriptRun)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_ScriptFunctionCall(benchmark::State& state)
{
    ScriptBed bed;
    lua_State* L = bed.scripts.getLuaState();
    luaL_loadstring(L, "incVar('visits')");
    const int chunk = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state)
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
        if (lua_pcall(L, 0, 0, 0) != 0)
        {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScriptFunctionCall)->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace
