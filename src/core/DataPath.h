// Where game data lives: every data path is the data folder followed by a path
// that begins with "/" (for example dataPath("/levels/object_types.xml")).
//
// Two layouts. Run from a build folder (the binary's folder holds "data_DEMO"; every test
// and scripted run works in one), everything is relative to the working directory as it
// always was: the data, profiles and saves in "./data_DEMO", "config.xml" and the logs in
// ".". Installed (no "data_DEMO" beside the binary), the read-only data comes from the
// install prefix and the player's files live in the XDG folders of the player's home.
#pragma once
#include <functional>
#include <string>

namespace Tarvek
{

struct GameFolders
{
    bool installed = false;
    std::string base = ".";                 // resources_DEMO.xml and plugins.cfg
    std::string data = "./data_DEMO";       // the bundled data, never written when installed
    std::string playerData = "./data_DEMO"; // the player's "profiles" folder (profiles, saves)
    std::string config = ".";               // config.xml
    std::string logs = ".";                 // Ogre.log and CEGUI.log
};

// The folders in use: today's build layout until useGameFolders changes them.
const GameFolders& gameFolders();
void useGameFolders(const GameFolders& folders);

// The layout for a binary in exeFolder. installedData: the data folder of an installed game
// relative to its binary's folder. env reads an environment variable (nullptr when unset).
// Throws GameError when neither layout's data is there or there is no home to write in.
GameFolders findGameFolders(const std::string& exeFolder, const std::string& installedData,
                            const std::function<const char*(const char*)>& env);

// Creates the folders the game writes in and checks that it can write there. Throws
// GameError naming the folder and why; nothing the player has is touched.
void prepareWritableFolders(const GameFolders& folders);

// name inside folder; "." leaves name as it is, as the build layout's messages always read.
std::string inFolder(const std::string& folder, const std::string& name);

// The folder of the running binary ("" when the system does not say).
std::string executableFolder();

inline const std::string& dataFolder()
{
    return gameFolders().data;
}

inline std::string dataPath(const std::string& path)
{
    return dataFolder() + path;
}

// A path in the player's data folder, e.g. playerDataPath("/profiles/profiles.xml").
inline std::string playerDataPath(const std::string& path)
{
    return gameFolders().playerData + path;
}

inline std::string configFilePath()
{
    return inFolder(gameFolders().config, "config.xml");
}

} // namespace Tarvek
