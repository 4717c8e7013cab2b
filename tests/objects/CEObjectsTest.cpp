// CE objects in a level: bombs, chests and receivers take CE in whole units up to what they
// lack, run their full action once (a bomb's blast, its script and its removal; a chest's
// script and its removal; a receiver's script beside it), show their fill on a bar that goes
// with them, keep what they received through a save; absorbers drain a player within reach;
// data that would fail in play is refused when the blueprints load.
#include "energy/FloatingBar.h"
#include "objects/Breakable.h"
#include "objects/CEObjects.h"
#include "objects/ObjectLevel.h"
#include "physics/Scene.h"
#include <OgreAnimationState.h>
#include <gmock/gmock.h>

using namespace Tarvek;
using TestSupport::property;

namespace
{

// Spawns CE objects in a test level, offers them CE through receiveCE and compares the units it
// returns with what the objects then do. The returned whole units are what the giver pays, while
// the object keeps the exact amount and the fraction not yet paid. The call that fills an object
// also runs its script, but a chest is still in the level until the next step, so script results
// are read first and removal is checked after settle or run. The last tests turn to absorbers,
// which take health from the player, and to blueprint data that must fail at load.
class CEObjectsInLevel : public TestSupport::ObjectLevel
{
protected:
    // Pours `amount` in `calls` times, as the player's frames do; returns the whole units taken.
    static int pour(ICEReceiver& receiver, float amount, int calls)
    {
        // The sum counts charged units only, so a fraction the receiver still holds does not show
        // here. The loop does not stop when the receiver is full; the calls left over add 0, which
        // lets a test offer more than fits.
        int taken = 0;
        for (int call = 0; call < calls; ++call)
            taken += receiver.receiveCE(amount);
        return taken;
    }
    // How many objects have a name starting with prefix.
    int countNamed(const std::string& prefix) const
    {
        // The comparison gives true or false and so adds 1 or 0. A name shorter than the prefix
        // compares as unequal, and position 0 is valid even for an empty name, so no length check
        // is needed.
        int count = 0;
        for (const auto& entry : level->getRegistry().getObjects())
            count += entry.first.compare(0, prefix.size(), prefix) == 0;
        return count;
    }
};

} // namespace

// Checks the rounding rule alone, without an object or frames. A normal call adds the amount to
// the remainder, returns the whole part and keeps the rest: 0.5 + 2.75 is 3.25, so 3 units and
// 0.25 left. A filling call rounds up and clears the remainder: 0.9 + 1.2 is 2.1, so 3 units and 0
// left.
TEST_F(CEObjectsInLevel, WholeUnitsKeepTheirFractionsAndAFillingCallPaysWhatIsLeft)
{
    const struct
    {
        // The remainder is what earlier calls left unpaid, so a row stands for one call in the
        // middle of a longer pour.
        float remainder, amount;
        bool justFilled;
        int units;
        float left;
    } cases[] = {
        {0.0f, 0.4f, false, 0, 0.4f},
        {0.8f, 0.4f, false, 1, 0.2f},
        {0.5f, 2.75f, false, 3, 0.25f},
        // The filling call: what is left, rounded up, and nothing kept.
        {0.0f, 0.3f, true, 1, 0.0f},
        {0.0f, 0.0f, true, 0, 0.0f},
        {0.9f, 1.2f, true, 3, 0.0f},
        {0.75f, 0.25f, true, 1, 0.0f},
        {0.5f, 2.5f, true, 3, 0.0f},
    };
    for (const auto& c : cases)
    {
        // The function writes the new remainder back through its first argument, so each row works
        // on a copy and its starting value is still there for the failure message.
        float remainder = c.remainder;
        EXPECT_EQ(takeWholeUnits(remainder, c.amount, c.justFilled), c.units)
            << c.remainder << " + " << c.amount;
        // 0.8 + 0.4 - 1 is not exactly 0.2 in float, hence the tolerance.
        EXPECT_NEAR(remainder, c.left, 1e-5f) << c.remainder << " + " << c.amount;
    }
}

