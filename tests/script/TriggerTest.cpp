/*
 * Runs triggers against a real physics world and real Lua files in a temporary folder. A test
 * loads trigger XML and moves a character; the simulation step reports entering or leaving to the
 * walker attached to that character, and the walker asks the trigger manager to run the script.
 * The scripts add to the counters "entered" and "used", which the tests then read. Triggers can be
 * switched, saved and restored in between, and a script's failure travels back out through the
 * simulation step.
 */
#include "GameServices.h"
#include "ErrorOf.h"
#include "TestFiles.h"
#include "physics/PhysicsTestKit.h"
#include "physics/Character.h"
#include "physics/Scene.h"
#include "core/LevelContext.h"
#include "script/GameScript.h"
#include "script/ScriptTable.h"
#include "script/Trigger.h"
#include "script/NoScriptHooks.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace Tarvek;
using TestKit::errorOf;

namespace
{

using NoHooks = NoScriptHooks;

// Stands in for the player: remembers the trigger it entered last, as the player does.
struct Walker : NxCustomData, TriggerListener
{
    Walker() { kind = ObjectKind::Player; }
    void enterTrigger(Trigger& trigger) override
    {
        // A repeated report for the same trigger is dropped, so the enter script runs once per
        // visit.
        if (&trigger == current)
            return;
        current = &trigger;
        TriggerManager::getSingleton().runEnterScript(trigger);
    }
    void leaveTrigger(Trigger& trigger) override
    {
        // Leaving some other trigger changes nothing. If the walker enters B before the leave call
        // for A arrives, current is already B and must survive that late call.
        if (&trigger == current)
            current = nullptr;
    }
    void activate()
    {
        if (current)
            TriggerManager::getSingleton().runActionScript(*current);
    }
    // Not owned. It is null until an enter call arrives, and again after the matching leave call.
    Trigger* current = nullptr;
};

// Builds the XML for one trigger by pasting the arguments in unescaped, so they must not hold
// quotes or markup. The size is fixed at 200, which leaves a gap around x 500 between triggers
// placed at x 0 and x 1000.
std::string trigger(const std::string& name, const std::string& position, bool enabled,
                    const std::string& enter, const std::string& action)
{
    return "<trigger name=\"" + name +
           "\"><property_set>"
           "<property name=\"position\" value=\"" +
           position +
           "\"/>"
           "<property name=\"size\" value=\"200 200 200\"/>"
           "<property name=\"enabled\" value=\"" +
           (enabled ? "true" : "false") +
           "\"/>"
           "<property name=\"onEnterScript\" value=\"" +
           enter +
           "\"/>"
           "<property name=\"onActionScript\" value=\"" +
           action +
           "\"/>"
           "</property_set></trigger>";
}

struct TriggerTest : testing::Test
{
    // Made once for the suite and shared by its tests, while each test builds its own world, scene
    // and script runner.
    static void SetUpTestSuite() { gOgre = new TestSupport::HeadlessOgre; }
    static void TearDownTestSuite()
    {
        delete gOgre;
        gOgre = nullptr;
    }

    TriggerTest()
    {
        // Without gravity or a floor the character stays at the height a test gives it.
        scene = world->createScene("Main", gOgre->sceneManager, "gravity:0 0 0, floor:no");
        std::filesystem::create_directories(folder.path / "scripts");
        // Triggers and tests can then name a script by its file name alone, such as enter.lua.
        scripts.setLevelFolder(folder.path.string());
        vars.createVar("entered");
        vars.createVar("used");
        TestFiles::writeAll(folder.path / "scripts" / "enter.lua", "incVar('entered')");
        TestFiles::writeAll(folder.path / "scripts" / "use.lua", "incVar('used')");
        // Starts 1000 up, well away from the triggers the tests place at height 0, so nothing is
        // entered before the first walk.
        character = scene->createCharacter("player_character", Physics::Pose({0, 1000, 0}),
                                           "type: capsule, dimensions: 20 100 20");
        character->setCustomData(&walker);
        triggers = std::make_unique<TriggerManager>(*scene, scripts);
        level.provide(*triggers);
    }
    ~TriggerTest() override
    {
        // Triggers go first, while the scene they were built on still exists. The world follows
        // here and not with the other members, because walker is declared after it and would
        // otherwise be destroyed earlier, leaving the character with custom data that is gone.
        triggers.reset();
        world.reset();
    }
    void load(const std::string& body)
    {
        TestFiles::writeAll(folder.path / "triggers.xml", "<triggers>" + body + "</triggers>");
        triggers->loadFile((folder.path / "triggers.xml").string());
    }
    // Puts the walker somewhere and lets physics notice.
    void walkTo(const Ogre::Vector3& position)
    {
        character->setPosition(position);
        world->simulate(1.0f / 60.0f);
        world->simulate(1.0f / 60.0f);
    }

