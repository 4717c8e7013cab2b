// The level's life cycle without a window: loading a level folder, the registries, the
// per-frame update, removal after the physics step, saving and loading, quick loads,
// line-of-sight tests, and the demo level itself.
#include "ai/LevelSight.h"
#include "ai/NavGraph.h"
#include "ErrorOf.h"
#include "Level01World.h"
#include "ingame/LevelWorld.h"
#include "TestFiles.h"
#include "core/AutoIncrement.h"
#include "core/Error.h"
#include "core/DataError.h"
#include "data/MeshManager.h"
#include "data/ObjectTypeManager.h"
#include "GameServices.h"
#include "ingame/BlueprintClasses.h"
#include "core/AnimationCallback.h"
#include "core/DataPath.h"
#include "effects/DynamicLight.h"
#include "effects/SpecialEffectLibrary.h"
#include "effects/SpecialEffectManager.h"
#include "energy/FloatingBar.h"
#include "player/WeaponManager.h"
#include "data/PropertySet.h"
#include "frontend/ProfileManager.h"
#include "physics/PhysicsTestKit.h"
#include "effects/ExplosionManager.h"
#include "world/Level.h"
#include "data/Difficulty.h"
#include "script/NoScriptHooks.h"
#include "world/PhysicsListener.h"
#include "world/Terrain.h"
#include <OgreControllerManager.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <tinyxml.h>

using namespace Tarvek;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using TestKit::errorOf;
namespace fs = std::filesystem;

namespace
{

// What the probe objects did, in order: "init:<name>", "load:<name>", "update:<name>", "delete:<name>".
std::vector<std::string> gJournal;

// Picks the entries of one kind and keeps the order they were written in: with "load", the entry
// "load:zed" gives "zed" and "update:zed" is passed over.
std::vector<std::string> journalOf(const char* what)
{
    std::vector<std::string> names;
    const std::string prefix = std::string(what) + ":";
    // rfind with start 0 can match at the very beginning only, so an object whose name happens to
    // contain the prefix is not picked up.
    for (const std::string& entry : gJournal)
        if (entry.rfind(prefix, 0) == 0)
            names.push_back(entry.substr(prefix.size()));
    return names;
}

// A blueprint class standing in for the game's own: its objects take the kind bits of the
// "kind" key and, with a "size", a kinematic box body.
class ProbeType : public ObjectType
{
public:
    using ObjectType::ObjectType;
    std::unique_ptr<ObjectType> create(const std::string& name) const override
    {
        return std::make_unique<ProbeType>(name);
    }
    std::unique_ptr<GameObject> createObject(const std::string& name) const override;
    // As the real breakable objects are.
    bool isDestructible() const override { return getKind() == "breakable_object"; }
    // The "kind" key has to be in the blueprint, as it is read without asking first. A missing
    // "size" becomes 0, which Probe::place takes to mean that the object gets no physics body.
    void load(const TiXmlElement& element) override
    {
        const PropertySet properties = readProperties(element);
        kindBits = properties.get("kind").asInt();
        size = properties.has("size") ? properties.get("size").asReal() : 0.0f;
        readAIType(properties);
    }
    int kindBits = 0;
    float size = 0;
};

// A game object that writes each step of its life to gJournal, so tests can check which calls came
// and in what order. Its removeOnUpdate list makes it remove other objects in the middle of a
// level update.
class Probe : public GameObject
{
public:
    Probe(const std::string& name, const ProbeType* type) : GameObject(name, type) { kind = type->kindBits; }
    // Written when the object is really destroyed, not when its removal is asked for. The removal
    // test depends on that difference.
    ~Probe() override { gJournal.push_back("delete:" + mName); }

    // Saves the two values deserialize() reads back; the two have to change together. The update
    // count shows after a load whether an object came back with its state or started afresh at 0.
    std::unique_ptr<TiXmlElement> serialize() const override
    {
        PropertySet properties;
        properties.add("position", position);
        properties.add("updates", updates);
        return makeObjectElement(properties);
    }
    // Journals "load" where initialize() journals "init", so a test can tell an object restored
    // from a save from one made new out of a level file.
    void deserialize(const TiXmlElement& element) override
    {
        const PropertySet properties = PropertySet::fromChildOf(element);
        place(properties.get("position").asVector3());
        updates = properties.get("updates").asInt();
        gJournal.push_back("load:" + mName);
    }
    // The position is required and read first: without it the error leaves from here and no "init"
    // entry is written. The script is optional.
    void initialize(const TiXmlElement& element) override
    {
        const PropertySet properties = PropertySet::fromChildOf(element);
        place(properties.get("position").asVector3());
        if (properties.has("script"))
            mScript = properties.get("script").asString();
        gJournal.push_back("init:" + mName);
    }
    // The removals go through the level while it is still updating its objects. Names may repeat
    // in the list, and an object listed here may still have its own update to come in the same
    // frame.
    void update(float) override
    {
        ++updates;
        gJournal.push_back("update:" + mName);
        for (const std::string& name : removeOnUpdate)
            Level::getSingleton().removeObject(name);
    }
    Ogre::Vector3 getPosition() const override { return position; }
    int getAIType() const override { return mType->getAIType(); }

