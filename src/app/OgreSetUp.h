// The Ogre set-up the game takes from its configuration and data, shared with the bare
// render of the frame-time benchmark so that both draw under the same settings.
#pragma once
#include <string>

namespace Ogre
{
class RenderWindow;
class Root;
class SceneManager;
} // namespace Ogre

namespace Tarvek
{

struct ConfigValues;

// Picks the configured render system (else the last one), applies the full-screen, video
// mode and vertical sync options and opens the window with the title.
Ogre::RenderWindow* openRenderWindow(Ogre::Root& root, const ConfigValues& config, const std::string& title);

// The shadows and ambient light of the configuration on a scene manager.
void applySceneLook(Ogre::SceneManager& scene, const ConfigValues& config);

// Adds every folder of the resource list (see readResourceList), initialises the groups
// and loads "general". A folder Ogre refuses throws GameError naming the list and folder.
void addResourceLocations(const std::string& list);

} // namespace Tarvek