TEST_F(CEObjectsInLevel, ReceiversTakeWholeUnitsUpToWhatTheyLackOnBodiesOfTheirKind)
{
    CEReceiver& receiver = spawn<CEReceiver>("CEReceiver", "receiver", {600, 0, 0});
    CEBomb& bomb = spawn<CEBomb>("CEBomb", "bomb", {600, 0, 600});
    CEChest& chest = spawn<CEChest>("CEChest", "chest", {-600, 0, 600});
    // The casts give the three pointers one common type; a braced list of different pointer types
    // would not compile in this loop.
    for (GameObject* object : {static_cast<GameObject*>(&receiver), static_cast<GameObject*>(&bomb),
                               static_cast<GameObject*>(&chest)})
    {
        EXPECT_EQ(object->kind, ObjectKind::CEObject) << object->getName();
        // The player's aim finds the receiver from the object its ray hit.
        EXPECT_NE(dynamic_cast<ICEReceiver*>(object), nullptr) << object->getName();
    }
    // The kinds differ in how physics may move them: the receiver is fixed, the bomb moves only
    // when code moves it, and the chest can be pushed. The chest also starts asleep, so it rests
    // where it was placed until something disturbs it.
    EXPECT_TRUE(receiver.getActor()->isStatic());
    EXPECT_TRUE(bomb.getActor()->isKinematic());
    EXPECT_TRUE(chest.getActor()->isDynamic());
    EXPECT_TRUE(chest.getActor()->isSleeping());

    // 40 CE in pieces of 3/8: every fraction is paid, none twice, and the call that fills it
    // takes only what it lacked.
    EXPECT_EQ(pour(receiver, 0.375f, 100), 37);
    EXPECT_FALSE(receiver.isFull());
    // The first 100 calls brought 37.5: 37 paid, 0.5 kept. Six more bring 39.75, charge 2 and keep
    // 0.75; the seventh may add only the missing 0.25, which makes exactly 1. The last three get
    // 0, so 37 + 3 is 40. These multiples of 0.375 are exact in float, so the counts cannot drift.
    EXPECT_EQ(pour(receiver, 0.375f, 10), 3);
    EXPECT_TRUE(receiver.isFull());
    EXPECT_FLOAT_EQ(receiver.getCurrentCE(), 40.0f);
    // Full, it takes nothing more.
    EXPECT_EQ(receiver.receiveCE(5.0f), 0);

    // A bomb given more than it lacks takes only what it lacks; the rest stays with the giver.
    EXPECT_EQ(bomb.receiveCE(25.0f), 25);
    // With 25 of 30 already in, the offer of 10 is cut to 5.
    EXPECT_EQ(bomb.receiveCE(10.0f), 5);
    EXPECT_TRUE(bomb.isFull());
    EXPECT_EQ(bomb.receiveCE(10.0f), 0);
}

// Fills the bomb in two stages to show that the blast hangs on the filling call, not on receiving
// CE as such. 40 calls of 0.5 make 20 of 30 and start nothing; the next 10 start the blast within
// the call itself, before any frame is run.
TEST_F(CEObjectsInLevel, AFilledBombBlowsUpOnceRunsItsScriptWhereItStoodAndLeaves)
{
    writeScript("bomb.lua", "spawnObjectAutoName('HealthPack', '')");
    CEBomb& bomb = spawn<CEBomb>("CEBomb", "bomb", {800, 0, -300}, "bomb.lua");
    BreakableObject& crate = spawn<BreakableObject>("Crate", "crate", {900, 0, -300});
    const int destroyedBefore = statistics->getDestroyed();
    EXPECT_EQ(pour(bomb, 0.5f, 40), 20);
    EXPECT_EQ(running("ce_bomb_blast"), 0);
    EXPECT_EQ(bomb.receiveCE(10.0f), 10);
    EXPECT_EQ(running("ce_bomb_blast"), 1);
    EXPECT_EQ(bomb.receiveCE(10.0f), 0);
    EXPECT_EQ(running("ce_bomb_blast"), 1);
    // Read before the level steps: the crate beside the bomb is not broken yet, so the one object
    // added to the count is the bomb.
    EXPECT_EQ(statistics->getDestroyed(), destroyedBefore + 1);
    EXPECT_FALSE(bars->exists("cec_bomb_bar"));
    const GameObject* spawned = named("__auto_name__");
    // Ends the test here if the script spawned nothing, because the next check reads through the
    // pointer.
    ASSERT_NE(spawned, nullptr);
    EXPECT_TRUE(spawned->getPosition().positionEquals({800, 0, -300}, 2.0f)) << spawned->getPosition();
    // Its blast breaks the crate beside it.
    EXPECT_GT(crate.getHealth(), 0);
    // The blast needs frames to do its damage; right after the filling call the crate still had
    // health.
    run(1.0f);
    EXPECT_FALSE(level->hasObject("bomb"));
    EXPECT_FALSE(level->hasObject("crate"));
}

