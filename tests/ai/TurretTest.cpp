// The turret on its shipped blueprints and meshes: it wakes when the player comes near, turns
// to him and fires inside its cone (at once, or only once aimed), keeps firing within the wider
// cone and holds fire outside it or out of view, is stunned by an EMP whatever the player does,
// and leaves a wreck that gives CE in whole units and fills again; a save brings back a turret
// in the middle of a fight and a wreck. The aiming sums (pitch, yaw error) are checked alone.
#include "EnemyLevel.h"
#include "ai/CyberMachine.h"
#include "ai/Turret.h"
#include "ai/TurretStates.h"
#include <OgreSceneNode.h>
#include <cmath>

using namespace Tarvek;

namespace
{

class TurretInLevel : public TestSupport::EnemyLevel
{
protected:
    // A turret facing +X, the player somewhere round it.
    Turret& turret(const Ogre::Vector3& at, const std::string& blueprint = "Turret",
                   const std::string& name = "turret", const std::string& script = "")
    {
        return spawn<Turret>(blueprint, name, at, script);
    }
    size_t enemyShots() const
    {
        size_t count = bullets->getRequestCount();
        for (const auto& bullet : bullets->getBullets())
            count += bullet->getType().isEnemyBullet();
        return count;
    }
    // Runs and notes the turret's states, and whether it fired (or its shoot timer ran) while
    // it was aiming.
    StateLog<Turret> runWatching(Turret& t, float seconds, bool* shotWhileAiming = nullptr)
    {
        StateLog<Turret> log;
        for (int frame = 0; frame < static_cast<int>(seconds / 0.02f + 0.5f); ++frame)
        {
            const size_t before = enemyShots();
            step(0.02f);
            if (t.isDestroyed())
                break;
            log.note(t.machine().getCurrentState());
            const bool firing = enemyShots() > before || t.shootTimer().getState() != Timer::Stopped;
            if (shotWhileAiming && firing && t.machine().isInState(statesOf<TurretStates>().aiming))
                *shotWhileAiming = true;
        }
        return log;
    }
};

} // namespace

TEST(MachineAim, PitchIsSignedAndDefinedEverywhereAndYawTellsBehindFromAhead)
{
    const struct
    {
        Ogre::Vector3 to;
        float pitch;
    } pitches[] = {
        {{500, 0, 0}, 0.0f},                   // level: no division by a zero height
        {{500, 500, 0}, Ogre::Math::PI / 4},   // above: up
        {{0, -500, 500}, -Ogre::Math::PI / 4}, // below: down
        {{0, 300, 0}, Ogre::Math::PI / 2},     // straight above
        {{0, 0, 0}, 0.0f},                     // on the spot
    };
    for (const auto& c : pitches)
        EXPECT_NEAR(CyberMachine::pitchToward({0, 0, 0}, c.to), c.pitch, 1e-5f) << c.to;

    const struct
    {
        Ogre::Vector3 to;
        float yaw;
    } yaws[] = {
        {{100, 0, 0}, 0.0f},                   // ahead
        {{100, 50, -100}, Ogre::Math::PI / 4}, // ahead to the left (+Y turns +X toward -Z)
        {{0, 0, 100}, -Ogre::Math::PI / 2},    // to the right
        {{-100, 0, 0}, Ogre::Math::PI},        // straight behind is not ahead
    };
    for (const auto& c : yaws)
        EXPECT_NEAR(std::fabs(CyberMachine::yawError(Ogre::Vector3::UNIT_X, c.to)), std::fabs(c.yaw), 1e-5f)
            << c.to;
    EXPECT_GT(CyberMachine::yawError(Ogre::Vector3::UNIT_X, {100, 0, -100}), 0.0f);
    EXPECT_LT(CyberMachine::yawError(Ogre::Vector3::UNIT_X, {100, 0, 100}), 0.0f);
}

