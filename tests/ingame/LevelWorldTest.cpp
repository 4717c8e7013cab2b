// A level world of level01 without a window: every manager listed in the level's context;
// the difficulty it is made at; what a quick load leaves of the mission it replaces; the order
// of a level's frame (a CE power's wave has spread before the objects run, so what it strikes
// reacts in the same frame); what the player brings into a mission (only what was picked up in
// a mission the campaign lists and counts as done).
#include "Level01World.h"
#include "audio/SoundLibrary.h"
#include "audio/SoundManager.h"
#include "core/AnimationCallback.h"
#include "core/AutoIncrement.h"
#include "core/DataPath.h"
#include "core/LevelContext.h"
#include "data/MeshManager.h"
#include "effects/CEEffectSystem.h"
#include "effects/DynamicLight.h"
#include "effects/ParticleFX.h"
#include "effects/SpecialEffectLibrary.h"
#include "effects/SpecialEffectManager.h"
#include "energy/FloatingBar.h"
#include "ai/NavGraph.h"
#include "player/BulletManager.h"
#include "player/PlayerHurtEffect.h"
#include "player/WeaponManager.h"
#include "script/GameScript.h"
#include "script/Objectives.h"
#include "script/ScriptTable.h"
#include "script/Trigger.h"
#include "world/GameCamera.h"
#include <memory>
#include <vector>
#include "data/ObjectTypeManager.h"
#include "effects/ExplosionManager.h"
#include "energy/CEPower.h"
#include "energy/CEPowers.h"
#include "frontend/Map.h"
#include "ingame/LevelWorld.h"
#include "player/Player.h"
#include "script/NoScriptHooks.h"
#include "world/Level.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace Tarvek;

namespace
{

// A level world of level01 as the in-game state makes one, loaded afresh with what the player
// brings in (`carried`, a save's level element, or none).
std::unique_ptr<LevelWorld> loadLevel01(TestKit::Level01World& services, GameScriptHooks& hooks,
                                        const TiXmlElement* carried = nullptr,
                                        int difficulty = Difficulty::Normal)
{
    auto world =
        std::make_unique<LevelWorld>(*services.sceneManager, *services.world, "level01", hooks, difficulty);
    world->useFloatingBars(*services.bars);
    world->loadNew("level01", carried);
    return world;
}

} // namespace

// An explosion still growing when the quick load runs would damage the restored level (and
// remember objects that are gone): it ends with the mission it belonged to.
TEST(LevelWorld, AQuickLoadEndsTheExplosionsInFlight)
{
    TestKit::Level01World services;
    Map campaign(dataPath("/levels/map.xml"), dataPath("/levels"));
    NoScriptHooks hooks;
    const std::unique_ptr<LevelWorld> played = loadLevel01(services, hooks);
    LevelWorld& world = *played;
    const std::unique_ptr<TiXmlElement> save = world.serialize();
    const auto player = [&world] { return dynamic_cast<Player*>(world.getLevel().getObject("player")); };
    ASSERT_TRUE(player());
    const int health = player()->getHealth();

    ExplosionManager::getSingleton().createExplosion(player()->getPosition(), 600.0f, 300.0f, 50);
    world.loadQuickSave(*save);
    EXPECT_TRUE(ExplosionManager::getSingleton().getExplosions().empty());
    for (int frame = 0; frame < 30; ++frame)
        world.update(0.02f);
    ASSERT_TRUE(player());
    EXPECT_EQ(player()->getHealth(), health);
}

namespace
{

// Notes the EMP wave's radius each time the level updates it.
class WaveWatcher : public GameObject
{
public:
    using GameObject::GameObject;
    std::unique_ptr<TiXmlElement> serialize() const override
    {
        return std::make_unique<TiXmlElement>("object");
    }
    void deserialize(const TiXmlElement&) override {}
    void initialize(const TiXmlElement&) override {}
    int getAIType() const override { return 0; }
    void update(float) override { seenRadius = context().get<CEPowers>().getEMP().getRadius(); }

    float seenRadius = -1;
};

} // namespace

TEST(LevelWorld, TheObjectsSeeTheCEPowersOfTheSameFrame)
{
    TestKit::Level01World services;
    Map campaign(dataPath("/levels/map.xml"), dataPath("/levels"));
    NoScriptHooks hooks;
    const std::unique_ptr<LevelWorld> played = loadLevel01(services, hooks);
    LevelWorld& world = *played;
    Level& level = world.getLevel();
    auto& watcher = dynamic_cast<WaveWatcher&>(level.getRegistry().addObject(std::make_unique<WaveWatcher>(
        "watcher", &ObjectTypeManager::getSingleton().getBlueprint("HealthPack"))));
    // The first frame after a load does not run.
    world.update(0.02f);
    ASSERT_EQ(watcher.seenRadius, -1.0f);

    EMP& emp = world.getPowers().getEMP();
    ASSERT_TRUE(emp.activate(level.getObject("player")->getPosition()));
    world.update(0.02f);
    EXPECT_GT(watcher.seenRadius, 0.0f) << "the objects ran before the wave spread";
    EXPECT_EQ(watcher.seenRadius, emp.getRadius());
}

