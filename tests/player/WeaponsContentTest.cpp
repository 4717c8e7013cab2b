// The shipped weapons and bullets: both files load with the game's effects, meshes and
// particle templates; the weapon slots, the endless pistol and the HUD images hold; every
// weapon fires a bullet type that exists; and bullets striking the levels' solid terrain
// show that surface's own impact.
#include "ai/LevelSight.h"
#include "ai/NavGraph.h"
#include "energy/FloatingBar.h"
#include "effects/EffectsScene.h"
#include "TestFiles.h"
#include "GameServices.h"
#include "core/LevelContext.h"
#include "script/NoScriptHooks.h"
#include "TestLevelWorld.h"
#include "core/AnimationCallback.h"
#include "core/AutoIncrement.h"
#include "data/MeshManager.h"
#include "data/ObjectTypeManager.h"
#include "ingame/BlueprintClasses.h"
#include "effects/DynamicLight.h"
#include "effects/SpecialEffectLibrary.h"
#include "effects/SpecialEffectManager.h"
#include "objects/ShootingTarget.h"
#include "physics/World.h"
#include "player/BulletManager.h"
#include "player/ProjectileBulletType.h"
#include "player/Weapon.h"
#include "player/WeaponManager.h"
#include "player/WeaponType.h"
#include "world/Level.h"
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <filesystem>

using namespace Tarvek;
namespace fs = std::filesystem;

namespace
{

const fs::path kData = ZELVANE_DATA_DIR;

class WeaponsContentTest : public ::testing::Test
{
protected:
    WeaponsContentTest()
    {
        scene = world.createScene("Main", &ogre.scene(), "gravity:0 -980 0, floor:no");
        context.provide(*effects);
    }
    ~WeaponsContentTest() override
    {
        weapons.reset();
        bullets.reset();
    }

    // The effects file is checked against its meshes as it loads, so they are found first.
    static bool addDataLocations()
    {
        auto& resources = Ogre::ResourceGroupManager::getSingleton();
        resources.addResourceLocation((kData / "particles").string(), "FileSystem", "WeaponsData");
        resources.addResourceLocation((kData / "meshes").string(), "FileSystem", "WeaponsData");
        resources.initialiseResourceGroup("WeaponsData");
        return true;
    }

    TestSupport::EffectsScene ogre{false};
    bool dataLocations = addDataLocations();
    // The weapons and bullets check their effects in the level's library.
    std::unique_ptr<SpecialEffectLibrary> effects =
        std::make_unique<SpecialEffectLibrary>((kData / "levels/special_effects.xml").string());
    LevelContext context;
    Physics::World world;
    Physics::Scene* scene = nullptr;
    std::unique_ptr<BulletManager> bullets;
    std::unique_ptr<WeaponManager> weapons;
};

} // namespace

TEST_F(WeaponsContentTest, TheShippedWeaponsAndBulletsLoadAndFitTogether)
{
    ASSERT_NO_THROW(bullets = std::make_unique<BulletManager>(context, ogre.scene(), scene,
                                                              (kData / "levels/bullets.xml").string()));
    ASSERT_NO_THROW(weapons = std::make_unique<WeaponManager>(context, ogre.scene(), scene,
                                                              (kData / "levels/weapons.xml").string()));
    ASSERT_GE(weapons->getWeapons().size(), 3u);
    const WeaponType& pistol = weapons->getWeaponType("pistol");
    EXPECT_EQ(pistol.getIndex(), 0);
    EXPECT_EQ(pistol.getInitialBulletCount(), Weapon::EndlessBullets);
    bool spreads = false;

    const std::string imageset = TestFiles::readAll(kData / "gui/imagesets/TarvekWeapons.imageset");
    for (const auto& [name, type] : weapons->getWeaponTypes())
    {
        SCOPED_TRACE(name);
        // The launcher throws grenade objects, which the blueprints describe.
        if (type->getBulletName() != WeaponType::GrenadeBullet)
        {
            EXPECT_TRUE(bullets->hasBulletType(type->getBulletName()));
            EXPECT_FALSE(bullets->getBulletType(type->getBulletName()).isEnemyBullet());
        }
        spreads = spreads || type->getNumBullets() > 1;
        for (const std::string& image : {type->getImageInterface(), type->getMiniImageNormalInterface(),
                                         type->getMiniImageSelectedInterface()})
            EXPECT_NE(imageset.find("Image name=\"" + image + "\""), std::string::npos) << image;
    }
    EXPECT_TRUE(spreads) << "no multi-pellet weapon";

    // Every surface a level's bullets stop on has its own impact in the particle bullets.
    for (const auto& entry : fs::directory_iterator(kData / "levels"))
    {
        TiXmlDocument level;
        if (!entry.is_directory() || !level.LoadFile((entry.path() / "level.xml").string()))
            continue;
        const TiXmlElement* terrain = level.RootElement()->FirstChildElement("terrain");
        for (const TiXmlElement* piece = terrain ? terrain->FirstChildElement("collision") : nullptr; piece;
             piece = piece->NextSiblingElement("collision"))
        {
            const std::string material = piece->Attribute("material");
            for (const auto& [name, type] : bullets->getBulletTypes())
            {
                if (dynamic_cast<const ProjectileBulletType*>(type.get()))
                    continue;
                EXPECT_EQ(type->getCollisionEffects().count(material), 1u)
                    << name << " has no impact for \"" << material << "\" of " << entry.path().filename();
            }
        }
    }
}

TEST_F(WeaponsContentTest, PistolShotsInTheHangarCountOnItsTargetsAndChipItsWalls)
{
    const fs::path previous = fs::current_path();
    fs::current_path(ZELVANE_GAME_DIR);
    {
        // The level world has its own effect library and physics scene.
        effects.reset();
        world.destroyScene("Main");
        scene = nullptr;
        TestKit::GameServices services(ogre.scene());
        NoScriptHooks hooks;
        TestKit::TestLevelWorld made(ogre.scene(), world, hooks, "level01");
        BulletManager& shots = made.get<BulletManager>();
        SpecialEffectManager& shown = made.get<SpecialEffectManager>();
        Level& level = made.world.getLevel();
        level.loadNew("level01");
        auto& target = dynamic_cast<ShootingTarget&>(*level.getObject("target_hangar_north"));

        // From the start towards the target's plate, then along the hangar's floor into its west wall.
        struct Case
        {
            Ogre::Vector3 towards;
            int hits;
            const char* impact;
        };
        const Ogre::Vector3 start(-900, 128, 0);
        for (const Case& c : {Case{target.getPosition() + Ogre::Vector3(0, 128, 0), 1, "impact_metal"},
                              Case{{-1300, 128, 0}, 1, "impact_concrete"}})
        {
            shots.fire("pistol_bullet", start, (c.towards - start).normalisedCopy());
            for (int i = 0; i < 10 && (shots.getRequestCount() || !shots.getBullets().empty()); ++i)
            {
                shots.update(1.0f / 30);
                shots.checkHits();
            }
            EXPECT_TRUE(shots.getBullets().empty());
            EXPECT_EQ(target.getHits(), c.hits);
            // The level's standing effects (steam, sparks) run beside the impact.
            std::vector<std::string> impacts;
            for (const auto& effect : shown.getRunning())
                if (effect->getDefinition().name.compare(0, 7, "impact_") == 0)
                    impacts.push_back(effect->getDefinition().name);
            EXPECT_EQ(impacts, std::vector<std::string>{c.impact});
            shown.clear();
        }
    }
    fs::current_path(previous);
}