TEST_F(TurretInLevel, WakesTurnsFiresInItsConeAndHurtsThePlayerOnlyWhenAimedIfItsBlueprintSaysSo)
{
    for (const char* blueprint : {"Turret", "TurretAimOnly"})
    {
        SCOPED_TRACE(blueprint);
        const bool firesWhileAiming = std::string(blueprint) == "Turret";
        placePlayer({0, 0, 0});
        // The player stands straight behind it, out of reach first.
        Turret& t = turret({1600, 0, 0}, blueprint, blueprint);
        run(0.5f);
        EXPECT_TRUE(t.machine().isInState(statesOf<TurretStates>().idle)) << "out of its radius";
        EXPECT_EQ(enemyShots(), 0u);

        const int health = player().getHealth();
        placePlayer({700, 0, 0});
        bool shotWhileAiming = false;
        const StateLog<Turret> log = runWatching(t, 4.0f, &shotWhileAiming);
        const std::vector<const AIState<Turret>*> expected{&statesOf<TurretStates>().idle,
                                                           &statesOf<TurretStates>().aiming,
                                                           &statesOf<TurretStates>().shooting};
        EXPECT_EQ(log.states, expected) << "from behind it turns all the way before it fires";
        EXPECT_EQ(shotWhileAiming, firesWhileAiming);
        EXPECT_LT(std::fabs(t.aimError()), t.type().maxAimAngle);
        EXPECT_LT(player().getHealth(), health) << "its shots strike";
        EXPECT_TRUE(t.isShootingAnimation());
        level->removeObject(blueprint);
        settle();
        bullets->clear();
        player().addHealthPercent(100);
    }
}

TEST_F(TurretInLevel, KeepsFiringInTheWideConeBeyondItsRadiusAndStopsOutsideItOrOutOfView)
{
    placePlayer({-800, 0, 0});
    // Its shots do not kill him here.
    player().setEndOfLevel(true);
    Turret& t = turret({0, 0, 0});
    t.getRotorNode()->setOrientation(Ogre::Quaternion(Ogre::Degree(180), Ogre::Vector3::UNIT_Y));
    runWatching(t, 1.0f);
    ASSERT_TRUE(t.machine().isInState(statesOf<TurretStates>().shooting));

    // Sideways to about 0.2 rad off its aim and beyond its 1300 radius: it fires on without
    // turning, so a strafing player can leave its cone.
    const Ogre::Quaternion aim = t.getRotorNode()->_getDerivedOrientation();
    placePlayer({-1500, 0, 300});
    const size_t shots = enemyShots();
    runWatching(t, 1.0f);
    EXPECT_TRUE(t.machine().isInState(statesOf<TurretStates>().shooting));
    EXPECT_GT(enemyShots(), shots);
    EXPECT_TRUE(t.getRotorNode()->_getDerivedOrientation().equals(aim, Ogre::Degree(0.01f)))
        << "it turned while it fired";
    // Strafing on, a step a frame, he passes out of the wider cone: it stops firing to turn.
    for (float z = 300; z < 900 && t.machine().isInState(statesOf<TurretStates>().shooting); z += 10)
    {
        placePlayer({-1500, 0, z});
        runWatching(t, 0.02f);
    }
    EXPECT_TRUE(t.machine().isInState(statesOf<TurretStates>().aiming)) << "it followed him out";
    placePlayer({-800, 0, 0});
    runWatching(t, 1.0f);
    ASSERT_TRUE(t.machine().isInState(statesOf<TurretStates>().shooting));

    // Far to its side: back to aiming, and beyond its radius it rests.
    placePlayer({-200, 0, 1500});
    const StateLog<Turret> leaving = runWatching(t, 0.1f);
    const std::vector<const AIState<Turret>*> expected{
        &statesOf<TurretStates>().shooting, &statesOf<TurretStates>().aiming, &statesOf<TurretStates>().idle};
    EXPECT_EQ(leaving.states, expected) << "it learns where he went a frame later";

    // Near but behind a pylon: it turns to him and holds its fire.
    placePlayer({-600, 0, 0});
    spawn<GameObject>("Pylon", "cover", {-300, 0, 0});
    bullets->clear();
    runWatching(t, 2.0f);
    EXPECT_TRUE(t.machine().isInState(statesOf<TurretStates>().aiming));
    EXPECT_FALSE(t.seesPlayer());
    EXPECT_EQ(enemyShots(), 0u);
    EXPECT_LT(std::fabs(t.aimError()), 0.1f) << "it turned to him all the same";
}

