// The decisions Game::init takes from data, kept apart from Ogre so they can be tested
// without a window.
#pragma once
#include <OgreCommon.h>

#include <string>
#include <vector>

namespace Tarvek
{

// One folder of the resource list, added to Ogre as "FileSystem", not recursive.
struct ResourceLocation
{
    std::string group;
    std::string folder;
};

// Reads "resources_DEMO.xml": "group" elements with a "name", each holding "filesystem"
// elements with a "folder". Throws GameError naming the file when it cannot be read.
std::vector<ResourceLocation> readResourceList(const std::string& path);

// The plug-ins named by "plugins.cfg" ("PluginFolder=" then "Plugin=" lines), as paths to
// load in file order. Throws GameError naming the file when it cannot be read.
std::vector<std::string> readPluginList(const std::string& path);

// Index of the render system to use: the first whose name equals wanted, else the last one.
// Throws GameError when there is none at all.
size_t chooseRenderSystem(const std::vector<std::string>& names, const std::string& wanted);

// The shadow technique named by the config key "shadow_technique"; any text other than the
// three known names gives stencil-modulative shadows.
Ogre::ShadowTechnique shadowTechniqueFromName(const std::string& name);

} // namespace Tarvek
