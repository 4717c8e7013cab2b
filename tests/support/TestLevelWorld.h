// A level world for the tests that play a level: the same LevelWorld the in-game state makes
// (every per-level manager in its order, listed in the level's context), in the working
// directory's data folder, with the bars over CE receivers made without a GUI and special
// effects that play no sound. Adding a manager to the level world adds it here too.
#pragma once
#include "core/DataPath.h"
#include "core/LevelContext.h"
#include "effects/SpecialEffectManager.h"
#include "energy/FloatingBar.h"
#include "ingame/LevelWorld.h"
#include <filesystem>
#include <fstream>
#include <string>

namespace Tarvek::TestKit
{

// The shared files of "/levels/" a level world reads that a test's data folder may leave out:
// the shipped CE powers and dynamic lights, and no special effects, unless the test wrote its
// own.
inline void addSharedLevelFiles(const std::filesystem::path& levels)
{
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(ZELVANE_SOURCE_DIR) / "content" / "data_DEMO" / "levels";
    for (const char* file : {"ce_powers.xml", "dyn_lights.xml"})
        if (!fs::exists(levels / file))
            fs::copy_file(shipped / file, levels / file);
    if (!fs::exists(levels / "special_effects.xml"))
        std::ofstream(levels / "special_effects.xml") << "<special_effects/>";
}

struct TestLevelWorld
{
    // meshLevel names the level whose mesh list is read; scripts reach nothing above the level
    // but `hooks`; the blueprints are read at `difficulty`.
    TestLevelWorld(Ogre::SceneManager& sceneManager, Physics::World& physics, GameScriptHooks& hooks,
                   const std::string& meshLevel = "test", int difficulty = Difficulty::Normal)
        : world(sceneManager, physics, meshLevel, hooks, difficulty)
    {
        world.useFloatingBars(bars);
        get<SpecialEffectManager>().setSoundPlayer([](const std::string&, const Ogre::Vector3&) {});
    }

    // The level's manager of class T.
    template <class T> T& get() const { return world.getContext().get<T>(); }

    // Declared first: the bars outlive the level's objects.
    FloatingBarManager bars{nullptr};
    LevelWorld world;
};

} // namespace Tarvek::TestKit