TEST_F(TurretInLevel, AimsItsHeadUpAndDownAtThePlayersEyes)
{
    placePlayer({-700, 0, 0});
    Turret& t = turret({0, 0, 0});
    t.getRotorNode()->setOrientation(Ogre::Quaternion(Ogre::Degree(180), Ogre::Vector3::UNIT_Y));
    run(0.2f);
    for (const float height : {0.0f, 400.0f, -300.0f})
    {
        SCOPED_TRACE(height);
        placePlayer({-700, height, 0});
        t.machine().changeState(statesOf<TurretStates>().aiming);
        t.turnToPlayer(0.02f);
        const Ogre::Vector3 muzzle = t.getHeadNode()->_getDerivedOrientation() * Ogre::Vector3::UNIT_X;
        const Ogre::Vector3 toEyes =
            (t.getPlayerAim() - t.getHeadNode()->_getDerivedPosition()).normalisedCopy();
        EXPECT_GT(muzzle.dotProduct(toEyes), 0.999f) << muzzle << " " << toEyes;
    }
}

TEST_F(TurretInLevel, AnEMPStunsItEvenWhenThePlayerDiesAndItWakesAfterwards)
{
    placePlayer({-700, 0, 0});
    Turret& t = turret({0, 0, 0});
    run(0.5f);
    t.hitByEMP();
    EXPECT_TRUE(t.machine().isInState(statesOf<TurretStates>().emp));
    EXPECT_EQ(running("enemy_emp"), 1);
    bullets->clear();
    player().hurt(10000);
    ASSERT_FALSE(player().isAlive());
    run(5.0f);
    EXPECT_TRUE(t.machine().isInState(statesOf<TurretStates>().emp)) << "the player's death does not wake it";
    EXPECT_EQ(enemyShots(), 0u);
    EXPECT_FALSE(t.isShootingAnimation());
    run(10.5f);
    EXPECT_TRUE(t.machine().isInState(statesOf<TurretStates>().idle));
    EXPECT_EQ(running("enemy_emp"), 0);
}

TEST_F(TurretInLevel, FarAwayItFreezesParalysisIncluded)
{
    placePlayer({-3100, 0, 0});
    Turret& t = turret({0, 0, 0});
    t.hitByEMP();
    run(1.0f);
    EXPECT_EQ(t.getEMPTime(), Enemy::kMaxEMPTime);
}

TEST_F(TurretInLevel, DestroyedItCountsRunsItsScriptAndLeavesAWreckGivingCEThatFillsAgain)
{
    TestFiles::writeAll(levels / "test" / "scripts" / "turret_down.lua",
                        "createVar(\"down\")\nsetVar(\"down\", 1)\n");
    placePlayer({-700, 0, 0});
    Turret& t = turret({0, 0, 0}, "Turret", "turret", "turret_down.lua");
    statistics->setNumEnemies(1);
    run(0.2f);
    EXPECT_FALSE(t.isAbsorbable());
    EXPECT_FALSE(t.hasCE() && t.isAbsorbable()) << "a living turret gives nothing";
    t.damage(t.type().machine.maxHealth);
    t.damage(10); // once only
    EXPECT_TRUE(t.isDestroyed());
    EXPECT_EQ(statistics->getKilledEnemies(), 1);
    EXPECT_EQ(vars->getVar("DOWN"), 1);
    EXPECT_EQ(running("wreck_energy"), 1);
    EXPECT_EQ(t.kind, ObjectKind::Enemy) << "shots still strike the wreck";
    EXPECT_TRUE(t.isAbsorbable());
    t.hitByEMP();
    EXPECT_EQ(running("enemy_emp"), 0) << "a wreck is no machine";

    // Fractions gather into a unit; the last unit takes the rest with it.
    EXPECT_EQ(t.giveCE(0.4f), 0);
    EXPECT_EQ(t.giveCE(0.4f), 0);
    EXPECT_EQ(t.giveCE(0.4f), 1);
    const int amount = t.type().machine.ce.amount;
    EXPECT_EQ(t.giveCE(static_cast<float>(amount)), amount - 1) << "all of it, no more";
    EXPECT_FALSE(t.isAbsorbable());
    EXPECT_EQ(t.giveCE(5.0f), 0);
    run(0.1f);
    EXPECT_EQ(running("wreck_energy"), 0);
    run(t.type().machine.ce.regenerateTime);
    EXPECT_TRUE(t.isAbsorbable());
    EXPECT_EQ(running("wreck_energy"), 1);
    EXPECT_FLOAT_EQ(t.getCEStore().getRemaining(), static_cast<float>(amount));
    EXPECT_EQ(statistics->getKilledEnemies(), 1);
}

