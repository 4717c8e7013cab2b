// The round minimap in a corner of the screen: the level's floor plan turned and scrolled so
// that the player stays in its centre looking up, with markers for the level's points of
// interest that scripts show and hide. Drawn with Ogre overlays; read from the level's
// "circular_map.xml". Owned by the level world, which saves which points are shown.
#pragma once
#include "core/ISerializable.h"

#include <OgreMatrix4.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <map>
#include <memory>
#include <string>

namespace Ogre
{
class Overlay;
class OverlayContainer;
class TextureUnitState;
} // namespace Ogre

namespace Tarvek
{

// Where the minimap looks for one player pose. The map picture covers terrainSize world units
// around the origin, its columns running along -z and its rows along +x (as the map generator
// draws it); the round panel shows radarRadius units across, the player in its centre and
// the player's forward up. The picture and the markers share these sums, so markers sit on
// the places they mark.
struct MinimapView
{
    Ogre::Vector3 player = Ogre::Vector3::ZERO;
    // The player's flat axes as the screen shows them.
    Ogre::Vector3 right = Ogre::Vector3::UNIT_Z, forward = Ogre::Vector3::UNIT_X;
    float terrainSize = 1.0f, radarRadius = 1.0f;

    static MinimapView of(const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                          float terrainSize, float radarRadius);
    // The picture coordinates (0..1) of a world point.
    static Ogre::Vector2 pictureOf(float x, float z, float terrainSize);
    // The picture coordinates shown at a panel coordinate (0..1, v down).
    Ogre::Vector2 pictureAt(const Ogre::Vector2& panel) const;
    // The same as a texture matrix for the panel's texture unit.
    Ogre::Matrix4 textureTransform() const;
    // Where a world point (x, z) shows on the panel, as an offset from its centre in panel
    // sizes (v down), held inside the circle of radius `limit`.
    Ogre::Vector2 panelOffset(float x, float z, float limit) const;
};

// What "circular_map.xml" holds. A point's position is world x, (unused), minus world z, as
// the file stores it.
struct MinimapFile
{
    struct Point
    {
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        float width = 0.0f, height = 0.0f;
        std::string material;
        bool border = false;
        bool visible = false;
    };
    float radarRadius = 0.0f;
    float terrainSize = 0.0f;
    std::string textureName;
    Ogre::Vector2 panelPosition = Ogre::Vector2::ZERO;
    Ogre::Vector2 panelSize = Ogre::Vector2::ZERO;
    std::map<std::string, Point> points;
    // The player's marker, as a screen fraction.
    Ogre::Vector2 markerSize{0.025f, 0.03325f};

    // Every element is checked; an error names the file and the element or point.
    static MinimapFile read(const std::string& path);
    // The file's sizes are screen fractions that are round (square) on a 4:3 screen. For a screen
    // of another aspect (width / height) the widths of the panel, the points and the marker are
    // scaled so that they stay round; the panel keeps its right edge in the corner.
    void fitToAspect(float aspect);
};

class CircularMap : public ISerializable
{
public:
    // Reads "<levelFolder>/circular_map.xml"; every element is checked and an error names the
    // file and the element. The map picture is found in the level's resource group.
    explicit CircularMap(const std::string& levelFolder);
    ~CircularMap() override;

    const MinimapFile& getFile() const { return mData; }
    CircularMap(const CircularMap&) = delete;
    CircularMap& operator=(const CircularMap&) = delete;

    void show();
    void hide();
    bool isVisible() const;
    // An unknown point is an error naming it (scripts call this).
    void setPointVisible(const std::string& name, bool visible);
    // Every point as the file has it.
    void resetPoints();
    // One frame: the picture and the markers follow the player. The panel's own size (from the
    // file) keeps the map round on the screen; the markers use the same scale.
    void update(const Ogre::Vector3& position, const Ogre::Quaternion& orientation);

    // "minimap_points" with one "point" ("name", "visible") per point, in name order.
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Points named in the element take its visibility; others keep theirs, unknown names are skipped.
    void deserialize(const TiXmlElement& element) override;

private:
    struct Point
    {
        const MinimapFile::Point* data = nullptr; // in mData
        bool visible = false;
        Ogre::OverlayContainer* panel = nullptr;
    };
    Point& point(const std::string& name);
    // The overlays, panels and picture of the map; destroying takes whatever exists.
    void createOverlays();
    void destroyOverlays();

    std::string mFile;
    MinimapFile mData;
    std::map<std::string, Point> mPoints;
    Ogre::Overlay* mTerrainOverlay = nullptr;
    Ogre::Overlay* mPointOverlay = nullptr;
    Ogre::Overlay* mPlayerOverlay = nullptr;
    Ogre::OverlayContainer* mTerrainPanel = nullptr;
    Ogre::OverlayContainer* mPlayerMarker = nullptr;
    Ogre::TextureUnitState* mMapUnit = nullptr;
};

} // namespace Tarvek
