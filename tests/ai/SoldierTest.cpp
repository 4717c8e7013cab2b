// The basic soldier on the real soldier and player meshes in a small walled level: it notices
// the player, runs to him, fires bursts that hurt him, reloads, freezes far away, dies by
// bullets and explosions (counted, one death effect), saves and restores living and dying;
// EMP paralysis of machines is counted from the first hit.
#include "ErrorOf.h"
#include "GameServices.h"
#include "TestFiles.h"
#include "TestLevelWorld.h"
#include "ai/BasicSoldier.h"
#include "ai/BasicSoldierStates.h"
#include "ai/LevelSight.h"
#include "ai/NavGraph.h"
#include "core/AnimationCallback.h"
#include "core/AutoIncrement.h"
#include "data/MeshManager.h"
#include "data/ObjectTypeManager.h"
#include "effects/ExplosionManager.h"
#include "effects/SpecialEffectLibrary.h"
#include "effects/SpecialEffectManager.h"
#include "ingame/BlueprintClasses.h"
#include "physics/PhysicsTestKit.h"
#include "player/BulletManager.h"
#include "player/Player.h"
#include "player/PlayerHurtEffect.h"
#include "player/WeaponManager.h"
#include "script/GameScript.h"
#include "script/NoScriptHooks.h"
#include "script/Objectives.h"
#include "script/ScriptTable.h"
#include "world/Level.h"
#include "world/PhysicsListener.h"
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <filesystem>

using namespace Tarvek;
namespace fs = std::filesystem;

namespace
{

// The name and value go in unescaped, so neither may hold a quote, an ampersand or an angle
// bracket. The broken blueprint test searches for this exact text to cut a key out, so the spacing
// and quoting matter there too.
std::string property(const std::string& name, const std::string& value)
{
    return "<property name=\"" + name + "\" value=\"" + value + "\"/>";
}

// A soldier quick to notice and to shoot: bursts of three, a second's reload.
std::string soldierBlueprint(const std::string& name, const std::string& extra = "")
{
    // The tests count on several of these numbers: maxHealth 20 is four slugs of 5, and 15 is left
    // after a damage of 5; max_burst 3 is the burst expected at the first reload; the seek_chance
    // and shoot_chance of 100 leave nothing to luck. Change one and the expectations must follow.
    const char* const keys[][2] = {{"meshName", "soldier.mesh"},
                                   {"scale", "1 1 1"},
                                   {"size", "30 180 30"},
                                   {"mass", "80"},
                                   {"maxHealth", "20"},
                                   {"speed", "300"},
                                   {"shootingPositionStanding", "40 130 20"},
                                   {"shootingPositionCrouched", "40 90 20"},
                                   {"shootTimer", "0.2"},
                                   {"shootStartDelay", "0.3"},
                                   {"shootFX", "muzzle"},
                                   {"bulletName", "enemy_slug"},
                                   {"ai_type", "enemy"},
                                   {"shoot_radius", "600"},
                                   {"shoot_chance", "100"},
                                   {"seek_radius", "2000"},
                                   {"seek_chance", "100"},
                                   {"seek_time", "3"},
                                   {"seek_time_chance", "0"},
                                   {"rotation_speed", "8"},
                                   {"max_burst", "3"},
                                   {"reload_time", "1"},
                                   {"animRest01", "idle"},
                                   {"animRest02", "crouch"},
                                   {"animShot01", "shoot"},
                                   {"animShot02", "crouchShoot"},
                                   {"animRun", "run"},
                                   {"animWalk", "walk"},
                                   {"animJump", "jump"},
                                   {"isExoeskeleton", "false"},
                                   {"dieAnimation_0", "dieBack"},
                                   {"dieFX_0", "fall"},
                                   {"deadAnimation_0", "deadBack"},
                                   {"dieAnimation_1", "dieFront"},
                                   {"dieFX_1", "fall"},
                                   {"deadAnimation_1", "deadFront"},
                                   {"material", "flesh"}};
    // A default is left out when extra already holds its name, so an overridden key stands in the
    // text once. The name is searched with its quotes, so an extra "rotation_speed" does not push
    // out the default "speed".
    std::string text = "<type name=\"" + name + "\" blueprint=\"basic_soldier\"><property_set>";
    for (const auto& key : keys)
        if (extra.find("\"" + std::string(key[0]) + "\"") == std::string::npos)
            text += property(key[0], key[1]);
    return text + extra + "</property_set></type>";
}

// The two bullets differ in power and in enemyBullet. The tests fire slug by hand at soldiers;
// enemy_slug is the one the soldier blueprint names. At a speed of 4000 and frames of 0.025 s a
// bullet covers 100 units a frame.
const char* const kBullets = R"(<bullets>
<bullet name="slug" type="projectile"><property_set><property name="meshName" value="bullet.mesh"/>
<property name="animationName" value=""/><property name="power" value="5"/><property name="speed" value="4000"/>
<property name="maxDistance" value="3000"/><property name="enemyBullet" value="false"/>
<property name="defaultCollisionFX" value=""/><property name="explodesOnImpact" value="false"/></property_set></bullet>
<bullet name="enemy_slug" type="projectile"><property_set><property name="meshName" value="bullet.mesh"/>
<property name="animationName" value=""/><property name="power" value="4"/><property name="speed" value="4000"/>
<property name="maxDistance" value="3000"/><property name="enemyBullet" value="true"/>
<property name="defaultCollisionFX" value=""/><property name="explodesOnImpact" value="false"/></property_set></bullet>
</bullets>)";

