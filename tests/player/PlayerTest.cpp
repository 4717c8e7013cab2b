// The player: movement intent and which run it shows, health and death, the hurt flash,
// the camera rig, the movement controller, and the real player blueprint and mesh in a
// small level (walking, turning, animation, light, saving and loading).
#include "ErrorOf.h"
#include "GameServices.h"
#include "TestFiles.h"
#include "TestLevelWorld.h"
#include "core/Error.h"
#include "core/AnimationCallback.h"
#include "core/AutoIncrement.h"
#include "data/MeshManager.h"
#include "data/ObjectTypeManager.h"
#include "ingame/BlueprintClasses.h"
#include "effects/ExplosionManager.h"
#include "physics/PhysicsTestKit.h"
#include "player/BulletManager.h"
#include "player/NxCharacterMovementController.h"
#include "player/Player.h"
#include "player/PlayerCamera.h"
#include "player/PlayerHurtEffect.h"
#include "player/PlayerType.h"
#include "player/Weapon.h"
#include "player/WeaponManager.h"
#include "player/WeaponType.h"
#include "script/NoScriptHooks.h"
#include "world/Level.h"
#include "data/Difficulty.h"
#include "world/PhysicsListener.h"
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSceneNode.h>
#include <OgreTagPoint.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <filesystem>
#include <functional>

using namespace Tarvek;
using ::testing::HasSubstr;
using TestKit::errorOf;
namespace fs = std::filesystem;

