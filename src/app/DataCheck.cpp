/*
 * Loads the game's data the way the game does and collects everything that fails or points at
 * something that isn't there. The language texts come first, because their ids are needed by the
 * comic catalogue, the campaign map and the scripts; then the layouts, the files shared by all
 * levels and, if those are in order, each level. A level is loaded for real, while the names its
 * scripts pass to functions are found in the scripts' text and compared with the loaded level.
 * Every check reports through problem, which drops repeats, and run returns the number of
 * problems.
 */
#include "app/DataCheck.h"

#include "audio/SoundLibrary.h"
#include "audio/SoundManager.h"
#include "core/CLocale.h"
#include "core/DataPath.h"
#include "core/Error.h"
#include "data/MeshManager.h"
#include "data/ObjectTypeManager.h"
#include "energy/FloatingBar.h"
#include "frontend/ComicLibrary.h"
#include "frontend/Map.h"
#include "frontend/TextManager.h"
#include "ingame/CircularMap.h"
#include "ingame/LevelWorld.h"
#include "objects/Door.h"
#include "objects/Structure.h"
#include "objects/Teleporter.h"
#include "player/WeaponManager.h"
#include "script/GameScript.h"
#include "script/NoScriptHooks.h"
#include "script/Objectives.h"
#include "script/ScriptCalls.h"
#include "script/Trigger.h"
#include "world/Level.h"

#include <CEGUI/Exceptions.h>
#include <CEGUI/ImageManager.h>
#include <CEGUI/WindowManager.h>
#include <OgreException.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>

