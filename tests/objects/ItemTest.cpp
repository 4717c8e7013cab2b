// Pick-up items in a level: each kind gives what it gives exactly once however often the
// player's capsule is reported in its volume, only the player takes them, ammunition and
// health stay while they would be wasted, a scripted item runs its script where it lay, items
// spin and keep their spin through a save, and bad item data is refused when it loads.
#include "ErrorOf.h"
#include "objects/Item.h"
#include "objects/ObjectLevel.h"
#include "physics/Scene.h"
#include "player/Weapon.h"
#include <OgreSceneNode.h>

using namespace Tarvek;
using TestSupport::property;

namespace
{

// Places an item in a test level, reports the player's capsule to its trigger volume, and compares
// what the player then holds with whether the item leaves. Most touches call onCharacterEnter
// directly, so one entry can be reported several times; one test lets the physics step make the
// report. A picked item stays in the level until the next step, so its own state is read before
// settle. The members are public because the case table's lambdas reach them through an
// ItemsInLevel reference, which protected access from a derived test class would not allow.
class ItemsInLevel : public TestSupport::ObjectLevel
{
public:
    Item& place(const std::string& blueprint, const Ogre::Vector3& at, const std::string& script = "")
    {
        // The fixed name lets a test ask the level for "item" after the step, when the returned
        // reference may no longer be valid.
        return spawn<Item>(blueprint, "item", at, script);
    }
    // The platform reports the player's capsule in the volume (twice: an entry report can come
    // again before the item is deleted after the step).
    void touch(Item& item, int times = 2)
    {
        // No step runs between the reports, so the item is still there for the second one and has
        // to refuse it by itself.
        for (int i = 0; i < times; ++i)
            item.onCharacterEnter(item.getTrigger(), player().getCharacter());
    }
    // Reads the weapon from the registry, not from the player. The count is still the player's,
    // because the weapon he carries is that same object, as the grenade launcher case checks.
    int bullets(const std::string& weapon) { return weapons->getWeapon(weapon).getBulletCount(); }
};

} // namespace

