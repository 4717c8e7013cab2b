/*
 * Draws the minimap with Ogre overlays: the level's picture turns and slides under a fixed player
 * marker while the point markers move over it. MinimapFile::read turns the level's XML into data,
 * fitToAspect adapts that to the window, and the CircularMap constructor builds three overlays
 * from it. Each update then makes a MinimapView from the player's pose, which supplies the texture
 * transform of the picture and the panel offset of each visible point. Of the points only the
 * visibility is saved and restored.
 */
#include "ingame/CircularMap.h"

#include "core/DataError.h"
#include "core/Error.h"
#include "core/MaterialUnit.h"
#include "core/TextForms.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace Tarvek
{

namespace
{

const char* const kLevelGroup = "LevelGroup";
const char* const kMapMaterial = "Minimap/Map";
// What the map's picture unit shows while no level names its own picture.
const char* const kNoMapPicture = "minimap_mask.png";
// Point panels carry a prefix, so a point may be called anything (even "player").
const std::string kPointPrefix = "MapPoint/";

// The flat unit vector of a direction, or `fallback` when it points straight up or down.
Ogre::Vector3 flat(Ogre::Vector3 v, const Ogre::Vector3& fallback)
{
    v.y = 0.0f;
    // The limit is a squared length, so anything shorter than 0.0001 gets the fallback instead of
    // being normalised from rounding noise.
    return v.squaredLength() > 1e-8f ? v.normalisedCopy() : fallback;
}

float realValue(const TiXmlElement& e, const char* attribute)
{
    const std::string text = requireAttribute(e, attribute);
    float value = 0.0f;
    if (!parseReals(text, &value, 1))
        throw GameError("\"" + std::string(e.Value()) + "\" element has the malformed \"" + attribute +
                        "\" value \"" + text + "\"");
    return value;
}

bool boolValue(const TiXmlElement& e, const char* attribute)
{
    const std::string text = requireAttribute(e, attribute);
    if (text == "true" || text == "1" || text == "yes")
        return true;
    if (text == "false" || text == "0" || text == "no")
        return false;
    // The comparison is exact, so "True" stops the reading instead of passing for false.
    throw GameError("\"" + std::string(e.Value()) + "\" element has the malformed \"" + attribute +
                    "\" value \"" + text + "\"");
}

const TiXmlElement& child(const TiXmlElement& root, const char* name)
{
    const TiXmlElement* e = root.FirstChildElement(name);
    // The message names no file; MinimapFile::read adds the path when it passes the error on.
    if (!e)
        throw GameError("there is no \"" + std::string(name) + "\" element");
    return *e;
}

// The panel belongs to the overlay manager and is not attached to anything yet: the caller adds it
// to an overlay and later has it destroyed. Position and size are fractions of the screen.
Ogre::OverlayContainer* createPanel(const std::string& name, const std::string& material,
                                    const Ogre::Vector2& at, const Ogre::Vector2& size)
{
    // Checked first: Ogre's own error names no file, and would leave the panel behind.
    if (!Ogre::MaterialManager::getSingleton().getByName(material))
        throw GameError("the material \"" + material + "\" is not defined");
    auto* panel = static_cast<Ogre::OverlayContainer*>(
        Ogre::OverlayManager::getSingleton().createOverlayElement("Panel", name));
    panel->setMetricsMode(Ogre::GMM_RELATIVE);
    panel->setPosition(at.x, at.y);
    panel->setDimensions(size.x, size.y);
    panel->setMaterialName(material);
    return panel;
}

} // namespace

// Dropping the height part and normalising again means that looking up or down does not shorten
// the forward direction. The identity orientation gives forward +x and right +z.
MinimapView MinimapView::of(const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                            float terrainSize, float radarRadius)
{
    MinimapView view;
    view.player = position;
    view.terrainSize = terrainSize;
    view.radarRadius = radarRadius;
    // Players and enemies look along their local x; their local z is their right.
    view.forward = flat(orientation * Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_X);
    view.right = flat(orientation * Ogre::Vector3::UNIT_Z, Ogre::Vector3::UNIT_Z);
    return view;
}

Ogre::Vector2 MinimapView::pictureOf(float x, float z, float terrainSize)
{
    // The terrain is centred on the world origin. With a terrainSize of 100, x 25 and z -10 give
    // (0.6, 0.75).
    return Ogre::Vector2(0.5f - z / terrainSize, 0.5f + x / terrainSize);
}

// Runs a panel point, from (0, 0) at the top left to (1, 1) at the bottom right, through the same
// matrix the texture unit gets, so it tells which spot of the picture shows there.
Ogre::Vector2 MinimapView::pictureAt(const Ogre::Vector2& panel) const
{
    const Ogre::Matrix4 m = textureTransform();
    return Ogre::Vector2(m[0][0] * panel.x + m[0][1] * panel.y + m[0][3],
                         m[1][0] * panel.x + m[1][1] * panel.y + m[1][3]);
}

Ogre::Matrix4 MinimapView::textureTransform() const
{
    // A panel offset (a, b) from the centre is the world offset radarRadius * (a * right -
    // b * forward); the picture's u runs along -z and its v along +x.
    const float k = radarRadius / terrainSize;
    const Ogre::Vector2 centre = pictureOf(player.x, player.z, terrainSize);
    Ogre::Matrix4 m = Ogre::Matrix4::IDENTITY;
    // With radarRadius 20 and terrainSize 100, k is 0.2: the whole panel spans 20 world units, so
    // its edge lies 10 from the player. Facing +x gives -0.2 for both diagonal entries and 0 for
    // the other two.
    m[0][0] = -k * right.z;
    m[0][1] = k * forward.z;
    m[1][0] = k * right.x;
    m[1][1] = -k * forward.x;
    // The shift is chosen so that the panel's centre (0.5, 0.5) lands on the player's spot in the
    // picture. For a player at the origin in that example both shifts are 0.5 + 0.1 = 0.6, so the
    // middle of the panel's top edge shows v 0.6, the ground 10 units ahead.
    m[0][3] = centre.x - 0.5f * (m[0][0] + m[0][1]);
    m[1][3] = centre.y - 0.5f * (m[1][0] + m[1][1]);
    return m;
}

Ogre::Vector2 MinimapView::panelOffset(float x, float z, float limit) const
{
    const Ogre::Vector3 d(x - player.x, 0.0f, z - player.z);
    // The offset is a fraction of the panel, counted from its centre. Panel y grows downwards, so
    // what lies ahead gets a negative y. Dividing by radarRadius, the scale textureTransform uses,
    // keeps the markers aligned with the picture.
    Ogre::Vector2 offset(d.dotProduct(right) / radarRadius, -d.dotProduct(forward) / radarRadius);
    const float length = offset.length();
    // Scaling both parts keeps the direction, so a distant point waits at the rim: 30 units ahead
    // with radarRadius 20 is (0, -1.5), and a limit of 0.4 makes it (0, -0.4). With a limit of 0
    // or more, a length of 0 never reaches the division.
    if (length > limit)
        offset *= limit / length;
    return offset;
}

namespace
{
// The shape of the window the overlays are drawn in, read from the window itself: the overlay
// manager learns its viewport's size only when it first draws, which a level started straight
// from the command line loads before. Without a window (tests and benchmarks of the level's
// update) the map keeps its 4:3 shape.
float screenAspect()
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    const Ogre::RenderWindow* window = root ? root->getAutoCreatedWindow() : nullptr;
    // A window without width or height has no usable shape, and fitToAspect divides by the result.
    if (!window || window->getWidth() == 0 || window->getHeight() == 0)
        return 4.0f / 3.0f;
    return static_cast<float>(window->getWidth()) / static_cast<float>(window->getHeight());
}
} // namespace

