// The enemy generator on its shipped blueprint and meshes: soldiers jump out one by one while
// the player is near, a batch per approach and never more living ones than its cap; switched
// off it makes none; shot down it stops at once and its ruin is a CE source; a blueprint
// naming anything but a soldier is refused, and the soldier's mesh loads with the generator;
// a save keeps its count, switch and standing effect, and one naming soldiers it does not hold
// is refused at load; a script switching a generator the level lacks is ignored;
// blasts and the destruction wave break it like any breakable structure.
#include "EnemyLevel.h"
#include "ai/BasicSoldier.h"
#include "ai/BasicSoldierStates.h"
#include "ai/EnemyGenerator.h"
#include "ingame/LevelPowerTargets.h"
#include <tinyxml.h>
#include <OgreAnimationState.h>
#include <OgreMeshManager.h>
#include <functional>

using namespace Tarvek;

namespace
{

class GeneratorInLevel : public TestSupport::EnemyLevel
{
protected:
    EnemyGenerator& generator(const Ogre::Vector3& at, const std::string& name = "generator")
    {
        return spawn<EnemyGenerator>("EnemyGenerator", name, at);
    }
    // Recognises the generator's soldiers by the prefix of their automatic names; rfind from
    // position 0 matches at the start only. It lists what the registry holds, living or dead,
    // unlike countLivingChildren. A child that is no soldier would appear as a null entry.
    std::vector<BasicSoldier*> children() const
    {
        std::vector<BasicSoldier*> found;
        for (const auto& [name, object] : level->getRegistry().getObjects())
            if (name.rfind("__auto_name_enemy_generator__", 0) == 0)
                found.push_back(dynamic_cast<BasicSoldier*>(object.get()));
        return found;
    }
    void killChildren()
    {
        // children() returns its own list, so the loop doesn't depend on the registry staying
        // unchanged while soldiers die.
        for (BasicSoldier* soldier : children())
            soldier->damage(1000);
    }
};

} // namespace

TEST_F(GeneratorInLevel, SoldiersJumpOutABatchPerApproachUpToItsCapAndCountIntoTheTotal)
{
    placePlayer({800, 0, 0});
    EnemyGenerator& g = generator({0, 0, 0});
    // Reset once the generator stands, so that the total counts just the soldiers it makes from
    // here on.
    statistics->setNumEnemies(0);
    const int batch = g.generatorType().maxGeneration;
    run(0.1f);
    ASSERT_EQ(children().size(), 1u) << "the first at once";
    EXPECT_TRUE(children()[0]->machine().isInState(statesOf<BasicSoldierStates>().jump));
    EXPECT_EQ(children()[0]->kind, ObjectKind::JumpingSoldier);
    // One period more than the batch needs, so that a soldier too many would have time to appear.
    run(g.generatorType().generationTime * (batch + 1));
    EXPECT_EQ(static_cast<int>(children().size()), batch) << "one batch per approach";
    EXPECT_EQ(statistics->getNumEnemies(), batch);

    // Out and back: a new batch.
    placePlayer({-2500, 0, 0});
    // The generator has to run with the player away: that is when it sets its count back to 0 and
    // the next approach earns a new batch.
    run(0.1f);
    EXPECT_EQ(g.getCountGeneration(), 0);
    // The other side at the same distance of 800, which must count as an approach just the same.
    placePlayer({-800, 0, 0});
    run(g.generatorType().generationTime * (batch + 1));
    EXPECT_EQ(static_cast<int>(children().size()), 2 * batch);
    // Again: its living children are at the cap; only the dead are replaced.
    placePlayer({-2500, 0, 0});
    run(0.1f);
    placePlayer({-800, 0, 0});
    run(g.generatorType().generationTime * (batch + 1));
    EXPECT_EQ(g.countLivingChildren(), EnemyGenerator::kLivingBatches * batch);
    killChildren();
    run(g.generatorType().generationTime * 2);
    // The player hasn't left since the third approach, so firings held back by the cap can't have
    // used up that batch. The test asks for at least one replacement and leaves open how many fit
    // into two periods.
    EXPECT_GE(g.countLivingChildren(), 1);
}

TEST_F(GeneratorInLevel, SwitchedOffItMakesNoneAndDoesNotCount)
{
    placePlayer({800, 0, 0});
    EnemyGenerator& g = generator({0, 0, 0});
    g.setActive(false);
    // Long enough for several firings, with the player near throughout, so that the switch alone
    // explains the empty result.
    run(10.0f);
    EXPECT_TRUE(children().empty());
    EXPECT_EQ(g.getCountGeneration(), 0);
    // Its timer ran on: the next firing makes one.
    g.setActive(true);
    // One period holds one firing, whatever point the timer had reached, so exactly one soldier is
    // due.
    run(g.generatorType().generationTime);
    EXPECT_EQ(children().size(), 1u);
}