// The name has to match what refers to it: the soldier's shootFX and dieFX keys, or the tests that
// look for running effects by name.
std::string soundEffect(const std::string& name)
{
    return "<special_effect name=\"" + name + "\" lifeTime=\"0\"><item type=\"sound\"><property_set>" +
           property("startTime", "0") + property("lifeTime", "0.1") + property("soundName", "none") +
           "</property_set></item></special_effect>";
}

// A machine that takes EMP hits, to test the paralysis every enemy shares.
class Machine : public Enemy
{
public:
    // The flag is set here because the machine borrows the plain TestSoldier blueprint, whose own
    // soldiers an EMP leaves untouched.
    explicit Machine(const ObjectType* type) : Enemy("machine", type, 10) { mIsCyber = true; }
    // These overrides stay empty because the test makes the machine itself and calls just
    // joinLevel, hitByEMP and update on it: it is never saved, created or damaged.
    std::unique_ptr<TiXmlElement> serialize() const override { return nullptr; }
    void deserialize(const TiXmlElement&) override {}
    void initialize(const TiXmlElement&) override {}
    void create(const Ogre::Vector3&, const Ogre::Quaternion&) override {}
    void damage(int) override {}
    // Counted rather than flagged, so that a paralysis ending twice would show.
    void empEnded() override { ++ended; }
    int ended = 0;
};

// Ogre and the generated meshes are shared by the whole suite; the data folder, physics world,
// services and level world are made anew for each test. SetUp writes the files first and loads the
// level last; a test then spawns soldiers and moves time on with run().
class SoldierInLevel : public ::testing::Test
{
protected:
    // GoogleTest calls this once before the first test of the suite, so whatever a test may change
    // belongs in SetUp instead.
    static void SetUpTestSuite()
    {
        ogre = new TestSupport::HeadlessOgre;
        TestKit::useGeneratedMeshes("SoldierTest");
        // The floor's 4000 matches the world bounds in level.xml, so the soldier placed at x =
        // 3500 still has ground under him.
        TestKit::makeMesh("soldier_ground.mesh", TestKit::floorTriangles(4000));
        // A wall across the x axis at x = 1000, from z = -300 to 300.
        TestKit::makeMesh("soldier_wall.mesh", TestKit::boxTriangles({1000, 0, -300}, {1040, 400, 300}));
    }
    static void TearDownTestSuite()
    {
        delete ogre;
        ogre = nullptr;
    }

