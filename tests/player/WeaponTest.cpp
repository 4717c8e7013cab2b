// Weapons: the weapons file and its errors, the trigger's cadence, aiming, spread,
// ammunition and its cap, endless ammunition, and saving.
#include "ShotScene.h"
#include "core/Error.h"
#include "player/BulletManager.h"
#include "player/IWeaponOwner.h"
#include "player/Weapon.h"
#include "player/WeaponManager.h"
#include "player/WeaponShootAC.h"
#include "player/WeaponTrigger.h"
#include "player/WeaponType.h"
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <utility>

using namespace Tarvek;
using TestSupport::MaterialType;
using TestSupport::Target;

namespace
{

using Keys = std::vector<std::pair<std::string, std::string>>;

// Every key of a weapon type in file order, with workable values.
Keys baseKeys(int index)
{
    // The values agree with the rest of the fixture: "slug" is the bullet type in the
    // constructor's bullets.xml, "muzzle" is one of the scene's effects, and the initial count 20
    // lies below the cap of 50. The first test drops these keys one after another and expects a
    // refusal that names the dropped key, so a key added here must be one the loader insists on.
    return {{"meshName", "test_gun.mesh"},
            {"shootingPos", "10 0 0"},
            {"shootingRate", "4"},
            {"maxBulletCount", "50"},
            {"initialBulletCount", "20"},
            {"bulletName", "slug"},
            {"shootAnimation", "shoot"},
            {"restAnimation", "rest"},
            {"safeRestAnimation", "safe"},
            {"shootTime", "0.1"},
            {"shootEffect", "muzzle"},
            {"index", std::to_string(index)},
            {"imageInterface", "big"},
            {"miniImageNomalInterface", "mini"},
            {"miniImageSelectedInterface", "mini_on"},
            {"numBullets", "1"},
            {"bulletAngle", "0"}};
}

// A "weapon" element: the base keys, with `changes` replacing or (with an empty value
// "-") removing some of them.
std::string weapon(const std::string& name, int index, const Keys& changes = {})
{
    std::string text = "<weapon name=\"" + name + "\"><property_set>";
    // The pair is copied out of the list, so a change can overwrite the value here. A change whose
    // key is not among the base keys has no effect at all, so a misspelt key in a test silently
    // leaves the default in place. If a key is listed twice, the later entry wins.
    for (auto [key, value] : baseKeys(index))
    {
        for (const auto& change : changes)
        {
            if (change.first == key)
                value = change.second;
        }
        if (value != "-")
            text += "<property name=\"" + key + "\" value=\"" + value + "\"/>";
    }
    return text + "</property_set></weapon>";
}

// An owner with a fixed muzzle node and a settable facing. It doesn't switch weapons when asked
// to, but counts the requests, so a test can tell when a weapon asked for the next one.
class Holder : public IWeaponOwner
{
public:
    // The node belongs to the scene manager, and its name must be unique there, so a second holder
    // in the same scene would fail to build.
    explicit Holder(Ogre::SceneManager& scene)
        : node(scene.getRootSceneNode()->createChildSceneNode("muzzle"))
    {
    }
    Ogre::SceneNode* getShootingNode() const override { return node; }
    Ogre::Quaternion getOrientation() const override { return facing; }
    void nextWeapon() override { ++changes; }

