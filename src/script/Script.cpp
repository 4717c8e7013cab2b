#include "script/Script.h"
#include "core/Error.h"

#include <lua.hpp>

#include <cmath>
#include <limits>

namespace Tarvek
{

namespace
{

// Where the host keeps its own address in the Lua registry, for the count hook and the
// host's functions.
const char kHostKey = 0;

// The libraries scripts get, with the functions removed from them.
const struct
{
    const char* name;
    lua_CFunction open;
} kLibraries[] = {{"base", luaopen_base}, {nullptr, nullptr}};
const char* const kRemovedGlobals[] = {"dofile", "loadfile"};

} // namespace

Script::~Script()
{
    if (mLuaState)
        lua_close(mLuaState);
    mLuaState = nullptr;
}

void Script::init()
{
    mLuaState = luaL_newstate();
    if (!mLuaState)
        throw GameError("The script host cannot create its Lua state (out of memory)");
    for (const auto* library = kLibraries; library->open; ++library)
    {
        lua_pushcfunction(mLuaState, library->open);
        lua_pushstring(mLuaState, library->name);
        lua_call(mLuaState, 1, 0);
        lua_settop(mLuaState, 0);
    }
    for (const char* name : kRemovedGlobals)
    {
        lua_pushnil(mLuaState);
        lua_setfield(mLuaState, LUA_GLOBALSINDEX, name);
    }
    lua_pushlightuserdata(mLuaState, const_cast<char*>(&kHostKey));
    lua_pushlightuserdata(mLuaState, this);
    lua_rawset(mLuaState, LUA_REGISTRYINDEX);
    registerFunctions();
}

Script& Script::hostOf(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&kHostKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* host = static_cast<Script*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return *host;
}

void Script::registerFunction(const char* name, int (*function)(lua_State*))
{
    lua_pushcclosure(mLuaState, function, 0);
    lua_setfield(mLuaState, LUA_GLOBALSINDEX, name);
}

void Script::countHook(lua_State* L, lua_Debug*)
{
    Script& host = hostOf(L);
    host.mInstructionsLeft -= 1000;
    if (host.mInstructionsLeft < 0)
    {
        // From now on every instruction fails, so a script's own pcall cannot catch the
        // stop and loop on: the error reaches the run's start.
        lua_sethook(L, &Script::countHook, LUA_MASKCOUNT, 1);
        luaL_where(L, 0); // the running script's line: a hook has no frame of its own
        lua_pushliteral(L, "script ran too long");
        lua_concat(L, 2);
        lua_error(L);
    }
}

void Script::runFile(const std::string& path)
{
    if (!mLuaState)
        throw GameError("The script host is not initialised (running \"" + path + "\")");
    if (mDepth >= kMaxNesting)
        throw GameError("Error running script \"" + path + "\": scripts run each other more than " +
                        std::to_string(kMaxNesting) + " deep");
    if (mDepth == 0)
    {
        mInstructionsLeft = kInstructionBudget;
        lua_sethook(mLuaState, &Script::countHook, LUA_MASKCOUNT, 1000);
    }

    ++mDepth;
    int status = luaL_loadfile(mLuaState, path.c_str());
    if (status == 0)
        status = lua_pcall(mLuaState, 0, 0, 0);
    --mDepth;
    if (mDepth == 0)
        lua_sethook(mLuaState, nullptr, 0, 0);
    if (status == 0)
        return;

    const char* reason = lua_tostring(mLuaState, -1);
    std::string message = "Error running script \"" + path + "\"";
    if (status == LUA_ERRFILE)
        message += ": the file cannot be read";
    else if (reason)
        message += std::string(": ") + reason;
    lua_pop(mLuaState, 1);
    throw GameError(message);
}

int callGuarded(lua_State* L, int (*function)(lua_State*))
{
    {
        try
        {
            return function(L);
        }
        catch (const std::exception& error)
        {
            luaL_where(L, 1);
            lua_pushstring(L, error.what());
            lua_concat(L, 2);
        }
    }
    // Raised only after every C++ object of this call is gone: lua_error does not return.
    return lua_error(L);
}

double numberArg(lua_State* L, int index)
{
    return lua_tonumber(L, index);
}

int intArg(lua_State* L, int index)
{
    const double value = std::trunc(lua_tonumber(L, index));
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
        return 0; // NaN or out of range: no whole number a script could mean
    return static_cast<int>(value);
}

bool boolArg(lua_State* L, int index)
{
    return lua_toboolean(L, index) == 1;
}

std::string stringArg(lua_State* L, int index, const char* function)
{
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    if (!text)
        throw GameError(std::string(function) + ": argument " + std::to_string(index) + " must be a string");
    return std::string(text, length);
}

} // namespace Tarvek
