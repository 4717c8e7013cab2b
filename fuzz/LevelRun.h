// What the level-file and level-save targets share: a copy of the built game folder whose
// level01 folder is the targets' own (everything else is linked to the build), with a profile
// folder, made the working directory once; the services a level world needs without a window
// and the campaign, made once; and a level world per run, as the game makes one for each
// mission start. A level that cannot be loaded is refused with a GameError or, for a mesh,
// material or template it cannot find, with Ogre's exception (the game's entry point reports
// both the same way), and the refused world is destroyed half-loaded, as the game does.
#pragma once
#include "FuzzInput.h"
#include "Level01World.h"
#include "frontend/Map.h"
#include "ingame/LevelWorld.h"
#include "script/NoScriptHooks.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Fuzz
{

class LevelRun
{
public:
    // The level every run loads.
    static constexpr const char* kLevel = "level01";
    // The files of its folder a player or a modder may edit.
    static constexpr const char* kFiles[] = {
        "level.xml",        "objects.xml",  "lights.xml", "player_light.xml", "meshes.xml",
        "circular_map.xml", "triggers.xml", "graph.xml",  "graph_edges.xml",  "scripts/init.lua"};

    static LevelRun& get()
    {
        static LevelRun* run = new LevelRun; // lives until the process ends
        return *run;
    }

    // The level's folder in the copy: its files may be replaced.
    const std::filesystem::path& levelFolder() const { return mLevelFolder; }
    // Puts back the shipped file at `name` (a path inside the level folder).
    void restoreFile(const std::string& name) const
    {
        copyFileOver(mShippedFolder / name, mLevelFolder / name);
    }

    // A new world for the level, the services' physics world and scene manager its own.
    std::unique_ptr<Tarvek::LevelWorld> makeWorld()
    {
        auto world =
            std::make_unique<Tarvek::LevelWorld>(*mServices.sceneManager, *mServices.world, kLevel, mHooks);
        world->useFloatingBars(*mServices.bars);
        return world;
    }
    // Frames of a running level: its objects and managers, then the physics step.
    void play(Tarvek::LevelWorld& world, int frames) const
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            world.update(kFrameSeconds);
            mServices.world->simulate(kFrameSeconds);
        }
    }

private:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    LevelRun()
        : mShippedFolder(std::filesystem::path(ZELVANE_GAME_DIR) / "data_DEMO" / "levels" / kLevel),
          mGameCopy(makeGameCopy(mShippedFolder)), mLevelFolder(mGameCopy / "data_DEMO" / "levels" / kLevel),
          mServices(mGameCopy), mCampaign(Tarvek::dataPath("/levels/map.xml"), Tarvek::dataPath("/levels"))
    {
    }

    // "<work>/level_game": the data folder's entries linked to the build's, but for the
    // profiles (a folder of its own) and the level (a copy).
    static std::filesystem::path makeGameCopy(const std::filesystem::path& shippedLevel)
    {
        namespace fs = std::filesystem;
        const fs::path root = workFolder() / "level_game";
        fs::remove_all(root);
        const fs::path data = root / "data_DEMO";
        const fs::path shippedData = shippedLevel.parent_path().parent_path();
        fs::create_directories(data / "levels");
        fs::create_directories(data / "profiles");
        for (const fs::directory_entry& entry : fs::directory_iterator(shippedData))
            if (entry.path().filename() != "levels" && entry.path().filename() != "profiles")
                fs::create_symlink(entry.path(), data / entry.path().filename());
        for (const fs::directory_entry& entry : fs::directory_iterator(shippedData / "levels"))
            if (entry.path().filename() != kLevel)
                fs::create_symlink(entry.path(), data / "levels" / entry.path().filename());
        fs::copy(shippedLevel, data / "levels" / kLevel, fs::copy_options::recursive);
        return root;
    }

    std::filesystem::path mShippedFolder;
    std::filesystem::path mGameCopy;
    std::filesystem::path mLevelFolder;
    Tarvek::TestKit::Level01World mServices;
    Tarvek::Map mCampaign;
    Tarvek::NoScriptHooks mHooks;
};

} // namespace Fuzz
