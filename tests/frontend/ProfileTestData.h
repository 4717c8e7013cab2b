// A throw-away data folder for profile tests: "<tmp>/data_DEMO" with the default profile
// files of the source tree, made the working directory (data paths are relative to it).
#pragma once
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace Tarvek::Testing
{

class ProfileDataFolder
{
public:
    explicit ProfileDataFolder(const std::string& tag)
    {
        namespace fs = std::filesystem;
        previous = fs::current_path();
        root = fs::temp_directory_path() / ("zelvane_" + tag + "_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data_DEMO" / "profiles");
        fs::copy(fs::path(ZELVANE_SOURCE_DIR) / "content" / "data_DEMO" / "default",
                 root / "data_DEMO" / "default");
        fs::current_path(root);
    }
    ~ProfileDataFolder()
    {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
    }
    std::filesystem::path data(const std::string& relative) const { return root / "data_DEMO" / relative; }

    std::filesystem::path root;

private:
    std::filesystem::path previous;
};

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A small saved level state: root "level" with a marker and some objects.
inline TiXmlElement makeLevelState(const std::string& level, int marker, int objects = 3)
{
    TiXmlElement state("level");
    state.SetAttribute("name", level);
    state.SetAttribute("currentDifficulty", 1);
    state.SetAttribute("marker", marker);
    auto* list = new TiXmlElement("objects");
    for (int i = 0; i < objects; ++i)
    {
        auto* object = new TiXmlElement("object");
        object->SetAttribute("name", "crate" + std::to_string(i));
        object->SetAttribute("type", "Crate01");
        list->LinkEndChild(object);
    }
    state.LinkEndChild(list);
    return state;
}

} // namespace Tarvek::Testing