void MinimapFile::fitToAspect(float aspect)
{
    // The negated test turns NaN away too.
    if (!(aspect > 0.0f))
        return;
    // The file's fractions suit a 4:3 screen. On 16:9 the scale is 0.75: a panel at x 0.75 with
    // width 0.2 moves to x 0.8 with width 0.15, its right edge still at 0.95. A second call would
    // shrink it again.
    const float scale = (4.0f / 3.0f) / aspect;
    const float rightEdge = panelPosition.x + panelSize.x;
    panelSize.x *= scale;
    panelPosition.x = rightEdge - panelSize.x;
    // Point positions are world coordinates and stay as they are; only the drawn width changes.
    for (auto& [name, point] : points)
        point.width *= scale;
    markerSize.x *= scale;
}

// The initialiser of mData reads mFile, so mFile has to be declared before mData in the class.
CircularMap::CircularMap(const std::string& levelFolder)
    : mFile(levelFolder + "/circular_map.xml"), mData(MinimapFile::read(mFile))
{
    mData.fitToAspect(screenAspect());
    // Each run-time point keeps a pointer into mData.points, so entries there must not be removed
    // while the map lives.
    for (const auto& [name, point] : mData.points)
        mPoints[name] = Point{&point, point.visible, nullptr};
    // A failed level start leaves nothing behind: the overlays' names are the next map's.
    try
    {
        createOverlays();
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor threw, so the cleanup is
        // called here.
        destroyOverlays();
        throw;
    }
}

