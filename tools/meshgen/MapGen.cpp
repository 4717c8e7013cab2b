// mapgen: draws the minimap pictures.
//   zelvane_mapgen sprites <output folder>
//       the round mask and disc of the map, the player's arrow and the point marker;
//   zelvane_mapgen level <level folder> <output folder> <model file>...
//       the level's floor plan seen from above, from the solid parts of its models, as the
//       minimap shows it: the picture covers "terrain_size" world units around the origin of
//       the level's "circular_map.xml", its columns running along -z and its rows along +x, and
//       is written under the name "texture_name" of that file.
// Floors are shaded by their height (higher floors lighter), walls drawn bright, the outside
// left transparent.
#include "ModelFile.h"
#include "Png.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace
{

using ToolCommon::Picture;

void put(Picture& picture, int x, int y, float r, float g, float b, float a)
{
    uint8_t* p = picture.at(x, y);
    const float values[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(std::lround(std::clamp(values[i], 0.0f, 1.0f) * 255.0f));
}

// A solid part of a level model, for point tests in world space.
struct Solid
{
    MeshGen::Shape shape;
    Ogre::Vector3 at;
    Ogre::Quaternion toLocal;
    Ogre::Vector3 half;                 // box half sizes; extrusions: half depth in z
    std::vector<Ogre::Vector2> outline; // extrusions
    Ogre::Vector3 low, high;            // world bounds

    bool contains(const Ogre::Vector3& world) const
    {
        const Ogre::Vector3 p = toLocal * (world - at);
        if (shape == MeshGen::Shape::Box)
            return std::fabs(p.x) <= half.x && std::fabs(p.y) <= half.y && std::fabs(p.z) <= half.z;
        if (std::fabs(p.z) > half.z)
            return false;
        bool inside = false;
        for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
        {
            const Ogre::Vector2 &a = outline[i], &b = outline[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside;
    }
};

std::vector<Solid> solidsOf(const std::vector<std::string>& files)
{
    std::vector<Solid> solids;
    for (const std::string& file : files)
        for (const MeshGen::Part& part : MeshGen::readModel(file).parts)
        {
            if (part.use == MeshGen::PartUse::Visual)
                continue;
            Solid s;
            s.shape = part.shape;
            s.at = part.at;
            s.toLocal = part.rotation.Inverse();
            std::vector<Ogre::Vector3> corners;
            if (part.shape == MeshGen::Shape::Box)
            {
                s.half = Ogre::Vector3(part.args[0], part.args[1], part.args[2]) * 0.5f;
                for (int c = 0; c < 8; ++c)
                    corners.emplace_back(c & 1 ? s.half.x : -s.half.x, c & 2 ? s.half.y : -s.half.y,
                                         c & 4 ? s.half.z : -s.half.z);
            }
            else if (part.shape == MeshGen::Shape::Extrude)
            {
                s.half = Ogre::Vector3(0, 0, part.args[0] * 0.5f);
                for (size_t i = 1; i + 1 < part.args.size(); i += 2)
                {
                    s.outline.emplace_back(part.args[i], part.args[i + 1]);
                    corners.emplace_back(part.args[i], part.args[i + 1], s.half.z);
                    corners.emplace_back(part.args[i], part.args[i + 1], -s.half.z);
                }
            }
            else
                continue; // level shells are built of boxes and extrusions
            s.low = Ogre::Vector3(1e9f);
            s.high = Ogre::Vector3(-1e9f);
            for (const Ogre::Vector3& c : corners)
            {
                const Ogre::Vector3 w = part.rotation * c + part.at;
                s.low.makeFloor(w);
                s.high.makeCeil(w);
            }
            solids.push_back(std::move(s));
        }
    return solids;
}

const TiXmlElement& element(const TiXmlElement& root, const char* name, const std::string& path)
{
    const TiXmlElement* e = root.FirstChildElement(name);
    if (!e || !e->Attribute("value"))
        throw std::runtime_error(path + ": no <" + std::string(name) + " value=\"...\"/>");
    return *e;
}

void drawLevel(const std::string& levelFolder, const std::string& outputFolder,
               const std::vector<std::string>& models)
{
    const std::string mapFile = levelFolder + "/circular_map.xml";
    TiXmlDocument doc;
    if (!doc.LoadFile(mapFile.c_str()) || !doc.RootElement())
        throw std::runtime_error(mapFile + ": " + doc.ErrorDesc());
    double terrainSize = 0.0;
    element(*doc.RootElement(), "terrain_size", mapFile).QueryDoubleAttribute("value", &terrainSize);
    const std::string textureName = element(*doc.RootElement(), "texture_name", mapFile).Attribute("value");
    if (!(terrainSize > 0.0))
        throw std::runtime_error(mapFile + ": terrain_size must be above 0");

    const std::vector<Solid> solids = solidsOf(models);
    const int size = 1024;
    const float units = float(terrainSize) / size;
    const float step = 10.0f;      // height samples
    const float headroom = 160.0f; // free space above a floor the player can stand on
    Picture picture(size, size);
    std::vector<const Solid*> near;
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col)
        {
            const float x = (float(row) + 0.5f) * units - float(terrainSize) * 0.5f;
            const float z = float(terrainSize) * 0.5f - (float(col) + 0.5f) * units;
            near.clear();
            float bottom = 1e9f, top = -1e9f;
            for (const Solid& s : solids)
                if (x >= s.low.x && x <= s.high.x && z >= s.low.z && z <= s.high.z)
                {
                    near.push_back(&s);
                    bottom = std::min(bottom, s.low.y);
                    top = std::max(top, s.high.y);
                }
            if (near.empty())
                continue;
            const auto solidAt = [&](float y)
            {
                return std::any_of(near.begin(), near.end(),
                                   [&](const Solid* s) { return s->contains(Ogre::Vector3(x, y, z)); });
            };
            // The highest floor with room to stand above it (the level's ceilings are open).
            float floor = -1e9f;
            bool solid = false;
            for (float y = bottom; y <= top + step; y += step)
            {
                if (!solidAt(y))
                    continue;
                solid = true;
                bool room = true;
                for (float above = y + step; above <= y + headroom && room; above += step)
                    room = !solidAt(above);
                if (room)
                    floor = y;
            }
            if (floor > -1e8f)
            {
                const float light = std::clamp(0.22f + floor / 600.0f, 0.15f, 0.6f);
                put(picture, col, row, light * 0.55f, light * 0.9f, light, 0.85f);
            }
            else if (solid)
                put(picture, col, row, 0.55f, 0.95f, 1.0f, 1.0f);
        }
    std::filesystem::create_directories(outputFolder);
    ToolCommon::writePng(outputFolder + "/" + textureName, picture);
}

void drawSprites(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const int size = 256;
    // The mask: opaque inside the circle, with a soft edge.
    Picture mask(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float d = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) / (size / 2.0f);
            const float inside = std::clamp((1.0f - d) * 40.0f, 0.0f, 1.0f);
            put(mask, x, y, 1.0f, 1.0f, 1.0f, inside);
        }
    ToolCommon::writePng(folder + "/minimap_mask.png", mask);
    // The disc under the map: dark and half transparent, with a light rim.
    Picture disc(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float d = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) / (size / 2.0f);
            const float inside = std::clamp((1.0f - d) * 40.0f, 0.0f, 1.0f);
            const float rim = std::clamp(1.0f - std::fabs(d - 0.97f) * 50.0f, 0.0f, 1.0f);
            put(disc, x, y, 0.04f + rim * 0.5f, 0.08f + rim * 0.8f, 0.12f + rim * 0.88f,
                inside * (0.6f + rim * 0.4f));
        }
    ToolCommon::writePng(folder + "/minimap_disc.png", disc);
    // The player: an arrow pointing up.
    const int arrowSize = 64;
    Picture arrow(arrowSize, arrowSize);
    for (int y = 0; y < arrowSize; ++y)
        for (int x = 0; x < arrowSize; ++x)
        {
            const float u = (x + 0.5f) / arrowSize - 0.5f, v = (y + 0.5f) / arrowSize;
            const bool body = v > 0.1f && v < 0.9f && std::fabs(u) < 0.42f * (v - 0.1f) / 0.8f;
            const bool notch = v > 0.7f && std::fabs(u) < (v - 0.7f) * 1.2f;
            if (body && !notch)
                put(arrow, x, y, 1.0f, 0.85f, 0.25f, 1.0f);
        }
    ToolCommon::writePng(folder + "/minimap_player.png", arrow);
    // A point of interest: a diamond with a dark edge.
    Picture point(arrowSize, arrowSize);
    for (int y = 0; y < arrowSize; ++y)
        for (int x = 0; x < arrowSize; ++x)
        {
            const float d =
                std::fabs((x + 0.5f) / arrowSize - 0.5f) + std::fabs((y + 0.5f) / arrowSize - 0.5f);
            if (d < 0.46f)
                put(point, x, y, d > 0.38f ? 0.2f : 1.0f, d > 0.38f ? 0.2f : 1.0f, d > 0.38f ? 0.2f : 1.0f,
                    1.0f);
        }
    ToolCommon::writePng(folder + "/minimap_point.png", point);
}

} // namespace

int main(int argc, char** argv)
{
    try
    {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() == 2 && args[0] == "sprites")
            drawSprites(args[1]);
        else if (args.size() >= 4 && args[0] == "level")
            drawLevel(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
        else
        {
            std::cerr << "usage: zelvane_mapgen sprites <output folder>\n"
                         "       zelvane_mapgen level <level folder> <output folder> <model file>...\n";
            return 2;
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << "mapgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
