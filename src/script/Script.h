// A Lua 5.1 host: one Lua state with the base library only, the host's C functions, and
// running whole script files. Scripts cannot read files themselves ("dofile" and
// "loadfile" are removed), a run that goes on too long is stopped, and scripts that run
// each other cannot nest without end.
#pragma once
#include <string>

struct lua_State;
struct lua_Debug;

namespace Tarvek
{

class Script
{
public:
    // Lua instructions one outermost run may take; a script that loops without end is
    // stopped with "script ran too long" instead of hanging the game.
    static constexpr long kInstructionBudget = 20'000'000;
    // How deep script runs may nest (a script running a script running ...).
    static constexpr int kMaxNesting = 32;

    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;
    virtual ~Script();

    // Loads the file and runs its main chunk once. A missing file, a syntax error or a
    // run-time error throws GameError "Error running script \"<path>\": <Lua's reason>",
    // where the reason names the file and line.
    virtual void runFile(const std::string& path);

    lua_State* getLuaState() const { return mLuaState; }

    // The host of a Lua state it made: how the host's C functions, which Lua calls with the
    // state alone, find their host.
    static Script& hostOf(lua_State* L);

protected:
    Script() = default;
    // Creates the Lua state, opens the base library and registers the host's functions.
    // Called once by the derived constructor, so that registerFunctions sees the whole host.
    void init();
    // Registers the host's C functions as Lua globals.
    virtual void registerFunctions() = 0;
    // Registers one C function as the global name.
    void registerFunction(const char* name, int (*function)(lua_State*));

private:
    static void countHook(lua_State* L, lua_Debug* ar);

    lua_State* mLuaState = nullptr;
    int mDepth = 0;
    long mInstructionsLeft = 0;
};

// The body of a host function in the form Lua calls: runs function(L) and turns any
// exception it throws into a Lua error carrying its message and the calling script's line,
// so that C++ errors never unwind through Lua's C frames.
int callGuarded(lua_State* L, int (*function)(lua_State*));
template <int (*Function)(lua_State*)> int guarded(lua_State* L)
{
    return callGuarded(L, Function);
}

// Argument readers with the conventions of the game's script functions: arguments by
// position from 1, numbers missing or not numbers read as 0, booleans true unless nil or
// false, strings required (a missing string throws naming the function and position).
double numberArg(lua_State* L, int index);
int intArg(lua_State* L, int index); // truncated toward zero
bool boolArg(lua_State* L, int index);
std::string stringArg(lua_State* L, int index, const char* function);

} // namespace Tarvek