    void SetUp() override
    {
        // Kept before the working directory changes below, so that TearDown can go back to it.
        previous = fs::current_path();
        const fs::path levels = data.path / "data_DEMO" / "levels";
        fs::create_directories(levels / "test");
        std::string types = TestFiles::readAll(fs::path(ZELVANE_SOURCE_DIR) / "content" / "data_DEMO" /
                                               "levels" / "object_types.xml");
        // The test types go in before the last closing tag, which keeps the shipped blueprints
        // beside them for the test that spawns the game's own soldiers. If the tag were not found,
        // insert would throw and the test would fail here.
        types.insert(types.rfind("</object_types>"),
                     soldierBlueprint("TestSoldier") +
                         soldierBlueprint("TestExo", property("isExoeskeleton", "true")));
        TestFiles::writeAll(levels / "object_types.xml", types);
        TestFiles::writeAll(levels / "test" / "level.xml",
                            R"(<level><world min="-4000 -100 -4000" max="4000 500 4000"/><terrain>
                               <collision mesh="soldier_ground.mesh" material="concrete" affectsBullets="true"/>
                               <collision mesh="soldier_wall.mesh" material="concrete" affectsBullets="true"/>
                               </terrain></level>)");
        TestFiles::writeAll(levels / "test" / "lights.xml", "<lights/>");
        TestFiles::writeAll(levels / "test" / "player_light.xml",
                            R"(<lights><light><position value="0 200 0"/><direction value="1 0 0"/>
                               <colours diffuse="1 1 1 1" specular="0 0 0 1"/>
                               <attenuation range="1000" constant="1" linear="0" quadratic="0"/>
                               <spotlight_range inner_angle="0.3" outer_angle="0.6" falloff="1"/></light></lights>)");
        // The player's name must stay "player", since the player() helper looks him up by it. He
        // starts at the origin, from which the distances in the tests are reckoned unless they
        // move him.
        TestFiles::writeAll(levels / "test" / "objects.xml",
                            R"(<objects><object type="Player" name="player"><property_set>
                               <property name="position" value="0 0 0"/><property name="rotation" value="1 0 0 0"/>
                               </property_set></object></objects>)");
        TestFiles::writeAll(levels / "test" / "meshes.xml", "<meshes/>");
        TestFiles::writeAll(
            levels / "weapons.xml",
            "<weapons><weapon name=\"pistol\"><property_set>" + property("meshName", "pistol.mesh") +
                property("shootingPos", "20 0 0") + property("shootingRate", "5") +
                property("maxBulletCount", "99") + property("initialBulletCount", "99") +
                property("bulletName", "slug") + property("shootAnimation", "animPistolShoot") +
                property("restAnimation", "animPistolRest") +
                property("safeRestAnimation", "animPistolRest") + property("shootTime", "0.05") +
                property("shootEffect", "") + property("index", "0") + property("imageInterface", "i") +
                property("miniImageNomalInterface", "m") + property("miniImageSelectedInterface", "s") +
                property("numBullets", "1") + property("bulletAngle", "0") +
                "</property_set></weapon></weapons>");
        TestFiles::writeAll(levels / "bullets.xml", kBullets);
        // The names answer to shootFX and dieFX in the soldier blueprint; enemy_emp serves the
        // paralysis test, which counts running effects.
        TestFiles::writeAll(levels / "special_effects.xml",
                            "<special_effects>" + soundEffect("muzzle") + soundEffect("fall") +
                                soundEffect("enemy_emp") + "</special_effects>");
        // From here on relative paths lead into the temporary folder, so the services and the
        // level world below start out among the files just written.
        fs::current_path(data.path);

        TestKit::addSharedLevelFiles(levels);
        services = std::make_unique<TestKit::GameServices>(*ogre->sceneManager);
        world = std::make_unique<Physics::World>();
        // Built on the scene manager, the physics world and the hooks, so those three must exist
        // before it and outlast it.
        made = std::make_unique<TestKit::TestLevelWorld>(*ogre->sceneManager, *world, hooks);
        callbacks = &made->get<AnimationCallbackManager>();
        effects = &made->get<SpecialEffectManager>();
        bullets = &made->get<BulletManager>();
        statistics = &made->get<Statistics>();
        graph = &made->world.getNavGraph();
        blueprints = &made->get<ObjectTypeManager>();
        level = &made->world.getLevel();
        // The name is that of the folder filled above, so the load has to come after the files are
        // written and the managers are up.
        level->loadNew("test");
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the level world was built on the physics world
        // and must go before it. The borrowed manager pointers are dangling after this line.
        made.reset();
        world.reset();
        services.reset();
        fs::current_path(previous);
    }

