// The robot on its shipped blueprints and meshes: it looks round, notices the player, walks to
// him, fires bursts from each of its muzzles (none from a gunless one) and reloads; its gun
// pitches at the player's eyes level, above and below; an EMP stuns it whatever the player
// does, and its end stops only an effect that still runs; far away it freezes; destroyed it leaves a wreck
// that gives CE and fills again; a save brings back a robot in the middle of a fight and a wreck.
#include "EnemyLevel.h"
#include "ai/Robot.h"
#include "ai/RobotStates.h"
#include <OgreSceneNode.h>

using namespace Tarvek;

namespace
{

// Gives each test a level in which it places the player first, spawns robots at measured distances
// and then drives the frames itself, so distances and step lengths decide what a robot does.
class RobotInLevel : public TestSupport::EnemyLevel
{
protected:
    // The name is the key the level finds the object by, so two robots alive in one test need
    // different names.
    Robot& robot(const Ogre::Vector3& at, const std::string& blueprint = "Robot1Gun",
                 const std::string& name = "robot", const std::string& script = "")
    {
        return spawn<Robot>(blueprint, name, at, script);
    }
};

} // namespace

TEST_F(RobotInLevel, NoticesThePlayerWalksToHimAndFiresBurstsFromEachMuzzle)
{
    // Each row's blueprint name also serves as the robot's object name, which is how the end of
    // the loop removes it.
    const struct
    {
        const char* blueprint;
        size_t shotsPerTick;
    } cases[] = {{"Robot1Gun", 1}, {"Robot2Guns", 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.blueprint);
        placePlayer({0, 0, 0});
        Robot& r = robot({1500, 0, 300}, c.blueprint, c.blueprint);
        const int health = player().getHealth();
        StateLog<Robot> log;
        // One entry for each frame that asked for shots, holding how many: a two-gun robot adds a
        // single 2 per tick, not two entries.
        std::vector<size_t> ticks;
        int shotsAtFirstReload = -1;
        // Stops as soon as the fourth state is logged; otherwise it gives up after 600 frames of
        // 0.02, that is 12 seconds.
        for (int frame = 0; frame < 600 && log.states.size() < 4; ++frame)
        {
            const size_t shots = stepCountingShots(0.02f);
            if (shots > 0)
                ticks.push_back(shots);
            log.note(r.machine().getCurrentState());
            // Taken once, on the first frame seen reloading. It counts ticks rather than bullets,
            // so the same max_burst comparison holds for one muzzle and for two.
            if (shotsAtFirstReload < 0 && r.machine().isInState(statesOf<RobotStates>().reloading))
                shotsAtFirstReload = static_cast<int>(ticks.size());
        }
        // States are compared by address, which works because the registry keeps one shared set
        // for the class. Order matters too: a skipped or extra state fails here.
        const std::vector<const AIState<Robot>*> expected{
            &statesOf<RobotStates>().idle, &statesOf<RobotStates>().seeking,
            &statesOf<RobotStates>().shooting, &statesOf<RobotStates>().reloading};
        EXPECT_EQ(log.states, expected);
        EXPECT_EQ(shotsAtFirstReload, r.type().maxBurst) << "a burst is max_burst ticks";
        for (size_t shots : ticks)
            EXPECT_EQ(shots, c.shotsPerTick) << "one bullet per muzzle at each tick";
        // Both sides are squared, so no root is needed. It starts at 1500² + 300² = 2340000, about
        // 1530 away.
        EXPECT_LE(r.getPlayerView().flatDistanceSq, r.type().shootRadiusSq) << "it walked into range";
        // A dot product of 0.95 allows about 18 degrees between the top's facing and the player.
        EXPECT_GT(r.getTopFacing().normalisedCopy().dotProduct(r.getPlayerView().toPlayer.normalisedCopy()),
                  0.95f)
            << "its top faces the player";
        // Bullets need time to fly, so the health is checked only after another second.
        run(1.0f);
        EXPECT_LT(player().getHealth(), health) << "its shots strike";
        // The next row needs a level without this robot or its bullets, and a player with health
        // to lose; bullets still in flight could otherwise hurt him in the wrong case.
        level->removeObject(c.blueprint);
        settle();
        bullets->clear();
        player().addHealthPercent(100);
    }
}

