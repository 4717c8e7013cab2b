/*
 * Keeps the player's profiles as XML files: one list of profiles and, in each profile's folder,
 * key bindings, a saves list and the saved games. loadProfileList fills the names and folders that
 * the other profile methods look names up in, so it comes before choosing a stored profile.
 * setCurrentProfile then sets the paths, saves and bindings that saving and loading work on.
 * Changes go to disk first and to the members afterwards, so a failed write leaves the members as
 * they were. Problems gather in `message`, while unusable default files and saved games throw
 * GameError.
 */
#include "frontend/ProfileManager.h"

#include "core/DataError.h"
#include "core/DataPath.h"
#include "core/Error.h"
#include "core/FileUtil.h"
#include "core/TextForms.h"
#include "frontend/OptionsSettings.h"
#include "input/InputManager.h"

#include <OgreStringConverter.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <iostream>
#include <limits>

namespace Tarvek
{

namespace
{
const char* const kProfilesFolder = "/profiles";
const char* const kProfilesFile = "/profiles/profiles.xml";
const char* const kDefaultProfilesFile = "/default/profiles.xml";
// These three names serve twice: under "/default/" they are the templates, and in a profile's
// folder they are the copies that createProfile makes.
const char* const kConfigName = "config_profile.xml";
const char* const kSavesName = "saves_profile.xml";
const char* const kMapName = "map_profile.xml";

std::string defaultFile(const char* name)
{
    return dataPath(std::string("/default/") + name);
}

// Loads an XML file whose root element must be `rootName`; false with the reason otherwise
// (see loadXmlProblem).
bool loadXml(TiXmlDocument& doc, const std::string& path, const char* rootName, std::string& why)
{
    why = loadXmlProblem(doc, path, rootName);
    return why.empty();
}

std::string localNow(const char* format)
{
    // The buffer holds 31 characters and the terminator. The formats used here give 8, such as
    // "%H:%M:%S", and a much longer format needs a larger buffer, since strftime leaves the text
    // undefined when it does not fit.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// The result is derived from the stored type and not written to the saves list. An unknown or
// missing type counts as a normal save.
std::string typeTextIdFor(const std::string& type)
{
    if (type == "quicksave")
        return "TypeSave_QuickSave";
    if (type == "autosave")
        return "TypeSave_AutoSave";
    return "TypeSave_Normal";
}

std::string missionDisplayName(const TiXmlElement& state)
{
    // Saves are labelled with the level's name.
    const char* level = state.Attribute("name");
    // A std::string must not be built from a null pointer, so a level without a name gives an
    // empty label.
    return level ? level : "";
}

// parseBool also accepts spellings such as "yes" and "1", so a list edited by hand still has its
// mark recognised. A missing attribute means not current.
bool storedAsCurrent(const TiXmlElement& profile)
{
    const char* flag = profile.Attribute("isCurrent");
    return flag && Ogre::StringConverter::parseBool(flag);
}

bool isQuickSave(const SaveInfo& s)
{
    return s.type == "quicksave";
}

// A higher index means a newer save. The comparison must stay strict, because the sort requires
// that two saves with equal indices are not each before the other.
bool byNewestFirst(const SaveInfo& a, const SaveInfo& b)
{
    return a.index > b.index;
}

// The id names the save's file, so ids in use never change: the next is one past the
// largest, or the smallest free one when the largest is the end of the range.
int nextFreeSaveId(const std::vector<SaveInfo>& saves, int largestId)
{
    // With no saves the caller passes -1, so the first id is 0. The test comes before the addition
    // because adding one to the largest int would overflow.
    if (largestId < std::numeric_limits<int>::max())
        return largestId + 1;
    std::vector<int> ids;
    for (const SaveInfo& s : saves)
        ids.push_back(s.idSave);
    std::sort(ids.begin(), ids.end());
    // Walks the sorted ids and raises `free` past each one it meets. For 0, 1, 3 and the largest
    // int, it goes 0, 1, 2 and stops at 3, giving 2. A duplicate id is smaller than `free` by then
    // and is passed over.
    int free = 0;
    for (int id : ids)
    {
        if (id > free)
            break;
        if (id == free)
            ++free;
    }
    return free;
}

// Reads a profile's "mapping" list: (action, number) pairs from the attribute `codeName`.
std::vector<std::pair<std::string, int>> readBindings(const TiXmlElement* list, const char* codeName)
{
    // A missing list gives an empty result, and an entry without an action or a readable number is
    // skipped, so one bad entry does not cost the player the others.
    std::vector<std::pair<std::string, int>> out;
    for (const TiXmlElement* m = list ? list->FirstChildElement("mapping") : nullptr; m;
         m = m->NextSiblingElement("mapping"))
    {
        const char* action = m->Attribute("action");
        int code = 0;
        if (action && m->QueryIntAttribute(codeName, &code) == TIXML_SUCCESS)
            out.emplace_back(action, code);
    }
    return out;
}
} // namespace

ProfileManager::ProfileManager() = default;
ProfileManager::~ProfileManager() = default;

// Returns false so that a caller can report and leave in one statement: return fail(...).
bool ProfileManager::fail(const std::string& text)
{
    note(text);
    return false;
}

// Adds to `message` instead of replacing it, so a repair and a later failure in the same call both
// reach the player, one per line. The public methods that start a new operation clear it first.
void ProfileManager::note(const std::string& text)
{
    if (!message.empty())
        message += "\n";
    message += text;
    std::cerr << "zelvane: " << text << std::endl;
}

// Reads a player file; an unreadable one is moved aside (never overwritten) and replaced by a
// copy of the default. False only when even that is impossible; the reason is in `message`.
static bool readOrRestore(TiXmlDocument& doc, const std::string& path, const std::string& defaultPath,
                          const char* rootName, std::string& problem, std::string& repaired)
{
    std::string why;
    if (loadXml(doc, path, rootName, why))
        return true;
    // A file that does not exist skips this block and simply gets the default, with `repaired`
    // left empty, so a first start reports no repair. A file with the wrong root element counts as
    // unreadable too.
    if (FileUtil::fileExists(path))
    {
        const std::string kept = FileUtil::keepBrokenFile(path);
        if (kept.empty())
        {
            // Stops before the copy below, which would otherwise replace the player's only version
            // of the file.
            problem = "\"" + path + "\" cannot be read (" + why + ") and cannot be moved aside";
            return false;
        }
        repaired = "\"" + path + "\" could not be read (" + why + "); it was kept as \"" + kept +
                   "\" and the default \"" + defaultPath + "\" took its place";
    }
    try
    {
        // `repaired` may already be set when this fails. The caller then reports both that the old
        // file was kept and that no default could take its place.
        FileUtil::copyFile(defaultPath, path);
    }
    catch (const GameError& e)
    {
        problem = e.what();
        return false;
    }
    // Starts from an empty document, so nothing of the failed attempt, neither nodes nor its error
    // state, is carried into the second one.
    doc = TiXmlDocument();
    // The file just read is a fresh copy of the default, so a failure here cannot be repaired by
    // another copy. It is thrown and not returned as a problem with the player's file.
    if (!loadXml(doc, path, rootName, why))
        throw GameError("The default file \"" + defaultPath + "\" is malformed: " + why);
    return true;
}

bool ProfileManager::readProfiles(TiXmlDocument& doc)
{
    // The folder must exist before readOrRestore, which may copy the default list into it.
    FileUtil::createFolder(playerDataPath(kProfilesFolder));
    std::string problem, repaired;
    bool ok = readOrRestore(doc, playerDataPath(kProfilesFile), dataPath(kDefaultProfilesFile), "profiles",
                            problem, repaired);
    if (!repaired.empty())
        note("The profiles list " + repaired + ".");
    return ok || fail("The profiles list " + problem + ".");
}

bool ProfileManager::writeProfiles(const TiXmlDocument& doc)
{
    try
    {
        FileUtil::saveXmlAtomically(doc, playerDataPath(kProfilesFile));
        return true;
    }
    catch (const GameError& e)
    {
        return fail(std::string(e.what()) + "; the previous profiles list is unchanged.");
    }
}

// Throws when the list can be neither read nor restored. The members are cleared beforehand, so
// after a throw no profile is known.
void ProfileManager::loadProfileList()
{
    message.clear();
    names.clear();
    folders.clear();
    TiXmlDocument doc;
    if (!readProfiles(doc))
        throw GameError(message);
    for (const TiXmlElement* p = doc.RootElement()->FirstChildElement("profile"); p;
         p = p->NextSiblingElement("profile"))
    {
        const char* name = p->Attribute("name");
        const char* folder = p->Attribute("folder");
        // An entry lacking either attribute is skipped, and of two entries with the same name the
        // first counts. This keeps `names` and `folders` holding the same set of names, with
        // `names` in the file's order.
        if (!name || !folder || folders.count(name))
            continue;
        names.push_back(name);
        folders[name] = folder;
    }
}

bool ProfileManager::createProfile(const std::string& name)
{
    message.clear();
    if (name.empty())
        return fail("A profile needs a name.");
    if (folders.count(name))
        return fail("A profile named \"" + name + "\" already exists.");
    TiXmlDocument doc;
    if (!readProfiles(doc))
        return false;

    // Profile names are shown text only: the folder is always "profile<i>".
    std::string folder;
    // Takes the first number for which a new folder can be made: if profile0 and profile1 are
    // refused, the folder is "profile2". The loop ends after 10000 tries, so an unwritable disk
    // leads to the message below and not to an endless search.
    for (int i = 0; i <= 9999 && folder.empty(); ++i)
        if (FileUtil::createNewFolder(
                playerDataPath(kProfilesFolder + std::string("/profile") + std::to_string(i))))
            folder = "profile" + std::to_string(i);
    if (folder.empty())
        return fail("No new profile folder can be created in \"" + playerDataPath(kProfilesFolder) + "\".");

    // The trailing slash matters, since file names are appended directly to this path.
    const std::string dir = playerDataPath(kProfilesFolder + ("/" + folder) + "/");
    try
    {
        FileUtil::copyFile(defaultFile(kConfigName), dir + kConfigName);
        FileUtil::copyFile(defaultFile(kSavesName), dir + kSavesName);
        FileUtil::copyFile(defaultFile(kMapName), dir + kMapName);
    }
    catch (const GameError& e)
    {
        // Takes back the folder made above, so a failed attempt leaves no half-filled profile
        // behind.
        FileUtil::deleteFolder(dir);
        return fail(e.what());
    }

    auto* profile = new TiXmlElement("profile");
    profile->SetAttribute("name", name);
    profile->SetAttribute("folder", folder);
    // A new profile is not current until setCurrentProfile moves the mark to it.
    profile->SetAttribute("isCurrent", "false");
    doc.RootElement()->LinkEndChild(profile);
    if (!writeProfiles(doc))
    {
        FileUtil::deleteFolder(dir);
        return false;
    }
    // The members follow only after the list is on disk, so a profile that could not be written is
    // never offered.
    names.push_back(name);
    folders[name] = folder;
    return true;
}

bool ProfileManager::deleteProfile(const std::string& name)
{
    message.clear();
    auto known = folders.find(name);
    if (known == folders.end())
        return fail("There's no profile named \"" + name + "\".");
    TiXmlDocument doc;
    if (!readProfiles(doc))
        return false;
    TiXmlElement* root = doc.RootElement();
    TiXmlElement* element = root->FirstChildElement("profile");
    // An entry without a name is compared as empty text, since a null pointer cannot be compared
    // with the string.
    while (element && name != (element->Attribute("name") ? element->Attribute("name") : ""))
        element = element->NextSiblingElement("profile");
    const char* stored = element ? element->Attribute("folder") : nullptr;
    // The folder in the file takes precedence over the one read earlier into `folders`, which
    // serves when the entry or its attribute is gone. Both must be plain names, because the result
    // becomes the path of a folder that is deleted with its contents.
    const std::string folder = stored ? stored : known->second;
    if (!FileUtil::isPlainName(folder) || !FileUtil::isPlainName(known->second))
        return fail("The profile \"" + name + "\" names the folder \"" + folder +
                    "\", which is not a plain folder name inside \"" + playerDataPath(kProfilesFolder) +
                    "\": nothing was deleted.");

    // The list is written first: a crash after it leaves at worst an unused folder.
    if (element)
    {
        root->RemoveChild(element);
        if (!writeProfiles(doc))
            return false;
    }
    names.erase(std::find(names.begin(), names.end(), name));
    folders.erase(known);
    if (name == currentName)
        clearCurrent();
    // A folder that resists deletion is only noted and the method still succeeds, because the list
    // no longer names the profile.
    if (!FileUtil::deleteFolder(playerDataPath(kProfilesFolder + ("/" + folder))))
        note("The folder \"" + playerDataPath(kProfilesFolder + ("/" + folder)) +
             "\" could not be deleted completely.");
    return true;
}

// Empties all that belongs to the current profile together, since an empty currentName or
// profileFolder is what the save and load methods test. The key bindings in `keyMapping` stay in
// force.
void ProfileManager::clearCurrent()
{
    currentName.clear();
    profileFolder.clear();
    configFile.clear();
    savesFile.clear();
    mapFile.clear();
    saves.clear();
}

bool ProfileManager::setCurrentProfile(const std::string& name)
{
    message.clear();
    auto known = folders.find(name);
    if (known == folders.end())
    {
        // An unknown name leaves no profile current, while the failures further down, up to the
        // writing of the list, keep the previous one.
        clearCurrent();
        return fail(name.empty() ? "No profile is chosen." : "There's no profile named \"" + name + "\".");
    }
    if (!FileUtil::isPlainName(known->second))
        return fail("The profile \"" + name + "\" names the folder \"" + known->second +
                    "\", which is not a plain folder name inside \"" + playerDataPath(kProfilesFolder) +
                    "\".");
    const std::string dir = playerDataPath(kProfilesFolder + ("/" + known->second) + "/");
    FileUtil::createFolder(dir);
    // The saves are read into a local list, so the previous profile's saves survive if a later
    // step fails.
    std::vector<SaveInfo> list;
    if (!readSaves(dir + kSavesName, list))
        return false;

    TiXmlDocument doc;
    if (!readProfiles(doc))
        return false;
    bool changed = false;
    for (TiXmlElement* p = doc.RootElement()->FirstChildElement("profile"); p;
         p = p->NextSiblingElement("profile"))
    {
        const char* pName = p->Attribute("name");
        const char* mark = pName && name == pName ? "true" : "false";
        const char* stored = p->Attribute("isCurrent");
        // Compares the text and not its meaning: a stored "1" counts as a change and is rewritten
        // as "true", and so does a missing mark.
        changed = changed || !stored || std::strcmp(stored, mark) != 0;
        p->SetAttribute("isCurrent", mark);
    }
    // The list is written only when the mark moves: choosing the stored profile again (each
    // start) needs no room on the disk.
    if (changed && !writeProfiles(doc))
        return false;

    // From here on nothing is undone. The paths must be set before applyKeyMapping, which reads
    // configFile, so when the bindings fail the method returns false although the profile is
    // already current.
    currentName = name;
    profileFolder = dir;
    configFile = dir + kConfigName;
    savesFile = dir + kSavesName;
    mapFile = dir + kMapName;
    saves = std::move(list);
    return applyKeyMapping();
}

// Only the first marked entry counts. Without a mark the name stays empty and setCurrentProfile
// reports that no profile is chosen. The name is looked up in `folders`, so loadProfileList must
// have run.
bool ProfileManager::selectStoredCurrentProfile()
{
    message.clear();
    TiXmlDocument doc;
    if (!readProfiles(doc))
        return false;
    std::string name;
    for (const TiXmlElement* p = doc.RootElement()->FirstChildElement("profile"); p;
         p = p->NextSiblingElement("profile"))
        if (storedAsCurrent(*p))
        {
            name = p->Attribute("name") ? p->Attribute("name") : "";
            break;
        }
    return setCurrentProfile(name);
}

// Only looks: unlike readProfiles it neither repairs the list nor touches `message`, and an
// unreadable list answers false. It stops at the first marked entry, as selectStoredCurrentProfile
// does.
bool ProfileManager::isStoredCurrent(const std::string& name) const
{
    TiXmlDocument doc;
    std::string why;
    if (!loadXml(doc, playerDataPath(kProfilesFile), "profiles", why))
        return false;
    for (const TiXmlElement* p = doc.RootElement()->FirstChildElement("profile"); p;
         p = p->NextSiblingElement("profile"))
        if (storedAsCurrent(*p))
            return p->Attribute("name") && name == p->Attribute("name");
    return false;
}

bool ProfileManager::readSaves(const std::string& file, std::vector<SaveInfo>& out)
{
    out.clear();
    if (!FileUtil::fileExists(file))
        return true; // a profile without a saves list has no saves yet
    TiXmlDocument doc;
    std::string why;
    if (!loadXml(doc, file, "saves", why))
    {
        const std::string kept = FileUtil::keepBrokenFile(file);
        if (kept.empty())
            return fail("The saves list \"" + file + "\" cannot be read (" + why +
                        ") and cannot be moved aside.");
        note("The saves list \"" + file + "\" could not be read (" + why + "); it was kept as \"" + kept +
             "\" and the profile starts with an empty list (the save files are untouched).");
        return true;
    }
    for (const TiXmlElement* s = doc.RootElement()->FirstChildElement("save"); s;
         s = s->NextSiblingElement("save"))
    {
        SaveInfo e;
        const char* idText = s->Attribute("idSave");
        const char* indexText = s->Attribute("index");
        // Negative ids are refused because writeSave uses -1 for "no save to replace".
        if (!idText || !indexText || !parseInt(idText, e.idSave) || !parseInt(indexText, e.index) ||
            e.idSave < 0)
        {
            note("The saves list \"" + file +
                 "\" has an entry without a valid \"idSave\" and \"index\" at line " +
                 std::to_string(s->Row()) + "; it is left out.");
            continue;
        }
        auto text = [s](const char* attribute)
        {
            const char* v = s->Attribute(attribute);
            return std::string(v ? v : "");
        };
        e.type = text("type_save");
        e.typeTextId = typeTextIdFor(e.type);
        e.levelName = text("level_name");
        e.saveFile = text("save_file");
        e.date = text("date");
        e.time = text("time");
        // Inserting at the front reverses the file's order, so among entries with equal indices
        // the stable sort leaves the later one in the file first.
        out.insert(out.begin(), e);
    }
    std::stable_sort(out.begin(), out.end(), byNewestFirst);
    // The index only orders the saves: numbering them afresh keeps the order and keeps the
    // next one far from the end of the number range, whatever the file held.
    int index = int(out.size());
    // Three saves with indices 40, 7 and 7 become 2, 1 and 0, and writeSave gives the next one 3.
    for (SaveInfo& e : out)
        e.index = --index;
    return true;
}

bool ProfileManager::writeSaves(const std::vector<SaveInfo>& list)
{
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement("saves");
    // The document owns the nodes linked to it and frees them. LinkEndChild keeps the pointer
    // itself, so `root` can still be filled afterwards.
    doc.LinkEndChild(root);
    for (const SaveInfo& e : list)
    {
        auto* s = new TiXmlElement("save");
        s->SetAttribute("idSave", e.idSave);
        s->SetAttribute("index", e.index);
        s->SetAttribute("type_save", e.type);
        s->SetAttribute("level_name", e.levelName);
        s->SetAttribute("save_file", e.saveFile);
        s->SetAttribute("date", e.date);
        s->SetAttribute("time", e.time);
        root->LinkEndChild(s);
    }
    try
    {
        FileUtil::saveXmlAtomically(doc, savesFile);
        return true;
    }
    catch (const GameError& e)
    {
        return fail(std::string(e.what()) + "; the previous saves list is unchanged.");
    }
}

// The front is the newest because readSaves and writeSave both leave the list sorted. The pointer
// leads into `saves`, so it must not be kept across a new save or a change of profile.
const SaveInfo* ProfileManager::getNewestSave() const
{
    return saves.empty() ? nullptr : &saves.front();
}

std::string ProfileManager::getNewestSaveMark() const
{
    // The list's date and time count whole seconds, and a quick save reuses its file: the
    // file's own time of writing tells two saves apart.
    const SaveInfo* newest = getNewestSave();
    if (!newest)
        return "";
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(profileFolder + newest->saveFile, ec);
    // When the file's time cannot be read, 0 stands in for it and the mark rests on the name, date
    // and time alone.
    return newest->saveFile + " " + newest->date + " " + newest->time + " " +
           std::to_string(ec ? 0 : written.time_since_epoch().count());
}

bool ProfileManager::writeSave(const TiXmlElement& state, const std::string& type, int reuseIdSave)
{
    message.clear();
    if (currentName.empty())
        return fail("No profile is current: nothing was saved.");

    SaveInfo entry;
    entry.type = type;
    entry.typeTextId = typeTextIdFor(type);
    entry.levelName = missionDisplayName(state);
    entry.date = localNow("%m/%d/%y");
    entry.time = localNow("%H:%M:%S");
    // Both start at -1, so in an empty list the first save gets index 0 and id 0.
    int newestIndex = -1, largestId = -1;
    for (const SaveInfo& s : saves)
    {
        newestIndex = std::max(newestIndex, s.index);
        largestId = std::max(largestId, s.idSave);
    }
    entry.index = newestIndex + 1;

    // Works on a copy, which replaces `saves` only after both files are written.
    std::vector<SaveInfo> next = saves;
    auto slot = std::find_if(next.begin(), next.end(),
                             [reuseIdSave](const SaveInfo& s)
                             { return reuseIdSave != -1 && s.idSave == reuseIdSave; });
    // An id to replace that is not in the list is treated as a new save: asked for 5 when the
    // largest is 2, the save gets id 3 and the file "save3.xml".
    entry.idSave = slot != next.end() ? reuseIdSave : nextFreeSaveId(next, largestId);
    entry.saveFile = "save" + std::to_string(entry.idSave) + ".xml";
    if (slot != next.end())
        *slot = entry;
    else
        next.insert(next.begin(), entry);
    // A replaced entry still sits in its old place but has the highest index, so sorting brings it
    // to the front.
    std::stable_sort(next.begin(), next.end(), byNewestFirst);

    // The save file first, then the index that names it: the index never points at a missing
    // or half-written file, and a failure leaves the previous index and files as they were.
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    // The document takes ownership of what is linked to it, so it gets a clone and the caller's
    // tree stays the caller's.
    doc.LinkEndChild(state.Clone());
    try
    {
        FileUtil::saveXmlAtomically(doc, profileFolder + entry.saveFile);
    }
    catch (const GameError& e)
    {
        return fail(std::string(e.what()) + "; nothing was saved and the previous saves are unchanged.");
    }
    if (!writeSaves(next))
        return false;
    saves = std::move(next);
    return true;
}

// Overwrites the save with the entry's id, or adds one if no such id is listed. The result is a
// normal save even when the replaced one was a quick save or an autosave.
bool ProfileManager::saveGame(const TiXmlElement& state, const SaveInfo& entry)
{
    return writeSave(state, "normal", entry.idSave);
}

// Keeps reusing one slot: the list's newest quick save is replaced, and the first one is added as
// a new entry.
bool ProfileManager::quickSave(const TiXmlElement& state)
{
    auto quick = std::find_if(saves.begin(), saves.end(), isQuickSave);
    return writeSave(state, "quicksave", quick != saves.end() ? quick->idSave : -1);
}

// Passes no id to replace, so each autosave adds an entry of its own.
bool ProfileManager::autoSave(const TiXmlElement& state)
{
    return writeSave(state, "autosave", -1);
}

// The returned element belongs to `held` and lives until the next successful read into the same
// holder. Loaded games and quick saves have separate holders, so reading one does not invalidate
// the other's tree.
TiXmlElement* ProfileManager::readSaveFile(std::unique_ptr<TiXmlDocument>& held, const SaveInfo& entry)
{
    if (profileFolder.empty())
        throw GameError("No profile is current: the saved game \"" + entry.saveFile + "\" cannot be loaded.");
    if (!FileUtil::isPlainName(entry.saveFile))
        throw GameError("The saves list \"" + savesFile + "\" names the save file \"" + entry.saveFile +
                        "\", which is not a plain file name inside the profile folder.");
    const std::string path = profileFolder + entry.saveFile;
    // Read into a local document first, so a failed load leaves the tree in `held` intact.
    auto doc = std::make_unique<TiXmlDocument>();
    std::string why;
    if (!loadXml(*doc, path, "level", why))
        throw GameError("The saved game \"" + path + "\" cannot be loaded: it " + why + ".");
    held = std::move(doc);
    return held->RootElement();
}

TiXmlElement* ProfileManager::loadSavedGame(const SaveInfo& entry)
{
    return readSaveFile(savedGameDoc, entry);
}

// Null means there is no usable quick save. An unreadable one also adds a note to `message`, which
// tells the two cases apart.
TiXmlElement* ProfileManager::getQuickSave()
{
    message.clear();
    auto quick = std::find_if(saves.begin(), saves.end(), isQuickSave);
    if (quick == saves.end())
        return nullptr;
    // A listed quick save whose file is gone (kept aside earlier) is no quick save.
    if (!profileFolder.empty() && FileUtil::isPlainName(quick->saveFile) &&
        !FileUtil::fileExists(profileFolder + quick->saveFile))
        return nullptr;
    try
    {
        return readSaveFile(quickSaveDoc, *quick);
    }
    catch (const GameError& e)
    {
        // An unusable quick save changes nothing: the game goes on as without one, and the
        // player's file is kept beside for them (or a bug report), never deleted.
        std::string kept;
        // Moving the file aside also makes the next call end at the test for a missing file above,
        // so the same problem is not reported again.
        if (!profileFolder.empty() && FileUtil::isPlainName(quick->saveFile))
            kept = FileUtil::keepBrokenFile(profileFolder + quick->saveFile);
        note(std::string(e.what()) + (kept.empty() ? "" : " It was kept as \"" + kept + "\"."));
        return nullptr;
    }
}

// Does not clear `message`, so notes that setCurrentProfile has gathered about the saves or the
// profiles list are kept.
bool ProfileManager::applyKeyMapping()
{
    if (currentName.empty() || configFile.empty())
        return false;
    TiXmlDocument doc;
    std::string problem, repaired;
    const bool ok = readOrRestore(doc, configFile, defaultFile(kConfigName), "config", problem, repaired);
    if (!repaired.empty())
        note("The key bindings " + repaired + ".");
    if (!ok)
        return fail("The key bindings " + problem + ".");
    useBindings(*doc.RootElement(), configFile);
    return true;
}

// Needs no current profile and changes no player file. The document must live until useBindings
// returns, since the root element belongs to it.
void ProfileManager::applyDefaultKeyMapping()
{
    TiXmlDocument doc;
    const std::string file = defaultFile(kConfigName);
    useBindings(loadXmlRoot(doc, file, "config"), file);
}

void ProfileManager::useBindings(const TiXmlElement& config, const std::string& file)
{
    // The keys are read as the options screen reads them, so both skip the same entries.
    keyMapping.keys.clear();
    for (const KeyBinding& binding :
         OptionsSettings::readKeyMappings(config.FirstChildElement("key_mapping"), file))
        keyMapping.keys.emplace_back(binding.action, binding.key);
    keyMapping.buttons = readBindings(config.FirstChildElement("mouse_mapping"), "mouse_button");
    // The bindings are kept in `keyMapping` even while there is no input manager to hand them to.
    if (inputManager)
        inputManager->loadMapping(keyMapping.keys, keyMapping.buttons);
}

} // namespace Tarvek
