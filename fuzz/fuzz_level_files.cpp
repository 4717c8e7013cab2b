// A file of a level folder: the input's first line names the file of level01 it replaces
// (one of LevelRun::kFiles), the rest is its text. The level is loaded as a mission starts,
// played a few frames, saved, quick-loaded from that save and played on.
#include "LevelRun.h"

#include <tinyxml.h>

#include <algorithm>
#include <fstream>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t nameEnd = input.find('\n');
    if (nameEnd == std::string::npos)
        return 0;
    const std::string file = input.substr(0, nameEnd);
    const auto& files = Fuzz::LevelRun::kFiles;
    if (std::find(std::begin(files), std::end(files), file) == std::end(files))
        return 0;
    Fuzz::LevelRun& run = Fuzz::LevelRun::get();
    std::ofstream(run.levelFolder() / file, std::ios::binary | std::ios::trunc) << input.substr(nameEnd + 1);
    Fuzz::loadRefusingMissingResources(
        [&]
        {
            const std::unique_ptr<Tarvek::LevelWorld> world = run.makeWorld();
            world->loadNew(Fuzz::LevelRun::kLevel, nullptr);
            run.play(*world, 4);
            const std::unique_ptr<TiXmlElement> save = world->serialize();
            world->loadQuickSave(*save);
            run.play(*world, 2);
        });
    run.restoreFile(file);
    return 0;
}