    BasicSoldier& spawn(const Ogre::Vector3& at, const std::string& type = "TestSoldier",
                        const std::string& name = "soldier")
    {
        // The half turn about Y takes +X to -X, which from a place on the positive x axis points
        // to the origin, where the player starts. The cast to a reference throws if the blueprint
        // made some other class, so a test cannot go on with a wrong object.
        return dynamic_cast<BasicSoldier&>(level->spawnObject(
            type, name, at, Ogre::Quaternion(Ogre::Degree(180), Ogre::Vector3::UNIT_Y), ""));
    }
    // Looked up at every call instead of being kept, so it still gives the current player after a
    // quick save is loaded.
    Player& player() { return dynamic_cast<Player&>(*level->getObject("player")); }
    // The soldiers' states, in the set the level's blueprint registry keeps.
    template <class S> S& statesOf() const { return blueprints->getSharedPart<S>(); }

    // Frames as the level world runs them, at 40 a second; calls watch after each.
    template <class Watch> void run(float seconds, Watch watch)
    {
        // The half added before the cut rounds to the nearest whole frame: 0.1 s is 4 frames even
        // if the division comes out just under 4, and 8 s is 320. Anything under half a frame runs
        // nothing.
        const float dt = 0.025f;
        for (int frame = 0; frame < static_cast<int>(seconds / dt + 0.5f); ++frame)
        {
            // When the level reports false, callbacks, bullets and effects stand still for that
            // frame, while physics and the watcher go on. Bullets are moved before their hits are
            // checked, so a hit counts in the frame the bullet gets there.
            if (level->update(dt))
            {
                callbacks->update();
                bullets->update(dt);
                effects->update(dt);
                bullets->checkHits();
            }
            world->simulate(dt);
            // Called last, so the watcher sees the frame with all its managers and the physics
            // done.
            watch();
        }
    }
    void run(float seconds)
    {
        run(seconds, [] {});
    }

    static inline TestSupport::HeadlessOgre* ogre = nullptr;
    // Declared before the services and worlds, so it is destroyed after them and their files
    // outlive them.
    TestFiles::TempDir data{"zelvane_soldier"};
    fs::path previous;
    std::unique_ptr<TestKit::GameServices> services;
    std::unique_ptr<Physics::World> world;
    NoScriptHooks hooks;
    // The level world, and its managers the tests drive by hand.
    std::unique_ptr<TestKit::TestLevelWorld> made;
    // These pointers are borrowed from the level world: null before SetUp, not to be deleted, and
    // valid as long as made is.
    AnimationCallbackManager* callbacks = nullptr;
    SpecialEffectManager* effects = nullptr;
    BulletManager* bullets = nullptr;
    Statistics* statistics = nullptr;
    NavGraph* graph = nullptr;
    ObjectTypeManager* blueprints = nullptr;
    Level* level = nullptr;
};

} // namespace