namespace
{

// A blueprint with distinct names for every animation key, for tests without a mesh.
std::unique_ptr<PlayerType> namedType(int maxHealth = 150)
{
    // Each value spells out its own key, so a test can tell which field was chosen rather than
    // which animation name the blueprint happens to hold. Players are given a raw pointer to this
    // object, so a test keeps the unique_ptr alive longer than the player.
    auto type = std::make_unique<PlayerType>("Hero");
    type->maxHealth = maxHealth;
    type->animRunBackward = "key:animRunBackward";
    type->animRunForward = "key:animRunForward";
    type->animRunLeft = "key:animRunLeft";
    type->animRunRight = "key:animRunRight";
    type->animRest = "key:animRest";
    return type;
}

// ---------------------------------------------------------------------------------------
// Movement intent

enum Command
{
    Forward,
    Backward,
    Left,
    Right,
    StopForward,
    StopBackward,
    StopLeft,
    StopRight,
    Clear
};

// One sequence of key events and the intent left after it: x is forward (+1) or backward (-1), z
// is right (+1) or left (-1), y stays 0.
struct IntentCase
{
    const char* what;
    std::vector<Command> commands;
    Ogre::Vector3 intent;
};

// An axis holds a single signed value, so a press overwrites the opposite one and a stop clears
// the axis only while it still points its own way. Forward, Backward, StopForward runs x through
// 1, -1 and -1: the late release finds the axis taken over and leaves it.
TEST(PlayerMovementIntent, StopsClearOnlyTheDirectionTheyName)
{
    const std::vector<IntentCase> cases = {
        {"releasing backward while forward is held keeps forward", {Forward, StopBackward}, {1, 0, 0}},
        {"the later of two opposite presses wins", {Forward, Backward}, {-1, 0, 0}},
        {"releasing forward after backward took over keeps backward",
         {Forward, Backward, StopForward},
         {-1, 0, 0}},
        {"releasing the held direction stops", {Backward, StopBackward}, {0, 0, 0}},
        {"releasing right while left is held keeps left", {Left, StopRight}, {0, 0, -1}},
        {"releasing left after right took over keeps right", {Left, Right, StopLeft}, {0, 0, 1}},
        {"both axes at once", {Forward, Right}, {1, 0, 1}},
        {"stopping one axis leaves the other", {Backward, Left, StopBackward}, {0, 0, -1}},
        {"clearing drops everything", {Forward, Left, Clear}, {0, 0, 0}},
    };
    auto type = namedType();
    for (const IntentCase& c : cases)
    {
        Player player("player", type.get());
        for (Command command : c.commands)
        {
            switch (command)
            {
            case Forward:
                player.getInput().moveForward();
                break;
            case Backward:
                player.getInput().moveBackward();
                break;
            case Left:
                player.getInput().moveLeft();
                break;
            case Right:
                player.getInput().moveRight();
                break;
            case StopForward:
                player.getInput().stopForward();
                break;
            case StopBackward:
                player.getInput().stopBackward();
                break;
            case StopLeft:
                player.getInput().stopLeft();
                break;
            case StopRight:
                player.getInput().stopRight();
                break;
            case Clear:
                player.getInput().clearMovement();
                break;
            }
        }
        // The intent is kept unnormalised, {1, 0, 1} for two axes; the movement controller scales
        // the diagonal down later.
        EXPECT_EQ(player.getInput().getMoveIntent(), c.intent) << c.what;
    }
}

// Any forward or backward part outranks the sideways one, so diagonals show the same run as
// straight movement; the side runs appear at x = 0. The values compared are those of namedType,
// not mesh animation names.
TEST(PlayerMovementIntent, TheForwardAxisDecidesTheRunAnimation)
{
    const struct
    {
        Ogre::Vector3 intent;
        const char* key;
    } cases[] = {
        {{0, 0, 0}, "key:animRest"},
        {{0, 0, -1}, "key:animRunLeft"},
        {{0, 0, 1}, "key:animRunRight"},
        // Forward (+X) shows the key "animRunBackward", backward the key "animRunForward".
        {{1, 0, 0}, "key:animRunBackward"},
        {{-1, 0, 0}, "key:animRunForward"},
        {{0.7071f, 0, 0.7071f}, "key:animRunBackward"},
        {{-0.7071f, 0, -0.7071f}, "key:animRunForward"},
    };
    auto type = namedType();
    for (const auto& c : cases)
        EXPECT_EQ(Player::lowerAnimationFor(*type, c.intent), c.key) << c.intent;
}

// ---------------------------------------------------------------------------------------
// Health

// What a hurt player reaches of its level: the sounds and the flash.
struct HurtListing : LevelContext
{
    HurtListing(TestKit::SilentSound& sound, PlayerHurtEffect& flash)
    {
        provide(sound.catalogue);
        provide(flash);
    }
};

// Health is not held at 0: hits of 100 and 60 on 150 leave -10, and the player counts as dead at
// anything under 1. A hit of 0 changes nothing.
TEST(PlayerHealth, DiesOnlyBelowOne)
{
    const struct
    {
        std::vector<int> hits;
        int health;
        bool alive;
    } cases[] = {
        {{149}, 1, true}, {{150}, 0, false}, {{100, 49}, 1, true}, {{100, 60}, -10, false}, {{0}, 150, true},
    };
    auto type = namedType(150);
    TestKit::SilentSound sound;
    PlayerHurtEffect flash(0.1f);
    const HurtListing context(sound, flash);
    for (const auto& c : cases)
    {
        Player player("player", type.get());
        player.joinLevel(context);
        for (int damage : c.hits)
            player.hurt(damage);
        EXPECT_EQ(player.getHealth(), c.health);
        EXPECT_EQ(player.isAlive(), c.alive) << "health " << c.health;
    }
}

TEST(PlayerHealth, NothingHurtsAtTheEndOfTheLevel)
{
    auto type = namedType(150);
    TestKit::SilentSound sound;
    PlayerHurtEffect flash(0.1f);
    const HurtListing context(sound, flash);
    Player player("player", type.get());
    player.joinLevel(context);
    player.setEndOfLevel(true);
    // 500 would kill a player with 150 health, so the unchanged value shows that the hit was
    // dropped whole rather than reduced.
    player.hurt(500);
    EXPECT_EQ(player.getHealth(), 150);
    EXPECT_TRUE(player.isAlive());
    EXPECT_TRUE(flash.isDone()) << "no flash at the end of the level";

    player.setEndOfLevel(false);
    player.hurt(5);
    EXPECT_EQ(player.getHealth(), 145);
    EXPECT_FALSE(flash.isDone());
}

// The percentage is of the maximum, not of the current health, and the integer division drops the
// fraction before adding. In the first row 150 - 100 + 37 = 87; in the second 140 + 37 would be
// 177 and is cut to 150; in the third 99 × 1 / 100 is 0, so 49 stays.
TEST(PlayerHealth, HealingTakesAWholePercentOfTheMaximumAndStopsThere)
{
    const struct
    {
        int maxHealth, damage, percent, health;
    } cases[] = {
        {150, 100, 25, 87}, // 150 × 25 / 100 = 37.5: 37
        {150, 10, 25, 150}, // capped
        {99, 50, 1, 49},    // 0.99: nothing
        {100, 0, 50, 100},
    };
    for (const auto& c : cases)
    {
        auto type = namedType(c.maxHealth);
        TestKit::SilentSound sound;
        PlayerHurtEffect flash(0.1f);
        const HurtListing context(sound, flash);
        Player player("player", type.get());
        player.joinLevel(context);
        player.hurt(c.damage);
        player.addHealthPercent(c.percent);
        EXPECT_EQ(player.getHealth(), c.health) << c.maxHealth << " " << c.damage << " " << c.percent;
    }
}

// ---------------------------------------------------------------------------------------
// The hurt flash

TEST(PlayerHurtFlash, RisesAndFallsOnceAndIsNotRestartedWhileRunning)
{
    // The alpha is a triangle over the 0.1 s: up to 1 at 0.05 s, then back to 0. So 0.025 s gives
    // 0.5.
    PlayerHurtEffect flash(0.1f);
    EXPECT_TRUE(flash.isDone());
    flash.flash();
    EXPECT_FALSE(flash.isDone());
    flash.update(0.025f);
    EXPECT_NEAR(flash.getAlpha(), 0.5f, 1e-4);
    flash.update(0.025f);
    EXPECT_NEAR(flash.getAlpha(), 1.0f, 1e-4);
    flash.flash(); // a second hit during the flash
    // Still 0.05: had the second hit restarted the flash, the elapsed time would be 0 and the
    // alpha would drop from 1 to 0.
    EXPECT_NEAR(flash.getElapsed(), 0.05f, 1e-6);
    flash.update(0.04f);
    EXPECT_NEAR(flash.getAlpha(), 0.2f, 1e-4);
    flash.update(0.5f);
    EXPECT_TRUE(flash.isDone());
    EXPECT_NEAR(flash.getAlpha(), 0.0f, 1e-4);
    flash.flash();
    EXPECT_FALSE(flash.isDone()) << "a finished flash starts again";
}

// ---------------------------------------------------------------------------------------
// The movement controller

TEST(PlayerMovementController, MovesAlongTheFacingAtItsSpeedForTheFramesTime)
{
    // The expected values are distances for one frame, not speeds. Gravity enters as a steady
    // fall, -980 × 0.1 = -98, with no speed built up from call to call, and running adds 300 × 0.1
    // = 30 along the facing. On a diagonal both parts are 30 / √2 = 21.2132.
    const Ogre::Vector3 gravity(0, -980, 0);
    const Ogre::Quaternion left90(Ogre::Degree(90), Ogre::Vector3::UNIT_Y); // +X turns to -Z
    const struct
    {
        const char* what;
        Ogre::Vector3 direction;
        Ogre::Quaternion orientation;
        float t;
        Ogre::Vector3 expected;
    } cases[] = {
        {"forward, unturned", {1, 0, 0}, Ogre::Quaternion::IDENTITY, 0.1f, {30, -98, 0}},
        {"forward after a quarter turn left", {1, 0, 0}, left90, 0.1f, {0, -98, -30}},
        {"two axes are normalised", {1, 0, 1}, Ogre::Quaternion::IDENTITY, 0.1f, {21.2132f, -98, 21.2132f}},
        {"standing still only falls", {0, 0, 0}, Ogre::Quaternion::IDENTITY, 0.1f, {0, -98, 0}},
        {"a short frame moves only its own time",
         {1, 0, 0},
         Ogre::Quaternion::IDENTITY,
         0.001f,
         {0.3f, -0.98f, 0}},
    };
    NxCharacterMovementController controller(300);
    for (const auto& c : cases)
    {
        Ogre::Vector3 out;
        controller.move(out, c.direction, c.orientation, gravity, c.t);
        EXPECT_TRUE(out.positionEquals(c.expected, 1e-3f)) << c.what << ": " << out;
    }

    // A second of running covers the same ground at 30 and at 144 frames a second.
    for (int rate : {30, 144})
    {
        // Each frame moves 300 / rate forward and 980 / rate down, so the sums match at both
        // rates. The tolerance of 0.05 absorbs the rounding of up to 144 float additions.
        Ogre::Vector3 total = Ogre::Vector3::ZERO, out;
        for (int frame = 0; frame < rate; ++frame)
        {
            controller.move(out, {1, 0, 0}, Ogre::Quaternion::IDENTITY, gravity, 1.0f / rate);
            total += out;
        }
        EXPECT_TRUE(total.positionEquals({300, -980, 0}, 0.05f)) << rate << " frames a second: " << total;
    }
}

// ---------------------------------------------------------------------------------------
// The camera rig

class PlayerCameraRig : public ::testing::Test
{
protected:
    // Declaration order matters: the camera and the holder node are initialised from the scene
    // manager that ogre makes, so ogre comes first and is destroyed last.
    TestSupport::HeadlessOgre ogre;
    GameCamera gameCamera{ogre.sceneManager};
    Ogre::SceneNode* parent = ogre.sceneManager->getRootSceneNode()->createChildSceneNode("holder");
};

TEST_F(PlayerCameraRig, StartsAtTheFirstSlotAndBlendsToAnotherOverOneSecond)
{
    PlayerCamera camera(*parent, gameCamera);
    EXPECT_EQ(camera.getCameraNode()->getParentSceneNode(), parent);
    // Both positions are relative to the holder node: the camera's place, then the point it looks
    // at. The first slot added is taken at once, before any update.
    camera.addSlot({-300, 200, 0}, {200, 100, 0});
    camera.addSlot({-100, 100, 100}, {200, 200, 0});
    EXPECT_EQ(camera.getCurrentSlot(), 0);
    EXPECT_EQ(camera.getCameraNode()->getPosition(), Ogre::Vector3(-300, 200, 0));
    camera.update(0.5f);
    EXPECT_EQ(camera.getCameraNode()->getPosition(), Ogre::Vector3(-300, 200, 0))
        << "no blend without a change";

    // Blending is linear over one second. After 0.25 s the camera has done a quarter of the way
    // from slot 0 to slot 1: x -300 + 50 = -250, y 200 - 25 = 175, z 0 + 25 = 25. The target moves
    // in step, y 100 + 25 = 125.
    camera.selectSlot(1);
    EXPECT_EQ(camera.getPreviousSlot(), 0);
    camera.update(0.25f);
    EXPECT_TRUE(camera.getCameraNode()->getPosition().positionEquals({-250, 175, 25}, 1e-3f));
    EXPECT_TRUE(camera.getTargetNode()->getPosition().positionEquals({200, 125, 0}, 1e-3f));
    camera.update(2.0f);
    EXPECT_FLOAT_EQ(camera.getBlend(), 1.0f);
    EXPECT_EQ(camera.getCameraNode()->getPosition(), Ogre::Vector3(-100, 100, 100));
    camera.selectSlot(7); // no such slot
    EXPECT_EQ(camera.getCurrentSlot(), 1);
}

TEST_F(PlayerCameraRig, IsPulledInFrontOfAWallAtOnceAndEasedBackOut)
{
    PlayerCamera camera(*parent, gameCamera);
    // Moving the holder off the origin makes world and local coordinates differ, so the checks on
    // the asked line can tell them apart.
    parent->setPosition(1000, 0, 0);
    camera.addSlot({-300, 200, 0}, {200, 100, 0});
    // A wall lets the camera go this share of the way from the pivot (the head, (0, 150, 0)).
    float free = 1.0f;
    std::vector<std::pair<Ogre::Vector3, Ogre::Vector3>> asked;
    // The callback answers which share of the line from pivot to slot is free. It captures free by
    // reference, so changing the variable below puts a wall there or takes it away.
    camera.setClearance(
        [&](const Ogre::Vector3& from, const Ogre::Vector3& to)
        {
            asked.emplace_back(from, to);
            return free;
        },
        {0, 150, 0});
    camera.update(0.1f);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, Ogre::Vector3(1000, 150, 0)) << "the line starts at the pivot, in the world";
    EXPECT_EQ(asked[0].second, Ogre::Vector3(700, 200, 0)) << "and ends at the slot, in the world";
    EXPECT_EQ(camera.getCameraNode()->getPosition(), Ogre::Vector3(-300, 200, 0));