// Offers 120 times 0.25, which is 30, to a chest that holds 20. The 80th call fills it and the
// last 40 get nothing, so one spawned object and one break effect show that those later calls do
// not set it off again.
TEST_F(CEObjectsInLevel, AFilledChestRunsItsScriptWhileItStillStandsThenLeavesWithoutABlast)
{
    writeScript("chest.lua", "spawnObjectAutoName('HealthPack', '')");
    CEChest& chest = spawn<CEChest>("CEChest", "chest", {-500, 0, 500}, "chest.lua");
    const int destroyedBefore = statistics->getDestroyed();
    EXPECT_EQ(pour(chest, 0.25f, 120), 20);
    EXPECT_TRUE(chest.isFull());
    EXPECT_EQ(running("crate_break"), 1);
    // This is where a chest differs from a bomb: it plays its break effect without an explosion
    // and adds nothing to the destroyed count.
    EXPECT_EQ(running("explosion"), 0);
    EXPECT_EQ(statistics->getDestroyed(), destroyedBefore);
    EXPECT_EQ(countNamed("__auto_name__"), 1);
    const GameObject* spawned = named("__auto_name__");
    ASSERT_NE(spawned, nullptr);
    EXPECT_TRUE(spawned->getPosition().positionEquals({-500, 0, 500}, 2.0f)) << spawned->getPosition();
    // It leaves after the physics step, so the script's frame still finds it.
    EXPECT_TRUE(level->hasObject("chest"));
    settle();
    EXPECT_FALSE(level->hasObject("chest"));
    EXPECT_FALSE(bars->exists("cec_chest_bar"));
}

TEST_F(CEObjectsInLevel, AFilledReceiverRunsItsScriptBesideItOnceAndStaysFull)
{
    writeScript("receiver.lua", "spawnObjectAutoName('HealthPack', '')");
    CEReceiver& receiver = spawn<CEReceiver>("CEReceiver", "receiver", {300, 0, 700}, "receiver.lua");
    EXPECT_EQ(pour(receiver, 1.0f, 100), 40);
    // Fifty more offers to a full receiver must neither charge anything nor run the script again;
    // the single spawned object counted next shows the second part.
    EXPECT_EQ(pour(receiver, 1.0f, 50), 0);
    EXPECT_EQ(countNamed("__auto_name__"), 1);
    const GameObject* spawned = named("__auto_name__");
    ASSERT_NE(spawned, nullptr);
    // The receiver is still standing at x 300, so what its script spawns has to appear clear of
    // it, 200 further along X at 500.
    EXPECT_TRUE(spawned->getPosition().positionEquals({500, 0, 700}, 2.0f)) << spawned->getPosition();
    run(0.5f);
    EXPECT_TRUE(level->hasObject("receiver"));
    EXPECT_TRUE(receiver.isFull());
    // The receiver's body is static, so setPose must throw rather than ignore the call or move the
    // mesh away from its body.
    EXPECT_THAT(TestKit::errorOf(
                    [&] {
                        receiver.setPose({0, 0, 0}, Ogre::Quaternion::IDENTITY);
                    }),
                ::testing::HasSubstr("Cannot move static object"));
}

TEST_F(CEObjectsInLevel, BarsShowTheFillFromTheFirstCEAndGoWithTheirObject)
{
    CEBomb& bomb = spawn<CEBomb>("CEBomb", "bomb", {600, 0, 600});
    CEReceiver& receiver = spawn<CEReceiver>("CEReceiver", "receiver", {600, 0, -600});
    // Bombs and chests use the prefix cec_, receivers cer_, with the object's name after it.
    // Checking that both names exist first gives meaning to the later check that one is gone; a
    // misspelt name would pass that check by itself.
    ASSERT_TRUE(bars->exists("cec_bomb_bar"));
    ASSERT_TRUE(bars->exists("cer_receiver_bar"));
    FloatingBar& bombBar = bars->get("cec_bomb_bar");
    EXPECT_EQ(bomb.getBar(), &bombBar);
    EXPECT_FALSE(bombBar.isVisible());
    // The bar hangs on the bomb's own scene node, so it follows the bomb without being moved
    // separately.
    EXPECT_EQ(bombBar.getNode(), bomb.getSceneNode());
    EXPECT_EQ(bombBar.getOffset(), Ogre::Vector3(0, 75, 0));
    EXPECT_EQ(bars->get("cer_receiver_bar").getOffset(), Ogre::Vector3(0, 125, 0));
    bomb.receiveCE(12.0f);
    EXPECT_TRUE(bombBar.isVisible());
    // Progress is the received CE divided by the capacity: 12 of 30 is 0.4, and the receiver's 10
    // of 40 is 0.25.
    EXPECT_FLOAT_EQ(bombBar.getProgress(), 0.4f);
    receiver.receiveCE(10.0f);
    EXPECT_FLOAT_EQ(bars->get("cer_receiver_bar").getProgress(), 0.25f);

    // A receiver a script removes takes its bar with it.
    level->removeObject("receiver");
    settle();
    EXPECT_FALSE(bars->exists("cer_receiver_bar"));
    // The bar left over is the bomb's, so removing the receiver took away its own bar and no
    // other.
    EXPECT_EQ(bars->size(), 1u);
}

