// A quick save of level01 as F9 finds it: the input is the profile's quick save file, read by
// the profile manager, and loaded into a running level01 when it is a save of that level at
// the current difficulty; the level then plays a few frames and is quick-saved again (F5).
#include "LevelRun.h"
#include "frontend/ProfileManager.h"
#include "world/Level.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace
{

// The current profile "Fuzz" with a quick save listed in its saves list.
struct QuickSaveProfile
{
    QuickSaveProfile()
    {
        profiles.loadProfileList();
        if (!profiles.createProfile("Fuzz") || !profiles.setCurrentProfile("Fuzz"))
            throw Tarvek::GameError("The fuzz profile cannot be made: " + profiles.getMessage());
        TiXmlElement level("level");
        level.SetAttribute("name", Fuzz::LevelRun::kLevel);
        if (!profiles.quickSave(level))
            throw Tarvek::GameError("The fuzz profile's quick save cannot be made: " + profiles.getMessage());
        const auto quick =
            std::find_if(profiles.getSaves().begin(), profiles.getSaves().end(),
                         [](const Tarvek::SaveInfo& save) { return save.type == "quicksave"; });
        folder = std::filesystem::path(profiles.getSavesFile()).parent_path();
        file = folder / quick->saveFile;
    }

    // The quick save holds the input; what an earlier run kept aside as broken goes.
    void write(const uint8_t* data, size_t size) const
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().find(".broken") != std::string::npos)
                std::filesystem::remove(entry.path());
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), size);
    }

    Tarvek::ProfileManager profiles;
    std::filesystem::path folder;
    std::filesystem::path file;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::LevelRun& run = Fuzz::LevelRun::get();
    static QuickSaveProfile* profile = new QuickSaveProfile; // lives until the process ends
    profile->write(data, size);
    Fuzz::loadRefusingMissingResources(
        [&]
        {
            // A quick save the profile manager refuses never reaches the level: the level's
            // start, the same for every such input, is skipped for it.
            const TiXmlElement* save = profile->profiles.getQuickSave();
            if (!save)
                return;
            const std::unique_ptr<Tarvek::LevelWorld> world = run.makeWorld();
            world->loadNew(Fuzz::LevelRun::kLevel, nullptr);
            run.play(*world, 2);
            if (!world->getLevel().hasQuickSave(save))
                return;
            world->loadQuickSave(*save);
            run.play(*world, 4);
            profile->profiles.quickSave(*world->serialize());
        });
    return 0;
}