    std::vector<std::string> removeOnUpdate;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    int updates = 0;

private:
    // Used by both initialize() and deserialize(), so new and restored objects get their bodies
    // the same way. It needs a physics scene called "Main", which SetUp() creates. Of the test
    // blueprints just Door has a size (100), so the door is the one object with an actor.
    void place(const Ogre::Vector3& at)
    {
        position = at;
        const float size = static_cast<const ProbeType*>(mType)->size;
        if (size > 0)
            setActor(Physics::World::getSingleton().getScene("Main")->createActor(
                mName, Physics::CubeShape(size), Physics::Pose(at), "kinematic: yes"));
    }
};

// Defined down here because it needs the complete Probe class. The object keeps a pointer to this
// blueprint and uses it for its AI type and its body size, so the blueprints have to outlive the
// objects made from them.
std::unique_ptr<GameObject> ProbeType::createObject(const std::string& name) const
{
    return std::make_unique<Probe>(name, this);
}

// Builds one entry of object_types.xml. The kind is written in decimal: the door's 0x20 becomes
// value="32". The size property is left out when the pointer is null, which gives objects without
// a body. Values are pasted in as they are, so they must not contain XML special characters.
std::string blueprint(const char* name, const char* category, int kind, const char* aiType,
                      const char* size = nullptr)
{
    std::string text = std::string("<type name=\"") + name + "\" blueprint=\"" + category +
                       "\"><property_set><property name=\"kind\" value=\"" + std::to_string(kind) +
                       "\"/><property name=\"ai_type\" value=\"" + aiType + "\"/>";
    if (size)
        text += std::string("<property name=\"size\" value=\"") + size + "\"/>";
    return text + "</property_set></type>";
}

// Builds one entry of an object list, at the origin unless told otherwise. The rotation is the
// identity quaternion, w first. A null script leaves the property out altogether, which is not the
// same as an empty one. Nothing is escaped here either.
std::string object(const std::string& type, const std::string& name, const char* position = "0 0 0",
                   const char* script = nullptr)
{
    std::string text = "<object type=\"" + type + "\" name=\"" + name +
                       "\"><property_set><property name=\"position\" value=\"" + position +
                       "\"/><property name=\"rotation\" value=\"1 0 0 0\"/>";
    if (script)
        text += std::string("<property name=\"script\" value=\"") + script + "\"/>";
    return text + "</property_set></object>";
}

// One light of each type. The sun's direction has length 2, so the loading test can see that it
// comes out normalised as (0, -1, 0). The lamp is the one light that asks for no shadows.
const char* const kLights = R"(<lights>
  <light name="sun" type="directional" castShadows="true"><direction value="0 -2 0"/>
    <colours diffuse="0.5 0.5 0.6 1" specular="0.1 0.1 0.1 1"/></light>
  <light name="lamp" type="omni" castShadows="false"><position value="0 250 0"/>
    <attenuation range="900" constant="1" linear="0.001" quadratic="0"/></light>
  <light name="spot" type="spot" castShadows="true"><position value="100 400 0"/>
    <direction value="0 -1 0"/><spotlight_range inner_angle="0.3" outer_angle="0.6" falloff="1"/></light>
</lights>)";

// Terrain of the test levels: a floor, a solid wall at x 100..120 and a fence bullets pass
// through at x 200..220 (both 300 high, z -100..100).
const char* const kLevelFile = R"(<level><world min="-1000 -100 -1000" max="1000 500 1000"/><terrain>
  <piece mesh="floor.mesh"/>
  <collision mesh="floor.mesh" material="concrete" affectsBullets="true"/>
  <collision mesh="wall.mesh" material="concrete" affectsBullets="true"/>
  <collision mesh="fence.mesh" material="grating" affectsBullets="false"/>
</terrain></level>)";

// One named mesh that reuses the floor's geometry. The tests use it for its visibility alone:
// hidden before a save, it must still be hidden after the load.
const char* const kMeshes = R"(<meshes>
  <mesh name="sign" mesh_name="floor.mesh" position="0 0 0" rotation="1 0 0 0" visible="true"/>
</meshes>)";

// One root shared by the tests of the LevelLife suite. Scene content outlives a single test unless
// it is removed, so each level and mesh manager has to go before the next test begins.
TestSupport::HeadlessOgre* gOgre = nullptr;

// Gives each test its own data folder, physics world, blueprints and unloaded level, while the
// Ogre root and the three terrain meshes are shared. The working directory is the data folder
// during a test, which is why the expected paths begin with "./data_DEMO".
class LevelLife : public ::testing::Test
{
protected:
    // The meshes are made in code under the names the level file uses, so loading the terrain
    // finds them without any mesh files. They have to exist before the first level loads.
    static void SetUpTestSuite()
    {
        gOgre = new TestSupport::HeadlessOgre;
        TestKit::makeMesh("floor.mesh", TestKit::floorTriangles(1000));
        TestKit::makeMesh("wall.mesh", TestKit::boxTriangles({100, 0, -100}, {120, 300, 100}));
        TestKit::makeMesh("fence.mesh", TestKit::boxTriangles({200, 0, -100}, {220, 300, 100}));
    }
    static void TearDownTestSuite()
    {
        delete gOgre;
        gOgre = nullptr;
    }

    void SetUp() override
    {
        gJournal.clear();
        // Remembered before the directory changes, since TearDown() has to go back to it.
        previous = fs::current_path();
        fs::create_directories(data.path / "data_DEMO" / "profiles");
        // Copied without the recursive option, so the files directly in the folder come along but
        // no subfolders do.
        fs::copy(fs::path(ZELVANE_SOURCE_DIR) / "content" / "data_DEMO" / "default",
                 data.path / "data_DEMO" / "default");
        fs::current_path(data.path);

        world = std::make_unique<Physics::World>();
        // The name "Main" is the one Probe::place looks up. The scene has no floor of its own
        // because the terrain of the test level brings one.
        scene = world->createScene("Main", gOgre->sceneManager, "gravity:0 -980 0, floor:no");
        // A blueprint's "blueprint" attribute names one of these categories, so a new category in
        // the file below needs its prototype here before loadBlueprints() runs.
        for (const char* category : {"player", "basic_soldier", "door", "breakable_object", "item_health"})
            blueprints.registerPrototype(std::make_unique<ProbeType>(category));
        // Soldier and Jumper share category and AI type and differ in their kind bits alone. That
        // separates what goes by category (the enemy registry) from what goes by kind (the order
        // of a save).
        TestFiles::writeAll(data.path / "object_types.xml",
                            "<object_types>" + blueprint("Hero", "player", 0x1, "player") +
                                blueprint("Soldier", "basic_soldier", 0x8, "enemy") +
                                blueprint("Jumper", "basic_soldier", 0x2000, "enemy") +
                                blueprint("Door", "door", 0x20, "obstacle", "100") +
                                blueprint("Crate", "breakable_object", 0x10, "obstacle") +
                                blueprint("Medkit", "item_health", 0x2, "item") + "</object_types>");
        blueprints.loadBlueprints((data.path / "object_types.xml").string());

        // The names are deliberately out of alphabetical order, with "zed" before "alpha", so that
        // document order, name order and save order give three different lists and cannot be
        // mistaken for each other.
        writeLevel("test", {object("Hero", "player", "-500 0 0"), object("Soldier", "zed", "300 0 0"),
                            object("Crate", "crate", "0 0 50"), object("Soldier", "alpha", "400 0 0"),
                            object("Door", "door", "600 150 0"), object("Jumper", "jumper"),
                            object("Medkit", "medkit", "10 0 10", "medkit.lua")});
        level.reset();
        // Reads the level's mesh list, so it has to come after writeLevel() has put the file
        // there.
        meshes = std::make_unique<MeshManager>(*gOgre->sceneManager, MeshManager::fileOfLevel("test"));
        context.provide(blueprints);
        context.provide(autoNames);
        // A test that makes a new mesh manager has to provide it again, or the context would go on
        // referring to the deleted one.
        context.provide(*meshes);
        context.provide(*scene);
        level = std::make_unique<Level>(context, *gOgre->sceneManager, *scene);
    }
    // The level goes first, because its objects hold actors in the physics scene and its lights
    // and terrain sit in the shared scene manager. The directory is restored before the fixture's
    // members, the temporary folder among them, are destroyed.
    void TearDown() override
    {
        level.reset();
        meshes.reset();
        world.reset();
        fs::current_path(previous);
    }

