// The services the game keeps for a whole run that levels, players and screens use, for tests:
// a sound library that is never opened (nothing is heard), an empty sound catalogue and, given
// a scene, the game camera; level scripts that reach nothing above the level; the generated
// meshes of the build.
#pragma once
#include "audio/SoundLibrary.h"
#include "audio/SoundManager.h"
#include "script/NoScriptHooks.h"
#include "world/GameCamera.h"
#include <OgreResourceGroupManager.h>
#include <filesystem>

namespace Tarvek::TestKit
{

struct SilentSound
{
    SoundLibrary library;
    SoundManager catalogue{library, ""};
};

struct GameServices : SilentSound
{
    explicit GameServices(Ogre::SceneManager& scene) : camera(&scene) {}
    GameCamera camera;
};

// Makes the meshes the build generated (players, soldiers, weapons) loadable, as a resource group.
inline void useGeneratedMeshes(const std::string& group)
{
    auto& resources = Ogre::ResourceGroupManager::getSingleton();
    resources.addResourceLocation((std::filesystem::path(ZELVANE_DATA_DIR) / "meshes").string(), "FileSystem",
                                  group);
    resources.initialiseResourceGroup(group);
}

} // namespace Tarvek::TestKit