    Ogre::SceneNode* node;
    Ogre::Quaternion facing = Ogre::Quaternion::IDENTITY;
    int changes = 0;
};

// Fixture with bullets loaded and a holder ready, but no weapons yet: a test calls load() with the
// entries it needs, then setOwner() on a weapon before shooting. Requested bullets end up in the
// bullet manager, where shots() reads them back as directions.
class WeaponTest : public ::testing::Test
{
protected:
    WeaponTest()
    {
        // The one bullet type, "slug", matches the default bulletName. The tests compare
        // normalised directions, so the speed only has to be above zero.
        const std::string bullets =
            "<bullets><bullet name=\"slug\" type=\"particle\"><property_set>"
            "<property name=\"particleSystem\" value=\"test_tracer\"/><property name=\"power\" value=\"5\"/>"
            "<property name=\"speed\" value=\"1000\"/><property name=\"maxDistance\" value=\"5000\"/>"
            "<property name=\"enemyBullet\" value=\"false\"/><property name=\"orientCollisionFX\" "
            "value=\"false\"/>"
            "<property name=\"defaultCollisionFX\" value=\"hit_default\"/>"
            "<property name=\"explodesOnImpact\" value=\"false\"/></property_set></bullet></bullets>";
        bulletManager = std::make_unique<BulletManager>(scene.context, scene.ogre.scene(), scene.physicsScene,
                                                        scene.write("bullets.xml", bullets));
        scene.context.provide(*bulletManager);
        // Puts the muzzle at the same height as the aim ray, which runs along z at y = 100.
        holder.node->setPosition(0, 100, 0);
    }
    ~WeaponTest() override
    {
        // The destructor body runs before the members are destroyed, so both managers go while the
        // scene, physics and effects they were built with still exist.
        weapons.reset();
        bulletManager.reset();
    }
    // Replaces the weapons with those of a new file made from the given elements. A refused file
    // throws GameError out of here and leaves the weapons pointer null.
    void load(const std::string& entries)
    {
        // The old weapons must go first. Assigning over them would build the new manager while the
        // old entities still exist, and a second "weapon_gun" would clash, because entity names
        // are unique in a scene manager.
        weapons.reset();
        weapons =
            std::make_unique<WeaponManager>(scene.context, scene.ogre.scene(), scene.physicsScene,
                                            scene.write("weapons.xml", "<weapons>" + entries + "</weapons>"));
        scene.context.provide(*weapons);
        // The aim is read anew at each call, so a test may change the member after loading.
        weapons->setAimSource(
            [this](Ogre::Ray& ray)
            {
                ray = aim;
                return true;
            });
    }
    // The directions of the bullets requested so far (made into bullets and forgotten).
    std::vector<Ogre::Vector3> shots()
    {
        // A step of zero seconds turns the requests into bullets without letting them travel, so
        // they can't reach a target before their velocity is read.
        bulletManager->update(0.0f);
        std::vector<Ogre::Vector3> directions;
        for (const auto& bullet : bulletManager->getBullets())
            directions.push_back(bullet->getVelocity().normalisedCopy());
        // Without this the next call would report these bullets again, and a check such as "an
        // empty weapon fires nothing" would fail.
        bulletManager->clear();
        return directions;
    }

    // Declared first so that it is built before, and destroyed after, the managers and the holder,
    // which use its scene.
    TestSupport::ShotScene scene;
    std::unique_ptr<BulletManager> bulletManager;
    std::unique_ptr<WeaponManager> weapons;
    Holder holder{scene.ogre.scene()};
    // Starts 500 units behind the muzzle's plane and points along +Z, while the holder faces +X by
    // default. A shot that follows the aim is thus easy to tell from one that follows the facing.
    Ogre::Ray aim{Ogre::Vector3(0, 100, -500), Ogre::Vector3(0, 0, 1)};
};

} // namespace