    fs::path folder(const std::string& name) const { return data.path / "data_DEMO" / "levels" / name; }
    // Writes the four files of a level folder and overwrites what is there, so calling it again
    // repairs a folder that a test has broken. The terrain, lights and meshes are the same for
    // each level; just the objects differ.
    void writeLevel(const std::string& name, const std::vector<std::string>& objects)
    {
        fs::create_directories(folder(name));
        TestFiles::writeAll(folder(name) / "level.xml", kLevelFile);
        TestFiles::writeAll(folder(name) / "lights.xml", kLights);
        TestFiles::writeAll(folder(name) / "meshes.xml", kMeshes);
        std::string list = "<objects>";
        for (const std::string& entry : objects)
            list += entry;
        TestFiles::writeAll(folder(name) / "objects.xml", list + "</objects>");
    }
    // Fails loudly in both ways it can go wrong: an unknown name raises the level's own error, and
    // an object that is no Probe makes the reference cast throw.
    Probe& probe(const std::string& name) { return dynamic_cast<Probe&>(*level->getObject(name)); }
    static std::vector<std::string> namesOf(const ObjectRegistry::ObjectMap& objects)
    {
        std::vector<std::string> names;
        for (const auto& entry : objects)
            names.push_back(entry.first);
        return names;
    }

    TestFiles::TempDir data{"zelvane_level"};
    fs::path previous;
    std::unique_ptr<Physics::World> world;
    Physics::Scene* scene = nullptr;
    // What the level under test reaches: the probes' blueprints, the auto names, the meshes.
    LevelContext context;
    // Declared before the level, so that it is destroyed after it even when TearDown() has not
    // reset the level: the probes keep pointers to these blueprints.
    ObjectTypeManager blueprints;
    AutoIncrement autoNames;
    std::unique_ptr<MeshManager> meshes;
    std::unique_ptr<Level> level;
};

// Turns an element with everything below it into text, so that two saves can be compared whole
// with one string comparison.
std::string toText(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    element.Accept(&printer);
    return printer.Str();
}

// Gives the names in saved order, which is also the order they are loaded in. The element must
// have an "objects" child, as a level's save does.
std::vector<std::string> savedObjectNames(const TiXmlElement& level)
{
    std::vector<std::string> names;
    for (const TiXmlElement* e = level.FirstChildElement("objects")->FirstChildElement("object"); e;
         e = e->NextSiblingElement("object"))
        names.push_back(e->Attribute("name"));
    return names;
}

} // namespace

TEST_F(LevelLife, LoadsLightsTerrainAndObjectsIntoTheirRegistries)
{
    // Switched on before the load. The checks below show that it does not overrule the file: the
    // sun casts shadows, while the lamp, which says "false", still casts none.
    level->setLightsCastShadows(true);
    level->loadNew("test");
    EXPECT_EQ(level->getName(), "test");
    EXPECT_EQ(level->getFolder(), "./data_DEMO/levels/test");

    // Objects are set up in document order and registered by category and by AI type.
    EXPECT_THAT(journalOf("init"),
                ElementsAre("player", "zed", "crate", "alpha", "door", "jumper", "medkit"));
    // The jumper is here because its category is basic_soldier; its different kind bits don't
    // matter to this registry.
    EXPECT_THAT(namesOf(level->getRegistry().getEnemies()), ElementsAre("alpha", "jumper", "zed"));
    EXPECT_THAT(namesOf(level->getRegistry().getDoors()), ElementsAre("door"));
    EXPECT_THAT(namesOf(level->getRegistry().getBreakables()), ElementsAre("crate"));
    EXPECT_TRUE(level->getRegistry().getStructures().empty());
    EXPECT_EQ(level->getRegistry().getObjectsByAIType().at(ObjectType::AIEnemy).size(), 3u);
    EXPECT_EQ(level->getRegistry().getObjectsByAIType().at(ObjectType::AINone).size(), 1u);
    // The crate alone counts: isDestructible() is true for the breakable_object category and for
    // no other.
    EXPECT_EQ(level->getNumDestructibles(), 1);
    EXPECT_EQ(probe("medkit").getScript(), "medkit.lua");
    EXPECT_EQ(level->getRegistry().getDoor("door"), level->getObject("door"));
    EXPECT_EQ(errorOf([&] { level->getObject("nobody"); }), "There's no object named \"nobody\"");
    // The crate exists in the level, but not among the doors. A lookup by category reports that
    // just as it reports a name nobody has.
    EXPECT_EQ(errorOf([&] { level->getRegistry().getDoor("crate"); }), "There's no object named \"crate\"");

    // Lights, by name, with what the file says.
    ASSERT_EQ(level->getLights().size(), 3u);
    // Ogre throws when asked for a light it doesn't have, so these three lines also check that the
    // lights carry the names from the file.
    Ogre::Light* sun = gOgre->sceneManager->getLight("sun");
    Ogre::Light* lamp = gOgre->sceneManager->getLight("lamp");
    Ogre::Light* spot = gOgre->sceneManager->getLight("spot");
    EXPECT_EQ(sun->getType(), Ogre::Light::LT_DIRECTIONAL);
    EXPECT_TRUE(sun->getCastShadows());
    EXPECT_TRUE(sun->getDerivedDirection().positionEquals(Ogre::Vector3(0, -1, 0), 1e-4f));
    EXPECT_EQ(sun->getDiffuseColour(), Ogre::ColourValue(0.5f, 0.5f, 0.6f, 1));
    EXPECT_EQ(lamp->getType(), Ogre::Light::LT_POINT);
    EXPECT_FALSE(lamp->getCastShadows());
    EXPECT_TRUE(lamp->getDerivedPosition().positionEquals(Ogre::Vector3(0, 250, 0)));
    EXPECT_FLOAT_EQ(lamp->getAttenuationRange(), 900);
    EXPECT_FLOAT_EQ(lamp->getAttenuationLinear(), 0.001f);
    EXPECT_EQ(spot->getType(), Ogre::Light::LT_SPOTLIGHT);
    // The angles in the file are radians: 0.6 goes in and 0.6 radians comes out, with no
    // conversion from degrees.
    EXPECT_FLOAT_EQ(spot->getSpotlightOuterAngle().valueRadians(), 0.6f);

    // The terrain, and the level folder among the level resources.
    ASSERT_NE(level->getTerrain(), nullptr);
    // One entry per collision element, in file order. Index 2 is the fence, whose
    // affectsBullets="false" is what makes it PassTerrain.
    EXPECT_EQ(level->getTerrain()->getCollisions().size(), 3u);
    EXPECT_EQ(level->getTerrain()->getCollisions()[2]->kind, ObjectKind::PassTerrain);
    EXPECT_TRUE(
        Ogre::ResourceGroupManager::getSingleton().resourceLocationExists(level->getFolder(), "LevelGroup"));

    // Deleting the level takes its lights, terrain and objects with it.
    level.reset();
    EXPECT_FALSE(gOgre->sceneManager->hasLight("sun"));
    EXPECT_FALSE(gOgre->sceneManager->hasEntity("__terrain__floor.mesh"));
    // One entry for each of the seven objects written by SetUp(). They are deleted with the level
    // at once, without waiting for a physics step.
    EXPECT_EQ(journalOf("delete").size(), 7u);
    EXPECT_EQ(scene->findActor("door"), nullptr);
}

