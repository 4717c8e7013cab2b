// The shared world of the weapons and bullets targets, made once per process: Ogre without a
// window (particles on), the game's meshes and particle scripts, the special effects the
// bullets name, a physics scene, and the auto-name counter.
#pragma once
#include "FuzzInput.h"
#include "HeadlessOgre.h"
#include "core/AutoIncrement.h"
#include "core/DataPath.h"
#include "effects/PointGravityAffector.h"
#include "core/LevelContext.h"
#include "effects/SpecialEffectLibrary.h"
#include "physics/World.h"

#include <Ogre.h>

#include <memory>

namespace Fuzz
{

struct WeaponsWorld
{
    WeaponsWorld()
    {
        Ogre::ParticleSystemManager::getSingleton().addAffectorFactory(gravity.get());
        auto& resources = Ogre::ResourceGroupManager::getSingleton();
        const std::string data = std::string(ZELVANE_GAME_DIR) + "/data_DEMO/";
        for (const char* folder : {"meshes", "particles", "materials", "textures"})
            resources.addResourceLocation(data + folder, "FileSystem", "FuzzWeapons");
        resources.initialiseResourceGroup("FuzzWeapons");
        effects = std::make_unique<Tarvek::SpecialEffectLibrary>(data + "levels/special_effects.xml");
        scene = world.createScene("Main", ogre.sceneManager, "gravity:0 -980 0, floor:no");
        level.provide(autoNames);
        level.provide(*effects);
        level.provide(*scene);
    }

    static WeaponsWorld& get()
    {
        static WeaponsWorld* world = new WeaponsWorld; // lives until the process ends
        return *world;
    }

    TestSupport::HeadlessOgre ogre{TestSupport::HeadlessOgre::Particles::Yes,
                                   TestSupport::HeadlessOgre::Textures::Yes};
    std::unique_ptr<Ogre::PointGravityAffectorFactory> gravity =
        std::make_unique<Ogre::PointGravityAffectorFactory>();
    Tarvek::AutoIncrement autoNames;
    std::unique_ptr<Tarvek::SpecialEffectLibrary> effects;
    Tarvek::Physics::World world;
    Tarvek::Physics::Scene* scene = nullptr;
    // What the weapons and bullets read reach of a level.
    Tarvek::LevelContext level;
};

} // namespace Fuzz
