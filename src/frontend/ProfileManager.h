// Player profiles and their saved games on disk. One instance, created first by the Game
// constructor and destroyed by Game; reachable through the global instance pointer.
//
// Every file is written atomically (temporary file, flush, rename), a save file always before
// the saves index that names it, and a write that fails leaves the previous files as they were:
// the operation returns false and getMessage() says which file failed and why.
#pragma once
#include "core/Singleton.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

namespace Tarvek
{

class InputManager;

// One entry of a profile's saves list ("saves_profile.xml").
struct SaveInfo
{
    int idSave = -1;        // slot: the state is in "save<idSave>.xml"; -1 = not written yet
    int index = -1;         // ordering number, the highest is the newest; -1 = new
    std::string type;       // "normal", "quicksave" or "autosave"
    std::string typeTextId; // "TypeSave_Normal", "TypeSave_QuickSave" or "TypeSave_AutoSave"
    std::string levelName;  // display name (text id) of the mission
    std::string saveFile;   // "save<idSave>.xml"
    std::string date;       // MM/DD/YY, local time of saving
    std::string time;       // HH:MM:SS
};

// A profile's key and mouse-button bindings as stored in its "config_profile.xml".
struct KeyMapping
{
    std::vector<std::pair<std::string, int>> keys;    // action, OIS key code, in file order
    std::vector<std::pair<std::string, int>> buttons; // action, OIS mouse button, in file order
};

class ProfileManager : public Singleton<ProfileManager>
{
public:
    ProfileManager();
    ~ProfileManager();

    // The input manager that takes the current profile's key bindings, handed by the game; a
    // profile manager without one (tools, tests) only reads the bindings.
    void setInputManager(InputManager* input) { inputManager = input; }

    // Reads the profiles list. An unreadable list is kept beside as "profiles.xml.broken" (never
    // lost), the default list takes its place, and getMessage() says so.
    void loadProfileList();
    // Makes a profile in the first free folder "profile<i>" with copies of the default files.
    // False when the name is empty or taken (nothing on disk changes) or a write failed.
    bool createProfile(const std::string& name);
    // Removes the profile from the list, then deletes its folder. Refuses (false, nothing
    // deleted) when the stored folder is not a plain name inside the profiles folder.
    bool deleteProfile(const std::string& name);
    // Marks the profile current in the list, loads its saves and its key bindings.
    bool setCurrentProfile(const std::string& name);
    // Makes current the first profile the list marks current (after a restart).
    bool selectStoredCurrentProfile();
    // True when the first profile the stored list marks current has this name.
    bool isStoredCurrent(const std::string& name) const;

    const std::vector<std::string>& getNames() const { return names; }
    const std::string& getCurrentName() const { return currentName; }
    // Full paths (data folder included) of the current profile's files; empty when none.
    const std::string& getConfigFile() const { return configFile; }
    const std::string& getMapFile() const { return mapFile; }
    const std::string& getSavesFile() const { return savesFile; }

    // The current profile's saves, newest first.
    const std::vector<SaveInfo>& getSaves() const { return saves; }
    // The newest save, or null when there is none.
    const SaveInfo* getNewestSave() const;
    // What tells the newest save from any later one (its file and when it was written); empty
    // when there is none.
    std::string getNewestSaveMark() const;
    // Reads the entry's save file and returns its root element, valid until the next call.
    // Throws GameError naming the file when it is missing or malformed.
    TiXmlElement* loadSavedGame(const SaveInfo& entry);
    // Reads the quick save and returns its root element (valid until the next call), or null
    // when the profile has none or it cannot be read: then the file is kept beside as
    // "<file>.broken" and getMessage() says why.
    TiXmlElement* getQuickSave();

    // Writes a normal save: a new slot when entry.idSave is -1 or unknown, else overwrites it.
    bool saveGame(const TiXmlElement& state, const SaveInfo& entry);
    // Writes the one quick save of the profile, reusing its slot when there is one.
    bool quickSave(const TiXmlElement& state);
    // Writes a new autosave entry.
    bool autoSave(const TiXmlElement& state);

    // Reads the current profile's bindings and hands them to the input manager.
    // False when no profile is current.
    bool applyKeyMapping();
    // Hands the bindings a new profile starts with to the input manager, for play without a
    // profile (the benchmark). An unreadable default file throws GameError naming it.
    void applyDefaultKeyMapping();
    // The bindings read by the last applyKeyMapping.
    const KeyMapping& getKeyMapping() const { return keyMapping; }

    // What the last operation could not do or had to repair; empty when all went well.
    const std::string& getMessage() const { return message; }

private:
    InputManager* inputManager = nullptr;

    bool readProfiles(TiXmlDocument& doc);
    bool writeProfiles(const TiXmlDocument& doc);
    bool readSaves(const std::string& file, std::vector<SaveInfo>& out);
    bool writeSaves(const std::vector<SaveInfo>& list);
    bool writeSave(const TiXmlElement& state, const std::string& type, int reuseIdSave);
    TiXmlElement* readSaveFile(std::unique_ptr<TiXmlDocument>& held, const SaveInfo& entry);
    void clearCurrent();
    bool fail(const std::string& text);
    void note(const std::string& text);
    // Takes the bindings of a "config" root and hands them to the input manager.
    void useBindings(const TiXmlElement& config, const std::string& file);

    std::vector<std::string> names;
    std::map<std::string, std::string> folders; // profile name -> folder name
    std::string currentName;
    std::string profileFolder; // full path, ends with "/"
    std::string configFile, savesFile, mapFile;
    std::vector<SaveInfo> saves;
    KeyMapping keyMapping;
    std::unique_ptr<TiXmlDocument> savedGameDoc;
    std::unique_ptr<TiXmlDocument> quickSaveDoc;
    std::string message;
};

} // namespace Tarvek
