// What a level world needs around it without a window, for benchmarks and fuzz targets that
// run level01: Ogre with particles (the level's effects), the game's meshes, particle scripts,
// materials and textures, the services a level's player needs, and the physics world. Run
// from a game folder (the build's, or a copy of it), which is the working directory while it
// lives.
#pragma once
#include "HeadlessOgre.h"
#include "audio/SoundLibrary.h"
#include "audio/SoundManager.h"
#include "core/DataPath.h"
#include "effects/PointGravityAffector.h"
#include "energy/FloatingBar.h"
#include "physics/World.h"
#include "world/GameCamera.h"
#include <OgreMeshManager.h>
#include <Overlay/OgreOverlaySystem.h>
#include <OgreParticleSystemManager.h>
#include <filesystem>
#include <memory>
#include <sstream>

namespace Tarvek::TestKit
{

struct Level01World
{
    explicit Level01World(const std::filesystem::path& gameFolder = ZELVANE_GAME_DIR)
        : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(gameFolder);
        Ogre::ParticleSystemManager::getSingleton().addAffectorFactory(gravity.get());
        auto& resources = Ogre::ResourceGroupManager::getSingleton();
        for (const char* folder : {"meshes", "particles", "materials", "textures"})
            resources.addResourceLocation(std::string("data_DEMO/") + folder, "FileSystem", "Level01Bench");
        resources.initialiseResourceGroup("Level01Bench");
        sceneManager = ogre.root->createSceneManager();
        camera = std::make_unique<GameCamera>(sceneManager);
        sounds = std::make_unique<SoundLibrary>();
        // Enemies load their sounds (a kamikaze's alarm) from the sound folder; no device is
        // opened.
        sounds->init(dataPath("/sounds/"), "no device: this run is silent", quietNotice);
        catalogue = std::make_unique<SoundManager>(*sounds, dataPath("/levels/sounds.xml"));
        world = std::make_unique<Physics::World>();
    }
    ~Level01World()
    {
        world.reset();
        catalogue.reset();
        sounds.reset();
        camera.reset();
        ogre.root->destroySceneManager(sceneManager);
        Ogre::MeshManager::getSingleton().removeAll();
        std::filesystem::current_path(previous);
    }

    std::filesystem::path previous;
    std::ostringstream quiet;
    NoDeviceNotice quietNotice{quiet};
    TestSupport::HeadlessOgre ogre{TestSupport::HeadlessOgre::Particles::Yes,
                                   TestSupport::HeadlessOgre::Textures::Yes};
    // The level's minimap draws with overlays.
    std::unique_ptr<Ogre::OverlaySystem> overlays = std::make_unique<Ogre::OverlaySystem>();
    std::unique_ptr<Ogre::PointGravityAffectorFactory> gravity =
        std::make_unique<Ogre::PointGravityAffectorFactory>();
    Ogre::SceneManager* sceneManager = nullptr;
    std::unique_ptr<GameCamera> camera;
    std::unique_ptr<SoundLibrary> sounds;
    std::unique_ptr<SoundManager> catalogue;
    std::unique_ptr<Physics::World> world;
    // The bars over the level's CE receivers, without a GUI.
    std::unique_ptr<FloatingBarManager> bars = std::make_unique<FloatingBarManager>(nullptr);
};

} // namespace Tarvek::TestKit