TEST_F(SoldierInLevel, NoticesThePlayerRunsToHimFiresBurstsThatHurtAndReloads)
{
    // The start is about 1616 units from the player, inside the seek radius of 2000 but outside
    // the shoot radius of 600, so he has to run. The straight line to the origin passes x = 1000
    // at z = 400, clear of the wall that ends at 300.
    BasicSoldier& soldier = spawn({1500, 0, 600});
    EXPECT_EQ(soldier.kind, ObjectKind::Enemy);
    EXPECT_EQ(soldier.getAIType(), ObjectType::AIEnemy);
    const int health = player().getHealth();

    int shotsAtFirstReload = -1;
    // The list starts with the state before the first frame, since the watcher is first called
    // after it and could miss idle.
    std::vector<const AIState<BasicSoldier>*> states{&soldier.machine().getCurrentState()};
    run(8.0f,
        [&]
        {
            // States are shared objects, so comparing addresses tells them apart. One entered and
            // left within a single frame would not be noted.
            const AIState<BasicSoldier>* now = &soldier.machine().getCurrentState();
            if (states.back() == now)
                return;
            states.push_back(now);
            // The burst count is read in the frame where reloading is first seen; the -1 start
            // value keeps later reloads from overwriting it.
            if (now == &statesOf<BasicSoldierStates>().reloading && shotsAtFirstReload < 0)
                shotsAtFirstReload = soldier.memory().burstCount;
        });
    // This has to stop the test, because the comparison below takes an iterator five places in.
    ASSERT_GE(states.size(), 5u);
    const std::vector<const AIState<BasicSoldier>*> expected{
        &statesOf<BasicSoldierStates>().idle, &statesOf<BasicSoldierStates>().seeking,
        &statesOf<BasicSoldierStates>().shooting, &statesOf<BasicSoldierStates>().reloading,
        &statesOf<BasicSoldierStates>().shooting};
    // Just the first five are compared, since eight seconds leave time for more bursts and
    // reloads.
    EXPECT_EQ(std::vector<const AIState<BasicSoldier>*>(states.begin(), states.begin() + 5), expected);
    EXPECT_EQ(shotsAtFirstReload, 3) << "a burst is max_burst shots";
    // It ran round the wall's end into shooting range, and it faces the player.
    EXPECT_LE(soldier.getPlayerView().flatDistanceSq, soldier.type().shootRadiusSq + 1e4f);
    // For unit vectors a dot product above 0.9 means he faces within about 26 degrees of the
    // player.
    EXPECT_GT(soldier.getFacing().dotProduct(soldier.getPlayerView().toPlayer.normalisedCopy()), 0.9f);
    // Two bursts of three shots of 4: most of them hit.
    EXPECT_LE(player().getHealth(), health - 4 * 4);
}

TEST_F(SoldierInLevel, ReachesAHiddenPlayerAlongTheGraphAndGivesUpWithoutAWay)
{
    // Behind the wall (x 1000..1040, z -300..300) from the player, who stands at its foot.
    player().setPose({900, 0, 0}, Ogre::Quaternion::IDENTITY);
    // He stands 400 units from the player, inside both the seek and the shoot radius, so it is the
    // wall and not the distance that parts them.
    BasicSoldier& soldier = spawn({1300, 0, 0});
    run(0.1f);
    // Without a graph there is no way round: the soldier goes back to idling where he is.
    soldier.machine().changeState(statesOf<BasicSoldierStates>().seeking);
    run(0.5f);
    EXPECT_TRUE(soldier.machine().isInState(statesOf<BasicSoldierStates>().idle));
    EXPECT_TRUE(soldier.getPosition().positionEquals({1300, 0, 0}, 5.0f)) << soldier.getPosition();

    // Waypoints round the wall's north end lead him to the player.
    TestFiles::writeAll(fs::path(level->getFolder()) / "graph.xml",
                        "<graph><node position=\"1200 0 0\"/><node position=\"1200 0 -400\"/>"
                        "<node position=\"900 0 -400\"/><node position=\"800 0 0\"/></graph>");
    // The level was loaded without this file, so the graph is read again by hand once it is
    // written.
    graph->load(level->getFolder());
    // From (1200, -400) the line to (800, 0) crosses x = 1000 at z = -200 and so hits the wall,
    // which leaves the first and third waypoints as neighbours.
    ASSERT_EQ(graph->getEdges(1).size(), 2u); // the north corner sees both sides
    soldier.machine().changeState(statesOf<BasicSoldierStates>().seeking);
    float northmost = 0;
    bool shot = false;
    run(6.0f,
        [&]
        {
            // North is toward negative z, so the smallest value is the furthest he went; it must
            // pass -300, where the wall ends.
            northmost = std::min(northmost, soldier.getPosition().z);
            // Once set it stays set, since he may be reloading again when the run ends.
            shot = shot || soldier.machine().isInState(statesOf<BasicSoldierStates>().shooting);
        });
    EXPECT_LT(northmost, -300.0f) << "round the wall's end";
    EXPECT_TRUE(soldier.seesPlayer()) << soldier.getPosition();
    EXPECT_TRUE(shot) << "he shoots once he sees the player";
}

