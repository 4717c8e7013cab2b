/*
 * Brings Ogre from a bare root to a window, a scene look and loaded resource scripts, driven by
 * the values of the configuration. The window comes first: a render system is chosen and
 * configured, and openInModeOrPrevious can wrap such an opening to fall back to an earlier video
 * mode. Scene settings and resource folders are applied by separate calls that share no state
 * here.
 */
#include "app/OgreSetUp.h"
#include "app/Config.h"
#include "core/DataPath.h"
#include "core/Error.h"
#include "effects/ParticleScriptCheck.h"
#include "app/Startup.h"

#include <OgreRenderSystem.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <exception>
#include <ostream>
#include <vector>

namespace Tarvek
{

// The options must be set before initialise, which creates the window from them. names keeps the
// order of systems, so the chosen index fits both lists.
Ogre::RenderWindow* openRenderWindow(Ogre::Root& root, const ConfigValues& config, const std::string& title)
{
    const Ogre::RenderSystemList& systems = root.getAvailableRenderers();
    std::vector<std::string> names;
    for (Ogre::RenderSystem* system : systems)
        names.push_back(system->getName());
    Ogre::RenderSystem* renderSystem = systems[chooseRenderSystem(names, config.renderer)];
    root.setRenderSystem(renderSystem);
    renderSystem->setConfigOption("Full Screen", config.fullScreen);
    renderSystem->setConfigOption("Video Mode", config.videoMode);
    renderSystem->setConfigOption("VSync", config.vSync);
    return root.initialise(true, title);
}

// Returns copies of the mode names, or an empty list when the render system has no such option.
std::vector<std::string> videoModesOf(Ogre::RenderSystem& system)
{
    const Ogre::ConfigOptionMap& options = system.getConfigOptions();
    auto mode = options.find("Video Mode");
    if (mode == options.end())
        return {};
    return std::vector<std::string>(mode->second.possibleValues.begin(), mode->second.possibleValues.end());
}

const char* const kPreviousVideoModeKey = "previous_video_mode";

// Tries at most two modes. If "1920 x 1080" fails and the file names "1280 x 720" as previous, the
// latter is saved as video_mode, put into config and opened; a second failure goes to the caller.
Ogre::RenderWindow* openInModeOrPrevious(const std::function<Ogre::RenderWindow*(const ConfigValues&)>& open,
                                         ConfigValues& config, const std::string& configPath,
                                         std::ostream& messages)
{
    // Keeps the first error alive beyond its handler, so it can be rethrown later with its
    // original type.
    std::exception_ptr failure;
    std::string reason;
    try
    {
        return open(config);
    }
    catch (const std::exception& e)
    {
        failure = std::current_exception();
        reason = e.what();
    }
    std::string previous;
    try
    {
        previous = ConfigFile::load(configPath).text(kPreviousVideoModeKey);
    }
    catch (const GameError&)
    {
        // No mode to go back to: the window's own error is the one to report.
    }
    // Retrying the same mode would be pointless, so the first error is reported.
    if (previous.empty() || previous == config.videoMode)
        std::rethrow_exception(failure);
    messages << "The video mode \"" << config.videoMode << "\" cannot be used (" << reason
             << "); going back to \"" << previous << "\".\n";
    ConfigFile::writeKey(configPath, "video_mode", previous);
    config.videoMode = previous;
    return open(config);
}

void applySceneLook(Ogre::SceneManager& scene, const ConfigValues& config)
{
    scene.setShadowTechnique(shadowTechniqueFromName(config.shadowTechnique));
    // The size must fit in an unsigned short, so 65535 at most.
    scene.setShadowTextureSize(static_cast<unsigned short>(config.textureShadowSize));
    scene.setShadowTextureCount(static_cast<size_t>(config.textureShadowCount));
    scene.setShadowFarDistance(static_cast<Ogre::Real>(config.shadowFarDistance));
    scene.setShadowColour(Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1.0f));
    scene.setShadowTextureSelfShadow(false);
    scene.setAmbientLight(Ogre::ColourValue(1, 1, 1, 1));
}

void addResourceLocations(const std::string& list)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // Iterates by copy because the folder is rewritten: "./data/gui" becomes "data/gui" inside the
    // base folder, while an absolute path stays as it is.
    for (ResourceLocation location : readResourceList(list))
    {
        // A relative folder is inside the game's base folder, wherever the game was started.
        if (!location.folder.empty() && location.folder[0] != '/')
            location.folder =
                inFolder(gameFolders().base,
                         location.folder.rfind("./", 0) == 0 ? location.folder.substr(2) : location.folder);
        checkParticleScriptsIn(location.folder);
        // Ogre's error alone would not name the list and group to correct, so it is rethrown as a
        // GameError that does.
        try
        {
            groups.addResourceLocation(location.folder, "FileSystem", location.group, false);
        }
        catch (const Ogre::Exception& e)
        {
            throw GameError("\"" + list + "\": folder \"" + location.folder + "\" of group \"" +
                            location.group + "\" cannot be used: " + e.getDescription());
        }
    }
    // Scripts are parsed now; pictures and meshes load when first used, so the intro does
    // not wait for everything a level shows.
    groups.initialiseAllResourceGroups();
}

} // namespace Tarvek