void CircularMap::createOverlays()
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    // Overlays with a higher z order are drawn on top: the player marker over the points, and
    // those over the picture.
    mPlayerOverlay = overlays.create("Player");
    mPlayerOverlay->setZOrder(102);
    mPointOverlay = overlays.create("Point");
    mPointOverlay->setZOrder(101);
    mTerrainOverlay = overlays.create("Terrain");
    mTerrainOverlay->setZOrder(100);

    mTerrainPanel = createPanel("Terrain/Panel", kMapMaterial, mData.panelPosition, mData.panelSize);
    mTerrainOverlay->add2D(mTerrainPanel);
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(kMapMaterial);
    if (!material)
        throw GameError("The material \"" + std::string(kMapMaterial) + "\" of the minimap is not defined");
    // The picture lives in the level's folder: the unit takes the texture itself, since it
    // would look a name up in the material's own resource group.
    if (!Ogre::ResourceGroupManager::getSingleton().resourceExists(kLevelGroup, mData.textureName))
        throw GameError("The minimap picture \"" + mData.textureName +
                        "\" is not in the level's folder (in " + mFile + ")");
    const Ogre::TexturePtr picture = Ogre::TextureManager::getSingleton()
                                         .createOrRetrieve(mData.textureName, kLevelGroup)
                                         .first.staticCast<Ogre::Texture>();
    // Read now, so a broken picture stops the level load rather than a frame; without a
    // renderer (benchmarks of the level's update) nothing is drawn and nothing is read.
    if (Ogre::Root::getSingleton().getRenderSystem())
        picture->load();
    mMapUnit = &requireTextureUnit(material, 1, 0, "the minimap's picture");
    // The unit belongs to a material found by name, not made here, so this change would outlast
    // the map if destroyOverlays did not undo it.
    mMapUnit->setTexture(picture);

    for (auto& [name, point] : mPoints)
    {
        const MinimapFile::Point& data = *point.data;
        try
        {
            // The position passed here is the point's raw x and y from the file; update replaces
            // it with the place on the panel.
            point.panel = createPanel(kPointPrefix + name, data.material,
                                      Ogre::Vector2(data.position.x, data.position.y),
                                      Ogre::Vector2(data.width, data.height));
        }
        catch (...)
        {
            rethrowWithPlace(placeOf(mFile, "point", name));
        }
        mPointOverlay->add2D(point.panel);
    }
    const Ogre::Vector2 marker = mData.markerSize;
    // The marker is centred once and never moved. A panel at (0.8, 0.7) of size (0.15, 0.2) has
    // its centre at (0.875, 0.8), so a marker of (0.03, 0.04) starts at (0.86, 0.78).
    mPlayerMarker = createPanel("player", "Minimap/MarkerPlayer",
                                mData.panelPosition + mData.panelSize * 0.5f - marker * 0.5f, marker);
    mPlayerOverlay->add2D(mPlayerMarker);
}

