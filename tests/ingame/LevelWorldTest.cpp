// A level world of level01 without a window: what a quick load leaves of the mission it
// replaces.
#include "Level01World.h"
#include "core/DataPath.h"
#include "effects/ExplosionManager.h"
#include "frontend/Map.h"
#include "ingame/LevelWorld.h"
#include "player/Player.h"
#include "script/NoScriptHooks.h"
#include "world/Level.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace Tarvek;

// An explosion still growing when the quick load runs would damage the restored level (and
// remember objects that are gone): it ends with the mission it belonged to.
TEST(LevelWorld, AQuickLoadEndsTheExplosionsInFlight)
{
    TestKit::Level01World services;
    Map campaign(dataPath("/levels/map.xml"), dataPath("/levels"));
    NoScriptHooks hooks;
    LevelWorld world(*services.sceneManager, *services.world, "level01", hooks);
    world.loadNew("level01", nullptr);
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