    free = 0.25f;
    // Pull 0.25 is measured from the pivot (0, 150, 0) towards the slot: x = 0.25 × -300 = -75, y
    // = 150 + 0.25 × 50 = 162.5. The short frame of 0.02 s shows that the pull inwards takes no
    // time, so the camera is not left behind the wall.
    camera.update(0.02f);
    EXPECT_TRUE(camera.getCameraNode()->getPosition().positionEquals({-75, 162.5f, 0}, 1e-3f))
        << "in at once: " << camera.getCameraNode()->getPosition();
    EXPECT_EQ(camera.getTargetNode()->getPosition(), Ogre::Vector3(200, 100, 0)) << "it still looks ahead";

    // The way is free again: back out at kEaseOutRate shares a second, never past the slot.
    free = 1.0f;
    camera.update(0.1f);
    EXPECT_FLOAT_EQ(camera.getPull(), 0.25f + 0.1f * PlayerCamera::kEaseOutRate);
    free = 0.5f; // it eases out only as far as the way is free
    // The free share is the ceiling for the easing as well, so the pull comes to rest at 0.5.
    camera.update(0.2f);
    EXPECT_FLOAT_EQ(camera.getPull(), 0.5f);
    free = 1.0f;
    // Two seconds in small frames give the easing time to reach 1 and stay there; a pull above 1
    // would put the camera behind its slot.
    for (int frame = 0; frame < 100; ++frame)
        camera.update(0.02f);
    EXPECT_FLOAT_EQ(camera.getPull(), 1.0f);
    EXPECT_EQ(camera.getCameraNode()->getPosition(), Ogre::Vector3(-300, 200, 0));
}

TEST_F(PlayerCameraRig, ShakesWithinItsRangeForAMomentThenSettles)
{
    PlayerCamera camera(*parent, gameCamera);
    const Ogre::Vector3 rest(-300, 200, 0);
    camera.addSlot(rest, {200, 100, 0});
    camera.shake();
    bool moved = false;
    for (int frame = 0; frame < 19; ++frame) // 0.38 s
    {
        camera.update(0.02f);
        const Ogre::Vector3 offset = camera.getCameraNode()->getPosition() - rest;
        moved |= !offset.isZeroLength();
        EXPECT_LE(std::abs(offset.x), PlayerCamera::kShakeRange.x);
        EXPECT_LE(std::abs(offset.y), PlayerCamera::kShakeRange.y);
        EXPECT_LE(std::abs(offset.z), PlayerCamera::kShakeRange.z);
        // The same offset on both nodes keeps the viewing direction unchanged while the picture
        // shakes.
        EXPECT_TRUE((camera.getTargetNode()->getPosition() - Ogre::Vector3(200, 100, 0))
                        .positionEquals(offset, 1e-3f))
            << "both nodes move together";
    }
    EXPECT_TRUE(moved);
    // The frame in which the shake time runs out is still shaken. It takes one more update to
    // bring the camera back to exactly its slot, which is compared without tolerance.
    camera.update(0.05f); // the last shaken frame
    camera.update(0.02f);
    EXPECT_EQ(camera.getShakeTime(), 0.0f);
    EXPECT_EQ(camera.getCameraNode()->getPosition(), rest);
}

// ---------------------------------------------------------------------------------------
// The real player in a small level

