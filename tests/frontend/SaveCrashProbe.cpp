// Helper for kill_during_saves.sh: "loop <folder>" saves without end (until it is killed),
// "check <folder>" verifies that the profile's saves list and every file it names are whole.
#include "core/Error.h"
#include "frontend/ProfileManager.h"
#include "frontend/ProfileTestData.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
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
    for (int i = 0;; ++i)
    {
        TiXmlElement state = Testing::makeLevelState("level01", i, kObjects);
        if (!manager.quickSave(state) || (i % 20 == 19 && !manager.autoSave(state)))
            return 1;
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
    const SaveInfo* newest = manager.getNewestSave();
    std::printf("%zu saves, newest index %d\n", manager.getSaves().size(), newest ? newest->index : -1);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return std::fprintf(stderr, "usage: %s loop|check <folder holding data_DEMO>\n", argv[0]), 2;
    std::filesystem::current_path(argv[2]);
    try
    {
        return std::strcmp(argv[1], "loop") == 0 ? loop() : check();
    }
    catch (const GameError& e)
    {
        std::fprintf(stderr, "ERROR: %s\n", e.what());
        return 1;
    }
}