TEST_F(LevelLife, TheFirstUpdateAfterALoadIsSkippedAndStoppedLevelsStandStill)
{
    // A root without a window has no controller manager of its own.
    Ogre::ControllerManager controllers;
    level->loadNew("test");
    // Five seconds, as after a slow load. The whole step is dropped and not shortened, so no
    // object sees the time that loading took.
    level->update(5.0f);
    EXPECT_TRUE(journalOf("update").empty());
    level->update(0.02f);
    // Every object once, in name order.
    EXPECT_THAT(journalOf("update"),
                ElementsAre("alpha", "crate", "door", "jumper", "medkit", "player", "zed"));

    gJournal.clear();
    // Pausing also stops Ogre's controllers, by setting their time factor to 0. That needs the
    // controller manager made above, which has to live as long as the test calls setPaused().
    level->setPaused(true);
    EXPECT_FLOAT_EQ(Ogre::ControllerManager::getSingleton().getTimeFactor(), 0.0f);
    level->update(0.02f);
    EXPECT_TRUE(journalOf("update").empty());
    level->setPaused(false);
    EXPECT_FLOAT_EQ(Ogre::ControllerManager::getSingleton().getTimeFactor(), 1.0f);
    level->setMissionComplete(true);
    level->update(0.02f);
    EXPECT_TRUE(journalOf("update").empty());
    level->setMissionComplete(false);
    // Going on after a pause or a completed mission costs no frame: the very next update reaches
    // the seven objects. Just a load skips one.
    level->update(0.02f);
    EXPECT_EQ(journalOf("update").size(), 7u);

    // A quick load is a new load: its first frame is skipped again.
    gJournal.clear();
    const std::unique_ptr<TiXmlElement> saved = level->serialize();
    level->loadQuickSave(*saved);
    level->update(0.02f);
    EXPECT_TRUE(journalOf("update").empty());
}

TEST_F(LevelLife, RunningLevelsGrowExplosionsOverTheirRegistriesAndPausedOnesDoNot)
{
    Ogre::ControllerManager controllers;
    ExplosionManager explosions;
    level.reset();
    level = std::make_unique<Level>(context, *gOgre->sceneManager, *scene);
    // The explosions get the address of this level's registry, so the call has to come after the
    // level has been replaced.
    explosions.setTargets(&level->getRegistry());
    // The explosions follow a frame the level ran, as in the game.
    auto update = [&](float dt)
    {
        if (level->update(dt))
            explosions.update(dt);
    };
    level->loadNew("test");
    update(0.02f); // skipped: the loading frame
    // Around the crate (0 0 50), 100 units a second up to 350: the jumping soldier at the
    // origin lies 50 away, the soldiers at 300 and 400 lie 304 and 403 away, the player 502;
    // the door and the medkit are no targets.
    explosions.createExplosion({0, 500, 50}, 100.0f, 350.0f, 10);
    level->setPaused(true);
    update(1.0f);
    // The paused level's update returns false, so the explosions get no time and the radius stays
    // at 0 although a second was asked for.
    EXPECT_FLOAT_EQ(explosions.getExplosions().front().currentRadius, 0.0f);
    level->setPaused(false);
    update(1.0f);
    // After one second the radius is 100, which takes in the crate at 0 and the jumper at 50.
    // Distance is measured along the ground: the centre is 500 up, and if height counted the crate
    // would be 500 away, beyond the 350 limit.
    EXPECT_EQ(explosions.getExplosions().front().hitObjects,
              (std::set<const void*>{level->getObject("crate"), level->getObject("jumper")}));
    // The radius is now 340 after 3.4 seconds: past "zed" at 304, short of "alpha" at 403.
    update(2.4f);
    EXPECT_EQ(explosions.getExplosions().front().hitObjects.size(), 3u); // and "zed"
    // Growing on would give 640, but the explosion ends at 350, so "alpha" and the player are
    // never reached.
    update(3.0f);
    ASSERT_EQ(explosions.getExplosions().size(), 0u); // reached its radius: gone after its last update
    // An update with no explosions left has to work too.
    update(1.0f);

    // The ring stops at its radius: a second one reaching the soldier "zed" takes it once.
    explosions.createExplosion({300, 0, 0}, 1000.0f, 50.0f, 10);
    // The radius grows to 1000 * 0.02 = 20. "zed" stands at the centre, and "alpha", 100 away, is
    // beyond even the full radius of 50.
    update(0.02f);
    EXPECT_EQ(explosions.getExplosions().front().hitObjects,
              (std::set<const void*>{level->getObject("zed")}));
    level.reset();
}