const char* const kLightFile = R"(<lights><light>
  <position value="-40 260 0"/><direction value="2 -1 0"/>
  <colours diffuse="0.8 0.9 1 1" specular="0.3 0.3 0.3 1"/>
  <attenuation range="1400" constant="1" linear="0.0006" quadratic="0"/>
  <spotlight_range inner_angle="0.35" outer_angle="0.8" falloff="1"/>
</light></lights>)";

// Three weapons on the player's real animations: the endless pistol in slot 0, a shotgun
// with little ammunition, a launcher.
std::string weaponEntry(const char* name, int index, const char* mesh, const char* rate, int max, int initial,
                        const char* shoot, const char* rest, const char* muzzle)
{
    auto key = [](const char* k, const std::string& v)
    { return std::string("<property name=\"") + k + "\" value=\"" + v + "\"/>"; };
    // The index is the slot the weapon takes with the player; a pick-up adds initialBulletCount
    // bullets, up to maxBulletCount. One rest animation serves both rest keys.
    return std::string("<weapon name=\"") + name + "\"><property_set>" + key("meshName", mesh) +
           key("shootingPos", muzzle) + key("shootingRate", rate) +
           key("maxBulletCount", std::to_string(max)) + key("initialBulletCount", std::to_string(initial)) +
           key("bulletName", "slug") + key("shootAnimation", shoot) + key("restAnimation", rest) +
           key("safeRestAnimation", rest) + key("shootTime", "0.05") + key("shootEffect", "") +
           key("index", std::to_string(index)) + key("imageInterface", "i") +
           key("miniImageNomalInterface", "m") + key("miniImageSelectedInterface", "s") +
           key("numBullets", "1") + key("bulletAngle", "0") + "</property_set></weapon>";
}
// The tests count on these figures: rates of 5, 4 and 1 shots a second, a shotgun that starts with
// 2 shells and holds 10, a launcher with 5 of 8. Changing one can change the expected ammunition
// and timing further down.
const std::string kWeapons =
    "<weapons>" +
    weaponEntry("pistol", 0, "pistol.mesh", "5", 9999, 9999, "animPistolShoot", "animPistolRest", "20 0 0") +
    weaponEntry("shotgun", 1, "shotgun.mesh", "4", 10, 2, "animShotgunShoot", "animShotgunRest", "0 0 0") +
    weaponEntry("launcher", 2, "launcher.mesh", "1", 8, 5, "animLauncherShoot", "animLauncherRest", "0 0 0") +
    "</weapons>";
const char* const kBullets = R"(<bullets><bullet name="slug" type="projectile"><property_set>
  <property name="meshName" value="bullet.mesh"/><property name="animationName" value=""/>
  <property name="power" value="5"/><property name="speed" value="3000"/><property name="maxDistance" value="2000"/>
  <property name="enemyBullet" value="false"/><property name="defaultCollisionFX" value=""/>
  <property name="explodesOnImpact" value="false"/></property_set></bullet></bullets>)";

class PlayerInLevel : public ::testing::Test
{
protected:
    // One Ogre for the whole suite, while levels come and go in its scene manager. The ground mesh
    // is made once here, before any level.xml refers to it.
    static void SetUpTestSuite()
    {
        ogre = new TestSupport::HeadlessOgre;
        TestKit::useGeneratedMeshes("PlayerTest");
        TestKit::makeMesh("ground.mesh", TestKit::floorTriangles(3000));
    }
    static void TearDownTestSuite()
    {
        delete ogre;
        ogre = nullptr;
    }

    // Lays out a game data folder in a temporary directory, with the real object_types.xml and a
    // hand-written level. Paths in the game are relative to the working directory, as
    // "./data_DEMO/levels/..." in an error message below shows, so the switch of directory has to
    // come before newLevel reads anything.
    void SetUp() override
    {
        previous = fs::current_path();
        const fs::path levels = data.path / "data_DEMO" / "levels";
        fs::create_directories(levels / "test");
        fs::copy(fs::path(ZELVANE_SOURCE_DIR) / "content" / "data_DEMO" / "levels" / "object_types.xml",
                 levels / "object_types.xml");
        TestFiles::writeAll(levels / "test" / "level.xml",
                            R"(<level><world min="-3000 -100 -3000" max="3000 500 3000"/><terrain>
                               <collision mesh="ground.mesh" material="concrete" affectsBullets="true"/>
                               </terrain></level>)");
        TestFiles::writeAll(levels / "test" / "lights.xml", "<lights/>");
        TestFiles::writeAll(levels / "test" / "player_light.xml", kLightFile);
        // An identity rotation makes the player face +X, with its right hand towards +Z. The
        // directions expected in the tests below rest on that.
        TestFiles::writeAll(levels / "test" / "objects.xml",
                            R"(<objects><object type="Player" name="player"><property_set>
                               <property name="position" value="100 0 50"/>
                               <property name="rotation" value="1 0 0 0"/>
                               </property_set></object></objects>)");
        TestFiles::writeAll(levels / "test" / "meshes.xml", "<meshes/>");
        TestKit::addSharedLevelFiles(levels);
        fs::current_path(data.path);
        services = std::make_unique<TestKit::GameServices>(*ogre->sceneManager);
        world = std::make_unique<Physics::World>();
        newLevel();
    }
    // The level world goes first, since it was built on the physics world and the scene manager.
    // The working directory is put back before the fixture's temporary folder is removed.
    void TearDown() override
    {
        made.reset();
        world.reset();
        services.reset();
        fs::current_path(previous);
    }

    // A fresh level world at `difficulty`; the previous one goes first. The weapon and bullet
    // registries read kWeapons and kBullets, as the in-game state makes them.
    void newLevel(int difficulty = Difficulty::Normal)
    {
        made.reset();
        const fs::path levels = data.path / "data_DEMO" / "levels";
        TestFiles::writeAll(levels / "weapons.xml", kWeapons);
        TestFiles::writeAll(levels / "bullets.xml", kBullets);
        made =
            std::make_unique<TestKit::TestLevelWorld>(*ogre->sceneManager, *world, hooks, "test", difficulty);
        // These pointers belong to the level world just made. Pointers and references a test took
        // from the previous one before calling newLevel are dangling now and must be fetched
        // again; explosions and hurtFlash are not touched here, so a test sets them after the
        // call.
        scene = &made->world.getPhysicsScene();
        callbacks = &made->get<AnimationCallbackManager>();
        weapons = &made->get<WeaponManager>();
        bullets = &made->get<BulletManager>();
        meshes = &made->get<MeshManager>();
        level = &made->world.getLevel();
    }
    Player& player() { return dynamic_cast<Player&>(*level->getObject("player")); }
    // Frames as the game runs them: the level's update with the managers of the fixture in
    // the game's order, then the physics step. At 40 frames a second, above the movement
    // controller's shortest step.
    void run(float seconds)
    {
        const float dt = 0.025f;
        for (int frame = 0; frame < static_cast<int>(seconds / dt + 0.5f); ++frame)
        {
            // When the level's update returns false the managers stand still for that frame, but
            // physics steps regardless.
            if (level->update(dt))
            {
                callbacks->update();
                if (bullets)
                {
                    bullets->update(dt);
                    bullets->checkHits();
                }
                if (explosions)
                    explosions->update(dt);
                if (hurtFlash)
                    hurtFlash->update(dt);
            }
            world->simulate(dt);
        }
    }
    // The player's feet, as the saved game has them.
    Ogre::Vector3 feet() { return player().getFeetPosition(); }