TEST_F(WeaponTest, BadWeaponFilesNameTheFileTheWeaponAndTheFault)
{
    const std::string file = (scene.dir.path / "weapons.xml").string();
    // The suffix expected once the loader knows which weapon it is reading. Entries in the list
    // below without it check just the start of the message, or a place given by element number.
    const std::string place = " (in " + file + ", weapon \"gun\")";
    std::vector<std::pair<std::string, std::string>> cases;
    // Every key is required.
    for (const auto& key : baseKeys(0))
        cases.push_back(
            {weapon("gun", 0, {{key.first, "-"}}), "Property \"" + key.first + "\" doesn't exist" + place});
    // Each entry breaks one rule and keeps the others. 60 initial bullets exceed the default cap
    // of 50; a lone weapon may only have index 0, so 1 is out of range; and the twice defined
    // "gun" uses indices 0 and 1, so that the name is the sole clash.
    const std::vector<std::pair<std::string, std::string>> more = {
        {weapon("gun", 0, {{"shootingRate", "0"}}), "\"shootingRate\" must be above 0" + place},
        {weapon("gun", 0, {{"shootingRate", "fast"}}),
         "Property \"shootingRate\" has the malformed value \"fast\""},
        {weapon("gun", 0, {{"initialBulletCount", "60"}}), "initialBulletCount <= maxBulletCount" + place},
        {weapon("gun", 0, {{"numBullets", "-1"}}), "\"numBullets\" must not be negative" + place},
        {weapon("gun", 0, {{"shootEffect", "no_such_effect"}}),
         "Special effect \"no_such_effect\" not found." + place},
        {weapon("gun", 0, {{"meshName", "no_such.mesh"}}), "can't show the mesh \"no_such.mesh\""},
        {weapon("gun", 1), "Property \"index\" is 1 but must be 0 to 0" + place},
        {weapon("gun", 0) + weapon("other", 0), "Property \"index\" 0 is also used by weapon \"gun\""},
        {weapon("gun", 0) + weapon("gun", 1), "Weapon \"gun\" is defined twice" + place},
        {"<weapon><property_set/></weapon>",
         "no \"name\" attribute (in " + file + ", \"weapon\" element number 1)"},
        {"<weapon name=\"gun\"/>", "\"weapon\" element has no \"property_set\" child" + place},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    for (const auto& [entries, message] : cases)
    {
        try
        {
            load(entries);
            ADD_FAILURE() << "accepted: " << entries;
        }
        catch (const GameError& e)
        {
            // A substring search, since several expected texts are only part of the full message.
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        // A refused file leaves no entity behind: the next load may make the same names.
        EXPECT_FALSE(scene.ogre.scene().hasEntity("weapon_gun"));
    }
    // Broken XML fails before any weapon can be named, so only the file's path is required in the
    // message.
    try
    {
        load("<weapons");
        ADD_FAILURE() << "accepted bad XML";
    }
    catch (const GameError& e)
    {
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
}

TEST_F(WeaponTest, BulletsThatAWeaponFiresMustExistWhenTheBulletsLoad)
{
    // Loading the weapons succeeds although no "laser" bullet exists. The name is checked against
    // the bullet types later, by requireBulletTypesOf().
    load(weapon("gun", 0, {{"bulletName", "laser"}}));
    const std::string path = (scene.dir.path / "bullets.xml").string();
    bulletManager.reset();
    try
    {
        // Reads the same bullets.xml that the fixture's constructor wrote, which defines "slug"
        // alone.
        bulletManager =
            std::make_unique<BulletManager>(scene.context, scene.ogre.scene(), scene.physicsScene, path);
        bulletManager->requireBulletTypesOf(*weapons);
        ADD_FAILURE() << "a weapon's missing bullet type was accepted";
    }
    catch (const GameError& e)
    {
        EXPECT_EQ(std::string(e.what()),
                  "Bullet type \"laser\" of weapon \"gun\" doesn't exist (in " + path + ")");
    }
}

TEST_F(WeaponTest, TheRegistryMakesOneWeaponPerTypeAndSavesThem)
{
    load(weapon("pistol", 0, {{"maxBulletCount", "9999"}, {"initialBulletCount", "9999"}}) +
         weapon("shotgun", 1, {{"numBullets", "6"}, {"bulletAngle", "0.1"}}));
    ASSERT_EQ(weapons->getWeapons().size(), 2u);
    Weapon& shotgun = weapons->getWeapon("shotgun");
    // Compares addresses: the weapon must refer to the registry's own type object, not to an equal
    // copy.
    EXPECT_EQ(&shotgun.getType(), &weapons->getWeaponType("shotgun"));
    EXPECT_EQ(shotgun.getIndex(), 1);
    // The shotgun's entry doesn't change the ammunition, so this is the default initial count.
    EXPECT_EQ(shotgun.getBulletCount(), 20);
    EXPECT_EQ(shotgun.getEntity()->getName(), "weapon_shotgun");
    EXPECT_EQ(shotgun.getOwner(), nullptr);
    EXPECT_EQ(shotgun.getPickUpInLevel(), "");
    EXPECT_EQ(shotgun.getShootAnimation(), "shoot");
    EXPECT_EQ(shotgun.getRestAnimation(), "rest");
    EXPECT_EQ(shotgun.getType().getShootingPos(), Ogre::Vector3(10, 0, 0));
    EXPECT_EQ(shotgun.getType().getMiniImageNormalInterface(), "mini");
    for (const auto& [call, message] :
         std::vector<std::pair<std::function<void()>, std::string>>{
             {[&] { weapons->getWeapon("rifle"); }, "\"rifle\" weapon doesn't exist"},
             {[&] { weapons->getWeaponType("rifle"); }, "\"rifle\" weapon type doesn't exist"}})
    {
        try
        {
            call();
            ADD_FAILURE() << message;
        }
        catch (const GameError& e)
        {
            EXPECT_EQ(e.what(), message);
        }
    }

    // A weapon saves its kind, ammunition and origin; a type saves every key it read.
    shotgun.setPickUpInLevel("level01");
    // 13 differs from the initial 20, and the count is set to 0 after saving, so reading 13 back
    // proves that it came from the saved element.
    shotgun.setBulletCount(13);
    const std::unique_ptr<TiXmlElement> saved = shotgun.serialize();
    EXPECT_STREQ(saved->Value(), "weapon");
    EXPECT_STREQ(saved->Attribute("name"), "shotgun");
    EXPECT_STREQ(saved->Attribute("pickUpInLevel"), "level01");
    shotgun.setBulletCount(0);
    shotgun.deserialize(*saved);
    EXPECT_EQ(shotgun.getBulletCount(), 13);
    // A type built outside the registry and filled from the saved element. It checks both changed
    // keys (6 and 0.1) and one left at its default.
    WeaponType copy("shotgun");
    copy.deserialize(*shotgun.getType().serialize());
    EXPECT_EQ(copy.getNumBullets(), 6);
    EXPECT_FLOAT_EQ(copy.getBulletAngle(), 0.1f);
    EXPECT_EQ(copy.getIndex(), 1);
    EXPECT_EQ(copy.getMiniImageSelectedInterface(), "mini_on");

    // Destroying the registry must also remove its entities from the scene; load() depends on that
    // when it reuses a weapon name.
    weapons.reset();
    EXPECT_FALSE(scene.ogre.scene().hasEntity("weapon_shotgun"));
}

TEST_F(WeaponTest, TheTriggerFiresAtTheRateAndAPressFiresAtOnceWhenReady)
{
    // Rate 4: one interval is 0.25 s. Each step: press (p), release (r) or hold for dt seconds.
    struct Step
    {
        char action;
        // Ignored for a press, which takes no time.
        float dt;
        bool fires;
    };
    // The times add up to values clear of 0.25, so rounding can't decide a result. In the second
    // case the trigger fires at 0, is pressed again at 0.1 and held to 0.2 without a shot, then
    // fires at 0.3. In the long frame case 0.9 s spans more than three intervals but gives one
    // shot, and the 0.01 s after it gives none, so the surplus isn't paid out later.
    const std::vector<std::pair<const char*, std::vector<Step>>> cases = {
        {"a new trigger is ready",
         {{'p', 0, true}, {'h', 0.2f, false}, {'h', 0.1f, true}, {'h', 0.3f, true}}},
        {"a press within the interval waits for it",
         {{'p', 0, true}, {'r', 0.1f, false}, {'p', 0, false}, {'h', 0.1f, false}, {'h', 0.1f, true}}},
        {"press after a long pause fires at once",
         {{'r', 1.0f, false}, {'p', 0, true}, {'h', 0.2f, false}, {'h', 0.1f, true}}},
        {"tapping faster than the rate does not fire faster",
         {{'r', 0.3f, false}, {'p', 0, true}, {'r', 0.1f, false}, {'p', 0, false}, {'h', 0.2f, true}}},
        {"a long frame makes one shot",
         {{'r', 0.3f, false}, {'p', 0, true}, {'h', 0.9f, true}, {'h', 0.01f, false}}},
        {"released trigger never fires", {{'r', 0.3f, false}, {'r', 0.3f, false}, {'r', 5.0f, false}}},
    };
    for (const auto& [name, steps] : cases)
    {
        // A fresh trigger per case, so no waiting time carries over from the case before.
        WeaponTrigger trigger;
        bool held = false;
        int number = 0;
        for (const Step& step : steps)
        {
            ++number;
            bool fired = false;
            if (step.action == 'p')
            {
                held = true;
                fired = trigger.press(4.0f);
            }
            else
            {
                held = step.action == 'h';
                // Time also passes while the trigger is released; that is how a press after a
                // pause can fire at once.
                fired = trigger.advance(step.dt, 4.0f, held);
            }
            EXPECT_EQ(fired, step.fires) << name << ", step " << number;
        }
    }
}

TEST_F(WeaponTest, ShotsFlyTowardsTheAimedPointOrAlongTheFacingWhenNothingIsAimedAt)
{
    // The count starts at 9999 and must still equal Weapon::EndlessBullets after the three shots
    // below.
    load(weapon("pistol", 0, {{"maxBulletCount", "9999"}, {"initialBulletCount", "9999"}}));
    Weapon& pistol = weapons->getWeapon("pistol");
    pistol.setOwner(&holder);
    // Nothing under the aim: along the holder's +X, here turned to face -Z.
    holder.facing = Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    // A turn of 90 degrees about +Y carries +X to -Z, the opposite of the aim ray's direction, so
    // following the ray by mistake would show.
    pistol.shoot();
    std::vector<Ogre::Vector3> directions = shots();
    ASSERT_EQ(directions.size(), 1u);
    EXPECT_TRUE(directions[0].positionEquals({0, 0, -1}, 1e-4f));
    EXPECT_EQ(scene.takeEffects(), std::vector<std::string>{"muzzle"});

    // A target under the aim (the aim ray runs along z at height 100 through x = 0): the shot
    // leaves the muzzle at (0, 100, 0) for the target's near face at z = 350.
    MaterialType wood("wood");
    Target target("target", &wood);
    // The box is 100 units wide and centred at z = 400, so it spans z = 350 to 450 and the ray
    // meets it at (0, 100, 350).
    target.place(*scene.physicsScene, {0, 100, 400}, ObjectKind::Enemy);
    holder.node->setPosition(0, 0, 0); // the muzzle below the aim: the shot climbs towards the point
    pistol.shoot();
    directions = shots();
    ASSERT_EQ(directions.size(), 1u);
    // From the muzzle at the origin the direction is (0, 100, 350) normalised, about (0, 0.275,
    // 0.962). A shot merely parallel to the aim ray would be (0, 0, 1) and fail.
    EXPECT_TRUE(directions[0].positionEquals(Ogre::Vector3(0, 100, 350).normalisedCopy(), 1e-4f));

    // Kinds a shot cannot strike do not catch the aim either.
    target.kind = ObjectKind::Player;
    // The box still stands in the ray's way, but as a Player it is passed over, and the shot falls
    // back to the holder's facing.
    pistol.shoot();
    directions = shots();
    EXPECT_TRUE(directions[0].positionEquals({0, 0, -1}, 1e-4f));
    // Endless ammunition stays endless.
    EXPECT_EQ(pistol.getBulletCount(), Weapon::EndlessBullets);
}

TEST_F(WeaponTest, EachShotSpreadsItsBulletsWithinTheBulletAngle)
{
    struct Case
    {
        int numBullets;
        float angle;
    };
    // Covers a single bullet, two spreading groups and a weapon that fires no bullets at all.
    for (const Case& c : {Case{1, 0.3f}, Case{6, 0.15f}, Case{0, 0.1f}, Case{12, 0.5f}})
    {
        load(
            weapon("gun", 0,
                   {{"numBullets", std::to_string(c.numBullets)}, {"bulletAngle", std::to_string(c.angle)}}));
        Weapon& gun = weapons->getWeapon("gun");
        // Every load makes new weapon objects, so the owner has to be set again.
        gun.setOwner(&holder);
        gun.shoot();
        const std::vector<Ogre::Vector3> directions = shots();
        ASSERT_EQ(directions.size(), static_cast<size_t>(c.numBullets)) << c.numBullets;
        for (const Ogre::Vector3& direction : directions)
        {
            // The holder faces +X and the aim ray meets nothing, so +X is the centre of the
            // spread.
            const float off = direction.angleBetween(Ogre::Vector3::UNIT_X).valueRadians();
            EXPECT_LE(off, c.angle + 1e-4f) << c.numBullets;
            if (c.numBullets == 1)
            {
                EXPECT_NEAR(off, 0.0f, 1e-4f); // a single bullet is never spread
            }
        }
        if (c.numBullets > 2)
        {
            // Comparing the first two bullets catches a weapon that sends them all the same way,
            // which the angle limit above would accept.
            EXPECT_FALSE(directions[0].positionEquals(directions[1], 1e-6f)) << "no spread at all";
        }
        // Every shot uses one bullet and shows the muzzle effect, even one with no bullets in it.
        EXPECT_EQ(gun.getBulletCount(), 19);
        EXPECT_EQ(scene.takeEffects(), std::vector<std::string>{"muzzle"});
    }
}

TEST_F(WeaponTest, AmmunitionIsCappedAndAnEmptyWeaponHandsOverToTheNext)
{
    load(weapon("gun", 0, {{"maxBulletCount", "30"}, {"initialBulletCount", "2"}}));
    Weapon& gun = weapons->getWeapon("gun");
    struct Case
    {
        int start;
        int added;
        int result;
    };
    // With a cap of 30, 2 + 10 stays at 12, 25 + 10 is cut from 35 to 30, a full weapon gains
    // nothing, and 0 + 30 lands exactly on the cap.
    for (const Case& c :
         {Case{2, 10, 12}, Case{25, 10, 30}, Case{30, 1, 30}, Case{0, 30, 30}, Case{0, 45, 30}})
    {
        gun.setBulletCount(c.start);
        gun.addBullets(c.added);
        EXPECT_EQ(gun.getBulletCount(), c.result) << c.start << " + " << c.added;
    }

    // No holder: nothing happens.
    gun.setBulletCount(2);
    // Without an owner the call must not use up ammunition either, so the count stays at 2.
    gun.shoot();
    EXPECT_EQ(gun.getBulletCount(), 2);
    gun.setOwner(&holder);
    gun.shoot();
    // One bullet is left after this first shot, so the holder isn't asked to change yet.
    EXPECT_EQ(holder.changes, 0);
    gun.shoot(); // the last bullet: the holder changes weapons after it is fired
    // Both shots are collected together, which shows that the last bullet is still fired although
    // the holder was asked to change weapons.
    EXPECT_EQ(shots().size(), 2u);
    EXPECT_EQ(gun.getBulletCount(), 0);
    EXPECT_EQ(holder.changes, 1);
    gun.shoot(); // empty: no bullet, no effect, no change
    EXPECT_TRUE(shots().empty());
    // Still 1: firing an already empty weapon must not ask for another change.
    EXPECT_EQ(holder.changes, 1);
    scene.takeEffects();

    // A save edited beyond the limits comes back within them.
    const std::unique_ptr<TiXmlElement> saved = gun.serialize();
    // The saved state is a property_set of name and value entries; only the bulletCount entry is
    // altered.
    for (TiXmlElement* entry = saved->FirstChildElement("property_set")->FirstChildElement(); entry;
         entry = entry->NextSiblingElement())
    {
        if (std::string(entry->Attribute("name")) == "bulletCount")
            entry->SetAttribute("value", "500");
    }
    gun.deserialize(*saved);
    // The count was 0 before loading, so 30 shows that the saved 500 was read and then cut to the
    // cap.
    EXPECT_EQ(gun.getBulletCount(), 30);
}
