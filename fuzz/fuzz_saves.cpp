// A profile's saves list ("saves_profile.xml") and the saves it names: listed, each loaded,
// then a quick save and a save written over them.
#include "ProfileFolder.h"
#include "frontend/ProfileManager.h"

#include <tinyxml.h>

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace fs = std::filesystem;
    const fs::path profiles = Fuzz::profileDataFolder() / "profiles";
    // The initialiser runs once per process: it clears the folder and creates "Anna", and later
    // inputs reuse that profile. If creation failed, the stored false makes every input return at
    // once.
    static const bool made = [&]
    {
        fs::remove_all(profiles);
        Tarvek::ProfileManager manager;
        manager.loadProfileList();
        return manager.createProfile("Anna");
    }();
    if (!made)
        return 0;
    const fs::path folder = profiles / "profile0";
    // Matching "save" at position 0 also takes in "saves_profile.xml", so both the list and the
    // saves written for an earlier input go before new ones are laid out.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("save", 0) == 0)
            fs::remove(entry.path());
    std::ofstream(folder / "save1.xml")
        << "<level name=\"level01\" currentDifficulty=\"1\"><objects/></level>";
    // Unlike save1.xml, this save breaks off with its elements still open, so a list naming it
    // exercises the path for a save that does not parse.
    std::ofstream(folder / "save0.xml") << "<level name=\"level01\"><objects>";
    std::ofstream(folder / "saves_profile.xml", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), size);
    Fuzz::load(
        [&]
        {
            Tarvek::ProfileManager manager;
            manager.loadProfileList();
            if (!manager.setCurrentProfile("Anna"))
                return;
            for (const Tarvek::SaveInfo& save : manager.getSaves())
                Fuzz::load([&] { manager.loadSavedGame(save); });
            Fuzz::load([&] { manager.getQuickSave(); });
            TiXmlElement state("level");
            state.SetAttribute("name", "level01");
            manager.quickSave(state);
            Tarvek::SaveInfo fresh;
            manager.saveGame(state, fresh);
        });
    return 0;
}