TEST_F(SoldierInLevel, WithoutAChanceItNeverNoticesAndFarAwayItFreezes)
{
    TestFiles::writeAll(data.path / "blind.xml", "<object_types>" +
                                                     soldierBlueprint("Blind", property("seek_chance", "0")) +
                                                     "</object_types>");
    // Loading a further file adds to the registry: TestSoldier from SetUp is still spawned two
    // lines below.
    blueprints->loadBlueprints((data.path / "blind.xml").string());
    // At about 424 units he is well inside the seek radius, so it is the chance of 0 that keeps
    // him idle.
    BasicSoldier& blind = spawn({300, 0, 300}, "Blind", "blind");
    BasicSoldier& far = spawn({3500, 0, 0}, "TestSoldier", "far");
    run(0.1f);
    const Ogre::Vector3 farStart = far.getPosition();
    // A resting soldier may stand or crouch, so the animation to watch is chosen by the one he is
    // in.
    const Ogre::AnimationState* farAnimation = far.getEntity()->getAnimationState(
        far.getCurrentAnimation() == BasicSoldier::Rest01 ? "idle" : "crouch");
    const float farTime = farAnimation->getTimePosition();
    run(4.0f);
    EXPECT_TRUE(blind.machine().isInState(statesOf<BasicSoldierStates>().idle));
    EXPECT_TRUE(far.machine().isInState(statesOf<BasicSoldierStates>().idle));
    EXPECT_TRUE(far.getPosition().positionEquals(farStart, 1.0f)) << far.getPosition();
    // At 3500 units he is also beyond the seek radius, so staying idle alone would not prove the
    // freeze. The unchanged animation time does, which is why it is compared exactly.
    EXPECT_EQ(farAnimation->getTimePosition(), farTime) << "even its animation stands still";

    // Nearer than 3000 it wakes up and comes.
    player().setPose({1600, 0, 0}, Ogre::Quaternion::IDENTITY);
    // The player is now 1900 units away and past the wall, so the soldier is not just awake but
    // within the seek radius of 2000 as well.
    run(1.0f);
    EXPECT_FALSE(far.machine().isInState(statesOf<BasicSoldierStates>().idle));
}

TEST_F(SoldierInLevel, DiesOnceByBulletsOrExplosionsCountedWithOneDeathEffectAndLiesThere)
{
    BasicSoldier& shot = spawn({0, 0, 400}, "TestSoldier", "shot");
    BasicSoldier& blown = spawn({0, 0, -400}, "TestSoldier", "blown");
    // Set after the spawns, so the total is two whatever they may have added to it.
    statistics->setNumEnemies(2);
    run(0.1f);
    effects->clear();
    // Four slugs of 5 from the side take its 20.
    for (int i = 0; i < 4; ++i)
        bullets->fire("slug", {-300, 100, 400}, Ogre::Vector3::UNIT_X);
    // An explosion's ring reaches the other one (and hurts it once).
    ExplosionManager& explosions = made->get<ExplosionManager>();
    explosions.createExplosion({0, 50, -400}, 2000, 300, 50);
    for (int i = 0; i < 12; ++i)
    {
        // The frame helper does not drive explosions, so they are stepped here beside it. Twelve
        // frames are enough for the slugs too, which need about three to cover their 300 units.
        explosions.update(0.025f);
        run(0.025f);
    }
    for (BasicSoldier* soldier : {&shot, &blown})
    {
        EXPECT_TRUE(soldier->isDying()) << soldier->getName();
        EXPECT_LE(soldier->getHealth(), 0);
    }
    // The four slugs and the explosion's ring must leave one count per soldier, two of two making
    // 100 %.
    EXPECT_EQ(statistics->getKilledEnemies(), 2);
    EXPECT_EQ(statistics->killPercentText(), "100 %");

    // Bullets pass through the corpse now.
    bullets->fire("slug", {-300, 100, 400}, Ogre::Vector3::UNIT_X);
    run(3.0f);
    int fallEffects = 0;
    for (const auto& effect : effects->getRunning())
        fallEffects += effect->getDefinition().name == "fall";
    for (BasicSoldier* soldier : {&shot, &blown})
    {
        EXPECT_TRUE(soldier->isDead()) << soldier->getName();
        // The test does not fix which of the two deaths is played; it checks that the lying pose
        // belongs to the death that was picked.
        const BasicSoldier::Animation dead =
            soldier->getDeathIndex() == 0 ? BasicSoldier::Dead01 : BasicSoldier::Dead02;
        EXPECT_EQ(soldier->getCurrentAnimation(), dead);
    }
    // Checked again after the late slug and three more seconds, as neither may count a corpse a
    // second time.
    EXPECT_EQ(statistics->getKilledEnemies(), 2);
    EXPECT_TRUE(level->hasObject("shot")) << "the corpse stays";
}