    static inline TestSupport::HeadlessOgre* ogre = nullptr;
    TestFiles::TempDir data{"zelvane_player"};
    fs::path previous;
    std::unique_ptr<Physics::World> world;
    std::unique_ptr<TestKit::GameServices> services;
    NoScriptHooks hooks;
    // The level world, and its managers the tests drive by hand.
    std::unique_ptr<TestKit::TestLevelWorld> made;
    Physics::Scene* scene = nullptr;
    AnimationCallbackManager* callbacks = nullptr;
    WeaponManager* weapons = nullptr;
    BulletManager* bullets = nullptr;
    MeshManager* meshes = nullptr;
    // Set by the tests that have them.
    ExplosionManager* explosions = nullptr;
    PlayerHurtEffect* hurtFlash = nullptr;
    Level* level = nullptr;
};

TEST_F(PlayerInLevel, StandsOnTheGroundWhereTheLevelPutsIt)
{
    level->loadNew("test");
    run(0.5f);
    EXPECT_TRUE(feet().positionEquals({100, 0, 50}, 2.0f)) << feet();
    EXPECT_EQ(player().getHealth(), 150);
    EXPECT_EQ(player().getAIType(), ObjectType::AIPlayer);
    EXPECT_EQ(player().kind, ObjectKind::Player);
    EXPECT_EQ(player().getCharacter()->getCustomData(), &player());
    EXPECT_TRUE(player().getEntity()->getCastShadows());
    EXPECT_EQ(player().getCamera()->getSlots().size(), 3u);
}

TEST_F(PlayerInLevel, WalksWhereItFacesAndTurnsWithTheMouse)
{
    level->loadNew("test");
    run(0.2f);
    const float speed = player().getPlayerType().speed;
    Ogre::Vector3 start = feet();
    // moveForward sets a lasting intent: it keeps the player walking through both runs below until
    // stopForward.
    player().getInput().moveForward();
    run(1.0f);
    Ogre::Vector3 moved = feet() - start;
    EXPECT_NEAR(moved.x, speed, speed * 0.1f) << moved;
    EXPECT_NEAR(moved.z, 0, 1.0f) << moved;

    // A quarter turn to the left: forward is now -Z.
    player().turn(Ogre::Math::HALF_PI);
    // Forward was not pressed again: the intent is relative to the facing, so the turn alone
    // redirects the walk from +X to -Z.
    start = feet();
    run(1.0f);
    moved = feet() - start;
    EXPECT_NEAR(moved.z, -speed, speed * 0.1f) << moved;
    EXPECT_NEAR(moved.x, 0, 2.0f) << moved;

    player().getInput().stopForward();
    start = feet();
    run(0.5f);
    EXPECT_TRUE(feet().positionEquals(start, 1.0f)) << "stopped";
}

TEST_F(PlayerInLevel, ShowsOneLowerAndOneUpperAnimationForWhatItDoes)
{
    level->loadNew("test");
    const PlayerType& type = player().getPlayerType();
    Ogre::Entity& entity = *player().getEntity();
    // The upper body shows the rest animation of the weapon in hand (the pistol from the start).
    const std::string upper = player().getCurrentWeapon()->getRestAnimation();
    // Collects the names of the enabled states, sorted so that two lists can be compared whatever
    // order they come in. An extra animation left on makes the lists differ, so these checks also
    // catch a state that was not switched off.
    auto enabled = [&entity]()
    {
        std::vector<std::string> names;
        for (const auto& entry : entity.getAllAnimationStates()->getAnimationStates())
            if (entry.second->getEnabled())
                names.push_back(entry.first);
        std::sort(names.begin(), names.end());
        return names;
    };
    auto sorted = [](std::vector<std::string> names)
    {
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(enabled(), sorted({type.animRest, type.animPistolRest})) << "as created";
    run(0.1f);
    EXPECT_EQ(enabled(), sorted({type.animRest, upper}));

    player().getInput().moveForward();
    player().getInput().moveRight();
    run(0.1f);
    EXPECT_EQ(enabled(), sorted({type.animRunBackward, upper})) << "forward decides";
    // The blueprint's keys are crossed: the key animRunBackward holds the mesh animation
    // animRunForward. Since lowerAnimationFor chooses that key for forward movement, the player is
    // seen running forward. Uncrossing one side alone would make it run backwards.
    EXPECT_EQ(type.animRunBackward, "animRunForward") << "the mesh's forward run shows when moving forward";
    const float time = player().getLowerAnimation()->getTimePosition();
    run(0.1f);
    EXPECT_NE(player().getLowerAnimation()->getTimePosition(), time) << "the run plays";

    player().getInput().stopForward();
    run(0.1f);
    EXPECT_EQ(enabled(), sorted({type.animRunRight, upper}));

    // 1000 is far above the 150 health. The change shows before any frame has run: hurt() itself
    // switches both halves of the body over to the single death animation.
    player().hurt(1000);
    EXPECT_EQ(enabled(), sorted({type.animDie}));
    // Five seconds outlast the death animation; without looping it holds its last frame, where
    // time equals length.
    run(5.0f);
    EXPECT_FALSE(player().getDieAnimation()->getLoop());
    EXPECT_FLOAT_EQ(player().getDieAnimation()->getTimePosition(), player().getDieAnimation()->getLength());
    const Ogre::Vector3 at = feet();
    // moveRight is still held from above, so a living player would walk off here.
    run(0.5f);
    EXPECT_TRUE(feet().positionEquals(at, 1.0f)) << "the dead do not walk";
}

TEST_F(PlayerInLevel, PutsTheShootingPointAtTheHandAfterEachStep)
{
    level->loadNew("test");
    run(0.3f);
    // Subtracting the feet gives the hand relative to the player. With the player facing +X its
    // right side is +Z, hence the sign check on z.
    const Ogre::Vector3 hand = player().getShootingNode()->getPosition() - feet();
    EXPECT_GT(hand.y, 60.0f) << hand;
    EXPECT_LT(hand.y, 180.0f) << hand;
    EXPECT_LT(Ogre::Vector2(hand.x, hand.z).length(), 80.0f) << hand;
    EXPECT_GT(hand.z, 0.0f) << "the right hand is on the right (+Z) side: " << hand;
}

TEST_F(PlayerInLevel, CarriesItsSpotlightAhead)
{
    level->loadNew("test");
    Ogre::Light* light = player().getLight();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getName(), "player_light");
    EXPECT_EQ(light->getType(), Ogre::Light::LT_SPOTLIGHT);
    EXPECT_FLOAT_EQ(light->getAttenuationRange(), 1400.0f);
    Ogre::SceneNode* node = light->getParentSceneNode();
    // The light hangs under the player's node, so it moves and turns with it, and the file's
    // position is local to the player. The derived direction equals the file's because this player
    // is not turned.
    EXPECT_EQ(node->getParentSceneNode(), player().getPlayerNode());
    EXPECT_EQ(node->getPosition(), Ogre::Vector3(-40, 260, 0));
    EXPECT_TRUE(light->getDerivedDirection().directionEquals(Ogre::Vector3(2, -1, 0).normalisedCopy(),
                                                             Ogre::Degree(1)));
}

