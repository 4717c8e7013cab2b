// The minimap's sums for a few player poses, and its file.
#include "ingame/CircularMap.h"

#include "ErrorOf.h"
#include "Level01World.h"
#include "ScreenSizes.h"
#include "TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace Tarvek;

namespace
{

void expectNear(const Ogre::Vector2& a, const Ogre::Vector2& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
}

} // namespace

// The picture under any spot of the panel is the place a marker at that spot marks, so the
// floor plan and the markers agree; the player looks up the map.
TEST(MinimapView, ThePictureAndTheMarkersAgreeForAnyPose)
{
    const float terrain = 6800.0f, radar = 1600.0f;
    struct Pose
    {
        Ogre::Vector3 position;
        float yawDegrees;
    };
    for (const Pose& pose : {Pose{{0, 0, 0}, 0}, Pose{{-950, 0, 0}, 90}, Pose{{1200, 150, -400}, -135},
                             Pose{{3000, 195, 150}, 30}})
    {
        SCOPED_TRACE(pose.yawDegrees);
        const Ogre::Quaternion orientation(Ogre::Degree(pose.yawDegrees), Ogre::Vector3::UNIT_Y);
        const MinimapView view = MinimapView::of(pose.position, orientation, terrain, radar);
        expectNear(view.pictureAt(Ogre::Vector2(0.5f, 0.5f)),
                   MinimapView::pictureOf(pose.position.x, pose.position.z, terrain));

        // Players look along their local x: a place ahead is straight up the panel, one to
        // the right is to the right.
        const Ogre::Vector3 ahead = pose.position + orientation * Ogre::Vector3(radar / 4, 0, 0);
        const Ogre::Vector3 right = pose.position + orientation * Ogre::Vector3(0, 0, radar / 8);
        expectNear(view.panelOffset(ahead.x, ahead.z, 1.0f), Ogre::Vector2(0.0f, -0.25f));
        expectNear(view.panelOffset(right.x, right.z, 1.0f), Ogre::Vector2(0.125f, 0.0f));
        for (const Ogre::Vector3& place : {ahead, right})
        {
            const Ogre::Vector2 spot = Ogre::Vector2(0.5f, 0.5f) + view.panelOffset(place.x, place.z, 1.0f);
            expectNear(view.pictureAt(spot), MinimapView::pictureOf(place.x, place.z, terrain));
        }

        // A place far away sticks to the rim, in its own direction.
        const Ogre::Vector3 far = pose.position + orientation * Ogre::Vector3(radar * 3, 0, radar * 3);
        const Ogre::Vector2 held = view.panelOffset(far.x, far.z, 0.45f);
        EXPECT_NEAR(held.length(), 0.45f, 1e-5f);
        EXPECT_NEAR(held.x, -held.y, 1e-5f);
    }
}

// Each shipped level's map, its markers and the player's marker are as wide as they are high in
// pixels at every screen size the options offer (a 16:9 screen once showed an oval), and the
// map stays in the screen's top right corner.
TEST(MinimapFile, StaysRoundAtEveryOfferedScreenSize)
{
    const std::vector<std::pair<int, int>> sizes = TestKit::offeredScreenSizes();
    ASSERT_GE(sizes.size(), 4u);
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ZELVANE_DATA_DIR "/levels"))
    {
        const std::filesystem::path file = entry.path() / "circular_map.xml";
        if (!std::filesystem::exists(file))
            continue;
        ++levels;
        const MinimapFile shipped = MinimapFile::read(file.string());
        for (const auto& [width, height] : sizes)
        {
            SCOPED_TRACE(file.string() + " at " + std::to_string(width) + " x " + std::to_string(height));
            MinimapFile fitted = shipped;
            fitted.fitToAspect(static_cast<float>(width) / static_cast<float>(height));
            const auto expectRound = [&](const char* what, float w, float h)
            { EXPECT_NEAR(w * width, h * height, 1.0f) << what; };
            expectRound("the map", fitted.panelSize.x, fitted.panelSize.y);
            expectRound("the player's marker", fitted.markerSize.x, fitted.markerSize.y);
            for (const auto& [name, point] : fitted.points)
                expectRound(name.c_str(), point.width, point.height);
            EXPECT_NEAR(fitted.panelPosition.x + fitted.panelSize.x,
                        shipped.panelPosition.x + shipped.panelSize.x, 1e-5f);
            EXPECT_GE(fitted.panelPosition.x, 0.5f);
            EXPECT_LE(fitted.panelPosition.y + fitted.panelSize.y, 0.5f);
        }
    }
    EXPECT_GE(levels, 3);
}