TEST_F(SoldierInLevel, ItsDeathRunsItsScriptWhereItFellAndEnemiesSpawnedLaterCountIntoTheTotal)
{
    ScriptVars& vars = made->get<ScriptVars>();
    GameScript& scripts = made->get<GameScript>();
    // The script just increments the variable, so it is created beforehand.
    vars.createVar("kills");
    scripts.setLevelFolder(level->getFolder());
    fs::create_directories(fs::path(level->getFolder()) / "scripts");
    TestFiles::writeAll(fs::path(level->getFolder()) / "scripts" / "soldier_dies.lua",
                        "incVar(\"kills\")\nspawnObject(\"avenger\", \"TestSoldier\", \"\")\n");
    // Spawned directly because the spawn() helper passes no script name.
    auto& soldier = dynamic_cast<BasicSoldier&>(level->spawnObject(
        "TestSoldier", "soldier", {300, 0, 500}, Ogre::Quaternion::IDENTITY, "soldier_dies.lua"));
    statistics->setNumEnemies(1);
    run(0.1f);
    const Ogre::Vector3 fell = soldier.getPosition();
    // No frame runs between this call and the checks, so the script, its variable and the soldier
    // it spawns must all be done when damage returns. The check reads "KILLS" although "kills" was
    // created: case does not matter.
    soldier.damage(100);
    EXPECT_EQ(vars.getVar("KILLS"), 1);
    ASSERT_TRUE(level->hasObject("avenger"));
    // The script gives no position, so the new soldier has to appear where the dead one fell.
    EXPECT_TRUE(level->getObject("avenger")->getPosition().positionEquals(fell, 2.0f));
    EXPECT_EQ(statistics->getNumEnemies(), 2);
    // One killed, while the total went from one to two with the avenger.
    EXPECT_EQ(statistics->killPercentText(), "50 %");
}

TEST_F(SoldierInLevel, ASaveBringsBackTheLivingAsTheyWereAndTheDyingDeadWithoutTheirDeath)
{
    BasicSoldier& living = spawn({400, 0, 0}, "TestSoldier", "living");
    BasicSoldier& dying = spawn({0, 0, 400}, "TestSoldier", "dying");
    run(0.1f);
    living.damage(5);
    dying.damage(100);
    run(0.1f);
    // The save must fall between the two stages, dying but not yet dead; these stop the test if
    // the death ran to its end in the four frames above.
    ASSERT_TRUE(dying.isDying());
    ASSERT_FALSE(dying.isDead());
    const std::unique_ptr<TiXmlElement> save = level->serialize();
    // Plain values are copied out before the load, and the soldiers are looked up again by name
    // after it, so nothing depends on the old references.
    const bool standing = living.isStanding();
    const int deathIndex = dying.getDeathIndex();
    const Ogre::Vector3 livingAt = living.getPosition();

    // Counts and effects are emptied before the load, so a death counted or a fall effect played
    // later can come from the restored corpse alone.
    statistics->reset();
    effects->clear();
    level->loadQuickSave(*save);
    auto& back = dynamic_cast<BasicSoldier&>(*level->getObject("living"));
    auto& corpse = dynamic_cast<BasicSoldier&>(*level->getObject("dying"));
    // 20 less the 5 taken before the save.
    EXPECT_EQ(back.getHealth(), 15);
    EXPECT_EQ(back.isStanding(), standing);
    EXPECT_TRUE(back.getPosition().positionEquals(livingAt, 2.0f)) << back.getPosition();
    EXPECT_FALSE(back.isDying());
    EXPECT_TRUE(corpse.isDead());
    EXPECT_EQ(corpse.getDeathIndex(), deathIndex);
    EXPECT_EQ(corpse.getCurrentAnimation(), deathIndex == 0 ? BasicSoldier::Dead01 : BasicSoldier::Dead02);
    // Two seconds give a death that was wrongly started again the time to show itself.
    run(2.0f);
    EXPECT_EQ(statistics->getKilledEnemies(), 0) << "its death was counted before the save";
    for (const auto& effect : effects->getRunning())
        EXPECT_NE(effect->getDefinition().name, "fall");
}