TEST_F(TurretInLevel, ASaveBringsBackATurretMidFightAndAWreckWithItsEnergy)
{
    placePlayer({-700, 0, 200});
    Turret& fighting = turret({0, 0, 0}, "Turret", "fighting");
    Turret& wreck = turret({0, 0, 600}, "TurretAimOnly", "wreck");
    run(1.0f);
    fighting.damage(10);
    wreck.damage(1000);
    wreck.giveCE(3.5f);
    const Ogre::Quaternion rotor = fighting.getRotorNode()->getOrientation();
    const Ogre::Quaternion head = fighting.getHeadNode()->getOrientation();
    ASSERT_FALSE(rotor.equals(Ogre::Quaternion::IDENTITY, Ogre::Radian(0.1f)));

    Turret& back = saveAndRestore(fighting);
    EXPECT_EQ(back.getHealth(), back.type().machine.maxHealth - 10);
    EXPECT_TRUE(back.getRotorNode()->getOrientation().equals(rotor, Ogre::Radian(1e-3f)));
    EXPECT_TRUE(back.getHeadNode()->getOrientation().equals(head, Ogre::Radian(1e-3f)));
    Turret& ruin = saveAndRestore(wreck);
    EXPECT_TRUE(ruin.isDestroyed());
    EXPECT_TRUE(ruin.isAbsorbable());
    EXPECT_FLOAT_EQ(ruin.getCEStore().getRemaining(),
                    static_cast<float>(ruin.type().machine.ce.amount) - 3.5f);
    EXPECT_EQ(ruin.giveCE(0.5f), 1) << "the half unit taken before the save was kept";
    EXPECT_EQ(running("wreck_energy"), 1);

    // The restored turret fights on.
    size_t shots = 0;
    for (int frame = 0; frame < 150; ++frame)
        shots += stepCountingShots(0.02f);
    EXPECT_TRUE(back.machine().isInState(statesOf<TurretStates>().shooting));
    EXPECT_GT(shots, 0u);

    // Stunned when saved: stunned when restored, for the time that was left.
    back.hitByEMP();
    run(5.0f);
    Turret& stunned = saveAndRestore(back);
    EXPECT_TRUE(stunned.machine().isInState(statesOf<TurretStates>().emp));
    EXPECT_NEAR(stunned.getEMPTime(), 10.0f, 0.05f);
}

TEST_F(TurretInLevel, BrokenBlueprintsAreRefusedNamingTheKey)
{
    TestSupport::Keys keys;
    const std::string shipped = TestFiles::readAll(levels / "object_types.xml");
    const size_t start = shipped.find("<type name=\"Turret\"");
    const size_t end = shipped.find("</type>", start);
    TiXmlDocument document;
    document.Parse(shipped.substr(start, end - start + 7).c_str());
    for (const TiXmlElement* p = document.RootElement()->FirstChildElement()->FirstChildElement(); p;
         p = p->NextSiblingElement())
        keys.emplace_back(p->Attribute("name"), p->Attribute("value"));
    expectRefused({
        {"turret", TestSupport::propertiesWith({{"shootingPositionCount", "3"}}, keys),
         "\"shootingPositionCount\""},
        {"turret", TestSupport::propertiesWith({{"shootTimer", "0"}}, keys), "\"shootTimer\""},
        {"turret", TestSupport::propertiesWith({{"maxAimAngle", "0.01"}}, keys), "\"maxAimAngle\""},
        {"turret", TestSupport::propertiesWith({{"destroyedSize", "0 50 90"}}, keys), "\"destroyedSize\""},
    });
    // A rotor without the bone the head hangs at.
    TestFiles::writeAll(data.path / "boneless.xml",
                        "<object_types><type name=\"Boneless\" blueprint=\"turret\"><property_set>" +
                            TestSupport::propertiesWith({{"rotorMeshName", "turret_head.mesh"}}, keys) +
                            "</property_set></type></object_types>");
    blueprints->loadBlueprints((data.path / "boneless.xml").string());
    const std::string error = TestKit::errorOf([&] { turret({0, 0, 0}, "Boneless", "boneless"); });
    EXPECT_NE(error.find("BoneTop"), std::string::npos) << error;
}
