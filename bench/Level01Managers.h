// A running level01 without a window, as the in-game state makes it: the level world on a
// Level01World, the bars over CE receivers given, the level loaded and its start script run;
// and the managers the benchmarks drive by hand. Shared by the benchmarks that play parts of
// level01.
#pragma once
#include "Level01World.h"
#include "core/AnimationCallback.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleFX.h"
#include "effects/SpecialEffectManager.h"
#include "ingame/LevelWorld.h"
#include "player/Player.h"
#include "script/Objectives.h"
#include "world/Level.h"

namespace Tarvek::Bench
{

struct Level01Managers
{
    Level01Managers(TestKit::Level01World& base, GameScriptHooks& hooks)
        : world(*base.sceneManager, *base.world, "level01", hooks), level(world.getLevel()),
          statistics(world.getContext().get<Statistics>()),
          callbacks(world.getContext().get<AnimationCallbackManager>()),
          effects(world.getContext().get<SpecialEffectManager>()),
          particles(world.getContext().get<ParticleFXManager>()),
          explosions(world.getContext().get<ExplosionManager>())
    {
        world.useFloatingBars(*base.bars);
        world.loadNew("level01", nullptr);
    }

    Player& player() { return dynamic_cast<Player&>(*level.getObject("player")); }

    LevelWorld world;
    Level& level;
    Statistics& statistics;
    AnimationCallbackManager& callbacks;
    SpecialEffectManager& effects;
    ParticleFXManager& particles;
    ExplosionManager& explosions;
};

} // namespace Tarvek::Bench