// Saves a chest that is partly filled and a receiver that is full, because they come back
// differently: the first with a bar that carries on from its fill, the second without a bar.
TEST_F(CEObjectsInLevel, ReceiversKeepTheCETheyReceivedThroughASave)
{
    CEChest& saved = spawn<CEChest>("CEChest", "chest", {-600, 0, 600});
    saved.receiveCE(12.5f);
    CEReceiver& savedFull = spawn<CEReceiver>("CEReceiver", "full", {600, 0, -600});
    savedFull.receiveCE(40.0f);
    // The checks go on with the returned object, which is the one that was loaded, and no longer
    // with the reference from before the save.
    CEChest& chest = saveAndRestore(saved);
    EXPECT_FLOAT_EQ(chest.getCurrentCE(), 12.5f);
    ASSERT_NE(chest.getBar(), nullptr);
    EXPECT_FLOAT_EQ(chest.getBar()->getProgress(), 12.5f / 20.0f);
    EXPECT_FALSE(chest.getBar()->isVisible());
    EXPECT_TRUE(chest.getActor()->getGlobalPosition().positionEquals({-600, 0, 600}, 1.0f));
    // Before the save 12.5 CE cost 12 units and left 0.5 unpaid. The missing 7.5 now cost 8, so
    // the whole fill of 20 has cost exactly 20.
    EXPECT_EQ(chest.receiveCE(7.5f), 8);
    EXPECT_TRUE(chest.isFull());

    CEReceiver& full = saveAndRestore(savedFull);
    EXPECT_TRUE(full.isFull());
    EXPECT_EQ(full.receiveCE(5.0f), 0);
    EXPECT_EQ(full.getBar(), nullptr);
    EXPECT_FALSE(bars->exists("cer_full_bar"));
}

TEST_F(CEObjectsInLevel, AnAbsorberDrainsAPlayerWithinItsReachOnly)
{
    // Adds a second absorber type with a reach of 100 and no animation. The first list overrides
    // entries of the full set after it. The key absrobSpeed is spelt as the load error quotes it,
    // so a changed spelling here would no longer name that property.
    TestFiles::writeAll((data.path / "absorbers.xml").string(),
                        R"(<object_types><type name="StillAbsorber" blueprint="ce_absorber"><property_set>)" +
                            TestSupport::propertiesWith({{"animationName", ""}, {"absorbRadius", "100"}},
                                                        {{"meshName", "ce_absorber.mesh"},
                                                         {"animationName", "spin"},
                                                         {"ai_type", "obstacle"},
                                                         {"absorbRadius", "150"},
                                                         {"absrobSpeed", "5"},
                                                         {"collision_mesh", ""},
                                                         {"special_effect", ""},
                                                         {"material", "metal"}}) +
                            "</property_set></type></object_types>");
    blueprints->loadBlueprints((data.path / "absorbers.xml").string());
    const int health = player().getHealth();
    // Distances are taken from the player's middle.
    const float y = player().getPosition().y;
    // Reach 150 at 5 health a second, 120 away: five health a second.
    CEAbsorber& near = spawn<CEAbsorber>("CEAbsorber", "near", {120, y, 0});
    EXPECT_EQ(near.kind, ObjectKind::Absorber);
    EXPECT_EQ(running("ce_source_glow"), 1);
    ASSERT_NE(near.getAnimationState(), nullptr);
    // Without an animation named, it simply has none.
    CEAbsorber& still = spawn<CEAbsorber>("StillAbsorber", "still", {0, y, 90});
    EXPECT_EQ(still.getAnimationState(), nullptr);
    // A little over a second, so the sums of frame times surely pass five.
    run(1.1f);
    // Each absorber comes to 5 * 1.1 = 5.5 and takes 5 whole points, 10 together. This also shows
    // that each keeps its own fraction, since a shared sum of 11 would cost the player 11.
    EXPECT_EQ(player().getHealth(), health - 10);
    EXPECT_GT(near.getAnimationState()->getTimePosition(), 0.0f);

    // Both have to be gone before the last part; they would go on draining the player, and his
    // health could not show that the far one leaves him alone.
    level->removeObject("near");
    level->removeObject("still");
    settle();
    effects->update(0.001f);
    EXPECT_EQ(running("ce_source_glow"), 0);
    // At 160 the player is just outside the reach of 150, so a whole second must cost him nothing.
    spawn<CEAbsorber>("CEAbsorber", "far", {160, y, 0});
    run(1.0f);
    EXPECT_EQ(player().getHealth(), health - 10);
    EXPECT_EQ(TestKit::errorOf(
                  [&] {
                      level->getObject("far")->setPose({0, 0, 0}, Ogre::Quaternion::IDENTITY);
                  }),
              "Cannot move static object (CEAbsorber)");
}