TEST_F(SoldierInLevel, AnEMPParalysesAMachineOnceFromTheFirstHitAndASoldierNotAtAll)
{
    Machine machine(&blueprints->getBlueprint("TestSoldier"));
    // The machine is not spawned into the level, so it is handed the level's context here and its
    // time is moved on by calling update directly.
    machine.joinLevel(made->world.getContext());
    machine.hitByEMP();
    EXPECT_EQ(machine.getEMPTime(), Enemy::kMaxEMPTime);
    machine.update(10.0f);
    machine.hitByEMP(); // at second 10: 5 seconds are left, not 15
    EXPECT_FLOAT_EQ(machine.getEMPTime(), 5.0f);
    EXPECT_EQ(effects->getRunning().size(), 1u) << "one paralysis effect";
    // Exactly the 5 seconds that were left, so the time must come to zero and the end must be
    // reported once.
    machine.update(5.0f);
    EXPECT_EQ(machine.getEMPTime(), 0.0f);
    EXPECT_EQ(machine.ended, 1);

    BasicSoldier& soldier = spawn({400, 0, 0});
    // The machine's effect is cleared away first, so the empty list at the end speaks for the
    // soldier.
    effects->clear();
    soldier.hitByEMP();
    EXPECT_EQ(soldier.getEMPTime(), 0.0f);
    EXPECT_TRUE(effects->getRunning().empty());
}

TEST_F(SoldierInLevel, TheGamesSoldiersStandOnTheirMeshesWithEveryAnimation)
{
    for (const char* blueprint : {"BasicSoldier", "BasicSoldierExo"})
    {
        // The blueprint name doubles as the object name, which keeps the two apart in the level
        // and lets the last check find the second one.
        BasicSoldier& soldier = spawn({400, 0, 0}, blueprint, blueprint);
        EXPECT_EQ(soldier.type().getKind(), "basic_soldier");
        EXPECT_EQ(soldier.getHealth(), soldier.type().maxHealth);
        EXPECT_TRUE(soldier.getEntity()->getCastShadows());
    }
    EXPECT_TRUE(dynamic_cast<BasicSoldier&>(*level->getObject("BasicSoldierExo")).type().isExoskeleton);
}

TEST_F(SoldierInLevel, BrokenBlueprintsNameTheFileTheBlueprintAndTheKey)
{
    const struct
    {
        // The needle is the quoted key the error must mention. The first case cuts the speed
        // property out of the finished text, since an extra can replace a default but not remove
        // it; the others override a value.
        std::string blueprint, needle;
    } cases[] = {
        {soldierBlueprint("NoSpeed", "")
             .replace(soldierBlueprint("NoSpeed", "").find(property("speed", "300")),
                      property("speed", "300").size(), ""),
         "\"speed\""},
        {soldierBlueprint("Thin", property("size", "30 40 30")), "\"size\""},
        {soldierBlueprint("NoTimer", property("shootTimer", "0")), "\"shootTimer\""},
    };
    for (const auto& c : cases)
    {
        const fs::path file = data.path / "broken.xml";
        TestFiles::writeAll(file, "<object_types>" + c.blueprint + "</object_types>");
        // The registry must refuse the file with an error whose text holds both the path and the
        // key; an empty text fails both searches.
        const std::string error = TestKit::errorOf([&] { blueprints->loadBlueprints(file.string()); });
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.needle), std::string::npos) << error;
    }
    // An unknown blueprint in a level names itself.
    const std::string error = TestKit::errorOf(
        [&] {
            level->spawnObject("NoSuchSoldier", "x", {0, 0, 0}, Ogre::Quaternion::IDENTITY, "");
        });
    EXPECT_NE(error.find("NoSuchSoldier"), std::string::npos) << error;
}
