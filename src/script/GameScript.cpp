/*
 * Gives Lua level scripts the functions they act on the game with, and runs those scripts from the
 * level's folder. A function reads its arguments from the Lua stack, finds the GameScript behind
 * the calling state through host, then acts on a manager of its LevelContext or on its
 * GameScriptHooks. Bad arguments are reported by throwing GameError, so the functions are
 * registered wrapped in guarded, not bare. The constructor builds the Lua state and registers the
 * table; a level folder must be set after that before a level script can run. The script position
 * is state shared by runLevelScriptAt and the spawning functions.
 */
#include "script/GameScript.h"
#include "audio/SoundManager.h"
#include "core/AutoIncrement.h"
#include "core/DataError.h"
#include "core/Error.h"
#include "core/LevelContext.h"
#include "core/TextForms.h"
#include "data/MeshManager.h"
#include "data/ObjectType.h"
#include "script/Objectives.h"
#include "script/ScriptTable.h"
#include "script/Trigger.h"
#include "world/Level.h"

#include <OgreMath.h>
#include <lua.hpp>

namespace Tarvek
{

namespace
{

// Script functions push at most one result.
int pushNumber(lua_State* L, double value)
{
    lua_pushnumber(L, value);
    return 1;
}
int pushBool(lua_State* L, bool value)
{
    lua_pushboolean(L, value ? 1 : 0);
    return 1;
}

// The host that runs the script calling a function, and the level it runs in.
GameScript& host(lua_State* L)
{
    // The downcast is unchecked. It holds because Script::init stored this host's own address in
    // the Lua registry, so these functions must be registered only with a GameScript.
    return static_cast<GameScript&>(Script::hostOf(L));
}
const LevelContext& level(lua_State* L)
{
    return host(L).level();
}

// Each call draws a new number from the level's AutoIncrement; a draw of 7 gives "__auto_name__7".
std::string autoName(lua_State* L)
{
    return "__auto_name__" + std::to_string(level(L).get<AutoIncrement>().next());
}

// Enemies that join a running level count into its total as their kills will.
template <class Spawn> void countingEnemies(const LevelContext& context, Spawn spawn)
{
    // The count is taken from the registry before and after spawn, so the callback need not report
    // how many enemies it made: 4 before and 6 after adds 2 to the total.
    Level& level = context.get<Level>();
    const size_t before = level.getRegistry().getEnemies().size();
    spawn(level);
    const size_t after = level.getRegistry().getEnemies().size();
    // The sizes are unsigned: if the registry shrank meanwhile, the subtraction would wrap to a
    // huge number, so only growth is counted.
    if (after > before)
        context.get<Statistics>().enemiesJoined(static_cast<int>(after - before));
}

// Common path of the three functions that spawn a single object. An empty script name means an
// object without a script and skips the folder check; any other name is checked before anything is
// spawned.
void spawnAt(lua_State* L, const std::string& name, const std::string& type, const std::string& script,
             const Ogre::Vector3& position)
{
    if (!script.empty())
        requireNameInsideFolder(script);
    const LevelContext& context = level(L);
    countingEnemies(context,
                    [&](Level& level)
                    {
                        GameObject& object =
                            level.spawnObject(type, name, position, Ogre::Quaternion::IDENTITY, script);
                        // Enemies are counted by countingEnemies, destructibles here from the
                        // object's type. An object without a type is not counted.
                        if (object.getType() && object.getType()->isDestructible())
                            context.get<Statistics>().destructiblesJoined(1);
                    });
}

int setVar(lua_State* L)
{
    // intArg drops the fraction and turns a missing, non-numeric or out-of-range value into 0, so
    // setVar("x", 2.9) stores 2 and setVar("x") stores 0.
    level(L).get<ScriptVars>().setVar(stringArg(L, 1, "setVar"), intArg(L, 2));
    return 0;
}
int createVar(lua_State* L)
{
    level(L).get<ScriptVars>().createVar(stringArg(L, 1, "createVar"));
    return 0;
}
int getVar(lua_State* L)
{
    return pushNumber(L, level(L).get<ScriptVars>().getVar(stringArg(L, 1, "getVar")));
}
int incVar(lua_State* L)
{
    level(L).get<ScriptVars>().incVar(stringArg(L, 1, "incVar"), 1);
    return 0;
}
int setFlag(lua_State* L)
{
    // boolArg follows Lua truth: only nil, false or a missing argument is false, so setFlag("a",
    // 0) sets the flag to true.
    level(L).get<ScriptFlags>().setFlag(stringArg(L, 1, "setFlag"), boolArg(L, 2));
    // Called after the change, so a hook that reads the flags sees the new value. flipFlag keeps
    // the same order.
    host(L).hooks().flagsChanged();
    return 0;
}
int createFlag(lua_State* L)
{
    level(L).get<ScriptFlags>().createFlag(stringArg(L, 1, "createFlag"));
    return 0;
}
int getFlag(lua_State* L)
{
    return pushBool(L, level(L).get<ScriptFlags>().getFlag(stringArg(L, 1, "getFlag")));
}
int flipFlag(lua_State* L)
{
    level(L).get<ScriptFlags>().flipFlag(stringArg(L, 1, "flipFlag"));
    host(L).hooks().flagsChanged();
    return 0;
}
int getRandomFloat(lua_State* L)
{
    return pushNumber(
        L, Ogre::Math::RangeRandom(static_cast<float>(numberArg(L, 1)), static_cast<float>(numberArg(L, 2))));
}
int enableTrigger(lua_State* L)
{
    level(L).get<TriggerManager>().setEnabled(stringArg(L, 1, "enableTrigger"), boolArg(L, 2));
    return 0;
}
int addObjective(lua_State* L)
{
    // Read into a local first because C++ leaves the evaluation order of call arguments open; this
    // way a call lacking both strings reports argument 1.
    const std::string name = stringArg(L, 1, "addObjective");
    level(L).get<LevelObjectiveManager>().addObjective(name, stringArg(L, 2, "addObjective"), boolArg(L, 3));
    return 0;
}
int setObjectiveComplete(lua_State* L)
{
    // The manager throws for an unknown or already completed objective, so the notice below
    // appears only when the objective really changes to complete.
    level(L).get<LevelObjectiveManager>().setObjectiveComplete(stringArg(L, 1, "setObjectiveComplete"));
    host(L).hooks().showObjectiveCompleted();
    return 0;
}
int isObjectiveComplete(lua_State* L)
{
    return pushBool(
        L, level(L).get<LevelObjectiveManager>().isObjectiveComplete(stringArg(L, 1, "isObjectiveComplete")));
}
int setObjectiveCounterMax(lua_State* L)
{
    // Writes straight into the stored objective. Nothing is compared with the current counter, and
    // reaching the maximum does not complete the objective; the script has to do that itself.
    level(L).get<LevelObjectiveManager>().getObjective(stringArg(L, 1, "setObjectiveCounterMax")).maxCounter =
        intArg(L, 2);
    return 0;
}
int getObjectiveCounterMax(lua_State* L)
{
    return pushNumber(L, level(L)
                             .get<LevelObjectiveManager>()
                             .getObjective(stringArg(L, 1, "getObjectiveCounterMax"))
                             .maxCounter);
}
int setObjectiveCounter(lua_State* L)
{
    level(L).get<LevelObjectiveManager>().getObjective(stringArg(L, 1, "setObjectiveCounter")).counter =
        intArg(L, 2);
    return 0;
}
// The name scripts know it by, spelling included.
int getObjetiveCounter(lua_State* L)
{
    return pushNumber(
        L, level(L).get<LevelObjectiveManager>().getObjective(stringArg(L, 1, "getObjetiveCounter")).counter);
}
int showSecretFound(lua_State* L)
{
    host(L).hooks().showSecretFound();
    return 0;
}
int showMesh(lua_State* L)
{
    level(L).get<MeshManager>().show(stringArg(L, 1, "showMesh"));
    return 0;
}
int hideMesh(lua_State* L)
{
    level(L).get<MeshManager>().hide(stringArg(L, 1, "hideMesh"));
    return 0;
}
int spawnObject(lua_State* L)
{
    // The position is the one given to runLevelScriptAt while such a run is going on, otherwise
    // (0,0,0).
    spawnAt(L, stringArg(L, 1, "spawnObject"), stringArg(L, 2, "spawnObject"), stringArg(L, 3, "spawnObject"),
            host(L).getScriptPosition());
    return 0;
}
int spawnObjectAutoName(lua_State* L)
{
    // Both strings are read before autoName runs, so a call with a missing argument uses up no
    // number.
    const std::string type = stringArg(L, 1, "spawnObjectAutoName");
    const std::string script = stringArg(L, 2, "spawnObjectAutoName");
    spawnAt(L, autoName(L), type, script, host(L).getScriptPosition());
    return 0;
}
int spawnObjectAutoNamePos(lua_State* L)
{
    const std::string type = stringArg(L, 1, "spawnObjectAutoNamePos");
    const std::string script = stringArg(L, 2, "spawnObjectAutoNamePos");
    const std::string positionText = stringArg(L, 3, "spawnObjectAutoNamePos");
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    // The text is parsed before a name is drawn, and a failure quotes it, so the script's writer
    // sees which value was refused.
    if (!parseVector3(positionText, position))
        throw GameError("spawnObjectAutoNamePos: \"" + positionText + "\" is not a position (three numbers)");
    spawnAt(L, autoName(L), type, script, position);
    return 0;
}
int spawnObjectXML(lua_State* L)
{
    const std::string fileName = stringArg(L, 1, "spawnObjectXML");
    requireNameInsideFolder(fileName);
    const bool autoName = boolArg(L, 2);
    const LevelContext& context = level(L);
    // One file can hold many objects: enemies are counted by the registry's growth, while
    // loadObjectsFromFile itself returns the number of destructibles, with 0 needing no update.
    countingEnemies(context,
                    [&](Level& level)
                    {
                        if (const int destructibles = level.loadObjectsFromFile(fileName, autoName))
                            context.get<Statistics>().destructiblesJoined(destructibles);
                    });
    return 0;
}
int removeStructure(lua_State* L)
{
    const std::string name = stringArg(L, 1, "removeStructure");
    Level& running = level(L).get<Level>();
    // A name that is not a structure is ignored without an error. The check also keeps this
    // function from passing removeObject the name of some other kind of object.
    if (running.getRegistry().getStructures().count(name))
        running.removeObject(name);
    return 0;
}
int runScript(lua_State* L)
{
    // Runs inside the calling script, so it adds one nesting level and draws on the same
    // instruction budget, which runFile refills only at depth 0. The script position stays as it
    // is, so the inner script spawns at the caller's place.
    host(L).runLevelScript(stringArg(L, 1, "runScript"));
    return 0;
}
int setMissionComplete(lua_State* L)
{
    level(L).get<Level>().setMissionComplete(true);
    return 0;
}
int setDemoComplete(lua_State* L)
{
    // A finished demo also counts as a finished mission, so both marks are set.
    Level& running = level(L).get<Level>();
    running.setMissionComplete(true);
    running.setDemoComplete(true);
    return 0;
}
int setCamera(lua_State* L)
{
    // Reads three numbers in a row starting at the given index: at(1) takes arguments 1 to 3 as
    // the position, at(4) takes 4 to 6 as the target. Missing numbers read as 0.
    const auto at = [L](int first)
    {
        return Ogre::Vector3(static_cast<float>(numberArg(L, first)),
                             static_cast<float>(numberArg(L, first + 1)),
                             static_cast<float>(numberArg(L, first + 2)));
    };
    host(L).hooks().setCamera(at(1), at(4));
    return 0;
}
int playMusic(lua_State* L)
{
    const std::string fileName = stringArg(L, 1, "playMusic");
    // Checked here, before the hook, so no implementation of the hook is handed a name that was
    // refused.
    requireNameInsideFolder(fileName);
    host(L).hooks().playMusic(fileName);
    return 0;
}
int stopMusic(lua_State* L)
{
    host(L).hooks().stopMusic();
    return 0;
}
int play3DSound(lua_State* L)
{
    const std::string name = stringArg(L, 1, "play3DSound");
    level(L).get<SoundManager>().play(name, Ogre::Vector3(static_cast<float>(numberArg(L, 2)),
                                                          static_cast<float>(numberArg(L, 3)),
                                                          static_cast<float>(numberArg(L, 4))));
    return 0;
}
int play2DSound(lua_State* L)
{
    level(L).get<SoundManager>().play(stringArg(L, 1, "play2DSound"), Ogre::Vector3::ZERO);
    return 0;
}
int addPlayerWeapon(lua_State* L)
{
    host(L).hooks().addPlayerWeapon(stringArg(L, 1, "addPlayerWeapon"));
    return 0;
}

int showGUIMessage(lua_State* L)
{
    host(L).hooks().showGUIMessage(stringArg(L, 1, "showGUIMessage"), stringArg(L, 2, "showGUIMessage"),
                                   stringArg(L, 3, "showGUIMessage"), static_cast<float>(numberArg(L, 4)));
    return 0;
}
int hideGUIMessage(lua_State* L)
{
    host(L).hooks().hideGUIMessage();
    return 0;
}

int playStructureAnimation(lua_State* L)
{
    const std::string name = stringArg(L, 1, "playStructureAnimation");
    const std::string animation = stringArg(L, 2, "playStructureAnimation");
    host(L).hooks().playStructureAnimation(name, animation, boolArg(L, 3));
    return 0;
}

int openDoor(lua_State* L)
{
    host(L).hooks().moveDoor(stringArg(L, 1, "openDoor"), true);
    return 0;
}

int closeDoor(lua_State* L)
{
    host(L).hooks().moveDoor(stringArg(L, 1, "closeDoor"), false);
    return 0;
}

int bindTeleporters(lua_State* L)
{
    const std::string first = stringArg(L, 1, "bindTeleporters");
    host(L).hooks().bindTeleporters(first, stringArg(L, 2, "bindTeleporters"));
    return 0;
}

int showComic(lua_State* L)
{
    host(L).hooks().showComic(stringArg(L, 1, "showComic"));
    return 0;
}

int showFinalComic(lua_State* L)
{
    const std::string name = stringArg(L, 1, "showFinalComic");
    // A missing or non-numeric delay reads as 0 seconds.
    host(L).hooks().showFinalComic(name, static_cast<float>(numberArg(L, 2)));
    return 0;
}

int showMapPoint(lua_State* L)
{
    host(L).hooks().showMapPoint(stringArg(L, 1, "showMapPoint"), boolArg(L, 2));
    return 0;
}

// Despite its name it returns nothing to the script: it grants the ability to the player. The
// three power functions below work likewise, each passing a fixed power name to learnPower.
int getCE(lua_State* L)
{
    host(L).hooks().enablePlayerCE();
    return 0;
}

int getEMPPower(lua_State* L)
{
    host(L).hooks().learnPower("emp");
    return 0;
}
int getHealPower(lua_State* L)
{
    host(L).hooks().learnPower("heal");
    return 0;
}
int getDestructionPower(lua_State* L)
{
    host(L).hooks().learnPower("destruction");
    return 0;
}

int setActiveEnemyGenerator(lua_State* L)
{
    const std::string name = stringArg(L, 1, "setActiveEnemyGenerator");
    host(L).hooks().setActiveEnemyGenerator(name, boolArg(L, 2));
    return 0;
}

// The stringised name becomes the Lua global, so renaming a function here also renames what level
// scripts must call. As a template argument, each function gets its own guarded wrapper with the
// plain signature Lua expects.
#define ZELVANE_FUNCTION(name)                                                                               \
    GameScript::Function                                                                                     \
    {                                                                                                        \
#name, &guarded < name>                                                                              \
    }

} // namespace

// A function becomes callable from scripts only through an entry here. The table is built on the
// first call and then shared, so the returned reference stays valid until the program's static
// objects are destroyed.
const std::vector<GameScript::Function>& GameScript::functions()
{
    static const std::vector<Function> table = {
        ZELVANE_FUNCTION(setVar),
        ZELVANE_FUNCTION(createVar),
        ZELVANE_FUNCTION(getVar),
        ZELVANE_FUNCTION(incVar),
        ZELVANE_FUNCTION(setFlag),
        ZELVANE_FUNCTION(createFlag),
        ZELVANE_FUNCTION(getFlag),
        ZELVANE_FUNCTION(flipFlag),
        ZELVANE_FUNCTION(getRandomFloat),
        ZELVANE_FUNCTION(enableTrigger),
        ZELVANE_FUNCTION(addObjective),
        ZELVANE_FUNCTION(setObjectiveComplete),
        ZELVANE_FUNCTION(isObjectiveComplete),
        ZELVANE_FUNCTION(setObjectiveCounterMax),
        ZELVANE_FUNCTION(getObjectiveCounterMax),
        ZELVANE_FUNCTION(setObjectiveCounter),
        ZELVANE_FUNCTION(getObjetiveCounter),
        ZELVANE_FUNCTION(showSecretFound),
        ZELVANE_FUNCTION(openDoor),
        ZELVANE_FUNCTION(closeDoor),
        ZELVANE_FUNCTION(showMesh),
        ZELVANE_FUNCTION(hideMesh),
        ZELVANE_FUNCTION(spawnObject),
        ZELVANE_FUNCTION(spawnObjectAutoName),
        ZELVANE_FUNCTION(spawnObjectAutoNamePos),
        ZELVANE_FUNCTION(spawnObjectXML),
        ZELVANE_FUNCTION(removeStructure),
        ZELVANE_FUNCTION(runScript),
        ZELVANE_FUNCTION(showGUIMessage),
        ZELVANE_FUNCTION(hideGUIMessage),
        ZELVANE_FUNCTION(setMissionComplete),
        ZELVANE_FUNCTION(setDemoComplete),
        ZELVANE_FUNCTION(showMapPoint),
        ZELVANE_FUNCTION(getCE),
        ZELVANE_FUNCTION(getEMPPower),
        ZELVANE_FUNCTION(getHealPower),
        ZELVANE_FUNCTION(getDestructionPower),
        ZELVANE_FUNCTION(showComic),
        ZELVANE_FUNCTION(showFinalComic),
        ZELVANE_FUNCTION(setCamera),
        ZELVANE_FUNCTION(playMusic),
        ZELVANE_FUNCTION(stopMusic),
        ZELVANE_FUNCTION(play3DSound),
        ZELVANE_FUNCTION(play2DSound),
        ZELVANE_FUNCTION(bindTeleporters),
        ZELVANE_FUNCTION(playStructureAnimation),
        ZELVANE_FUNCTION(setActiveEnemyGenerator),
        ZELVANE_FUNCTION(addPlayerWeapon),
    };
    return table;
}
#undef ZELVANE_FUNCTION

// Keeps references to both arguments, so the hooks and the level context must outlive this object.
GameScript::GameScript(GameScriptHooks& hooks, const LevelContext& level) : mHooks(hooks), mLevel(level)
{
    // Called here and not by the base constructor, because init calls the virtual
    // registerFunctions, and during base construction that call would not reach the override
    // below.
    init();
}

void GameScript::registerFunctions()
{
    for (const Function& entry : functions())
        registerFunction(entry.name, entry.function);
}

// With the level folder "levels/a", the name "door.lua" gives "levels/a/scripts/door.lua". The
// name is checked before the folder, so a refused name is reported even when no level is loaded.
std::string GameScript::levelScriptPath(const std::string& name) const
{
    requireNameInsideFolder(name);
    if (mLevelFolder.empty())
        throw GameError("Level script \"" + name + "\" run before a level was loaded");
    return mLevelFolder + "/scripts/" + name;
}

// Leaves the script position alone, which lets a script started by runScript inherit the place of
// a position-bound run.
void GameScript::runLevelScript(const std::string& name)
{
    runFile(levelScriptPath(name));
}

void GameScript::runLevelScriptAt(const std::string& name, const Ogre::Vector3& position)
{
    mScriptPosition = position;
    // Both a refused name and a failing script leave by exception, so the position is reset on
    // that path too; otherwise later scripts would spawn objects at this place.
    try
    {
        runFile(levelScriptPath(name));
    }
    catch (...)
    {
        mScriptPosition = Ogre::Vector3::ZERO;
        throw;
    }
    mScriptPosition = Ogre::Vector3::ZERO;
}

} // namespace Tarvek