CircularMap::~CircularMap()
{
    destroyOverlays();
}

// Also runs on a half-built map, so it checks each pointer and counts on the members starting as
// null. It does not reset them, so it must run only once per object.
void CircularMap::destroyOverlays()
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    for (auto& [name, point] : mPoints)
        if (point.panel)
            overlays.destroyOverlayElement(point.panel);
    if (mPlayerMarker)
        overlays.destroyOverlayElement(mPlayerMarker);
    if (mTerrainPanel)
        overlays.destroyOverlayElement(mTerrainPanel);
    for (Ogre::Overlay* overlay : {mPlayerOverlay, mPointOverlay, mTerrainOverlay})
        if (overlay)
            overlays.destroy(overlay);
    // The next level must not show this level's picture.
    if (mMapUnit)
    {
        // The unit lets go of the level's picture before the texture manager removes it; otherwise
        // its reference would keep the texture in memory.
        mMapUnit->setTextureName(kNoMapPicture);
        mMapUnit->setTextureTransform(Ogre::Matrix4::IDENTITY);
    }
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    if (textures.resourceExists(mData.textureName, kLevelGroup))
        textures.remove(mData.textureName, kLevelGroup);
}

MinimapFile MinimapFile::read(const std::string& path)
{
    MinimapFile file;
    TiXmlDocument doc;
    const TiXmlElement& root = loadXmlRoot(doc, path);
    try
    {
        file.radarRadius = realValue(child(root, "radar_radius"), "value");
        file.terrainSize = realValue(child(root, "terrain_size"), "value");
        // Both values are divisors later on, and the negated tests refuse NaN as well.
        if (!(file.radarRadius > 0.0f) || !(file.terrainSize > 0.0f))
            throw GameError("\"radar_radius\" and \"terrain_size\" must be above 0");
        file.textureName = requireAttribute(child(root, "texture_name"), "value");
        requireNameInsideFolder(file.textureName);
        const TiXmlElement& position = child(root, "position");
        file.panelPosition = Ogre::Vector2(realValue(position, "value_x"), realValue(position, "value_y"));
        const TiXmlElement& dimensions = child(root, "dimensions");
        file.panelSize =
            Ogre::Vector2(realValue(dimensions, "value_width"), realValue(dimensions, "value_height"));
        // update divides the marker sizes by these.
        if (!(file.panelSize.x > 0.0f) || !(file.panelSize.y > 0.0f))
            throw GameError("the map's \"dimensions\" must be above 0");
    }
    catch (...)
    {
        rethrowWithPlace(path);
    }
    // The list is optional; without it the map has just the picture and the player marker.
    const TiXmlElement* list = root.FirstChildElement("map_points");
    for (const TiXmlElement* e = list ? list->FirstChildElement("point") : nullptr; e;
         e = e->NextSiblingElement("point"))
    {
        // Fetched before the try so that the handler can name the point whose reading failed.
        const char* idName = e->Attribute("idName");
        try
        {
            Point point;
            const std::string name = requireAttribute(*e, "idName");
            point.position = requireVector3Attribute(*e, "position");
            point.width = realValue(*e, "width");
            point.height = realValue(*e, "height");
            point.material = requireAttribute(*e, "material_name");
            point.border = boolValue(*e, "border");
            point.visible = boolValue(*e, "visible");
            // For a repeated name emplace keeps the first entry and reports false, which is
            // treated as an error in the file.
            if (!file.points.emplace(name, std::move(point)).second)
                throw GameError("the point is listed twice");
        }
        catch (...)
        {
            rethrowWithPlace(placeOf(path, "point", idName ? idName : "?"));
        }
    }
    return file;
}