TEST_F(RobotInLevel, AGunlessRobotGoesThroughItsBurstsWithoutFiring)
{
    std::string shipped = TestFiles::readAll(levels / "object_types.xml");
    const size_t start = shipped.find("<type name=\"Robot1Gun\"");
    // Cuts out the whole type element; the 7 is the length of its closing tag, which find leaves
    // out.
    std::string gunless = shipped.substr(start, shipped.find("</type>", start) + 7 - start);
    gunless.replace(gunless.find("Robot1Gun"), 9, "Gunless");
    const std::string one = "name=\"shootingPositionCount\" value=\"1\"";
    // If the shipped text no longer holds this attribute, find gives npos and replace throws, so
    // the test cannot go on with a gun still in place.
    gunless.replace(gunless.find(one), one.size(), "name=\"shootingPositionCount\" value=\"0\"");
    TestFiles::writeAll(data.path / "gunless.xml", "<object_types>" + gunless + "</object_types>");
    blueprints->loadBlueprints((data.path / "gunless.xml").string());
    placePlayer({0, 0, 0});
    Robot& r = robot({600, 0, 0}, "Gunless");
    // Put straight into shooting, so the test does not depend on noticing or walking.
    r.machine().changeState(statesOf<RobotStates>().shooting);
    size_t shots = 0;
    bool reloaded = false;
    for (int frame = 0; frame < 300; ++frame)
    {
        shots += stepCountingShots(0.02f);
        // Latched, because the robot may have left reloading again by the last frame.
        reloaded = reloaded || r.machine().isInState(statesOf<RobotStates>().reloading);
    }
    EXPECT_TRUE(reloaded) << "its bursts are counted all the same";
    EXPECT_EQ(shots, 0u);
}

TEST_F(RobotInLevel, ItsGunPitchesAtThePlayersEyesLevelAboveAndBelow)
{
    placePlayer({0, 0, 0});
    Robot& r = robot({700, 0, 0});
    run(0.1f);
    for (const float height : {0.0f, 500.0f, -400.0f})
    {
        SCOPED_TRACE(height);
        placePlayer({0, height, 0});
        // One very short step runs the level with the player at his new height while hardly moving
        // the robot. The aiming is then done by hand: 100 turns of 0.05 give the top 5 seconds to
        // come round before the gun is pitched.
        step(0.001f);
        for (int i = 0; i < 100; ++i)
            r.aimTop(0.05f);
        r.pitchGun();
        // The gun's own x axis is its firing direction; the derived orientation brings it into
        // world space, where the eyes are.
        const Ogre::Vector3 gun = r.getGunNode()->_getDerivedOrientation() * Ogre::Vector3::UNIT_X;
        const Ogre::Vector3 eyes = r.getPlayerView().feet + Ogre::Vector3(0, 150, 0);
        const Ogre::Vector3 toEyes = (eyes - r.getGunNode()->_getDerivedPosition()).normalisedCopy();
        // 0.999 leaves less than 3 degrees of error.
        EXPECT_GT(gun.dotProduct(toEyes), 0.999f) << gun << " " << toEyes;
        EXPECT_FALSE(gun.isNaN());
    }
}

TEST_F(RobotInLevel, AnEMPStunsItEvenWhenThePlayerDiesAndFarAwayItFreezes)
{
    placePlayer({0, 0, 0});
    Robot& r = robot({700, 0, 0});
    Robot& far = robot({3100, 0, 0}, "Robot1Gun", "far");
    run(0.2f);
    const Ogre::Vector3 farAt = far.getPosition();
    r.hitByEMP();
    far.hitByEMP();
    EXPECT_TRUE(r.machine().isInState(statesOf<RobotStates>().emp));
    const Ogre::Vector3 stunnedAt = r.getPosition();
    player().hurt(10000);
    size_t shots = 0;
    // 250 frames of 0.02 are 5 seconds, which must stay shorter than the stun.
    for (int frame = 0; frame < 250; ++frame)
        shots += stepCountingShots(0.02f);
    EXPECT_TRUE(r.machine().isInState(statesOf<RobotStates>().emp)) << "the player's death does not wake it";
    EXPECT_EQ(shots, 0u);
    EXPECT_TRUE(r.getPosition().positionEquals(stunnedAt, 2.0f));
    // Brings the time since the EMP to 15.5 seconds, past the stun's end; with the player dead the
    // robot wakes into idle.
    run(10.5f);
    EXPECT_TRUE(r.machine().isInState(statesOf<RobotStates>().idle));
    // Exact equality is meant: a single countdown step would already change the value.
    EXPECT_EQ(far.getEMPTime(), Enemy::kMaxEMPTime) << "3100 away nothing runs, the stun included";
    EXPECT_TRUE(far.getPosition().positionEquals(farAt, 1.0f));
}