TEST_F(LevelLife, ObjectsRemovedDuringAnUpdateLiveUntilThePhysicsStepHasEnded)
{
    // Connects the level to the physics steps. The level is told here when a step has ended, which
    // is when removed objects are deleted.
    PhysicsListener listener(*level);
    world->setStepListener(&listener);
    level->loadNew("test");
    // Uses up the frame skipped after a load, so that the next update really runs the objects.
    level->update(0.02f);
    // During the update, "alpha" removes the crate twice, a soldier and the door.
    probe("alpha").removeOnUpdate = {"crate", "zed", "crate", "door"};
    gJournal.clear();
    level->update(0.02f);

    // All still there by name (and updated: "zed" comes after "alpha"), gone from the categories
    // but for the door.
    for (const char* name : {"crate", "zed", "door"})
        EXPECT_NO_THROW(level->getObject(name)) << name;
    EXPECT_THAT(journalOf("update"), ::testing::Contains("zed"));
    // Leaving the category lists at once keeps removed objects from being found as targets for the
    // rest of the frame, while lookups by name still work until the deletion.
    EXPECT_TRUE(level->getRegistry().getBreakables().empty());
    EXPECT_THAT(namesOf(level->getRegistry().getEnemies()), ElementsAre("alpha", "jumper"));
    EXPECT_THAT(namesOf(level->getRegistry().getDoors()), ElementsAre("door"));
    EXPECT_TRUE(journalOf("delete").empty());

    // The step ends: each is deleted once, from every registry.
    probe("alpha").removeOnUpdate.clear();
    world->simulate(1.0f / 60.0f);
    // Deleted in the order the removals were asked for, not by name. The crate was removed twice
    // and appears once, so a repeated request must not delete it again.
    EXPECT_THAT(journalOf("delete"), ElementsAre("crate", "zed", "door"));
    EXPECT_FALSE(level->hasObject("crate"));
    EXPECT_TRUE(level->getRegistry().getDoors().empty());
    EXPECT_EQ(level->getRegistry().getObjectsByAIType().at(ObjectType::AIEnemy).size(), 2u);
    // Before the step a second removal of the crate was accepted quietly. Once it is deleted, its
    // name is unknown and the same call is an error.
    EXPECT_EQ(errorOf([&] { level->removeObject("crate"); }), "There's no object named \"crate\"");
    // The listener is a local of this test, while the world lives until TearDown(). It has to be
    // taken off before it goes out of scope.
    world->setStepListener(nullptr);
}

