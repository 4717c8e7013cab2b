// The spotlight that travels with the player, as a level's "player_light.xml" describes it:
// colours, attenuation and cone of the light, and where its node sits and points in the
// player's frame. Shared by the player and the bare render of the frame-time benchmark.
#pragma once

class TiXmlElement;

namespace Ogre
{
class Light;
class SceneNode;
} // namespace Ogre

namespace Tarvek
{

// Reads the root element "lights" (its first "light") into the light and its node. Throws
// GameError naming the missing or malformed element; the caller adds the file.
void readPlayerLight(const TiXmlElement& root, Ogre::Light& light, Ogre::SceneNode& node);

} // namespace Tarvek