TEST_F(RobotInLevel, TheEndOfAStunLeavesAloneAnEMPEffectThatEndedBefore)
{
    placePlayer({0, 0, 0});
    Robot& r = robot({700, 0, 0});
    run(0.2f);
    r.hitByEMP();
    // Its effect ends before the stun does (as a short one would), and another takes its place
    // in memory.
    effects->clear();
    // Kept only to compare addresses and never dereferenced, since the effect may be gone by then.
    const SpecialEffect* other = effects->play("enemy_emp", {0, 0, 0});
    run(Enemy::kMaxEMPTime + 0.5f);
    // Without this the check below would pass simply because the stun had not ended yet.
    ASSERT_FALSE(r.machine().isInState(statesOf<RobotStates>().emp));
    bool running = false;
    for (const auto& effect : effects->getRunning())
        running = running || effect.get() == other;
    EXPECT_TRUE(running) << "the robot stopped an effect that was not its own";
}

TEST_F(RobotInLevel, DestroyedItLeavesAWreckThatGivesCEFillsAgainAndIgnoresEMPs)
{
    placePlayer({0, 0, 0});
    // Farther out than the 3100 at which a living robot freezes, so the refilling below is tested
    // at that range.
    Robot& r = robot({3200, 0, 0});
    statistics->setNumEnemies(1);
    run(0.1f);
    EXPECT_FALSE(r.isAbsorbable()) << "a living robot gives nothing";
    r.damage(1000);
    // The second blow must change nothing: one kill and one of each effect are expected after
    // both.
    r.damage(1000);
    EXPECT_TRUE(r.isDestroyed());
    EXPECT_EQ(statistics->getKilledEnemies(), 1);
    EXPECT_EQ(running("machine_destroyed"), 1);
    EXPECT_EQ(running("wreck_energy"), 1);
    ASSERT_NE(r.getActor(), nullptr);
    EXPECT_TRUE(r.getPosition().positionEquals({3200, 0, 0}, 5.0f)) << r.getPosition();
    r.hitByEMP();
    EXPECT_EQ(running("enemy_emp"), 0);
    const int amount = r.type().machine.ce.amount;
    // Fractions are carried between calls: 0.4 and 0.8 give nothing, 1.2 gives one whole unit.
    EXPECT_EQ(r.giveCE(0.4f), 0);
    EXPECT_EQ(r.giveCE(0.4f), 0);
    EXPECT_EQ(r.giveCE(0.4f), 1);
    EXPECT_EQ(r.giveCE(1000.0f), amount - 1) << "all of it, no more";
    EXPECT_FALSE(r.isAbsorbable());
    // Far from the player the wreck fills again all the same.
    run(r.type().machine.ce.regenerateTime + 0.1f, 0.1f);
    EXPECT_TRUE(r.isAbsorbable());
    EXPECT_EQ(running("wreck_energy"), 1);
}

TEST_F(RobotInLevel, ASaveBringsBackARobotMidFightAndAWreckWithItsEnergy)
{
    placePlayer({0, 0, 0});
    Robot& fighting = robot({800, 0, 200}, "Robot2Guns", "fighting");
    Robot& wreck = robot({-800, 0, 0}, "Robot1Gun", "wreck");
    fighting.machine().changeState(statesOf<RobotStates>().shooting);
    run(0.5f);
    fighting.damage(20);
    wreck.damage(1000);
    // Gives out 2 units and leaves a half pending, which the check after the restore relies on.
    wreck.giveCE(2.5f);
    // Expected values are copied before saving, and from then on the test uses the robot that
    // saveAndRestore returns.
    const Ogre::Quaternion top = fighting.getTopNode()->getOrientation();
    const Ogre::Quaternion gun = fighting.getGunNode()->getOrientation();
    const Ogre::Vector3 at = fighting.getPosition();

    Robot& back = saveAndRestore(fighting);
    EXPECT_EQ(back.getHealth(), back.type().machine.maxHealth - 20);
    EXPECT_TRUE(back.getPosition().positionEquals(at, 2.0f)) << back.getPosition();
    EXPECT_TRUE(back.getTopNode()->getOrientation().equals(top, Ogre::Radian(1e-3f)));
    EXPECT_TRUE(back.getGunNode()->getOrientation().equals(gun, Ogre::Radian(1e-3f)));
    Robot& ruin = saveAndRestore(wreck);
    EXPECT_TRUE(ruin.isDestroyed());
    EXPECT_TRUE(ruin.isAbsorbable());
    // The pending 0.5 and this 0.5 make one unit; had the save dropped the fraction, this would
    // give 0.
    EXPECT_EQ(ruin.giveCE(0.5f), 1) << "the half unit taken before the save was kept";
    // Exactly one: the restored wreck has its glow, and none is left over from the wreck it
    // replaced.
    EXPECT_EQ(running("wreck_energy"), 1);

    size_t shots = 0;
    for (int frame = 0; frame < 200; ++frame)
        shots += stepCountingShots(0.02f);
    EXPECT_GT(shots, 0u) << "the restored robot fights on";
}
