// The render set-up both galleries share: Ogre on RenderSystem_GL with one window of the
// given size, and the data folders they read added to the "General" resource group.
#pragma once
#include <Ogre.h>

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace ToolCommon
{

// Creates a window on an already-constructed root (from "plugins.cfg"). Throws when the
// plug-in list has no RenderSystem_GL.
inline Ogre::RenderWindow* openGalleryWindow(Ogre::Root& root, const std::string& title, unsigned width,
                                             unsigned height)
{
    Ogre::RenderSystem* system = root.getRenderSystemByName("OpenGL Rendering Subsystem");
    if (!system)
        throw std::runtime_error("plugins.cfg does not load RenderSystem_GL");
    system->setConfigOption("Full Screen", "No");
    root.setRenderSystem(system);
    root.initialise(false);
    return root.createRenderWindow(title, width, height, false);
}

// Adds "./data_DEMO/<folder>" for each folder and initialises every group.
inline void addDataFolders(std::initializer_list<const char*> folders)
{
    Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
    for (const char* folder : folders)
        resources.addResourceLocation(std::string("./data_DEMO/") + folder, "FileSystem", "General");
    resources.initialiseAllResourceGroups();
}

} // namespace ToolCommon