    static inline TestSupport::HeadlessOgre* gOgre = nullptr;
    TestFiles::TempDir folder{"zelvane_triggers"};
    // Order matters in these members: level is built from vars and flags, and scripts from hooks
    // and level, so each must come after what it uses.
    ScriptVars vars;
    ScriptFlags flags;
    NoHooks hooks;
    LevelContext level{vars, flags};
    GameScript scripts{hooks, level};
    std::unique_ptr<Physics::World> world = std::make_unique<Physics::World>();
    Physics::Scene* scene = nullptr;
    Walker walker;
    Physics::Character* character = nullptr;
    std::unique_ptr<TriggerManager> triggers;
};

} // namespace

TEST_F(TriggerTest, EnteringRunsTheEnterScriptOnceAndActivateWorksOnlyInside)
{
    load(trigger("hall", "0 0 0", true, "enter.lua", "use.lua") +
         trigger("quiet", "1000 0 0", true, "", "use.lua"));
    // The walker is still outside, so this must not count; the check for one use below would
    // otherwise see two.
    walker.activate();
    walkTo({0, 100, 0});
    // A move within the same trigger is no new entry, so "entered" stays at 1.
    walkTo({10, 100, 0});
    walker.activate();
    EXPECT_EQ(vars.getVar("entered"), 1);
    EXPECT_EQ(vars.getVar("used"), 1);

    walkTo({500, 100, 0}); // between the two
    walker.activate();
    EXPECT_EQ(walker.current, nullptr);
    walkTo({1000, 100, 0}); // no enter script, an action script
    walker.activate();
    walker.activate();
    // Coming back after leaving is a new visit, which takes "entered" to 2. "used" is 3: once in
    // the hall, twice in the quiet trigger, and nothing in the gap.
    walkTo({0, 100, 0});
    EXPECT_EQ(vars.getVar("entered"), 2);
    EXPECT_EQ(vars.getVar("used"), 3);
}

TEST_F(TriggerTest, ADisabledTriggerIgnoresEntryAndActionButLetsThePlayerLeave)
{
    load(trigger("hall", "0 0 0", false, "enter.lua", "use.lua"));
    walkTo({0, 100, 0});
    walker.activate();
    EXPECT_EQ(vars.getVar("entered"), 0);
    EXPECT_EQ(walker.current, nullptr);

    TestFiles::writeAll(folder.path / "scripts" / "on.lua", "enableTrigger('hall', true)");
    scripts.runLevelScript("on.lua");
    // The walker already stands in the hall from before it was enabled, so it goes out and back in
    // to cause a fresh entry.
    walkTo({0, 1000, 0});
    walkTo({0, 100, 0});
    EXPECT_EQ(vars.getVar("entered"), 1);
    triggers->setEnabled("hall", false);
    walkTo({0, 1000, 0}); // leaving while disabled still counts
    EXPECT_EQ(walker.current, nullptr);
    triggers->setEnabled("hall", true);
    walker.activate();
    // Still 0 after two attempts: the first was made inside a disabled trigger, the second after
    // the walker had left.
    EXPECT_EQ(vars.getVar("used"), 0);
    EXPECT_EQ(errorOf([&] { triggers->setEnabled("nowhere", true); }),
              "A trigger named \"nowhere\" doesn't exist");
}