TEST_F(PlayerInLevel, BrokenDataNamesTheFileAndTheProblem)
{
    const fs::path folder = data.path / "data_DEMO" / "levels" / "test";
    fs::remove(folder / "player_light.xml");
    EXPECT_THAT(errorOf([this] { level->loadNew("test"); }),
                HasSubstr("Can't load object file \"./data_DEMO/levels/test/player_light.xml\""));

    newLevel();
    TestFiles::writeAll(folder / "player_light.xml",
                        "<lights><light><position value=\"0 0 0\"/></light></lights>");
    EXPECT_THAT(errorOf([this] { level->loadNew("test"); }), HasSubstr("player_light.xml"));

    // A blueprint with an unusable capsule or without a key.
    const fs::path types = data.path / "data_DEMO" / "levels" / "object_types.xml";
    const std::string original = TestFiles::readAll(types);
    std::string text = original;
    // 17 is the length of value="30 180 30". If the blueprint no longer has that text, find
    // returns npos and replace throws, so the test cannot pass by changing nothing.
    text.replace(text.find("value=\"30 180 30\""), 17, "value=\"50 90 30\"");
    TestFiles::writeAll(types, text);
    // Blueprint errors surface while the level world is built, not at loadNew, which is why
    // newLevel is the call under test.
    EXPECT_THAT(errorOf([this] { newLevel(); }), HasSubstr("Property \"size\""));
    text = original;
    const size_t speed = text.find("<property name=\"speed\"");
    // Cuts from the start of the tag through the closing "/>", hence the + 2; subtracting speed
    // turns the end position into a length.
    text.erase(speed, text.find("/>", speed) + 2 - speed);
    TestFiles::writeAll(types, text);
    EXPECT_THAT(errorOf([this] { newLevel(); }), HasSubstr("Property \"speed\" doesn't exist"));
}

TEST_F(PlayerInLevel, HealthDependsOnTheDifficulty)
{
    const struct
    {
        int difficulty, health;
    } cases[] = {{0, 200}, {1, 150}, {2, 100}};
    for (const auto& c : cases)
    {
        // The difficulty is fixed when the level world is made, so each row needs its own.
        newLevel(c.difficulty);
        level->loadNew("test");
        EXPECT_EQ(player().getHealth(), c.health) << "difficulty " << c.difficulty;
        EXPECT_EQ(player().getMaxHealth(), c.health);
    }
}

TEST_F(PlayerInLevel, ASavedGameBringsBackHealthCEPlaceAndFacing)
{
    level->loadNew("test");
    player().getInput().moveForward();
    // Walking while turned by 0.8 gives a position and a facing that differ from the ones in
    // objects.xml, so a load that fell back to the level's start would be noticed.
    player().turn(0.8f);
    run(0.6f);
    player().getInput().clearMovement();
    player().hurt(42);
    player().enableCE(true);
    player().getEnergy().restore(17, true, "test");
    player().setAcceptsControl(false);
    run(0.1f);
    const Ogre::Vector3 position = feet();
    const Ogre::Quaternion facing = player().getOrientation();
    const std::unique_ptr<TiXmlElement> saved = level->serialize();

    newLevel();
    // The save is loaded into a new level world, so nothing can be left over from the old player's
    // members.
    level->deserialize(*saved);
    EXPECT_EQ(player().getHealth(), 108);
    EXPECT_EQ(player().getCE(), 17);
    EXPECT_TRUE(player().isCEEnabled());
    EXPECT_EQ(player().getCEEnabledInLevel(), "test");
    EXPECT_FALSE(player().acceptsControl());
    EXPECT_TRUE(feet().positionEquals(position, 0.01f)) << feet() << " saved " << position;
    EXPECT_TRUE(player().getOrientation().equals(facing, Ogre::Degree(0.1f)));
    run(0.3f);
    EXPECT_TRUE(feet().positionEquals(position, 1.0f)) << "it stands where it was saved";

    // The same state saves the same way again.
    const std::unique_ptr<TiXmlElement> again = level->serialize();
    TiXmlPrinter a, b;
    // Only the player object is printed and compared, the first and sole entry of objects.xml. The
    // strings must be equal after a load and 0.3 s of frames, so a save may not drift from one
    // load to the next.
    saved->FirstChildElement("objects")->FirstChildElement("object")->Accept(&a);
    again->FirstChildElement("objects")->FirstChildElement("object")->Accept(&b);
    EXPECT_EQ(a.Str(), b.Str());
}

TEST_F(PlayerInLevel, AFreshLevelStartsWithFullHealthAndNoCE)
{
    level->loadNew("test");
    player().hurt(10);
    player().enableCE(true);
    newLevel();
    level->loadNew("test");
    EXPECT_EQ(player().getHealth(), 150);
    EXPECT_EQ(player().getCE(), 0);
    EXPECT_FALSE(player().isCEEnabled());
    EXPECT_TRUE(player().acceptsControl());
}

TEST_F(PlayerInLevel, ExplosionsThatReachThePlayerHurtItOnce)
{
    newLevel();
    ExplosionManager& explosionManager = made->get<ExplosionManager>();
    // Makes run() advance the explosions; hurtFlash stays null, so the flash is not advanced and
    // isDone keeps telling whether it was ever started.
    explosions = &explosionManager;
    // Not advanced by the frames: a flash once started stays on.
    PlayerHurtEffect& flash = made->get<PlayerHurtEffect>();
    level->loadNew("test");
    run(0.1f);
    explosionManager.createExplosion(feet() + Ogre::Vector3(1000, 0, 0), 600.0f, 300.0f, 50); // out of reach
    // Both explosions are made at once, but only this one is near enough. Its ring needs more than
    // the first 0.1 s to reach the player, then takes 30: 150 - 30 = 120.
    explosionManager.createExplosion(feet() + Ogre::Vector3(100, 0, 0), 600.0f, 300.0f, 30);
    run(0.1f);
    EXPECT_EQ(player().getHealth(), 150) << "the ring has not reached it yet";
    EXPECT_TRUE(flash.isDone());
    run(0.2f);
    EXPECT_EQ(player().getHealth(), 120);
    EXPECT_FALSE(flash.isDone());
    run(1.0f);
    EXPECT_EQ(player().getHealth(), 120);
}

