// Where game data lives: every data path is the data folder followed by a path
// that begins with "/" (for example dataPath("/levels/object_types.xml")).
#pragma once
#include <string>

namespace Tarvek
{

// The data folder, relative to the working directory.
inline const std::string& dataFolder()
{
    static const std::string folder = "./data_DEMO";
    return folder;
}

inline std::string dataPath(const std::string& path)
{
    return dataFolder() + path;
}

} // namespace Tarvek
