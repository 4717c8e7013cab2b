// The data folder the profile manager works in: "<work>/data_DEMO" with the default profile
// files of the source tree, made the working directory once (data paths are relative to it).
#pragma once
#include "FuzzInput.h"

#include <filesystem>

namespace Fuzz
{

inline std::filesystem::path profileDataFolder()
{
    static const std::filesystem::path data = []
    {
        namespace fs = std::filesystem;
        const fs::path root = workFolder() / "profile_data";
        fs::remove_all(root);
        fs::create_directories(root / "data_DEMO" / "profiles");
        fs::copy(fs::path(ZELVANE_SOURCE_DIR) / "content" / "data_DEMO" / "default",
                 root / "data_DEMO" / "default");
        fs::current_path(root);
        return root / "data_DEMO";
    }();
    return data;
}

} // namespace Fuzz