TEST_F(ItemsInLevel, EachKindGivesOnceAndGoesOrStaysAsTheRulesSay)
{
    struct Case
    {
        const char* what;
        const char* blueprint;
        // Prepares the player before the item is placed; check later compares what he has after
        // the touches.
        std::function<void(ItemsInLevel&)> before;
        // True means the item is marked as picked and leaves with the next step; false means it
        // stays for when it can be used.
        bool taken;
        std::function<void(ItemsInLevel&)> check;
    };
    // A shotgun starts with 12 rounds, a box adds 12 and the gun holds 40. As each item is touched
    // twice, 12 + 12 proves a single gift where two would give 36, and 35 + 12 = 47 is cut to 40.
    // Health is alike: 50 + 52 is 102, while a second gift would reach the limit of 150.
    const std::vector<Case> cases = {
        {"shells for a carried gun", "AmmoShotgun", [](ItemsInLevel& t) { t.player().addWeapon("shotgun"); },
         true, [](ItemsInLevel& t) { EXPECT_EQ(t.bullets("shotgun"), 12 + 12); }},
        {"shells topping up a nearly full gun", "AmmoShotgun",
         [](ItemsInLevel& t) { t.player().addWeapon("shotgun").setBulletCount(35); }, true,
         [](ItemsInLevel& t) { EXPECT_EQ(t.bullets("shotgun"), 40); }},
        {"shells for a full gun", "AmmoShotgun",
         [](ItemsInLevel& t) { t.player().addWeapon("shotgun").setBulletCount(40); }, false,
         [](ItemsInLevel& t) { EXPECT_EQ(t.bullets("shotgun"), 40); }},
        {"shells for a gun not carried", "AmmoShotgun", [](ItemsInLevel&) {}, false,
         [](ItemsInLevel& t) { EXPECT_FALSE(t.player().hasWeapon("shotgun")); }},
        {"a new weapon", "WeaponGrenadeLauncher", [](ItemsInLevel&) {}, true,
         [](ItemsInLevel& t)
         {
             EXPECT_TRUE(t.player().hasWeapon("grenade_launcher"));
             EXPECT_EQ(t.player().getCurrentWeapon(), &t.weapons->getWeapon("grenade_launcher"));
             EXPECT_EQ(t.bullets("grenade_launcher"), 6);
         }},
        {"a weapon of a carried kind", "WeaponShotgun",
         [](ItemsInLevel& t) { t.player().addWeapon("shotgun"); }, true,
         [](ItemsInLevel& t) { EXPECT_EQ(t.bullets("shotgun"), 12 + 12); }},
        {"health at full health", "HealthPack", [](ItemsInLevel&) {}, false,
         [](ItemsInLevel& t) { EXPECT_EQ(t.player().getHealth(), t.player().getMaxHealth()); }},
        {"health one short of full", "HealthPack", [](ItemsInLevel& t) { t.player().hurt(1); }, true,
         [](ItemsInLevel& t) { EXPECT_EQ(t.player().getHealth(), t.player().getMaxHealth()); }},
        {"health after a heavy blow", "HealthPack", [](ItemsInLevel& t) { t.player().hurt(100); }, true,
         // 35 % of 150 is 52.
         [](ItemsInLevel& t) { EXPECT_EQ(t.player().getHealth(), 150 - 100 + 52); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Gives each case a fresh level, so no weapon or wound carries over. The order keeps the
        // calls paired: the first TearDown closes the SetUp the framework ran, and the framework's
        // own TearDown closes the last SetUp here.
        TearDown();
        SetUp();
        c.before(*this);
        Item& item = place(c.blueprint, {300, 0, 0});
        touch(item);
        c.check(*this);
        // Must come before settle, which deletes a taken item and leaves this reference dangling.
        // After it, only the name is used.
        EXPECT_EQ(item.isPicked(), c.taken);
        settle();
        EXPECT_EQ(level->hasObject("item"), !c.taken);
    }
}

TEST_F(ItemsInLevel, AScriptedItemRunsItsScriptOnceWhereItLay)
{
    writeScript("card.lua", "incVar('cards') spawnObjectAutoName('HealthPack', '')");
    vars->createVar("cards");
    Item& card = place("KeyCard", {250, 0, -120}, "card.lua");
    touch(card, 3);
    // Three reports must give one run: a script run per report would leave 3 here.
    EXPECT_EQ(vars->getVar("cards"), 1);
    settle();
    EXPECT_FALSE(level->hasObject("item"));
    // What the script spawned stands where the card lay.
    const GameObject* spawned = named("__auto_name__");
    ASSERT_NE(spawned, nullptr);
    EXPECT_TRUE(spawned->getPosition().positionEquals({250, 0, -120})) << spawned->getPosition();
}

TEST_F(ItemsInLevel, OnlyThePlayerWalkingInPicksItUp)
{
    // At full health the pack would stay whoever touched it, so without this wound the check on
    // the soldier would prove nothing.
    player().hurt(100);
    Item& pack = place("HealthPack", {300, 0, 0});
    // Another character (a soldier walking through) is ignored.
    NxCustomData soldier;
    soldier.kind = ObjectKind::Enemy;
    // Created right inside the pack's volume, so the next steps report a character that differs
    // from the player by its custom data. That data is a local variable, and the walker is
    // destroyed before it goes out of scope.
    Physics::Character* walker =
        scene->createCharacter("walker", Physics::Pose({300, 90, 0}),
                               "stepoffset: 20, slopelimit: 0.7854, type: capsule, dimensions: 30 120 30");
    walker->setCustomData(&soldier);
    run(0.1f);
    EXPECT_FALSE(pack.isPicked());
    scene->destroyCharacter(walker);

    // The player's capsule entering the volume through the physics step takes it.
    player().setPose({300, 0, 0}, Ogre::Quaternion::IDENTITY);
    // Here nothing calls the handler directly: the physics step itself has to notice the player in
    // the volume and report him.
    run(0.1f);
    EXPECT_FALSE(level->hasObject("item"));
    EXPECT_EQ(player().getHealth(), 150 - 100 + 52);
}

TEST_F(ItemsInLevel, ItemsSpinInPlaceAndKeepTheirSpinThroughASave)
{
    Item& item = place("AmmoShotgun", {-200, 0, 300});
    EXPECT_EQ(item.kind, ObjectKind::Item);
    EXPECT_EQ(item.getActor(), nullptr);
    // An item has no body and is not meant to be moved once placed, so setPose throws.
    EXPECT_THROW(item.setPose({0, 0, 0}, Ogre::Quaternion::IDENTITY), GameError);
    // 25 updates of 0.02 make half a second, and 180 degrees a second turn that into 90. Updating
    // the item directly keeps the time exact.
    for (int i = 0; i < 25; ++i)
        item.update(0.02f);
    // Half a turn a second, clockwise seen from above: a quarter turn in half a second.
    const Ogre::Quaternion quarter(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y);
    EXPECT_TRUE(item.getSceneNode()->getOrientation().equals(quarter, Ogre::Degree(0.5f)));
    EXPECT_TRUE(item.getPosition().positionEquals({-200, 0, 300}));

    const std::unique_ptr<TiXmlElement> saved = item.serialize();
    level->removeObject("item");
    // The old item has to be gone before a new one is registered under the same name.
    settle();
    level->getRegistry().addObject(blueprints->getBlueprint("AmmoShotgun").createObject("item"));
    Item& restored = dynamic_cast<Item&>(*level->getObject("item"));
    // The new item was created without a position, so both the place of its trigger and its turn
    // have to come from the saved element.
    restored.deserialize(*saved);
    EXPECT_TRUE(restored.getSceneNode()->getOrientation().equals(quarter, Ogre::Degree(0.5f)));
    EXPECT_TRUE(restored.getTrigger()->getGlobalPosition().positionEquals({-200, 0, 300}));
}

TEST_F(ItemsInLevel, BadItemDataIsRefusedWhenItLoads)
{
    // Holds the keys most rows share. The trigger radius is left out because rows vary it, and the
    // row with an empty mesh name writes its keys in full, since this string already sets a mesh.
    const std::string common = property("meshName", "ammo_box.mesh") + property("triggerHeight", "70") +
                               property("ai_type", "obstacle") + property("material", "metal");
    const struct
    {
        const char* blueprint;
        std::string keys;
        const char* message;
    } blueprintCases[] = {
        {"item_ammo",
         common + property("triggerRadius", "0") + property("weaponName", "shotgun") +
             property("amount", "5"),
         "Property \"triggerRadius\" must be above 0"},
        {"item_ammo",
         common + property("triggerRadius", "70") + property("weaponName", "shotgun") +
             property("amount", "-5"),
         "Property \"amount\" must be above 0"},
        {"item_weapon", common + property("triggerRadius", "70") + property("weaponName", ""),
         "Property \"weaponName\" must name something"},
        {"item_health",
         property("meshName", "") + property("triggerRadius", "70") + property("triggerHeight", "70") +
             property("ai_type", "obstacle") + property("material", "metal") + property("healthAmount", "20"),
         "Property \"meshName\" must name something"},
        {"item_health", common + property("triggerRadius", "70") + property("healthAmount_hard", "20"),
         "Property \"healthAmount\" doesn't exist"},
    };
    // The last row gives only healthAmount_hard and is refused for the missing healthAmount: the
    // variant does not replace the plain key.
    for (const auto& c : blueprintCases)
    {
        SCOPED_TRACE(c.message);
        const std::string file = (data.path / "bad_types.xml").string();
        TestFiles::writeAll(file, std::string("<object_types><type name=\"Bad\" blueprint=\"") + c.blueprint +
                                      "\"><property_set>" + c.keys + "</property_set></type></object_types>");
        const std::string message = TestKit::errorOf([&] { blueprints->loadBlueprints(file); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // The error also has to name the file and the type, so that whoever edits the data can
        // find the entry.
        EXPECT_NE(message.find(file + ", type \"Bad\""), std::string::npos) << message;
    }

    // Placed items: a weapon the registry lacks, a scripted item without its script, a script
    // leaving the level's folder.
    TestFiles::writeAll(data.path / "more_types.xml",
                        "<object_types><type name=\"Rifle\" blueprint=\"item_weapon\"><property_set>" +
                            common + property("triggerRadius", "70") + property("weaponName", "railgun") +
                            "</property_set></type></object_types>");
    // This load must succeed: a weapon name is only required to be non-empty here, and whether the
    // registry knows "railgun" comes out when the item is placed.
    blueprints->loadBlueprints((data.path / "more_types.xml").string());
    EXPECT_NE(TestKit::errorOf(
                  [&] {
                      place("Rifle", {0, 0, 500});
                  })
                  .find("\"railgun\" weapon type doesn't exist"),
              std::string::npos);
    // The type itself is valid; what is missing is the script each placed KeyCard must bring, so
    // the error comes from spawning.
    EXPECT_NE(TestKit::errorOf(
                  [&] {
                      spawn<Item>("KeyCard", "card", {0, 0, 600});
                  })
                  .find("has no \"script\""),
              std::string::npos);
    EXPECT_NE(TestKit::errorOf(
                  [&] {
                      spawn<Item>("KeyCard", "card2", {0, 0, 700}, "../../../x.lua");
                  })
                  .find("leaves its folder"),
              std::string::npos);
}
