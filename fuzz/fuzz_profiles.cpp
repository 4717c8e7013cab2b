// The profiles list ("profiles.xml"): read at start, then a profile chosen and one created.
#include "ProfileFolder.h"
#include "frontend/ProfileManager.h"

#include <filesystem>

// Each input starts from an empty profiles folder, because a profile created by an earlier input
// would otherwise still be there and change the result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace fs = std::filesystem;
    const fs::path profiles = Fuzz::profileDataFolder() / "profiles";
    fs::remove_all(profiles);
    // This folder exists but stays empty, so a list naming "profile0" leads to a profile without
    // files.
    fs::create_directories(profiles / "profile0");
    std::ofstream(profiles / "profiles.xml", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), size);
    Fuzz::load(
        [&]
        {
            Tarvek::ProfileManager manager;
            manager.loadProfileList();
            manager.selectStoredCurrentProfile();
            manager.createProfile("Fuzz");
            manager.setCurrentProfile("Fuzz");
        });
    return 0;
}
