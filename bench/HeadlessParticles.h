// Ogre without a window for benchmarks that run particle systems: a quiet log, a root,
// software buffers, materials, the controllers particle systems take their time from, and the
// ParticleFX plug-in (emitters, affectors) with its billboard renderer.
#pragma once
#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <fstream>
#include <memory>
#include <string>

namespace BenchSupport
{

// The Ogre plug-in folder written into the game's plugins.cfg.
inline std::string pluginFolder()
{
    std::ifstream in(std::string(ZELVANE_GAME_DIR) + "/plugins.cfg");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("PluginFolder=", 0) == 0)
            return line.substr(13);
    return "/usr/lib/x86_64-linux-gnu/OGRE";
}

struct HeadlessParticles
{
    HeadlessParticles()
    {
        log->createLog("", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        controllers = std::make_unique<Ogre::ControllerManager>();
        root->loadPlugin(pluginFolder() + "/Plugin_ParticleFX");
        Ogre::ParticleSystemManager::getSingleton()._initialise(); // the billboard renderer
    }
    ~HeadlessParticles()
    {
        controllers.reset();
        buffers.reset();
        root.reset();
    }
    std::unique_ptr<Ogre::LogManager> log = std::make_unique<Ogre::LogManager>();
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    std::unique_ptr<Ogre::ControllerManager> controllers;
};

} // namespace BenchSupport