CircularMap::Point& CircularMap::point(const std::string& name)
{
    const auto found = mPoints.find(name);
    if (found == mPoints.end())
        throw GameError("The map point \"" + name + "\" doesn't exist (in " + mFile + ")");
    return found->second;
}

void CircularMap::show()
{
    mTerrainOverlay->show();
    mPointOverlay->show();
    mPlayerOverlay->show();
}

void CircularMap::hide()
{
    mTerrainOverlay->hide();
    mPointOverlay->hide();
    mPlayerOverlay->hide();
}

bool CircularMap::isVisible() const
{
    // show and hide switch the three overlays together, so one of them answers for all.
    return mTerrainOverlay->isVisible();
}

void CircularMap::setPointVisible(const std::string& name, bool visible)
{
    // Only the flag changes here; the panel follows at the next update. The same goes for
    // resetPoints.
    point(name).visible = visible;
}

void CircularMap::resetPoints()
{
    for (auto& [name, point] : mPoints)
        point.visible = point.data->visible;
}

void CircularMap::update(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    const MinimapView view = MinimapView::of(position, orientation, mData.terrainSize, mData.radarRadius);
    mMapUnit->setTextureTransform(view.textureTransform());
    const Ogre::Vector2 centre = mData.panelPosition + mData.panelSize * 0.5f;
    const Ogre::Vector2& size = mData.panelSize;
    for (auto& entry : mPoints)
    {
        Point& point = entry.second;
        if (!point.visible)
        {
            point.panel->hide();
            continue;
        }
        // Markers stay inside the round map, their whole size within its rim.
        const MinimapFile::Point& data = *point.data;
        // The limit is half the panel less half the marker's larger share of it. A marker of
        // (0.03, 0.04) on a panel of (0.15, 0.2) takes 0.2 of it each way, so the limit is 0.4.
        const float limit = 0.5f - 0.5f * std::max(data.width / size.x, data.height / size.y);
        // The file's z runs opposite to the world's, so it is negated: a point listed at z 30 lies
        // at world z -30. A marker larger than the panel would make the limit negative and throw
        // it to the opposite side; with 0 it sits in the centre.
        const Ogre::Vector2 offset =
            view.panelOffset(data.position.x, -data.position.z, std::max(limit, 0.0f));
        // Turns the panel fraction into screen fractions and the marker's centre into its top left
        // corner. With the centre at y 0.8, an offset of -0.4 gives 0.8 - 0.08 - 0.02 = 0.7, so
        // the marker just touches the panel's top edge.
        point.panel->setPosition(centre.x + offset.x * size.x - data.width * 0.5f,
                                 centre.y + offset.y * size.y - data.height * 0.5f);
        point.panel->show();
    }
}

std::unique_ptr<TiXmlElement> CircularMap::serialize() const
{
    auto element = std::make_unique<TiXmlElement>("minimap_points");
    // Every point is written, changed or not; position and look come from the level's file again.
    for (const auto& [name, point] : mPoints)
    {
        TiXmlElement e("point");
        e.SetAttribute("name", name);
        e.SetAttribute("visible", Ogre::StringConverter::toString(point.visible));
        // TinyXML stores a copy, so the local element may go out of scope.
        element->InsertEndChild(e);
    }
    return element;
}

void CircularMap::deserialize(const TiXmlElement& element)
{
    for (const TiXmlElement* e = element.FirstChildElement("point"); e; e = e->NextSiblingElement("point"))
    {
        const char* name = e->Attribute("name");
        const char* visible = e->Attribute("visible");
        const auto found = name ? mPoints.find(name) : mPoints.end();
        // A saved point that the level's file does not list is skipped without an error, and
        // points the save does not mention keep their present visibility.
        if (found == mPoints.end() || !visible)
            continue;
        // Text that is not a boolean leaves the point as it is.
        found->second.visible = Ogre::StringConverter::parseBool(visible, found->second.visible);
    }
}

} // namespace Tarvek