// ---------------------------------------------------------------------------------------
// Weapons

TEST_F(PlayerInLevel, CarriesThePistolInTheRightHandFromTheStart)
{
    newLevel();
    level->loadNew("test");
    Weapon& pistol = weapons->getWeapon("pistol");
    ASSERT_EQ(player().getCurrentWeapon(), &pistol);
    EXPECT_EQ(player().getCurrentIndex(), 0);
    // The list has a place per weapon index; null marks a weapon not carried.
    EXPECT_EQ(player().getWeaponSlots(), (std::vector<Weapon*>{&pistol, nullptr, nullptr}));
    EXPECT_EQ(pistol.getOwner(), &player());
    EXPECT_EQ(pistol.getPickUpInLevel(), "test");
    // Ogre hangs an entity attached to a bone under a TagPoint whose parent is that bone, so this
    // chain proves the pistol follows the hand of the player's mesh.
    auto* tag = dynamic_cast<Ogre::TagPoint*>(pistol.getEntity()->getParentNode());
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->getParentEntity(), player().getEntity());
    EXPECT_EQ(tag->getParent()->getName(), "Bip01 R Hand");
    run(0.1f);
    EXPECT_EQ(player().getUpperAnimation()->getAnimationName(), "animPistolRest");
    player().getInput().moveForward();
    run(0.1f);
    EXPECT_EQ(player().getUpperAnimation()->getAnimationName(), "animPistolRest") << "a held weapon stays up";

    // The muzzle is where the shots leave.
    const Ogre::Vector3 hand = player().getShootingNode()->getPosition();
    player().addWeapon("shotgun");
    run(0.05f);
    EXPECT_GT(player().getShootingNode()->getPosition().distance(hand), 5.0f) << "each weapon has its muzzle";
}

TEST_F(PlayerInLevel, PicksUpWeaponsIntoTheirSlotsAndAmmunitionUpToTheCap)
{
    newLevel();
    level->loadNew("test");
    Weapon& shotgun = player().addWeapon("shotgun");
    EXPECT_EQ(player().getCurrentWeapon(), &shotgun);
    EXPECT_TRUE(player().hasWeapon("shotgun"));
    EXPECT_FALSE(player().hasWeapon("launcher"));
    EXPECT_EQ(shotgun.getBulletCount(), 2);
    EXPECT_EQ(weapons->getWeapon("pistol").getEntity()->isAttached(), false) << "the pistol was put away";
    player().selectWeapon(0);
    player().addWeapon("shotgun"); // picked up again: only its ammunition
    // 2 held + 2 initial = 4, and picking up again also takes the weapon back in hand.
    EXPECT_EQ(shotgun.getBulletCount(), 4);
    EXPECT_EQ(player().getCurrentIndex(), 1);
    player().addAmmo("shotgun", 100);
    EXPECT_EQ(shotgun.getBulletCount(), 10);
    player().addAmmo("launcher", 3); // not carried: nothing
    EXPECT_FALSE(player().hasWeapon("launcher"));
    EXPECT_THAT(errorOf([this] { player().addWeapon("cannon"); }),
                HasSubstr("\"cannon\" weapon doesn't exist"));
}

TEST_F(PlayerInLevel, TheWheelSkipsEmptySlotsAndEmptyWeapons)
{
    newLevel();
    level->loadNew("test");
    player().addWeapon("launcher");
    player().addWeapon("shotgun");
    // The wheel walks the slots in a ring and passes over a weapon without bullets. From 2, next
    // wraps to 0; with an empty shotgun, 0 goes straight to 2 and 2 straight back to 0.
    const struct
    {
        int shotgunBullets;
        int from;
        bool next;
        int to;
    } cases[] = {
        {2, 0, true, 1},  {2, 1, true, 2}, {2, 2, true, 0},  {2, 0, false, 2},
        {2, 1, false, 0}, {0, 0, true, 2}, {0, 2, false, 0}, {0, 2, true, 0},
    };
    for (const auto& c : cases)
    {
        weapons->getWeapon("shotgun").setBulletCount(c.shotgunBullets);
        player().selectWeapon(c.from);
        c.next ? player().nextWeapon() : player().previousWeapon();
        EXPECT_EQ(player().getCurrentIndex(), c.to) << (c.next ? "next" : "previous") << " from " << c.from
                                                    << " with " << c.shotgunBullets << " shells";
    }
    // Nothing else has bullets: the held weapon stays.
    weapons->getWeapon("pistol").setBulletCount(0);
    weapons->getWeapon("shotgun").setBulletCount(0);
    weapons->getWeapon("launcher").setBulletCount(0);
    // selectWeapon takes a weapon even when it is empty; the skipping belongs to the wheel.
    player().selectWeapon(1);
    player().nextWeapon();
    EXPECT_EQ(player().getCurrentIndex(), 1);
}

TEST_F(PlayerInLevel, HoldingTheTriggerFiresAtTheWeaponsRateUntilItIsEmpty)
{
    newLevel();
    level->loadNew("test");
    Weapon& shotgun = player().addWeapon("shotgun");
    shotgun.addBullets(1); // 3 shells at 4 a second
    run(1.0f);             // a whole interval has passed: the first shot is at once
    player().startShooting();
    EXPECT_EQ(player().getUpperAnimation()->getAnimationName(), "animShotgunShoot");
    world->simulate(0.025f);
    EXPECT_EQ(shotgun.getBulletCount(), 2) << "the first shot leaves at the next step";
    // At 4 a second the interval is 0.25 s. Counting from the press, the time after this run is
    // 0.225 s: too early for the second shot. 0.1 s later, at 0.325 s, it has gone; at 0.575 s the
    // third has gone too.
    run(0.2f);
    EXPECT_EQ(shotgun.getBulletCount(), 2) << "the next waits for its interval";
    run(0.1f);
    EXPECT_EQ(shotgun.getBulletCount(), 1);
    EXPECT_EQ(player().getUpperAnimation()->getAnimationName(), "animShotgunShoot");
    run(0.25f);
    EXPECT_EQ(shotgun.getBulletCount(), 0);
    EXPECT_EQ(player().getCurrentWeapon(), &weapons->getWeapon("pistol")) << "an empty weapon gives way";
    player().stopShooting();
    run(0.05f);
    EXPECT_EQ(player().getUpperAnimation()->getAnimationName(), "animPistolRest");

    // Pressing with an empty weapon in hand takes an earlier one with bullets first.
    weapons->getWeapon("launcher").setBulletCount(0);
    // Picking up adds the initial 5, so the count is set to 0 once more after it.
    player().addWeapon("launcher").setBulletCount(0);
    // Slot 2 is selected although empty; the press then goes to slot 0, since the shotgun in slot
    // 1 is empty too.
    player().selectWeapon(2);
    player().startShooting();
    EXPECT_EQ(player().getCurrentIndex(), 0);
    EXPECT_EQ(player().getUpperAnimation()->getAnimationName(), "animPistolShoot");
    player().stopShooting();
}