TEST_F(GeneratorInLevel, ShotDownItStopsAtOnceAndItsRuinIsACESourceButNoKill)
{
    // Out of reach, so that no soldier exists when the generator breaks and any that appears later
    // would come from the ruin.
    placePlayer({-2500, 0, 0});
    EnemyGenerator& g = generator({0, 0, 0});
    statistics->setNumEnemies(0);
    EXPECT_EQ(running("generator_field"), 1);
    run(1.0f);
    ASSERT_TRUE(children().empty()) << "the player is out of its reach";
    g.damage(1000);
    run(0.1f);
    EXPECT_TRUE(g.isBroken());
    // Breaking it must not change its kind.
    EXPECT_EQ(g.kind, ObjectKind::EnemyGenerator);
    EXPECT_EQ(running("generator_field"), 0);
    EXPECT_EQ(statistics->getDestroyed(), 1);
    // The generator counts among the destroyed objects, and the kills stay with the soldiers.
    EXPECT_EQ(statistics->getKilledEnemies(), 0);
    EXPECT_TRUE(g.isAbsorbable());
    EXPECT_EQ(g.giveCE(3.0f), 3);
    ASSERT_NE(g.getAnimationState(), nullptr);
    EXPECT_EQ(g.getAnimationState()->getAnimationName(), "broken");
    // Kept to compare after a further 0.1 seconds: the right animation name alone wouldn't show
    // that the animation advances.
    const float ruinTime = g.getAnimationState()->getTimePosition();
    run(0.1f);
    EXPECT_NE(g.getAnimationState()->getTimePosition(), ruinTime) << "the ruin's animation stands still";
    // Only now does the player come within reach, where an intact generator would start a batch.
    placePlayer({800, 0, 0});
    run(10.0f);
    EXPECT_TRUE(children().empty()) << "a ruin makes no soldiers";
}

TEST_F(GeneratorInLevel, ASaveKeepsItsCountAndSwitchAndRestartsItsStandingEffect)
{
    placePlayer({800, 0, 0});
    EnemyGenerator& g = generator({0, 0, 0});
    // The first soldier comes at once and the second after one period. The extra 0.1 gets past
    // that firing, hence a count of 2.
    run(g.generatorType().generationTime + 0.1f);
    ASSERT_EQ(g.getCountGeneration(), 2);
    // Switched off before saving because a generator starts active: a restored "off" can then only
    // come from the save.
    g.setActive(false);
    EnemyGenerator& back = saveAndRestore(g);
    EXPECT_EQ(back.getCountGeneration(), 2);
    EXPECT_FALSE(back.isActive());
    // Exactly one: the effect is neither missing after the restore nor running twice.
    EXPECT_EQ(running("generator_field"), 1);
    EXPECT_EQ(back.countLivingChildren(), 2) << "its children are still its own";
}

TEST_F(GeneratorInLevel, ScriptsNamingNoGeneratorAreIgnoredAndASaveNamingNoSoldierIsRefusedAtLoad)
{
    placePlayer({800, 0, 0});
    EnemyGenerator& g = generator({0, 0, 0});
    run(0.1f);
    ASSERT_EQ(children().size(), 1u);
    // An unknown name gives false instead of the error that getObject throws.
    EXPECT_FALSE(EnemyGenerator::setActiveNamed(*level, "nowhere", false));
    EXPECT_FALSE(EnemyGenerator::setActiveNamed(*level, children()[0]->getName(), false))
        << "a soldier is no generator";
    EXPECT_TRUE(g.isActive());
    EXPECT_TRUE(EnemyGenerator::setActiveNamed(*level, "generator", false));
    EXPECT_FALSE(g.isActive());

    // A real save is taken and one value in it changed, so everything else in it stays loadable
    // and the refusal can only be due to the children.
    const std::unique_ptr<TiXmlElement> save = level->serialize();
    bool edited = false;
    for (TiXmlElement* object = save->FirstChildElement("objects")->FirstChildElement("object"); object;
         object = object->NextSiblingElement("object"))
        for (TiXmlElement* property =
                 object->FirstChildElement("property_set")->FirstChildElement("property");
             property; property = property->NextSiblingElement("property"))
            if (std::string(property->Attribute("name")) == "children")
            {
                // The list is names separated by spaces. The first is a real soldier, so the load
                // has to check past the first name to find the wrong one.
                property->SetAttribute("value", children()[0]->getName() + " nobody");
                edited = true;
            }
    // Tells a save without a "children" property apart from a load that fails to refuse one.
    ASSERT_TRUE(edited);
    const std::string error = TestKit::errorOf([&] { level->loadQuickSave(*save); });
    // The message has to name the generator, the unknown child and where it was read, so that a
    // broken save can be traced.
    EXPECT_NE(error.find("\"generator\" names \"nobody\""), std::string::npos) << error;
    EXPECT_NE(error.find("the saved level"), std::string::npos) << error;
}

