// The managers of a running level01 that objects, their effects and the CE powers reach,
// made as the level world makes them (without its minimap and hurt flash, which need a render
// system), on a Level01World's physics scene "Main"; the level is loaded and its start script
// run. Shared by the benchmarks that play parts of level01 without a window.
#pragma once
#include "Level01World.h"
#include "ai/LevelSight.h"
#include "ai/NavGraph.h"
#include "core/AnimationCallback.h"
#include "core/AutoIncrement.h"
#include "data/MeshManager.h"
#include "data/ObjectTypeManager.h"
#include "effects/DynamicLight.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleFX.h"
#include "effects/SpecialEffectLibrary.h"
#include "effects/SpecialEffectManager.h"
#include "ingame/BlueprintClasses.h"
#include "player/Player.h"
#include "player/WeaponManager.h"
#include "script/GameScript.h"
#include "script/Objectives.h"
#include "script/ScriptTable.h"
#include "world/Level.h"
#include "world/PhysicsListener.h"
#include <memory>

namespace Tarvek::Bench
{

struct Level01Managers
{
    Level01Managers(TestKit::Level01World& base, Physics::Scene& scene, GameScriptHooks& hooks)
        : world(*base.world), scripts(hooks), blueprints(loadBlueprints()),
          effects(*base.sceneManager, &scene), weapons(*base.sceneManager, &scene),
          meshes(*base.sceneManager, MeshManager::fileOfLevel("level01")), particles(*base.sceneManager),
          graph(sight), level(*base.sceneManager, scene), listener(level)
    {
        world.setStepListener(&listener);
        explosions.setTargets(&level.getRegistry());
        level.loadNew("level01");
        scripts.setLevelFolder(level.getFolder());
        // The variables the soldiers' death script counts in.
        scripts.runFile(level.getFolder() + "/scripts/init.lua");
    }
    ~Level01Managers()
    {
        // Effects hang on the objects' nodes: they go first, the listener before the level.
        effects.clear();
        particles.clear();
        explosions.setTargets(nullptr);
        world.setStepListener(nullptr);
    }

    Player& player() { return dynamic_cast<Player&>(*level.getObject("player")); }

    static std::unique_ptr<ObjectTypeManager> loadBlueprints()
    {
        auto blueprints = std::make_unique<ObjectTypeManager>();
        registerBlueprintClasses(*blueprints);
        blueprints->loadBlueprints();
        return blueprints;
    }

    Physics::World& world;
    ScriptVars vars;
    ScriptFlags flags;
    GameScript scripts;
    LevelObjectiveManager objectives;
    Statistics statistics;
    AnimationCallbackManager callbacks;
    std::unique_ptr<ObjectTypeManager> blueprints;
    SpecialEffectLibrary effectLibrary{dataPath("/levels/special_effects.xml")};
    SpecialEffectManager effects;
    WeaponManager weapons;
    MeshManager meshes;
    ParticleFXManager particles;
    DynamicLightLibrary lights{dataPath("/levels/dyn_lights.xml")};
    ExplosionManager explosions;
    AutoIncrement autoNames;
    LevelSight sight;
    NavGraph graph;
    Level level;
    PhysicsListener listener;
};

} // namespace Tarvek::Bench
