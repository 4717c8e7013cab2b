// The campaign ("map.xml") and a profile's progress through it ("map_profile.xml"), one of
// them the fuzz input and the other the shipped file: read, every mission completed in order,
// the difficulty set, the progress written, read back and loaded again.
#pragma once
#include "FuzzInput.h"
#include "frontend/Map.h"

#include <tinyxml.h>

#include <filesystem>

namespace Fuzz
{

enum class MapInput
{
    Campaign,
    Progress
};

inline void runMap(const uint8_t* data, size_t size, MapInput input)
{
    namespace fs = std::filesystem;
    const fs::path demo = fs::path(ZELVANE_SOURCE_DIR) / "content" / "data_DEMO";
    fs::create_directories(workFolder() / "map");
    const fs::path campaign = workFolder() / "map" / "map.xml";
    const fs::path progress = workFolder() / "map" / "map_profile.xml";
    fs::remove(progress.string() + ".broken");
    if (input == MapInput::Campaign)
    {
        writeInput(data, size, "map/map.xml");
        copyFileOver(demo / "default" / "map_profile.xml", progress);
    }
    else
    {
        copyFileOver(demo / "levels" / "map.xml", campaign);
        writeInput(data, size, "map/map_profile.xml");
    }
    load(
        [&]
        {
            Tarvek::Map map(campaign.string(), (demo / "levels").string());
            map.loadProfile(progress.string());
            const std::vector<Tarvek::Map::Sector> sectors = map.getSectors();
            for (const Tarvek::Map::Sector& sector : sectors)
                for (const Tarvek::Map::Mission& mission : sector.missions)
                {
                    map.getDisplayNameId(mission.name);
                    map.completeMission(mission.name);
                }
            map.setDifficulty(Tarvek::Map::kHard);
            const std::unique_ptr<TiXmlElement> saved = map.serialize();
            map.deserialize(*saved);
            map.loadProfile(progress.string());
        });
}

} // namespace Fuzz
