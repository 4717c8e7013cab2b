// Writes the seeds of the level targets from the built game: each file of level01 as the
// level-file target reads it (its name on the first line, then its text) into
// "<folder>/level_files/", and a quick save of level01 after a second of play into
// "<folder>/level_save.xml". Usage: zelvane_level_seeds <folder>
#include "LevelRun.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <folder>\n";
        return 2;
    }
    const fs::path out = fs::absolute(argv[1]);
    try
    {
        Fuzz::LevelRun& run = Fuzz::LevelRun::get();
        fs::create_directories(out / "level_files");
        for (const std::string file : Fuzz::LevelRun::kFiles)
        {
            std::ifstream in(run.levelFolder() / file, std::ios::binary);
            std::ostringstream text;
            text << file << '\n' << in.rdbuf();
            std::string seed = file;
            std::replace(seed.begin(), seed.end(), '/', '_');
            std::ofstream(out / "level_files" / seed, std::ios::binary | std::ios::trunc) << text.str();
        }
        const std::unique_ptr<Tarvek::LevelWorld> world = run.makeWorld();
        world->loadNew(Fuzz::LevelRun::kLevel, nullptr);
        run.play(*world, 60);
        TiXmlDocument save;
        save.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
        save.LinkEndChild(world->serialize().release());
        if (!save.SaveFile((out / "level_save.xml").string()))
            throw Tarvek::GameError("Cannot write \"" + (out / "level_save.xml").string() + "\"");
    }
    catch (const std::exception& e)
    {
        std::cerr << "ERROR: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
