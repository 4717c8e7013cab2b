// The kamikaze robot on its shipped blueprint and mesh: it notices the player, runs at him
// with its alarm and blows up once beside him (counted once, the player hurt, the robot gone,
// the alarm silent); shot down it blows up where it stands and its blast sets off a
// neighbour; it wanders silently; an EMP does nothing to it; one that blew up during a pause
// is not saved; a save brings back the living ones.
#include "EnemyLevel.h"
#include "ai/KamikazeRobot.h"
#include "ai/KamikazeRobotStates.h"
#include "audio/SoundLibrary.h"
#include <filesystem>

using namespace Tarvek;
namespace fs = std::filesystem;

namespace
{

class KamikazeInLevel : public TestSupport::EnemyLevel
{
protected:
    void SetUp() override
    {
        EnemyLevel::SetUp();
        // The silent sound library reads the alarm's file from the working folder.
        fs::copy_file(fs::path(ZELVANE_DATA_DIR) / "sounds" / KamikazeRobot::kAlarmFile,
                      data.path / KamikazeRobot::kAlarmFile, fs::copy_options::overwrite_existing);
        statistics->setNumEnemies(0);
    }
    KamikazeRobot& kamikaze(const Ogre::Vector3& at, const std::string& name = "kamikaze")
    {
        return spawn<KamikazeRobot>("Kamikaze", name, at);
    }
    size_t alarms() const { return services->library.attachedCount(); }
};

} // namespace

TEST_F(KamikazeInLevel, RunsAtThePlayerWithItsAlarmAndBlowsUpOnceBesideHim)
{
    placePlayer({0, 0, 0});
    KamikazeRobot& k = kamikaze({1000, 0, 300});
    const int health = player().getHealth();
    StateLog<KamikazeRobot> log;
    bool alarmWhileSeeking = false;
    // The step it blows up in may also delete it: it is looked at only while the level has it.
    bool blownUp = false;
    for (int frame = 0; frame < 300 && !blownUp; ++frame)
    {
        step(0.02f);
        blownUp = !level->hasObject("kamikaze") || k.isDead();
        if (blownUp)
            break;
        log.note(k.machine().getCurrentState());
        if (k.machine().isInState(statesOf<KamikazeRobotStates>().seeking))
            alarmWhileSeeking = k.isAlarmOn() && alarms() == 1;
    }
    const std::vector<const AIState<KamikazeRobot>*> expected{&statesOf<KamikazeRobotStates>().idle,
                                                              &statesOf<KamikazeRobotStates>().seeking};
    EXPECT_EQ(log.states, expected);
    EXPECT_TRUE(alarmWhileSeeking);
    ASSERT_TRUE(blownUp) << "it reached him";
    EXPECT_EQ(alarms(), 0u) << "the alarm stops with the blast";
    EXPECT_EQ(statistics->getKilledEnemies(), 1);
    EXPECT_GE(running("explosion"), 1);
    run(0.5f);
    EXPECT_FALSE(level->hasObject("kamikaze"));
    EXPECT_LT(player().getHealth(), health) << "its blast hurt him";
    EXPECT_EQ(statistics->getKilledEnemies(), 1) << "counted once";
}

TEST_F(KamikazeInLevel, ShotDownItBlowsUpWhereItStandsAndSetsOffItsNeighbourButNotAFarOne)
{
    placePlayer({-2000, 0, 0});
    kamikaze({0, 0, 0}, "first");
    kamikaze({200, 0, 0}, "neighbour");
    kamikaze({900, 0, 0}, "far");
    run(0.1f);
    level->getObject("first")->damage(5);
    EXPECT_TRUE(level->hasObject("first")) << "5 of its 20";
    level->getObject("first")->damage(100);
    level->getObject("first")->damage(100); // once only
    run(1.0f);
    EXPECT_FALSE(level->hasObject("first"));
    EXPECT_FALSE(level->hasObject("neighbour")) << "the chain";
    EXPECT_TRUE(level->hasObject("far"));
    EXPECT_EQ(statistics->getKilledEnemies(), 2);
}

TEST_F(KamikazeInLevel, WandersSilentlyIgnoresEMPsAndAPlayersDeathCallsItOff)
{
    placePlayer({0, 0, 0});
    KamikazeRobot& k = kamikaze({2500, 0, 0});
    const Ogre::Vector3 start = k.getPosition();
    float farthest = 0;
    for (int frame = 0; frame < 500; ++frame)
    {
        step(0.02f);
        farthest = std::max(farthest, k.getPosition().distance(start));
        ASSERT_EQ(alarms(), 0u);
    }
    EXPECT_TRUE(k.machine().isInState(statesOf<KamikazeRobotStates>().idle));
    EXPECT_GT(farthest, 20.0f) << "it wanders";
    k.hitByEMP();
    EXPECT_EQ(k.getEMPTime(), 0.0f);
    EXPECT_EQ(running("enemy_emp"), 0);

    placePlayer({1700, 0, 0});
    k.machine().changeState(statesOf<KamikazeRobotStates>().seeking);
    EXPECT_EQ(alarms(), 1u);
    player().hurt(10000);
    run(0.1f);
    EXPECT_TRUE(k.machine().isInState(statesOf<KamikazeRobotStates>().idle));
    EXPECT_EQ(alarms(), 0u);
}

TEST_F(KamikazeInLevel, OneThatBlewUpDuringAPauseIsNotSavedAndTheLivingComeBack)
{
    placePlayer({0, 0, 0});
    KamikazeRobot& gone = kamikaze({600, 0, 0}, "gone");
    KamikazeRobot& living = kamikaze({-2000, 0, 0}, "living");
    run(0.1f);
    living.damage(5);
    gone.damage(100); // the game paused before the physics step removes it
    const std::unique_ptr<TiXmlElement> save = level->serialize();
    bool savedGone = false, savedLiving = false;
    for (const TiXmlElement* object = save->FirstChildElement("objects")->FirstChildElement(); object;
         object = object->NextSiblingElement())
    {
        savedGone = savedGone || std::string(object->Attribute("name")) == "gone";
        savedLiving = savedLiving || std::string(object->Attribute("name")) == "living";
    }
    EXPECT_FALSE(savedGone);
    ASSERT_TRUE(savedLiving);
    const Ogre::Vector3 at = living.getPosition();
    KamikazeRobot& back = saveAndRestore(living);
    EXPECT_EQ(back.getHealth(), 15);
    EXPECT_TRUE(back.getPosition().positionEquals(at, 2.0f)) << back.getPosition();
    EXPECT_FALSE(back.isDead());
}