TEST_F(PlayerInLevel, AClickOnAReadyWeaponFiresRightAfterAWeaponChange)
{
    newLevel();
    level->loadNew("test");
    Weapon& shotgun = player().addWeapon("shotgun"); // 2 shells at 4 a second
    Weapon& pistol = weapons->getWeapon("pistol");   // 5 a second
    // A click holds the trigger for two frames, 0.05 s, which is shorter than either weapon's
    // interval, so it can fire at most one shot.
    auto click = [this]
    {
        player().startShooting();
        run(0.05f);
        player().stopShooting();
    };
    // The pistol fires away, then the shotgun comes in hand: one click fires it at once, a
    // second click within its interval does not.
    player().selectWeapon(0);
    player().startShooting();
    run(0.5f);
    player().stopShooting();
    player().selectWeapon(1);
    // The shotgun has not fired before, so the pistol's recent shots must not delay it: the
    // waiting time belongs to the weapon, not to the player.
    click();
    EXPECT_EQ(shotgun.getBulletCount(), 1) << "the click on the ready shotgun fired nothing";
    click();
    EXPECT_EQ(shotgun.getBulletCount(), 1) << "the shotgun fired faster than its rate";
    // Back to the pistol, whose own interval has long passed: a click fires it.
    player().selectWeapon(0);
    pistol.setBulletCount(10);
    click();
    EXPECT_EQ(pistol.getBulletCount(), 9);
}

TEST_F(PlayerInLevel, ASavedGameBringsBackTheWeaponsTheirAmmunitionAndTheOneHeld)
{
    newLevel();
    level->loadNew("test");
    // Counts of 3 and 7 differ from the initial 5 and 2, so a load that merely picked the weapons
    // up again would not pass.
    player().addWeapon("launcher").setBulletCount(3);
    player().addWeapon("shotgun").setBulletCount(7);
    player().selectWeapon(2);
    const std::unique_ptr<TiXmlElement> saved = level->serialize();
    // The registry lives as long as the in-game state; a load in the same state reuses it.
    weapons->getWeapon("launcher").setBulletCount(8);

    newLevel();
    level->deserialize(*saved);
    EXPECT_EQ(player().getCurrentIndex(), 2);
    EXPECT_EQ(player().getCurrentWeapon(), &weapons->getWeapon("launcher"));
    EXPECT_EQ(weapons->getWeapon("launcher").getBulletCount(), 3);
    EXPECT_EQ(weapons->getWeapon("shotgun").getBulletCount(), 7);
    EXPECT_EQ(weapons->getWeapon("pistol").getBulletCount(), 9999);
    EXPECT_EQ(weapons->getWeapon("shotgun").getPickUpInLevel(), "test");

    // A save that selects an empty slot is refused, naming the problem.
    TiXmlElement broken(*saved);
    // Index 5 lies past the three weapons, and the load reports it as an empty slot instead of
    // choosing another weapon.
    broken.FirstChildElement("objects")
        ->FirstChildElement("object")
        ->FirstChildElement("available_weapons")
        ->SetAttribute("iWeapon", 5);
    newLevel();
    EXPECT_THAT(errorOf([&] { level->deserialize(broken); }), HasSubstr("empty weapon slot 5"));
}

// What the player picked up and learnt goes into the next mission only from a level the campaign
// counts as finished; health and CE never do, and the pistol always does.
TEST_F(PlayerInLevel, ANewLevelKeepsWhatThePlayerGotInAFinishedLevelOnly)
{
    struct Case
    {
        const char* what;
        // Asked with a level name, it answers whether the campaign counts that level as finished;
        // null stands for no campaign.
        Level::FinishedTest finished;
        bool kept;
    };
    // The weapon and the CE were both got in level "test", so it is that name the answer depends
    // on; "other" being finished does not help.
    const Case cases[] = {
        {"no campaign", nullptr, false},
        {"the level is not finished", [](const std::string&) { return false; }, false},
        {"another level is finished", [](const std::string& name) { return name == "other"; }, false},
        {"the level is finished", [](const std::string& name) { return name == "test"; }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        newLevel();
        level->loadNew("test");
        player().addWeapon("shotgun").setBulletCount(9);
        player().enableCE(true);
        player().hurt(40);
        const std::unique_ptr<TiXmlElement> carried = level->serialize();

        newLevel();
        // The test has to be in place before loadNew, which decides there what is kept from the
        // carried save.
        level->setFinishedTest(c.finished);
        level->loadNew("test", carried.get());
        Weapon* shotgun = &weapons->getWeapon("shotgun");
        EXPECT_EQ(player().getWeaponSlots(),
                  (std::vector<Weapon*>{&weapons->getWeapon("pistol"), c.kept ? shotgun : nullptr, nullptr}));
        EXPECT_EQ(player().getCurrentIndex(), 0);
        if (c.kept)
        {
            EXPECT_EQ(shotgun->getBulletCount(), 2) << "a carried weapon starts with its initial ammunition";
            EXPECT_EQ(shotgun->getPickUpInLevel(), "test");
        }
        // The level name is set in every row, kept or not, so isCEEnabled is the one to ask
        // whether the player has CE.
        EXPECT_EQ(player().getCEEnabledInLevel(), "test");
        EXPECT_EQ(player().isCEEnabled(), c.kept);
        EXPECT_EQ(player().getCE(), 0);
        EXPECT_EQ(player().getHealth(), 150);
    }
}

TEST_F(PlayerInLevel, ALevelWithoutAPlayerCannotRun)
{
    TestFiles::writeAll(data.path / "data_DEMO" / "levels" / "test" / "objects.xml", "<objects/>");
    // Loading succeeds without a player; the missing object is reported by the first physics step,
    // and the error comes out through simulate.
    level->loadNew("test");
    EXPECT_THAT(errorOf([this] { world->simulate(0.02f); }), HasSubstr("There's no object named \"player\""));
}

} // namespace