TEST(LevelWorld, OnlyWhatWasPickedUpInAFinishedMissionOfTheCampaignIsCarried)
{
    TestKit::Level01World services;
    NoScriptHooks hooks;
    Map campaign(dataPath("/levels/map.xml"), dataPath("/levels"));
    campaign.completeMission("level01");
    TiXmlDocument carried;
    carried.Parse(R"(<level><objects><object name="player" type="Player"><property_set>
        <property name="ceEnabled" value="true"/><property name="ceEnabledInLevel" value="elsewhere"/>
        </property_set><available_weapons iWeapon="0">
        <weapon name="pistol" pickUpInLevel=""/>
        <weapon name="shotgun" pickUpInLevel="level01"/>
        <weapon name="grenade_launcher" pickUpInLevel="elsewhere"/>
        <weapon name="plasma_rifle" pickUpInLevel="level02"/>
        </available_weapons></object></objects></level>)");
    ASSERT_FALSE(carried.Error()) << carried.ErrorDesc();
    const std::unique_ptr<LevelWorld> played = loadLevel01(services, hooks, carried.RootElement());
    LevelWorld& world = *played;
    const auto& player = dynamic_cast<const Player&>(*world.getLevel().getObject("player"));
    EXPECT_TRUE(player.hasWeapon("pistol"));
    EXPECT_TRUE(player.hasWeapon("shotgun")) << "picked up in a finished mission";
    EXPECT_FALSE(player.hasWeapon("plasma_rifle")) << "picked up in an unfinished mission";
    EXPECT_FALSE(player.hasWeapon("grenade_launcher")) << "picked up in a level the campaign does not list";
}

// The world is made at the mission's difficulty: its blueprints are read at it (the player's
// health), its save carries it and a quick save of another difficulty is not its own.
TEST(LevelWorld, PlaysItsLevelAtTheDifficultyItWasMadeAt)
{
    TestKit::Level01World services;
    Map campaign(dataPath("/levels/map.xml"), dataPath("/levels"));
    NoScriptHooks hooks;
    const struct
    {
        int difficulty;
        int health;
    } cases[] = {{Difficulty::Easy, 200}, {Difficulty::Normal, 150}, {Difficulty::Hard, 100}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.difficulty);
        const std::unique_ptr<LevelWorld> played = loadLevel01(services, hooks, nullptr, c.difficulty);
        LevelWorld& world = *played;
        const auto& player = dynamic_cast<const Player&>(*world.getLevel().getObject("player"));
        EXPECT_EQ(player.getMaxHealth(), c.health);
        const std::unique_ptr<TiXmlElement> save = world.serialize();
        EXPECT_EQ(std::string(save->Attribute("currentDifficulty")), std::to_string(c.difficulty));
        EXPECT_TRUE(world.getLevel().hasQuickSave(save.get()));
        save->SetAttribute("currentDifficulty", (c.difficulty + 1) % 3);
        EXPECT_FALSE(world.getLevel().hasQuickSave(save.get()));
    }
}

// Every manager the world makes is in the level's context from the start, the services of
// the run too; the dynamic lights come with a load and the bars over CE receivers when the
// screen gives them.
TEST(LevelWorld, ListsEveryManagerInTheLevelsContext)
{
    TestKit::Level01World services;
    NoScriptHooks hooks;
    LevelWorld world(*services.sceneManager, *services.world, "level01", hooks);
    const LevelContext& context = world.getContext();
    const std::vector<std::pair<const char*, bool>> listed = {
        {"Level", context.has<Level>()},
        {"ObjectTypeManager", context.has<ObjectTypeManager>()},
        {"GameScript", context.has<GameScript>()},
        {"ScriptVars", context.has<ScriptVars>()},
        {"ScriptFlags", context.has<ScriptFlags>()},
        {"TriggerManager", context.has<TriggerManager>()},
        {"LevelObjectiveManager", context.has<LevelObjectiveManager>()},
        {"Statistics", context.has<Statistics>()},
        {"CEPowers", context.has<CEPowers>()},
        {"AnimationCallbackManager", context.has<AnimationCallbackManager>()},
        {"SpecialEffectLibrary", context.has<SpecialEffectLibrary>()},
        {"SpecialEffectManager", context.has<SpecialEffectManager>()},
        {"CEEffectSystemManager", context.has<CEEffectSystemManager>()},
        {"WeaponManager", context.has<WeaponManager>()},
        {"BulletManager", context.has<BulletManager>()},
        {"MeshManager", context.has<MeshManager>()},
        {"ParticleFXManager", context.has<ParticleFXManager>()},
        {"DynamicLightLibrary", context.has<DynamicLightLibrary>()},
        {"ExplosionManager", context.has<ExplosionManager>()},
        {"AutoIncrement", context.has<AutoIncrement>()},
        {"PlayerHurtEffect", context.has<PlayerHurtEffect>()},
        {"NavGraph", context.has<NavGraph>()},
        {"Physics::Scene", context.has<Physics::Scene>()},
        {"Ogre::SceneManager", context.has<Ogre::SceneManager>()},
        {"SoundManager", context.has<SoundManager>()},
        {"SoundLibrary", context.has<SoundLibrary>()},
        {"GameCamera", context.has<GameCamera>()},
    };
    for (const auto& [name, has] : listed)
        EXPECT_TRUE(has) << name;
    EXPECT_EQ(&context.get<Level>(), &world.getLevel());
    EXPECT_FALSE(context.has<DynamicLightManager>());
    EXPECT_FALSE(context.has<FloatingBarManager>());

    world.useFloatingBars(*services.bars);
    world.loadNew("level01", nullptr);
    EXPECT_TRUE(context.has<DynamicLightManager>());
    EXPECT_EQ(&context.get<FloatingBarManager>(), services.bars.get());
}