TEST_F(LevelLife, SpawnsObjectsAndNamesThemAutomatically)
{
    level->loadNew("test");
    TestFiles::writeAll(folder("test") / "reinforcements.xml", "<objects>" +
                                                                   object("Soldier", "named", "5 0 0") +
                                                                   object("Crate", "other") + "</objects>");

    // The position reaches a Probe through its XML element, so finding (1, 2, 3) below shows that
    // a spawned object is set up like one from a level file.
    GameObject& spawned =
        level->spawnObject("Soldier", "spawned", {1, 2, 3}, Ogre::Quaternion::IDENTITY, "drop.lua");
    EXPECT_EQ(spawned.getScript(), "drop.lua");
    EXPECT_EQ(spawned.getPosition(), Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(level->getRegistry().getEnemies().count("spawned"), 1u);
    EXPECT_EQ(
        errorOf([&]
                { level->spawnObject("Ghost", "g", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, ""); }),
        "\"Ghost\" object type doesn't exist");
    // "zed" is already in the level. A spawn under a used name is refused, and the message says
    // which name it was.
    EXPECT_THAT(
        errorOf(
            [&]
            { level->spawnObject("Soldier", "zed", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, ""); }),
        HasSubstr("\"zed\""));

    // With true, the names in the file are replaced by automatic ones, which is what lets the same
    // file be loaded twice without a clash of names.
    level->loadObjectsFromFile("reinforcements.xml", true);
    level->loadObjectsFromFile("reinforcements.xml", true);
    std::vector<int> numbers;
    // The prefix "__auto_name__" is 13 characters long, so the number starts there. Two loads of
    // two objects give 0 to 3, with no gap and no repeat.
    for (const auto& entry : level->getRegistry().getObjects())
        if (entry.first.rfind("__auto_name__", 0) == 0)
            numbers.push_back(std::stoi(entry.first.substr(13)));
    std::sort(numbers.begin(), numbers.end());
    EXPECT_THAT(numbers, ElementsAre(0, 1, 2, 3));
    // Numbers are given in file order, a soldier and then a crate: the first load uses 0 and 1,
    // the second 2 and 3. So 2 is a soldier.
    EXPECT_EQ(level->getRegistry().getEnemies().count("__auto_name__2"), 1u);
    EXPECT_EQ(level->getRegistry().getDoors().size(), 1u);

    // With false the objects keep the names from the file.
    level->loadObjectsFromFile("reinforcements.xml", false);
    EXPECT_TRUE(level->hasObject("named"));
    EXPECT_THAT(errorOf([&] { level->loadObjectsFromFile("missing.xml", true); }),
                HasSubstr("Can't load \"./data_DEMO/levels/test/missing.xml\""));
}

TEST_F(LevelLife, SavesThePlayerFirstThenTheEnemiesThenTheRestAndLoadsThemInThatOrder)
{
    // The old manager is released first. A plain assignment would build the new one while the old
    // one still had its meshes in the same scene manager.
    meshes.reset();
    meshes = std::make_unique<MeshManager>(*gOgre->sceneManager, MeshManager::fileOfLevel("test"));
    context.provide(*meshes);
    level->loadNew("test");
    level->update(0.02f);
    // The first update was skipped, so this second one leaves each object with an update count of
    // 1, the number expected after the load.
    level->update(0.02f);
    meshes->hide("sign");
    // Takes number 0. The save then holds a counter that would give 1 next, which differs from a
    // fresh one.
    autoNames.next();
    // Hard just while saving: the save takes the difficulty from the blueprints at that moment,
    // and it is set back so that the load runs at Normal.
    blueprints.setDifficulty(Difficulty::Hard);
    const std::unique_ptr<TiXmlElement> saved = level->serialize();
    blueprints.setDifficulty(Difficulty::Normal);

    EXPECT_STREQ(saved->Attribute("name"), "test");
    EXPECT_STREQ(saved->Attribute("currentDifficulty"), "2");
    std::vector<std::string> children;
    for (const TiXmlElement* e = saved->FirstChildElement(); e; e = e->NextSiblingElement())
        children.push_back(e->Value());
    // Lights and terrain are not in a save. They come from the level's own folder again, which is
    // why the restored level has its three lights.
    EXPECT_THAT(children, ElementsAre("auto_increment", "meshes", "objects"));
    // The jumping soldier (kind 0x2000) goes with the rest.
    EXPECT_THAT(savedObjectNames(*saved),
                ElementsAre("player", "alpha", "zed", "crate", "door", "jumper", "medkit"));

    // Into a fresh level: the objects come back in the saved order with their state.
    level.reset();
    // A new mesh manager shows the sign again, as the file says, and the counter below starts from
    // 0. So a hidden sign and a next number of 1 can come from the save alone.
    meshes.reset();
    meshes = std::make_unique<MeshManager>(*gOgre->sceneManager, MeshManager::fileOfLevel("test"));
    context.provide(*meshes);
    autoNames.reset();
    gJournal.clear();
    level.reset();
    level = std::make_unique<Level>(context, *gOgre->sceneManager, *scene);
    level->deserialize(*saved);
    EXPECT_THAT(journalOf("load"),
                ElementsAre("player", "alpha", "zed", "crate", "door", "jumper", "medkit"));
    // Restored objects go through deserialize() alone. Running initialize() as well would put them
    // back to their starting state.
    EXPECT_TRUE(journalOf("init").empty());
    EXPECT_EQ(probe("zed").updates, 1);
    EXPECT_EQ(probe("door").getPosition(), Ogre::Vector3(600, 150, 0));
    EXPECT_FALSE(meshes->isVisible("sign"));
    EXPECT_EQ(autoNames.next(), 1);
    EXPECT_EQ(level->getLights().size(), 3u);
    // The skipped frame also matters further down: the update counts stay at 1, so the second save
    // can match the first.
    level->update(0.02f);
    EXPECT_TRUE(journalOf("update").empty());

    // Saving again gives the same element (the difficulty is the blueprints').
    autoNames.reset();
    // The check above took number 1 and moved the counter on. Resetting it and taking one number
    // puts it back where it was when the first save was made.
    autoNames.next();
    blueprints.setDifficulty(Difficulty::Hard);
    const std::string again = toText(*level->serialize());
    blueprints.setDifficulty(Difficulty::Normal);
    EXPECT_EQ(again, toText(*saved));

    // Objects already removed are not saved.
    level->removeObject("crate");
    // No physics step has run, so the crate still exists and is just waiting to be deleted. It
    // must be missing from the save all the same, or a load would bring it back.
    EXPECT_THAT(savedObjectNames(*level->serialize()), ::testing::Not(::testing::Contains("crate")));
}

TEST_F(LevelLife, AQuickLoadStartsTheMissionAgainFromItsSave)
{
    meshes.reset();
    meshes = std::make_unique<MeshManager>(*gOgre->sceneManager, MeshManager::fileOfLevel("test"));
    context.provide(*meshes);
    level->loadNew("test");

    // Quick saves: only one of this level at this difficulty is loaded.
    ProfileManager profiles;
    profiles.loadProfileList();
    ASSERT_TRUE(profiles.createProfile("tester"));
    ASSERT_TRUE(profiles.setCurrentProfile("tester"));
    // The new profile has no quick save yet, and asking about it gives false, not an error.
    EXPECT_FALSE(level->hasQuickSave(profiles.getQuickSave()));

    level->update(0.02f);
    level->update(0.02f);
    // An object that is in no level file. After the quick load it can come from the save alone.
    level->spawnObject("Soldier", "saved_extra", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, "");
    std::unique_ptr<TiXmlElement> state = level->serialize();
    ASSERT_TRUE(profiles.quickSave(*state));
    EXPECT_TRUE(level->hasQuickSave(profiles.getQuickSave()));
    // The save was made at Normal. With the difficulty changed it no longer counts as this
    // level's, although the name matches.
    blueprints.setDifficulty(Difficulty::Easy);
    EXPECT_FALSE(level->hasQuickSave(profiles.getQuickSave()));
    blueprints.setDifficulty(Difficulty::Normal);
    // The opposite case: right difficulty, wrong level name. Both have to match.
    state->SetAttribute("name", "another");
    ASSERT_TRUE(profiles.quickSave(*state));
    EXPECT_FALSE(level->hasQuickSave(profiles.getQuickSave()));

    state->SetAttribute("name", "test");
    ASSERT_TRUE(profiles.quickSave(*state));
    // Spawned after the save was made, so loading has to get rid of it.
    level->spawnObject("Soldier", "after_save", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, "");
    gJournal.clear();
    ASSERT_TRUE(level->hasQuickSave(profiles.getQuickSave()));
    level->loadQuickSave(*profiles.getQuickSave());
    EXPECT_FALSE(level->hasObject("after_save"));
    EXPECT_TRUE(level->hasObject("saved_extra"));
    EXPECT_EQ(probe("zed").updates, 1);
    // The seven objects of the level file and "saved_extra".
    EXPECT_EQ(journalOf("load").size(), 8u);
    // Three and not six: the lights of the running level are removed before the folder is read
    // again.
    EXPECT_EQ(level->getLights().size(), 3u);
}

TEST_F(LevelLife, BrokenLevelFoldersAreNamed)
{
    struct Case
    {
        const char* file;     // removed or rewritten
        const char* contents; // null: removed
        std::vector<std::string> expected;
    };
    // Covers missing files, cut-off XML, an unknown type, a missing property, text where a number
    // belongs and a vector with two numbers in place of three. A message has to contain each of
    // the expected parts, so it must say both what is wrong and where.
    const std::vector<Case> cases = {
        {"level.xml", nullptr, {"Can't level \"broken\"", "./data_DEMO/levels/broken/level.xml"}},
        {"lights.xml", nullptr, {"Can't load object file \"./data_DEMO/levels/broken/lights.xml\""}},
        {"objects.xml", nullptr, {"Can't load object file \"./data_DEMO/levels/broken/objects.xml\""}},
        {"objects.xml", "<objects><object", {"./data_DEMO/levels/broken/objects.xml", "not valid XML"}},
        {"objects.xml",
         "<objects><object type='Ghost' name='g'><property_set/></object></objects>",
         {"\"Ghost\" object type doesn't exist", "objects.xml, object \"g\""}},
        {"objects.xml",
         "<objects><object type='Crate' name='c'><property_set/></object>"
         "<object type='Crate' name='c'><property_set/></object></objects>",
         {"Property \"position\" doesn't exist", "object \"c\""}},
        {"lights.xml",
         "<lights><light name='l' type='spot'><attenuation range='x' constant='1' linear='0' quadratic='0'/>"
         "</light></lights>",
         {"\"range\"", "lights.xml, light \"l\""}},
        {"level.xml", "<level><world min='0 0' max='1 1 1'/></level>", {"level.xml, \"world\" element"}},
    };
    for (const Case& c : cases)
    {
        // Writes a whole good level each round, so the damage of the last case does not carry over
        // into the next.
        writeLevel("broken", {object("Crate", "crate")});
        if (c.contents)
            TestFiles::writeAll(folder("broken") / c.file, c.contents);
        else
            fs::remove(folder("broken") / c.file);
        level.reset();
        // A load that failed may have stopped halfway, so each case starts with a level that has
        // loaded nothing.
        level = std::make_unique<Level>(context, *gOgre->sceneManager, *scene);
        const std::string message = errorOf([&] { level->loadNew("broken"); });
        for (const std::string& part : c.expected)
            EXPECT_THAT(message, HasSubstr(part)) << c.file;
    }
    // A level without a scene loads nothing.
    level.reset();
    level = std::make_unique<Level>(context);
    EXPECT_THAT(errorOf([&] { level->loadNew("test"); }), HasSubstr("without a scene"));
}

TEST_F(LevelLife, NamesFromLevelDataAndSavesStayInsideTheLevel)
{
    // The steps up lead out of the level's folder and into the player profiles.
    writeLevel("escape", {object("Medkit", "kit", "0 0 0", "../../../profiles/profile0/x.lua")});
    const std::string fromFile = errorOf([&] { level->loadNew("escape"); });
    EXPECT_THAT(fromFile, HasSubstr("leaves its folder"));
    EXPECT_THAT(fromFile, HasSubstr("objects.xml, object \"kit\""));
    level.reset();
    level = std::make_unique<Level>(context, *gOgre->sceneManager, *scene);
    level->loadNew("test");

    // Covers absolute paths, a path that goes down one folder and up two, and a level name that
    // leaves the levels folder and comes back to it. The last is refused too, although it ends at
    // a real level.
    const std::vector<std::function<void()>> refused = {
        [&] {
            level->spawnObject("Medkit", "m1", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY,
                               "/etc/passwd");
        },
        [&]
        {
            level->spawnObject("Medkit", "m2", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY,
                               "scripts/../../x.lua");
        },
        [&] { level->loadObjectsFromFile("../other/objects.xml", true); },
        [&] { level->loadObjectsFromFile("/tmp/objects.xml", true); },
        [&] { level->loadNew("../levels/test"); },
    };
    for (size_t i = 0; i < refused.size(); ++i)
        EXPECT_THAT(errorOf(refused[i]), HasSubstr("leaves its folder")) << i;
    // A refused spawn must leave nothing behind under the name it asked for.
    EXPECT_FALSE(level->hasObject("m1"));

    // A saved game naming a level outside the levels folder, or an object script outside it.
    std::unique_ptr<TiXmlElement> saved = level->serialize();
    level.reset();
    TiXmlElement outside(*saved);
    // Works on a copy, so that the script case below starts again from the good save.
    outside.SetAttribute("name", "../../profiles");
    level.reset();
    level = std::make_unique<Level>(context, *gOgre->sceneManager, *scene);
    EXPECT_THAT(errorOf([&] { level->deserialize(outside); }), HasSubstr("leaves its folder"));
    TiXmlElement badScript(*saved);
    // Made with new because LinkEndChild() hands it to the document tree, which deletes it later.
    auto* property = new TiXmlElement("property");
    property->SetAttribute("name", "script");
    // Backslashes count as separators as well, so a path written in the Windows manner is refused
    // on other systems too.
    property->SetAttribute("value", "..\\..\\x.lua");
    // The first object is the player, since saves put it first. Probe::serialize() writes no
    // script, so the added property is the only one of that name.
    badScript.FirstChildElement("objects")
        ->FirstChildElement("object")
        ->FirstChildElement("property_set")
        ->LinkEndChild(property);
    level.reset();
    level = std::make_unique<Level>(context, *gOgre->sceneManager, *scene);
    const std::string fromSave = errorOf([&] { level->deserialize(badScript); });
    EXPECT_THAT(fromSave, HasSubstr("leaves its folder"));
    EXPECT_THAT(fromSave, HasSubstr("the saved level \"test\""));
}

TEST_F(LevelLife, LineOfSightTestsSeeWhatTheirMasksInclude)
{
    level->loadNew("test");
    // At height 100 the ray runs clear of the floor and well below the top of the wall and the
    // fence, which are 300 high.
    const Ogre::Vector3 here(0, 100, 0);
    struct Case
    {
        Ogre::Vector3 to;
        bool obstructed, graphLink, turretView;
    };
    // x 100..120: a solid wall; x 200..220: a fence bullets pass; the door (kind 0x20) is a
    // box of 100 at (600, 150, 0).
    const std::vector<Case> cases = {
        {{50, 100, 0}, false, false, false},  // nothing between
        {{150, 100, 0}, true, true, true},    // the wall
        {{0, 100, 500}, false, false, false}, // along the floor, beside everything
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(level->getSight().isObstructed(here, c.to), c.obstructed) << c.to;
        EXPECT_EQ(level->getSight().isGraphLinkObstructed(here, c.to), c.graphLink) << c.to;
        EXPECT_EQ(level->getSight().isTurretViewObstructed(here, c.to), c.turretView) << c.to;
    }
    // Between the wall, which ends at x 120, and the fence, which starts at 200. A ray to 250
    // therefore crosses the fence alone, and the three tests differ by their masks and not by what
    // is in the way.
    const Ogre::Vector3 pastWall(160, 100, 0);
    EXPECT_TRUE(level->getSight().isObstructed(pastWall, {250, 100, 0})); // the fence hides
    EXPECT_TRUE(level->getSight().isGraphLinkObstructed(pastWall, {250, 100, 0}));
    EXPECT_FALSE(level->getSight().isTurretViewObstructed(pastWall, {250, 100, 0})); // turrets see through it
    // Beyond the fence and at the height of the door's centre, so the door is the one thing
    // between here and x 700.
    const Ogre::Vector3 pastFence(300, 150, 0);
    EXPECT_TRUE(level->getSight().isObstructed(pastFence, {700, 150, 0}));           // the door
    EXPECT_FALSE(level->getSight().isGraphLinkObstructed(pastFence, {700, 150, 0})); // links pass doors
    // A ray of no length is a valid question and finds nothing in the way.
    EXPECT_FALSE(level->getSight().isObstructed(here, here));
}

// A shipped level as the build makes it, loaded without a window into a level world (its
// objects and, for its soldiers, the navigation graph), handed to a check.
void withShippedLevel(const std::string& name, const std::function<void(Level&, NavGraph&)>& check)
{
    // Makes its own Ogre root, so it must not overlap with the one of the LevelLife suite.
    // Declared first, it outlives the level world, whose scene manager, physics world and bars
    // belong to it.
    TestKit::Level01World services;
    NoScriptHooks hooks;
    LevelWorld world(*services.sceneManager, *services.world, name, hooks);
    world.useFloatingBars(*services.bars);
    world.getLevel().loadNew(name);
    // The level and the graph last just for this call, so a check must not keep references to
    // them. The working directory is the game folder meanwhile.
    check(world.getLevel(), world.getNavGraph());
}

// Every shipped level: its files parse, the meshes it names exist, it uses every kind of
// light, and its navigation graph (cached by the build) is one piece whose waypoints all
// stand on floor.
TEST(DemoLevel, EveryShippedLevelLoadsWithoutAWindow)
{
    for (const std::string name : {"level01", "level02", "level03"})
    {
        SCOPED_TRACE(name);
        withShippedLevel(
            name,
            [&](Level& level, NavGraph& graph)
            {
                // The build computed the graph's edges: loading finds the cache valid and keeps it.
                const fs::path cache = fs::path(level.getFolder()) / "graph_edges.xml";
                // Read before the graph is loaded again, so that a cache found out of date and
                // written anew would show as a difference.
                const std::string cached = TestFiles::readAll(cache);
                graph.load(level.getFolder());
                EXPECT_GT(graph.getNodeCount(), 30);
                EXPECT_EQ(TestFiles::readAll(cache), cached);
                // Two empty files would also compare equal, so this makes sure that the cache
                // holds edges at all.
                EXPECT_NE(cached.find("<edge "), std::string::npos);

                // A walker gets from the first waypoint to every other one.
                std::vector<bool> reached(graph.getNodeCount(), false);
                // A walk with a stack of waypoints still to visit. A waypoint is marked when it is
                // pushed, not when it is taken off, so each goes in at most once and loops in the
                // graph cannot keep the walk going.
                std::vector<int> open{0};
                reached[0] = true;
                while (!open.empty())
                {
                    const int node = open.back();
                    open.pop_back();
                    for (const NavGraphEdge& edge : graph.getEdges(node))
                        if (!reached[edge.to])
                            open.push_back(edge.to), reached[edge.to] = true;
                }
                for (int i = 0; i < graph.getNodeCount(); ++i)
                {
                    const Ogre::Vector3 at = graph.getNode(i).position;
                    EXPECT_TRUE(reached[i]) << "waypoint " << i << " at " << at << " is cut off";
                    // From a point to itself, which leaves just the question whether there is
                    // floor at that spot.
                    EXPECT_TRUE(graph.getSight().isFloorContinuous(at, at))
                        << "waypoint " << i << " at " << at << " is off the floor";
                }
                // A waypoint of the data far outside the level (as far as an int reaches) is
                // no floor to reach, and finding that out takes no time.
                const Ogre::Vector3 first = graph.getNode(0).position;
                // The middle value is 2 to the power of 31, one more than a 32-bit int can hold.
                // The square of the last is too big for a float and becomes infinite. Neither may
                // be taken for floor or turned into a walk of endless steps.
                for (float far : {1.0e6f, 2147483648.0f, 1.0e38f})
                    EXPECT_FALSE(
                        graph.getSight().isFloorContinuous(first, first + Ogre::Vector3(far, 0, far)))
                        << far;

                std::vector<Ogre::Light::LightTypes> types;
                for (Ogre::Light* light : level.getLights())
                    types.push_back(light->getType());
                for (auto type :
                     {Ogre::Light::LT_POINT, Ogre::Light::LT_SPOTLIGHT, Ogre::Light::LT_DIRECTIONAL})
                    EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << type;
                ASSERT_NE(level.getTerrain(), nullptr);
                EXPECT_FALSE(level.getTerrain()->getPieces().empty());
                // Counts by adding the comparison's result, 1 for a grating and 0 for anything
                // else.
                int passable = 0;
                for (const auto& collision : level.getTerrain()->getCollisions())
                    passable += collision->kind == ObjectKind::PassTerrain;
                EXPECT_GE(passable, 1);

                // Checks just that these files parse; what they contain is not looked at here.
                for (const char* file : {"triggers.xml", "graph.xml", "circular_map.xml", "player_light.xml"})
                {
                    TiXmlDocument doc;
                    EXPECT_NO_THROW(loadXmlRoot(doc, level.getFolder() + "/" + file)) << file;
                }
                // The level's folder is a relative path, so this works because the game folder is
                // still the working directory.
                EXPECT_TRUE(fs::exists(level.getFolder() + "/scripts/init.lua"));
                EXPECT_TRUE(fs::exists(level.getFolder() + "/" + name + "_map.png"));
            });
    }
}

// The tutorial's walls and gratings where the player learns about them.
TEST(DemoLevel, Level01LoadsWithoutAWindow)
{
    // The points below are places in the level's data: moving the hangar wall or the grating in
    // level01 means changing them here.
    withShippedLevel(
        "level01",
        [](Level& level, NavGraph&)
        {
            // The hangar's north wall stands between its inside and the outside; the control
            // room's grating hides what is behind it but turrets see through it.
            EXPECT_TRUE(level.getSight().isObstructed({-800, 100, 0}, {-800, 100, -600}));
            // The same starting point, looking the other way and staying inside the hangar. It
            // shows that the wall blocked the first ray and not something around the point itself.
            EXPECT_FALSE(level.getSight().isObstructed({-800, 100, 0}, {-800, 100, 300}));
            // This line and the next send the same ray, so the two answers can differ by what each
            // test lets through and nothing else.
            EXPECT_TRUE(level.getSight().isObstructed({2450, 250, -700}, {2700, 250, -700}));
            EXPECT_FALSE(level.getSight().isTurretViewObstructed({2450, 250, -700}, {2700, 250, -700}));
        });
}