namespace Tarvek
{

namespace
{

namespace fs = std::filesystem;

// What a name handed to a script function must be.
enum class NameKind
{
    // The kinds ending in Written, Added or Spawned mark names that a script brings into being.
    // They are collected and never reported; the reading kinds are compared with them.
    VariableWritten,
    VariableRead,
    FlagWritten,
    FlagRead,
    Trigger,
    ObjectiveAdded,
    Objective,
    Door,
    Teleporter,
    Structure,
    Generator,
    // The name a script gives to a new object. It later counts as known where a structure or
    // teleporter is expected.
    ObjectSpawned,
    Mesh,
    Blueprint,
    Script,
    // Looked up in the level's own folder, unlike Script, which is looked up in its "scripts"
    // subfolder.
    ObjectList,
    Text,
    MapPoint,
    Comic,
    Music,
    Sound,
    Weapon,
};

// Ties one argument of one script function to the kind of name it must hold. A function with
// several names to check has several rows.
struct ArgumentRule
{
    const char* function;
    size_t argument; // from 0
    NameKind kind;
};

// Rows are matched to calls by exact name, so the spelling must be the one scripts use, as in
// "getObjetiveCounter"; a function without a row is not checked. The position matters as well:
// spawnObject takes the new name first and the blueprint second, while the variants that name the
// object themselves start with the blueprint.
const ArgumentRule kRules[] = {
    {"setVar", 0, NameKind::VariableWritten},
    {"createVar", 0, NameKind::VariableWritten},
    {"incVar", 0, NameKind::VariableWritten},
    {"getVar", 0, NameKind::VariableRead},
    {"setFlag", 0, NameKind::FlagWritten},
    {"createFlag", 0, NameKind::FlagWritten},
    {"flipFlag", 0, NameKind::FlagWritten},
    {"getFlag", 0, NameKind::FlagRead},
    {"enableTrigger", 0, NameKind::Trigger},
    {"addObjective", 0, NameKind::ObjectiveAdded},
    {"addObjective", 1, NameKind::Text},
    {"setObjectiveComplete", 0, NameKind::Objective},
    {"isObjectiveComplete", 0, NameKind::Objective},
    {"setObjectiveCounterMax", 0, NameKind::Objective},
    {"getObjectiveCounterMax", 0, NameKind::Objective},
    {"setObjectiveCounter", 0, NameKind::Objective},
    {"getObjetiveCounter", 0, NameKind::Objective},
    {"openDoor", 0, NameKind::Door},
    {"closeDoor", 0, NameKind::Door},
    {"showMesh", 0, NameKind::Mesh},
    {"hideMesh", 0, NameKind::Mesh},
    {"spawnObject", 0, NameKind::ObjectSpawned},
    {"spawnObject", 1, NameKind::Blueprint},
    {"spawnObject", 2, NameKind::Script},
    {"spawnObjectAutoName", 0, NameKind::Blueprint},
    {"spawnObjectAutoName", 1, NameKind::Script},
    {"spawnObjectAutoNamePos", 0, NameKind::Blueprint},
    {"spawnObjectAutoNamePos", 1, NameKind::Script},
    {"spawnObjectXML", 0, NameKind::ObjectList},
    {"removeStructure", 0, NameKind::Structure},
    {"runScript", 0, NameKind::Script},
    {"showGUIMessage", 0, NameKind::Text},
    {"showMapPoint", 0, NameKind::MapPoint},
    {"showComic", 0, NameKind::Comic},
    {"showFinalComic", 0, NameKind::Comic},
    {"playMusic", 0, NameKind::Music},
    {"play3DSound", 0, NameKind::Sound},
    {"play2DSound", 0, NameKind::Sound},
    {"bindTeleporters", 0, NameKind::Teleporter},
    {"bindTeleporters", 1, NameKind::Teleporter},
    {"playStructureAnimation", 0, NameKind::Structure},
    {"setActiveEnemyGenerator", 0, NameKind::Generator},
    {"addPlayerWeapon", 0, NameKind::Weapon},
};

// Gives the end of a problem line, after the call it is about. A new kind that can be unknown
// needs its own case here and in the switch of checkScriptNames.
const char* describe(NameKind kind)
{
    switch (kind)
    {
    case NameKind::VariableRead:
        return "a variable no script of the level sets";
    case NameKind::FlagRead:
        return "a flag no script of the level sets";
    case NameKind::Trigger:
        return "no trigger of the level";
    case NameKind::Objective:
        return "no objective a script of the level adds";
    case NameKind::Door:
        return "no door of the level";
    case NameKind::Teleporter:
        return "no teleporter pad of the level";
    case NameKind::Structure:
        return "no structure of the level";
    case NameKind::Generator:
        return "no enemy generator of the level";
    case NameKind::Mesh:
        return "no mesh of the level's \"meshes.xml\"";
    case NameKind::Blueprint:
        return "no blueprint";
    case NameKind::Script:
        return "no file of the level's scripts folder";
    case NameKind::ObjectList:
        return "no file of the level's folder";
    // Left open on purpose: checkScriptNames adds the language that lacks the text.
    case NameKind::Text:
        return "a text id missing in";
    case NameKind::MapPoint:
        return "no point of the level's minimap";
    case NameKind::Comic:
        return "no comic of \"comics.xml\"";
    case NameKind::Music:
        return "no file of the sounds folder";
    case NameKind::Sound:
        return "no sound of \"sounds.xml\"";
    case NameKind::Weapon:
        return "no weapon of \"weapons.xml\"";
    default:
        return "unknown";
    }
}

// A file that cannot be opened gives an empty text, in which no calls are found.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The message of whatever a loader threw, Ogre's without the place in its own sources.
template <class Load> std::string problemOf(Load&& load)
{
    // An empty result means the loader succeeded. Ogre's exception is itself a std::exception, so
    // its handler has to come first to be reached.
    try
    {
        load();
        return "";
    }
    catch (const Ogre::Exception& e)
    {
        return e.getDescription();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
}

std::vector<fs::path> filesOf(const fs::path& folder, const std::string& extension)
{
    // The error code keeps a missing folder from throwing: it simply has no files. Subfolders are
    // not searched. The sort makes the report come out in the same order on every machine, as a
    // directory has no fixed order.
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

DataCheck::DataCheck(Ogre::SceneManager& sceneManager, Physics::World& physicsWorld, TextManager& texts)
    : mSceneManager(sceneManager), mPhysicsWorld(physicsWorld), mTexts(texts)
{
}

DataCheck::~DataCheck() = default;

void DataCheck::problem(const std::string& place, const std::string& what)
{
    // The whole line is the key for repeats, so two equal calls on one script line are reported
    // and counted once.
    const std::string line = place + ": " + what;
    if (!mSeen.insert(line).second)
        return;
    mProblems.push_back(line);
    // The stream is set only while run is working. Each line is flushed, so what was found is
    // visible even if a later load brings the process down.
    if (mOut)
        *mOut << "problem: " << line << std::endl;
}

int DataCheck::run(std::ostream& out)
{
    mOut = &out;
    // Has to run before everything that reads mLanguageIds, which it fills.
    checkTexts();
    checkLayouts();

    // The files every level shares, made the way the game makes them; the levels are checked
    // only when these load, since each level would fail on them again.
    std::unique_ptr<SoundManager> sounds;
    // checkScriptNames reaches the sounds and the comics through their getSingleton, so these
    // owners must live until the last level is checked.
    std::unique_ptr<Map> campaign;
    std::unique_ptr<ComicLibrary> comics;
    // Counted after the texts and layouts, so problems there do not hold back the levels; only
    // those found from here on do.
    const size_t before = mProblems.size();
    // Making and loading are guarded together, so a failure in either is reported against the same
    // file and the checks go on.
    std::string failure = problemOf(
        [&]
        {
            sounds =
                std::make_unique<SoundManager>(SoundLibrary::getSingleton(), dataPath("/levels/sounds.xml"));
            sounds->load();
        });
    if (!failure.empty())
        problem(dataPath("/levels/sounds.xml"), failure);
    failure = problemOf(
        [&] { campaign = std::make_unique<Map>(dataPath("/levels/map.xml"), dataPath("/levels")); });
    if (!failure.empty())
        problem(dataPath("/levels/map.xml"), failure);
    failure = problemOf(
        [&]
        {
            std::vector<std::string> languageIds;
            // Only the languages' ids are wanted here. When the language list could not be read,
            // the list is empty.
            for (const auto& [id, ids] : mLanguageIds)
                languageIds.push_back(id);
            comics = std::make_unique<ComicLibrary>(dataPath("/levels/comics.xml"), dataPath("/gui/layouts"),
                                                    dataPath("/gui/imagesets"), languageIds);
        });
    if (!failure.empty())
        problem(dataPath("/levels/comics.xml"), failure);

    // Skipped when the map did not load, which has been reported already.
    if (campaign)
        for (const Map::Sector& sector : campaign->getSectors())
        {
            // Without a comic catalogue nothing is said about the sector's comic, since the
            // catalogue's own failure is on the list.
            if (!sector.comicName.empty() && comics && !comics->hasComic(sector.comicName))
                problem(dataPath("/levels/map.xml"), "sector \"" + sector.name + "\": the comic \"" +
                                                         sector.comicName + "\" is not in \"comics.xml\"");
            // An empty id means the mission has no such text. An id is reported once for each
            // language that lacks it.
            for (const Map::Mission& mission : sector.missions)
                for (const std::string* id : {&mission.displayNameId, &mission.detailsId, &mission.briefingId,
                                              &mission.secondaryDetailsId})
                    for (const auto& [language, ids] : mLanguageIds)
                        if (!id->empty() && !ids.count(*id))
                            problem(dataPath("/levels/map.xml"),
                                    "mission \"" + mission.name + "\": the text id \"" + *id +
                                        "\" is missing in the language \"" + language + "\"");
        }

    // A wrong comic or text id in the map counts here too, not only a file that failed to load.
    if (mProblems.size() == before)
    {
        std::vector<std::string> levels;
        std::error_code error;
        // Each folder under "levels" is taken as a level named after it; the shared files beside
        // them are passed over.
        for (const fs::directory_entry& entry : fs::directory_iterator(dataPath("/levels"), error))
            if (entry.is_directory())
                levels.push_back(entry.path().filename().string());
        std::sort(levels.begin(), levels.end());
        for (const std::string& name : levels)
            checkLevel(name);
    }
    else
        out << "the levels are not checked: the files they share have problems" << std::endl;
    // The stream belongs to the caller and may be gone after the return.
    mOut = nullptr;
    return static_cast<int>(mProblems.size());
}

void DataCheck::checkTexts()
{
    std::vector<LanguageInfo> languages;
    const std::string failure = problemOf([&] { languages = mTexts.getLanguages(); });
    if (!failure.empty())
    {
        // Without the list mLanguageIds stays empty. The later text checks loop over it and so
        // find nothing to report.
        problem(dataPath("/texts/languages.xml"), failure);
        return;
    }
    // The ids of all languages together. The comparison needs a second loop, since this set is
    // complete only after the last language: with the ids a, b in one and b, c in the other, the
    // first lacks c and the second lacks a.
    std::set<std::string> every;
    for (const LanguageInfo& language : languages)
    {
        std::set<std::string> ids;
        const std::string readFailure = problemOf(
            [&]
            {
                for (const auto& [id, text] : mTexts.readLanguageTexts(language.id))
                    ids.insert(id);
            });
        if (!readFailure.empty())
            problem(dataPath("/texts/" + language.file), readFailure);
        // Must come before the next line, which moves the ids away.
        every.insert(ids.begin(), ids.end());
        mLanguageIds.emplace_back(language.id, std::move(ids));
    }
    for (const auto& [language, ids] : mLanguageIds)
        for (const std::string& id : every)
            if (!ids.count(id))
                problem(dataPath("/texts/languages.xml"),
                        "the text id \"" + id + "\" is missing in the language \"" + language + "\"");
}

void DataCheck::checkLayouts()
{
    // Every picture set first, as the screens load them when they open: a layout's images
    // then resolve, and a broken set or a missing picture file is a problem of its own.
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    for (const fs::path& file : filesOf(dataPath("/gui/imagesets"), ".imageset"))
    {
        const std::string failure = problemOf(
            [&]
            {
                // The inner handler turns a set that is already loaded into a success; any other
                // error goes on to problemOf and is reported.
                try
                {
                    WholeCLocale readingGuiFiles;
                    images.loadImageset(file.filename().string());
                }
                catch (const CEGUI::AlreadyExistsException&)
                {
                    // Loaded with the scheme.
                }
            });
        if (!failure.empty())
            problem(file.string(), failure);
    }
    CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
    for (const fs::path& file : filesOf(dataPath("/gui/layouts"), ".layout"))
    {
        // The comic pages show pictures of imagesets the comic screen loads with them: the
        // comic catalogue checks those.
        if (file.filename().string().rfind("Comic", 0) == 0)
            continue;
        const std::string failure = problemOf(
            [&]
            {
                WholeCLocale readingGuiFiles;
                // Only the loading is being tested. The window is destroyed at once so that the
                // layouts do not pile up.
                windows.destroyWindow(windows.loadLayoutFromFile(file.filename().string()));
            });
        if (!failure.empty())
            problem(file.string(), failure);
    }
}

void DataCheck::checkLevel(const std::string& name)
{
    const fs::path folder = dataPath("/levels/" + name);
    if (mOut)
        *mOut << "checking level " << name << std::endl;

    // The scripts' text first: a script that does not parse is named as itself, rather than as
    // the failure of whatever runs it.
    std::vector<std::pair<std::string, ScriptCall>> calls;
    // The names of the functions the game offers to scripts, which tell findScriptCalls what to
    // look for.
    std::set<std::string> functions;
    for (const GameScript::Function& function : GameScript::functions())
        functions.insert(function.name);
    for (const fs::path& script : filesOf(folder / "scripts", ".lua"))
    {
        // A syntax error does not end the work on the script: its calls are still searched for,
        // and the level is still loaded.
        const std::string syntax = luaSyntaxProblem(script.string());
        if (!syntax.empty())
            problem(script.string(), syntax);
        // The path is kept with each call, because all scripts of the level end up in one list and
        // a problem names file and line.
        for (ScriptCall& call : findScriptCalls(readFile(script), functions))
            calls.emplace_back(script.string(), std::move(call));
    }

    // The start script reaches nothing above the level: the names scripts pass are checked
    // from their text instead.
    NoScriptHooks hooks;
    // The level lives only inside this function, so it is gone before the next one is loaded, even
    // when loading throws. A failed load becomes one problem for the folder and skips both checks
    // below, which need the loaded level.
    const std::string failure = problemOf(
        [&]
        {
            // The bars of CE objects, without a GUI sheet: nothing is shown.
            FloatingBarManager bars(nullptr);
            // Made after the bars and so destroyed before them, as it uses them until its end.
            LevelWorld world(mSceneManager, mPhysicsWorld, name, hooks);
            world.useFloatingBars(bars);
            world.loadNew(name, nullptr);
            // Both checks also ask managers that are reached as singletons, so they must run while
            // this level is the loaded one.
            checkLevelReferences(folder.string(), world);
            checkScriptNames(folder.string(), world, calls);
        });
    if (!failure.empty())
        problem(folder.string(), failure);
}

void DataCheck::checkLevelReferences(const std::string& folder, const LevelWorld& world)
{
    // An empty name means that no script is attached, which is fine.
    const auto scriptExists = [&](const std::string& script)
    { return script.empty() || fs::is_regular_file(folder + "/scripts/" + script); };
    for (const auto& [name, object] : world.getLevel().getRegistry().getObjects())
        if (!scriptExists(object->getScript()))
            problem(folder + "/objects.xml", "object \"" + name + "\": its script \"" + object->getScript() +
                                                 "\" is not in the scripts folder");
    // A trigger has two scripts, and each is checked by itself, so one trigger can give two
    // problems.
    for (const auto& [name, trigger] : TriggerManager::getSingleton().triggers())
        for (const std::string* script : {&trigger->getEnterScript(), &trigger->getActionScript()})
            if (!scriptExists(*script))
                problem(folder + "/triggers.xml", "trigger \"" + name + "\": its script \"" + *script +
                                                      "\" is not in the scripts folder");
}

void DataCheck::checkScriptNames(const std::string& folder, const LevelWorld& world,
                                 const std::vector<std::pair<std::string, ScriptCall>>& calls)
{
    // A multimap, because a function may have several rules. The key is a string so that names
    // compare by their text, and the pointers stay valid because they lead into the constant
    // table.
    std::multimap<std::string, const ArgumentRule*> rulesOf;
    for (const ArgumentRule& rule : kRules)
        rulesOf.emplace(rule.function, &rule);

    // What the scripts make themselves: variables, flags, objectives and objects they spawn.
    std::map<NameKind, std::set<std::string>> made;
    // A pass of its own over all scripts before any name is judged: one file may read a flag that
    // is set only in a file further down the list.
    for (const auto& [file, call] : calls)
    {
        const auto [first, last] = rulesOf.equal_range(call.function);
        for (auto rule = first; rule != last; ++rule)
        {
            const NameKind kind = rule->second->kind;
            // An argument that was left out, or whose entry is empty, gives no name to collect.
            if (rule->second->argument < call.arguments.size() && call.arguments[rule->second->argument] &&
                (kind == NameKind::VariableWritten || kind == NameKind::FlagWritten ||
                 kind == NameKind::ObjectiveAdded || kind == NameKind::ObjectSpawned))
                made[kind].insert(*call.arguments[rule->second->argument]);
        }
    }

    const Level& level = world.getLevel();
    const ObjectRegistry& objects = level.getRegistry();
    for (const auto& [file, call] : calls)
    {
        const auto [first, last] = rulesOf.equal_range(call.function);
        for (auto rule = first; rule != last; ++rule)
        {
            const size_t index = rule->second->argument;
            // The same test as in the first pass: what the text doesn't show can't be judged, so
            // it is passed over and not reported.
            if (index >= call.arguments.size() || !call.arguments[index])
                continue;
            const std::string& name = *call.arguments[index];
            const NameKind kind = rule->second->kind;
            // Starts as true, so the kinds that make a name reach the default case and are never
            // reported.
            bool known = true;
            std::string missingLanguage;
            switch (kind)
            {
            case NameKind::VariableRead:
                // Asks only whether some script of the level sets the name, not whether that
                // happens before it is read.
                known = made[NameKind::VariableWritten].count(name) != 0;
                break;
            case NameKind::FlagRead:
                known = made[NameKind::FlagWritten].count(name) != 0;
                break;
            case NameKind::Trigger:
                known = TriggerManager::getSingleton().triggers().count(name) != 0;
                break;
            case NameKind::Objective:
                // Objectives can come from a script's addObjective or be there once the level is
                // loaded; either is enough.
                known = made[NameKind::ObjectiveAdded].count(name) != 0 ||
                        LevelObjectiveManager::getSingleton().objectives().count(name) != 0;
                break;
            case NameKind::Door:
                // The cast gives null both for a name without an object and for an object of
                // another type, so openDoor on a structure is reported as well.
                known = dynamic_cast<const Door*>(level.getObject(name)) != nullptr;
                break;
            case NameKind::Teleporter:
                // An object that a script spawns may not exist yet, so its name is accepted
                // without looking at its type.
                known = dynamic_cast<const Teleporter*>(level.getObject(name)) != nullptr ||
                        made[NameKind::ObjectSpawned].count(name) != 0;
                break;
            case NameKind::Structure:
                known = dynamic_cast<const Structure*>(level.getObject(name)) != nullptr ||
                        made[NameKind::ObjectSpawned].count(name) != 0;
                break;
            case NameKind::Generator:
                // Generators are looked up in the registry's list of their own, not among the
                // objects by type.
                known = objects.getEnemyGenerators().count(name) != 0;
                break;
            case NameKind::Mesh:
                known = MeshManager::getSingleton().has(name);
                break;
            case NameKind::Blueprint:
                known = ObjectTypeManager::getSingleton().getBlueprints().count(name) != 0;
                break;
            case NameKind::Script:
                // As for objects and triggers, an empty name stands for no script, so a
                // spawnObject call with "" as its third argument passes.
                known = name.empty() || fs::is_regular_file(folder + "/scripts/" + name);
                break;
            case NameKind::ObjectList:
                known = fs::is_regular_file(folder + "/" + name);
                break;
            case NameKind::Text:
                // The loop runs to the end, so the last language without the text is the one
                // named: if the first and third of three lack it, the call gives one problem, for
                // the third.
                for (const auto& [language, ids] : mLanguageIds)
                    if (!ids.count(name))
                        missingLanguage = language;
                known = missingLanguage.empty();
                break;
            case NameKind::MapPoint:
                known = world.getMinimap().getFile().points.count(name) != 0;
                break;
            case NameKind::Comic:
                known = ComicLibrary::getSingleton().hasComic(name);
                break;
            case NameKind::Music:
                // Music is named by its file in the sounds folder shared by all levels, whereas a
                // sound effect is named by its entry in the catalogue.
                known = fs::is_regular_file(dataPath("/sounds/" + name));
                break;
            case NameKind::Sound:
                known = SoundManager::getSingleton().has(name);
                break;
            case NameKind::Weapon:
                known = WeaponManager::getSingleton().getWeaponTypes().count(name) != 0;
                break;
            default:
                break;
            }
            // Builds lines such as "start.lua:12: openDoor("gate"): no door of the level", with
            // the script's path in front. The last part is filled only for a text id, whose
            // description needs the language to be complete.
            if (!known)
                problem(file + ":" + std::to_string(call.line),
                        call.function + "(\"" + name + "\"): " + describe(kind) +
                            (missingLanguage.empty() ? "" : " the language \"" + missingLanguage + "\""));
        }
    }
}

} // namespace Tarvek