TEST(MinimapFile, ReadsTheShippedMapAndNamesWhatIsWrong)
{
    const MinimapFile shipped = MinimapFile::read(ZELVANE_DATA_DIR "/levels/level01/circular_map.xml");
    EXPECT_GT(shipped.terrainSize, shipped.radarRadius);
    EXPECT_THAT(shipped.points, testing::Contains(testing::Key("exit")));

    TestFiles::TempDir folder("zelvane_minimap");
    const std::string path = (folder.path / "circular_map.xml").string();
    const std::string good = R"(<radar_radius value="1600"/><terrain_size value="6800"/>
        <texture_name value="map.png"/><position value_x="0.8" value_y="0.03"/>
        <dimensions value_width="0.18" value_height="0.24"/>)";
    const std::string point = R"(<point idName="exit" position="1 0 2" width="0.02" height="0.03"
        material_name="Minimap/PointExit" border="false" visible="true"/>)";
    struct Case
    {
        std::string body, error;
    };
    for (const Case& c : std::vector<Case>{
             {good + "<map_points>" + point + "</map_points>", "no error"},
             {R"(<radar_radius value="0"/><terrain_size value="6800"/>)", "must be above 0"},
             {R"(<radar_radius value="fast"/>)", "malformed \"value\" value \"fast\""},
             {R"(<radar_radius value="1600"/>)", "no \"terrain_size\" element"},
             {good + "<map_points>" + point + point + "</map_points>", "listed twice"},
             {good + R"(<map_points><point idName="p" position="1 2" width="1" height="1" material_name="m"
                  border="false" visible="true"/></map_points>)",
              "point \"p\""},
             {good + R"(<map_points><point idName="p" position="1 2 3" width="1" height="1" material_name="m"
                  border="maybe" visible="true"/></map_points>)",
              "\"border\" value \"maybe\""},
         })
    {
        SCOPED_TRACE(c.body);
        TestFiles::writeAll(path, "<circular_map>" + c.body + "</circular_map>");
        const std::string error = TestKit::errorOf([&] { MinimapFile::read(path); });
        EXPECT_THAT(error, testing::HasSubstr(c.error));
        if (c.error != "no error")
        {
            EXPECT_THAT(error, testing::HasSubstr(path));
        }
    }
}

// A map that cannot be made leaves none of its overlays behind, so the next level's map can
// take their names; what is wrong is named with the file.
TEST(CircularMap, AMapThatCannotBeMadeLeavesNothingBehind)
{
    TestKit::Level01World services;
    const std::filesystem::path level01 = std::filesystem::absolute("data_DEMO/levels/level01");
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(level01.string(), "FileSystem",
                                                                   "LevelGroup");
    const std::string shipped = TestFiles::readAll(level01 / "circular_map.xml");
    const auto replaced = [&](const std::string& from, const std::string& to)
    {
        std::string text = shipped;
        return text.replace(text.find(from), from.size(), to);
    };
    TestFiles::TempDir folder("zelvane_minimap_made");
    struct Case
    {
        std::string text, error;
    };
    for (const Case& c : std::vector<Case>{
             {replaced("Minimap/PointExit", "Minimap/Nowhere"),
              "the material \"Minimap/Nowhere\" is not defined (in " + folder.path.string() +
                  "/circular_map.xml, point \"exit\")"},
             {replaced("level01_map.png", "elsewhere.png"),
              "The minimap picture \"elsewhere.png\" is not in the level's folder (in " +
                  folder.path.string() + "/circular_map.xml)"},
         })
    {
        SCOPED_TRACE(c.error);
        TestFiles::writeAll(folder.path / "circular_map.xml", c.text);
        EXPECT_EQ(TestKit::errorOf([&] { CircularMap map(folder.path.string()); }), c.error);
        EXPECT_EQ(TestKit::errorOf([&] { CircularMap map(level01.string()); }), "no error");
    }
}
