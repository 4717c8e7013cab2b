// Helper for kill_during_saves.sh and disk_full.sh. In a folder holding "data_DEMO" and
// "config.xml":
//   "loop"  writes every file the game keeps for the player without end (until it is killed):
//           quick saves, autosaves and saves with the saves list, the profiles list (a profile
//           made and removed, the current one chosen again) and an option of "config.xml";
//   "check" verifies that each of those files is whole and loads;
//   "full"  (on a full disk) tries each write once: each must fail with a message and leave
//           what was there before as it was.
#include "app/Config.h"
#include "core/Error.h"
#include "frontend/ProfileManager.h"
#include "frontend/ProfileTestData.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

using namespace Tarvek;

namespace
{
const int kObjects = 400; // a few tens of kilobytes per save, like a real level

int loop()
{
    ProfileManager manager;
    manager.loadProfileList();
    if (manager.getNames().empty() && !manager.createProfile("crash test"))
        return 1;
    if (!manager.setCurrentProfile("crash test"))
        return 1;
    // A kill may have come between making the spare profile and removing it.
    const auto& names = manager.getNames();
    if (std::find(names.begin(), names.end(), "spare") != names.end() && !manager.deleteProfile("spare"))
        return 1;
    for (int i = 0;; ++i)
    {
        TiXmlElement state = Testing::makeLevelState("level01", i, kObjects);
        bool written = true;
        switch (i % 6)
        {
        case 0:
        case 1:
            written = manager.quickSave(state);
            break;
        case 2:
            written = manager.autoSave(state);
            break;
        case 3:
        {
            // A new slot while there are few, then the oldest slot written over.
            const SaveInfo fresh;
            written =
                manager.saveGame(state, manager.getSaves().size() < 6 ? fresh : manager.getSaves().back());
            break;
        }
        case 4:
            ConfigFile::writeRealKey(ConfigFile::fileName(), "mouse_sensitivity", float(i % 100) / 10.0f);
            break;
        default:
            // The profiles list changes three times: a profile added, removed, the first chosen.
            written = manager.createProfile("spare") && manager.deleteProfile("spare") &&
                      manager.setCurrentProfile("crash test");
            break;
        }
        if (!written)
            return std::fprintf(stderr, "a write failed: %s\n", manager.getMessage().c_str()), 1;
    }
}

int check()
{
    ProfileManager manager;
    manager.loadProfileList();
    if (manager.getNames().empty())
        return 0; // killed before the profile was created: nothing to check
    if (!manager.selectStoredCurrentProfile())
    {
        // Killed between creating the profile and marking it current.
        if (!manager.setCurrentProfile("crash test"))
            return std::fprintf(stderr, "profile cannot be selected: %s\n", manager.getMessage().c_str()), 1;
    }
    if (!manager.getMessage().empty())
        return std::fprintf(stderr, "a file had to be repaired: %s\n", manager.getMessage().c_str()), 1;
    for (const SaveInfo& save : manager.getSaves())
    {
        TiXmlElement* level = manager.loadSavedGame(save);
        const TiXmlElement* objects = level->FirstChildElement("objects");
        int count = 0;
        for (const TiXmlElement* o = objects ? objects->FirstChildElement("object") : nullptr; o;
             o = o->NextSiblingElement("object"))
            ++count;
        if (count != kObjects)
            return std::fprintf(stderr, "%s holds %d objects\n", save.saveFile.c_str(), count), 1;
    }
    // The options file reads whole, every start-up key in its form.
    ConfigFile::load(ConfigFile::fileName()).readValues();
    const SaveInfo* newest = manager.getNewestSave();
    std::printf("%zu saves, %zu profiles, newest index %d\n", manager.getSaves().size(),
                manager.getNames().size(), newest ? newest->index : -1);
    return 0;
}

// Every file below the folder with its contents, but the writer's scratch files: a write
// killed earlier leaves its ".tmp" behind, and the next write of that file replaces it.
std::map<std::string, std::string> snapshot()
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
        if (entry.is_regular_file() && entry.path().extension() != ".tmp")
            files[entry.path().string()] = Testing::readFile(entry.path());
    return files;
}

// On a full disk: every write fails with a message and nothing that was there changes.
int full()
{
    ProfileManager manager;
    manager.loadProfileList();
    if (!manager.selectStoredCurrentProfile())
        return std::fprintf(stderr, "no current profile: %s\n", manager.getMessage().c_str()), 1;
    const std::map<std::string, std::string> before = snapshot();
    TiXmlElement state = Testing::makeLevelState("level01", 99, kObjects);
    const SaveInfo fresh;
    struct Attempt
    {
        const char* what;
        bool written;
    };
    const Attempt attempts[] = {
        {"quick save", manager.quickSave(state)},
        {"autosave", manager.autoSave(state)},
        {"new save", manager.saveGame(state, fresh)},
        {"save over the newest", manager.saveGame(state, *manager.getNewestSave())},
        {"new profile", manager.createProfile("no room")},
    };
    int faults = 0;
    for (const Attempt& a : attempts)
    {
        if (a.written)
            faults += std::fprintf(stderr, "%s: reported as written on a full disk\n", a.what) > 0;
        else if (manager.getMessage().empty())
            faults += std::fprintf(stderr, "%s: failed without a message\n", a.what) > 0;
    }
    try
    {
        ConfigFile::writeRealKey(ConfigFile::fileName(), "mouse_sensitivity", 7.5f);
        faults += std::fprintf(stderr, "options: reported as written on a full disk\n") > 0;
    }
    catch (const GameError& e)
    {
        std::printf("options: %s\n", e.what());
    }
    const std::map<std::string, std::string> after = snapshot();
    for (const auto& [path, text] : after)
        if (!before.count(path) || before.at(path) != text)
            faults += std::fprintf(stderr, "%s changed or appeared on the full disk\n", path.c_str()) > 0;
    for (const auto& [path, text] : before)
        if (!after.count(path))
            faults += std::fprintf(stderr, "%s went missing on the full disk\n", path.c_str()) > 0;
    if (faults != 0)
        return 1;
    std::printf("%zu writes refused on a full disk, files unchanged\n", std::size(attempts) + 1);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return std::fprintf(stderr, "usage: %s loop|check|full <folder holding data_DEMO>\n", argv[0]), 2;
    std::filesystem::current_path(argv[2]);
    try
    {
        if (std::strcmp(argv[1], "loop") == 0)
            return loop();
        if (std::strcmp(argv[1], "full") == 0 && full() != 0)
            return 1;
        return check();
    }
    catch (const GameError& e)
    {
        std::fprintf(stderr, "ERROR: %s\n", e.what());
        return 1;
    }
}
