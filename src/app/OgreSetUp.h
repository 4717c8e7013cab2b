// The Ogre set-up the game takes from its configuration and data, shared with the bare
// render of the frame-time benchmark so that both draw under the same settings.
#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace Ogre
{
class RenderSystem;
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

// The video modes the render system can show, as its "Video Mode" option lists them.
std::vector<std::string> videoModesOf(Ogre::RenderSystem& system);

// The key of "config.xml" where the options screen keeps the video mode it replaced.
extern const char* const kPreviousVideoModeKey;

// Opens the window with `open` in the configured video mode. A mode the machine cannot show must
// never keep the game from starting: when that fails and the configuration file at configPath
// keeps a different previous mode, the previous mode is written back as "video_mode", said on
// messages, and the window opened in it (config then holds it). Otherwise the error goes on.
Ogre::RenderWindow* openInModeOrPrevious(const std::function<Ogre::RenderWindow*(const ConfigValues&)>& open,
                                         ConfigValues& config, const std::string& configPath,
                                         std::ostream& messages);

// The shadows and ambient light of the configuration on a scene manager.
void applySceneLook(Ogre::SceneManager& scene, const ConfigValues& config);

// Adds every folder of the resource list (see readResourceList), initialises the groups
// (parsing their scripts; pictures and meshes load when first used). A folder Ogre refuses
// throws GameError naming the list and folder.
void addResourceLocations(const std::string& list);

} // namespace Tarvek