TEST_F(GeneratorInLevel, PlacedItLoadsTheMeshOfItsSoldiersSoThatMakingOneReadsNothing)
{
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    const std::string& mesh =
        dynamic_cast<const BasicSoldierType&>(blueprints->getBlueprint("BasicSoldier")).meshName;
    // An earlier test in the same process may have loaded the mesh already, and the check below
    // would then pass without the generator doing anything.
    if (const Ogre::MeshPtr earlier = meshes.getByName(mesh))
        earlier->unload();
    // Out of reach, so no soldier is made: whatever is loaded afterwards was loaded by placing the
    // generator.
    placePlayer({-2500, 0, 0});
    generator({0, 0, 0});
    const Ogre::MeshPtr after = meshes.getByName(mesh);
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->isLoaded());
    // The skeleton is a resource of its own and would otherwise still be read when the first
    // soldier appears.
    EXPECT_TRUE(after->getSkeleton() && after->getSkeleton()->isLoaded());
}

TEST_F(GeneratorInLevel, ABlueprintMakingAnythingButASoldierIsRefusedWhenTheLevelPlacesIt)
{
    std::string shipped = TestFiles::readAll(levels / "object_types.xml");
    const size_t start = shipped.find("<type name=\"EnemyGenerator\"");
    // Cuts out the whole element; the 7 is the length of "</type>", so that the closing tag is
    // included.
    std::string wrong = shipped.substr(start, shipped.find("</type>", start) + 7 - start);
    // Renamed so that it stands beside the shipped blueprint. The 15 and the 20 are the lengths of
    // the texts searched for, quotes included. If the shipped file no longer holds them, replace
    // throws and the test fails here.
    wrong.replace(wrong.find("EnemyGenerator\""), 15, "CrateGenerator\"");
    wrong.replace(wrong.find("value=\"BasicSoldier\""), 20, "value=\"Crate\"");
    TestFiles::writeAll(data.path / "wrong.xml", "<object_types>" + wrong + "</object_types>");
    // Outside errorOf on purpose: reading the blueprint must succeed, and the refusal comes only
    // when an object of that type is placed.
    blueprints->loadBlueprints((data.path / "wrong.xml").string());
    TestFiles::writeAll(levels / "test" / "crates.xml",
                        R"(<objects><object type="CrateGenerator" name="crates"><property_set>
                           <property name="position" value="0 0 0"/><property name="rotation" value="1 0 0 0"/>
                           </property_set></object></objects>)");
    const std::string error = TestKit::errorOf([&] { level->loadObjectsFromFile("crates.xml", false); });
    EXPECT_NE(error.find("CrateGenerator"), std::string::npos) << error;
    // The message must point to the property that holds the wrong type, not just to the blueprint.
    EXPECT_NE(error.find("\"typeGenerationEnemy\""), std::string::npos) << error;
}

TEST_F(GeneratorInLevel, BlastsAndTheDestructionWaveBreakItWithinTheirReach)
{
    placePlayer({-2500, 0, 0});
    LevelPowerTargets powers(made->world.getContext());
    struct Case
    {
        const char* what;
        // Sends out a wave of radius 400 from the point.
        std::function<void(const Ogre::Vector3&)> wave;
    };
    // Both ways of breaking a generator go through the same checks. Each case runs the level on
    // for a moment afterwards, so that the damage takes effect before they are made.
    const Case cases[] = {
        {"an explosion",
         [&](const Ogre::Vector3& at)
         {
             explosions->createExplosion(at, 4000.0f, 400.0f, 1000);
             run(0.2f);
         }},
        {"the destruction wave",
         [&](const Ogre::Vector3& at)
         {
             std::vector<GameObject*> reached;
             // Finding and striking are separate steps: the radius matters only here, and strike
             // hits whatever it is given.
             powers.findTargets(WaveKind::Destruction, at, 400.0f, reached);
             for (GameObject* target : reached)
                 powers.strike(WaveKind::Destruction, *target);
             run(0.1f);
         }},
    };
    float x = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The case's text goes into both names because the registry refuses a name already in use,
        // and the generators of the first case are still there in the second.
        EnemyGenerator& reached = generator({x, 0, 0}, std::string("reached by ") + c.what);
        EnemyGenerator& beyond = generator({x, 0, 900}, std::string("beyond ") + c.what);
        // The wave starts 200 from the first generator, inside its radius of 400. The other one is
        // the root of 200² + 900², about 922, away and must stay whole.
        c.wave({x + 200, 0, 0});
        EXPECT_TRUE(reached.isBroken());
        EXPECT_TRUE(reached.isAbsorbable()) << "its ruin is a CE source";
        EXPECT_FALSE(beyond.isBroken());
        // Far enough that the second wave, at x = 3200, can't touch the first pair, while the
        // player at -2500 stays out of reach of them all.
        x += 3000;
    }
}
