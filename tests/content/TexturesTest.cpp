// The materials' pictures: every texture unit names one (a unit without a picture makes Ogre
// build its warning texture at start-up), each named picture is shipped, and the generated
// DDS pictures carry their whole mip chain, so loading them filters nothing.
#include "HeadlessOgre.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace
{

const fs::path kData = ZELVANE_DATA_DIR;

struct TextureUnit
{
    std::string file;    // the material script
    std::string picture; // empty when the unit names none
};

std::vector<TextureUnit> textureUnits()
{
    std::vector<TextureUnit> units;
    const std::regex texture(R"(^\s*texture\s+(\S+))");
    for (const auto& entry : fs::directory_iterator(kData / "materials"))
    {
        if (entry.path().extension() != ".material")
            continue;
        std::ifstream in(entry.path());
        bool inUnit = false;
        for (std::string line; std::getline(in, line);)
        {
            std::smatch m;
            if (line.find("texture_unit") != std::string::npos)
            {
                units.push_back({entry.path().filename().string(), ""});
                inUnit = true;
            }
            else if (inUnit && std::regex_search(line, m, texture))
                units.back().picture = m[1];
            else if (line.find('}') != std::string::npos)
                inUnit = false;
        }
    }
    return units;
}

} // namespace

TEST(Textures, EveryTextureUnitNamesAShippedPicture)
{
    const std::vector<TextureUnit> units = textureUnits();
    ASSERT_GT(units.size(), 10u);
    for (const TextureUnit& unit : units)
    {
        SCOPED_TRACE(unit.file);
        ASSERT_FALSE(unit.picture.empty()) << "a texture unit without a picture";
        // The minimap's level picture lies in the level's folder; every other in "textures".
        if (unit.picture.rfind("minimap_", 0) == 0 || unit.picture.find("_map.") != std::string::npos)
            continue;
        EXPECT_TRUE(fs::exists(kData / "textures" / unit.picture)) << unit.picture;
    }
}

TEST(Textures, TheGeneratedPicturesCarryTheirMipChains)
{
    TestSupport::HeadlessOgre ogre;
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(kData / "textures"))
    {
        if (entry.path().extension() != ".dds")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string data = bytes.str();
        Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(const_cast<char*>(data.data()), data.size()));
        Ogre::Image image;
        image.load(stream, "dds");
        ASSERT_GT(image.getWidth(), 0u);
        Ogre::uint32 levels = 0;
        for (Ogre::uint32 side = std::max(image.getWidth(), image.getHeight()); side > 1; side /= 2)
            ++levels;
        ASSERT_EQ(image.getNumMipmaps(), levels);
        // Each level is the one above filtered down: its first texel is the mean of four.
        const Ogre::PixelBox top = image.getPixelBox(0, 0), next = image.getPixelBox(0, 1);
        const Ogre::ColourValue mean = (top.getColourAt(0, 0, 0) + top.getColourAt(1, 0, 0) +
                                        top.getColourAt(0, 1, 0) + top.getColourAt(1, 1, 0)) /
                                       4.0f;
        const Ogre::ColourValue first = next.getColourAt(0, 0, 0);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(first[c], mean[c], 1.0f / 255.0f) << "channel " << c;
        ++checked;
    }
    EXPECT_GE(checked, 17);
}
