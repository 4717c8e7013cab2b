/*
 * Round trips objectives and level statistics through XML. Each test fills an object with its
 * setters, serializes it into an element the test owns, empties the object and deserializes that
 * element back into it. Expected values therefore have to come from the save and not from
 * leftovers.
 */
#include "ErrorOf.h"
#include "script/Objectives.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace Tarvek;
using TestKit::errorOf;

TEST(ObjectivesTest, ASaveRestoresOnlyObjectivesTheLevelAddedAgainInNameOrder)
{
    LevelObjectiveManager objectives;
    objectives.addObjective("zone", "Objective_Zone", true);
    objectives.addObjective("alarm", "Objective_Alarm", false);
    objectives.getObjective("zone").maxCounter = 5;
    objectives.getObjective("zone").counter = 2;
    objectives.setObjectiveComplete("alarm");
    EXPECT_EQ(errorOf([&] { objectives.addObjective("zone", "x", true); }),
              "An objective named \"zone\" already exists");
    const std::unique_ptr<TiXmlElement> saved = objectives.serialize();
    // "zone" was added first, yet "alarm" leads the save, because entries are written by name and
    // not by order of adding.
    EXPECT_STREQ(saved->FirstChildElement("objective")->Attribute("name"), "alarm");

    // The level's start script adds its objectives again before the save is restored;
    // saved objectives it no longer has are skipped.
    objectives.clear();
    objectives.addObjective("zone", "Objective_Zone", true);
    objectives.deserialize(*saved);
    EXPECT_EQ(objectives.getObjective("zone").counter, 2);
    EXPECT_EQ(objectives.getObjective("zone").maxCounter, 5);
    EXPECT_FALSE(objectives.isObjectiveComplete("zone"));
    EXPECT_EQ(errorOf([&] { objectives.isObjectiveComplete("alarm"); }),
              "An objective named \"alarm\" doesn't exist");

    // A broken entry changes nothing.
    TiXmlElement broken("objectives");
    TiXmlElement entry("objective");
    // With nothing but a name the entry is incomplete, so deserialize throws and the counter keeps
    // its 2.
    entry.SetAttribute("name", "zone");
    broken.InsertEndChild(entry);
    EXPECT_THROW(objectives.deserialize(broken), GameError);
    EXPECT_EQ(objectives.getObjective("zone").counter, 2);
}

TEST(ObjectivesTest, StatisticsTextsAndTheirSave)
{
    Statistics statistics;
    statistics.setNumEnemies(3);
    statistics.enemyKilled();
    statistics.setNumDestructibles(0);
    statistics.destructibleDestroyed();
    // 3725.4 s is 3600 + 120 + 5.4, so 1:02:05 with the fraction dropped. One kill of 3 shows 33
    // %, and a total of zero shows 0 % even after one was destroyed.
    statistics.addTime(3725.4f);
    EXPECT_EQ(statistics.killPercentText(), "33 %");
    EXPECT_EQ(statistics.destroyedPercentText(), "0 %");
    EXPECT_EQ(statistics.timeText(), "1:02:05");
    // Clears the time but not the kill and destroyed counts, which are still 1 in the save below.
    statistics.resetTimer();
    statistics.addTime(59.9f);
    EXPECT_EQ(statistics.timeText(), "0:00:59");

    const std::unique_ptr<TiXmlElement> saved = statistics.serialize();
    statistics.reset();
    EXPECT_EQ(statistics.timeText(), "0:00:00");
    statistics.deserialize(*saved);
    EXPECT_EQ(statistics.getKilledEnemies(), 1);
    EXPECT_EQ(statistics.getDestroyed(), 1);
    EXPECT_NEAR(statistics.getLevelTimer(), 59.9f, 0.01f);
}