TEST_F(TriggerTest, SavedTriggersKeepTheirStateAndRebuildTheirVolumes)
{
    load(trigger("b_hall", "0 0 0", true, "enter.lua", "use.lua") +
         trigger("a_door", "1000 0 0", true, "", ""));
    triggers->setEnabled("a_door", false);
    const std::unique_ptr<TiXmlElement> saved = triggers->serialize();
    const TiXmlElement* first = saved->FirstChildElement("trigger");
    ASSERT_NE(first, nullptr);
    // Loaded second but saved first, since triggers are written in name order.
    EXPECT_STREQ(first->Attribute("name"), "a_door");
    const TiXmlElement* property = first->FirstChildElement("property_set")->FirstChildElement("property");
    std::vector<std::string> keys;
    for (; property; property = property->NextSiblingElement("property"))
        keys.push_back(property->Attribute("name"));
    // initEnabled and rotation are saved although the loaded XML gave neither.
    EXPECT_EQ(keys, (std::vector<std::string>{"enabled", "initEnabled", "onActionScript", "onEnterScript",
                                              "position", "rotation", "size"}));

    triggers->clear();
    walkTo({0, 100, 0});
    EXPECT_EQ(vars.getVar("entered"), 0);
    triggers->deserialize(*saved);
    EXPECT_FALSE(triggers->getTrigger("a_door").isEnabled());
    EXPECT_TRUE(triggers->getTrigger("b_hall").isEnabled());
    // The walker was moved to the hall's place while there were no triggers, so it steps out first
    // and the return counts as an entry into the rebuilt volume.
    walkTo({0, 1000, 0});
    walkTo({0, 100, 0});
    EXPECT_EQ(vars.getVar("entered"), 1);
}

TEST_F(TriggerTest, AFailingEnterScriptStopsTheStepButLeavesTheSceneWhole)
{
    TestFiles::writeAll(folder.path / "scripts" / "broken.lua", "nonsense()");
    load(trigger("trap", "0 0 0", true, "broken.lua", ""));
    character->setPosition({0, 100, 0});
    // The enter script runs inside the step, so its error comes out of simulate. walkTo is avoided
    // because it takes two steps, and the throw is expected from the first.
    EXPECT_THROW(world->simulate(1.0f / 60.0f), GameError);
    // The next step runs, and everything can still be destroyed.
    world->simulate(1.0f / 60.0f);
    triggers->clear();
    // The scene is asked as well, to show that clearing the manager also removed the trigger from
    // physics.
    EXPECT_EQ(scene->findTrigger("trap"), nullptr);
}

TEST_F(TriggerTest, BadTriggerFilesNameTheFileAndTheTrigger)
{
    // A missing file counts as a level without triggers and raises no error.
    triggers->loadFile((folder.path / "absent.xml").string());
    EXPECT_TRUE(triggers->triggers().empty());

    const std::string file = (folder.path / "triggers.xml").string();
    // Each expected text need only occur somewhere in the message. The first one shows how context
    // is added from the inside out: the fault, then the trigger, then the file.
    const struct
    {
        std::string body;
        std::string expected;
    } cases[] = {
        {trigger("twice", "0 0 0", true, "", "") + trigger("twice", "500 0 0", true, "", ""),
         "A trigger named \"twice\" is given twice (in trigger \"twice\") (in " + file + ")"},
        {trigger("far", "0 0 0", true, "../../x.lua", ""), "leaves its folder"},
        {trigger("odd", "0 zero 0", true, "", ""), "trigger \"odd\""},
        {"<trigger><property_set/></trigger>", "\"name\""},
    };
    for (const auto& c : cases)
    {
        // Each case starts from an empty manager, so it does not depend on what a failed load
        // before it left behind.
        triggers->clear();
        const std::string error = errorOf([&] { load(c.body); });
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find(file), std::string::npos) << error;
    }
    // The XML breaks off inside a tag, so the error arises before any trigger name is known, yet
    // it must still name the file.
    TestFiles::writeAll(file, "<triggers><trigger");
    EXPECT_NE(errorOf([&] { triggers->loadFile(file); }).find(file), std::string::npos);
}