// Each row changes one key of a set that is otherwise complete, so the refusal can be traced to
// that key. Keep the base sets valid: a second bad value could be reported first and hide the rule
// a row is meant to check.
TEST_F(CEObjectsInLevel, BadCEDataIsRefusedWhenItLoads)
{
    const TestSupport::Keys bomb = {{"meshName", "ce_bomb.mesh"},
                                    {"animationName", ""},
                                    {"ai_type", "obstacle"},
                                    {"col_type", "cyllinder"},
                                    {"size", "30 70 30"},
                                    {"breakFX", ""},
                                    {"maxCE", "30"},
                                    {"explosionSpeed", "900"},
                                    {"explosionRadius", "350"},
                                    {"explosionPower", "80"},
                                    {"material", "metal"}};
    const TestSupport::Keys chest = {
        {"meshName", "ce_chest.mesh"}, {"animationName", ""}, {"ai_type", "obstacle"}, {"col_type", "box"},
        {"size", "90 60 60"},          {"mass", "60"},        {"breakFX", ""},         {"maxCE", "20"},
        {"material", "metal"}};
    const TestSupport::Keys receiver = {{"meshName", "ce_receiver.mesh"}, {"animationName", ""},
                                        {"ai_type", "obstacle"},          {"maxCE", "40"},
                                        {"collision_mesh", ""},           {"material", "metal"}};
    const TestSupport::Keys absorber = {
        {"meshName", "ce_absorber.mesh"}, {"animationName", ""}, {"ai_type", "obstacle"},
        {"absorbRadius", "150"},          {"absrobSpeed", "5"},  {"collision_mesh", ""},
        {"special_effect", ""},           {"material", "metal"}};
    const auto keys = TestSupport::propertiesWith;
    // Zero and negative values get the same message, and a single zero among the three sizes is
    // enough to refuse a chest.
    expectRefused({
        {"ce_bomb", keys({{"maxCE", "0"}}, bomb), "Property \"maxCE\" must be above 0"},
        {"ce_chest", keys({{"maxCE", "-4"}}, chest), "Property \"maxCE\" must be above 0"},
        {"ce_receiver", keys({{"maxCE", "0"}}, receiver), "Property \"maxCE\" must be above 0"},
        {"ce_bomb", keys({{"col_type", "sphere"}}, bomb), "Property \"col_type\" must be \"box\" or"},
        {"ce_chest", keys({{"col_type", "tree_col"}}, chest), "Property \"col_type\" must be \"box\" or"},
        {"ce_bomb", keys({{"explosionRadius", "0"}}, bomb), "Property \"explosionRadius\" must be above 0"},
        {"ce_chest", keys({{"mass", "0"}}, chest), "Property \"mass\" must be above 0"},
        {"ce_chest", keys({{"size", "90 0 60"}}, chest), "Property \"size\" must be above 0"},
        {"ce_absorber", keys({{"absorbRadius", "0"}}, absorber), "Property \"absorbRadius\" must be above 0"},
        {"ce_absorber", keys({{"absrobSpeed", "-1"}}, absorber), "Property \"absrobSpeed\" must be above 0"},
        {"ce_receiver", keys({{"meshName", ""}}, receiver), "Property \"meshName\" must name something"},
    });
}
