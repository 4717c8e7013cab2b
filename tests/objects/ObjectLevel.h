// A small level for the world-object tests: a floor, the player at the origin facing +X, the
// shipped blueprints (items, crates, barrels, structures, grenades, mines) on the generated
// meshes, three weapons (a pistol, the shotgun and the grenade launcher), special effects made
// only of sounds (so a test sees which effects played, endless ones until they are stopped)
// and the level world that runs it, as the in-game state makes it, with the bars over CE
// receivers (without a GUI).
#pragma once
#include "ErrorOf.h"
#include "GameServices.h"
#include "TestFiles.h"
#include "TestLevelWorld.h"
#include "core/AnimationCallback.h"
#include "core/AutoIncrement.h"
#include "data/MeshManager.h"
#include "data/ObjectTypeManager.h"
#include "effects/ExplosionManager.h"
#include "effects/SpecialEffectLibrary.h"
#include "effects/SpecialEffectManager.h"
#include "energy/FloatingBar.h"
#include "ingame/BlueprintClasses.h"
#include "physics/PhysicsTestKit.h"
#include "player/BulletManager.h"
#include "player/Player.h"
#include "player/PlayerHurtEffect.h"
#include "player/WeaponManager.h"
#include "script/GameScript.h"
#include "script/Objectives.h"
#include "script/ScriptTable.h"
#include "HeadlessOgre.h"
#include "world/Level.h"
#include "world/PhysicsListener.h"
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

namespace TestSupport
{

inline std::string property(const std::string& name, const std::string& value)
{
    return "<property name=\"" + name + "\" value=\"" + value + "\"/>";
}

using Keys = std::vector<std::pair<std::string, std::string>>;

// The "property" elements of all, in its order, with the values of changes put in.
inline std::string propertiesWith(const Keys& changes, Keys all)
{
    std::string text;
    for (auto& [key, value] : all)
    {
        for (const auto& [changed, to] : changes)
            if (changed == key)
                value = to;
        text += property(key, value);
    }
    return text;
}

// One "weapon" element with every key; extra keys replace the defaults.
inline std::string weaponEntry(const std::string& name, int index, const std::string& mesh,
                               const std::string& bullet, int initial, int max, const std::string& animation)
{
    return "<weapon name=\"" + name + "\"><property_set>" + property("meshName", mesh) +
           property("shootingPos", "20 0 0") + property("shootingRate", "5") +
           property("maxBulletCount", std::to_string(max)) +
           property("initialBulletCount", std::to_string(initial)) + property("bulletName", bullet) +
           property("shootAnimation", animation + "Shoot") + property("restAnimation", animation + "Rest") +
           property("safeRestAnimation", animation + "Rest") + property("shootTime", "0.05") +
           property("shootEffect", "") + property("index", std::to_string(index)) +
           property("imageInterface", "i") + property("miniImageNomalInterface", "m") +
           property("miniImageSelectedInterface", "s") + property("numBullets", "1") +
           property("bulletAngle", "0") + "</property_set></weapon>";
}

class ObjectLevel : public ::testing::Test
{
public:
    // The effects the shipped blueprints and the launcher name; the endless ones run until stopped.
    static constexpr const char* OneShotEffects[] = {
        "crate_break",  "explosion_small",   "explosion",          "teleport",     "muzzle_launcher",
        "muzzle_robot", "machine_destroyed", "muzzle_enemy_rifle", "soldier_fall", "ce_bomb_blast"};
    static constexpr const char* EndlessEffects[] = {"ce_source_glow", "steam_vent", "pylon_sparks",
                                                     "wreck_energy",   "enemy_emp",  "generator_field"};

    static void SetUpTestSuite()
    {
        ogre = new TestSupport::HeadlessOgre;
        Tarvek::TestKit::useGeneratedMeshes("ObjectTests");
        Tarvek::TestKit::makeMesh("objects_ground.mesh", Tarvek::TestKit::floorTriangles(4000));
    }
    static void TearDownTestSuite()
    {
        delete ogre;
        ogre = nullptr;
    }

    void SetUp() override
    {
        namespace fs = std::filesystem;
        previous = fs::current_path();
        levels = data.path / "data_DEMO" / "levels";
        fs::create_directories(levels / "test" / "scripts");
        fs::copy(fs::path(ZELVANE_SOURCE_DIR) / "content" / "data_DEMO" / "levels" / "object_types.xml",
                 levels / "object_types.xml", fs::copy_options::overwrite_existing);
        TestFiles::writeAll(levels / "test" / "level.xml",
                            R"(<level><world min="-4000 -100 -4000" max="4000 500 4000"/><terrain>
                               <collision mesh="objects_ground.mesh" material="concrete" affectsBullets="true"/>
                               </terrain></level>)");
        TestFiles::writeAll(levels / "test" / "lights.xml", "<lights/>");
        TestFiles::writeAll(levels / "test" / "player_light.xml",
                            R"(<lights><light><position value="0 200 0"/><direction value="1 0 0"/>
                               <colours diffuse="1 1 1 1" specular="0 0 0 1"/>
                               <attenuation range="1000" constant="1" linear="0" quadratic="0"/>
                               <spotlight_range inner_angle="0.3" outer_angle="0.6" falloff="1"/></light></lights>)");
        TestFiles::writeAll(levels / "test" / "objects.xml", "<objects>" + levelObjects() + "</objects>");
        TestFiles::writeAll(levels / "test" / "meshes.xml", "<meshes/>");
        TestFiles::writeAll(
            levels / "weapons.xml",
            "<weapons>" + weaponEntry("pistol", 0, "pistol.mesh", "slug", 99, 99, "animPistol") +
                weaponEntry("shotgun", 1, "shotgun.mesh", "slug", 12, 40, "animShotgun") +
                weaponEntry("grenade_launcher", 2, "launcher.mesh", "grenade", 6, 20, "animLauncher") +
                "</weapons>");
        TestFiles::writeAll(levels / "bullets.xml",
                            R"(<bullets><bullet name="slug" type="projectile"><property_set>
            <property name="meshName" value="bullet.mesh"/><property name="animationName" value=""/>
            <property name="power" value="10"/><property name="speed" value="4000"/>
            <property name="maxDistance" value="3000"/><property name="enemyBullet" value="false"/>
            <property name="defaultCollisionFX" value=""/><property name="explodesOnImpact" value="false"/>
            </property_set></bullet><bullet name="enemy_bullet" type="projectile"><property_set>
            <property name="meshName" value="bullet.mesh"/><property name="animationName" value=""/>
            <property name="power" value="6"/><property name="speed" value="4000"/>
            <property name="maxDistance" value="3000"/><property name="enemyBullet" value="true"/>
            <property name="defaultCollisionFX" value=""/><property name="explodesOnImpact" value="false"/>
            </property_set></bullet></bullets>)");
        std::string effectsText;
        for (const char* name : OneShotEffects)
            effectsText += soundEffect(name, "0.1");
        for (const char* name : EndlessEffects)
            effectsText += soundEffect(name, "-1");
        TestFiles::writeAll(levels / "special_effects.xml",
                            "<special_effects>" + effectsText + "</special_effects>");
        fs::current_path(data.path);

        Tarvek::TestKit::addSharedLevelFiles(levels);

        using namespace Tarvek;
        services = std::make_unique<TestKit::GameServices>(*ogre->sceneManager);
        world = std::make_unique<Physics::World>();
        made = std::make_unique<TestKit::TestLevelWorld>(*ogre->sceneManager, *world, hooks);
        scene = &made->world.getPhysicsScene();
        scripts = &made->get<GameScript>();
        vars = &made->get<ScriptVars>();
        flags = &made->get<ScriptFlags>();
        statistics = &made->get<Statistics>();
        callbacks = &made->get<AnimationCallbackManager>();
        blueprints = &made->get<ObjectTypeManager>();
        effects = &made->get<SpecialEffectManager>();
        weapons = &made->get<WeaponManager>();
        bullets = &made->get<BulletManager>();
        meshes = &made->get<MeshManager>();
        explosions = &made->get<ExplosionManager>();
        autoNames = &made->get<AutoIncrement>();
        bars = &made->bars;
        level = &made->world.getLevel();
        level->loadNew("test");
        scripts->setLevelFolder(level->getFolder());
        statistics->setNumDestructibles(level->getNumDestructibles());
    }
    void TearDown() override
    {
        made.reset();
        world.reset();
        services.reset();
        std::filesystem::current_path(previous);
    }

    // The level's own object list: the player alone, unless a test says otherwise.
    virtual std::string levelObjects() const
    {
        return R"(<object type="Player" name="player"><property_set>
                  <property name="position" value="0 0 0"/><property name="rotation" value="1 0 0 0"/>
                  </property_set></object>)";
    }

    static std::string soundEffect(const std::string& name, const std::string& lifeTime)
    {
        return "<special_effect name=\"" + name + "\" lifeTime=\"" + lifeTime +
               "\"><item type=\"sound\"><property_set>" + property("startTime", "0") +
               property("lifeTime", lifeTime) + property("soundName", "none") +
               "</property_set></item></special_effect>";
    }

    // A new object of a blueprint at a pose, as scripts spawn them.
    template <class T>
    T& spawn(const std::string& blueprint, const std::string& name, const Ogre::Vector3& at,
             const std::string& script = "")
    {
        return dynamic_cast<T&>(level->spawnObject(blueprint, name, at, Ogre::Quaternion::IDENTITY, script));
    }
    Tarvek::Player& player() { return dynamic_cast<Tarvek::Player&>(*level->getObject("player")); }
    // The first object whose name starts with prefix (an automatic name), or null.
    Tarvek::GameObject* named(const std::string& prefix) const
    {
        for (const auto& [name, object] : level->getRegistry().getObjects())
            if (name.compare(0, prefix.size(), prefix) == 0)
                return object.get();
        return nullptr;
    }

    // Frames as the level world runs them; the physics step deletes what was removed.
    void run(float seconds, float dt = 0.02f)
    {
        for (int frame = 0; frame < static_cast<int>(seconds / dt + 0.5f); ++frame)
            step(dt);
    }
    void step(float dt)
    {
        if (level->update(dt))
        {
            callbacks->update();
            bullets->update(dt);
            effects->update(dt);
            bullets->checkHits();
            explosions->update(dt);
        }
        world->simulate(dt);
    }
    // The physics step alone: deletes the objects removed since the last one.
    void settle() { world->simulate(0.001f); }

    // How many running effects have the name.
    int running(const std::string& name) const
    {
        return static_cast<int>(std::count_if(effects->getRunning().begin(), effects->getRunning().end(),
                                              [&](const auto& effect)
                                              { return effect->getDefinition().name == name; }));
    }

    // Removes an object, deletes it after a step and makes it again from its save.
    template <class T> T& saveAndRestore(T& object)
    {
        const std::string name = object.getName();
        const std::string blueprint = object.getType()->getName();
        const std::unique_ptr<TiXmlElement> saved = object.serialize();
        level->removeObject(name);
        settle();
        effects->update(0.001f);
        level->getRegistry().addObject(blueprints->getBlueprint(blueprint).createObject(name));
        T& restored = dynamic_cast<T&>(*level->getObject(name));
        restored.deserialize(*saved);
        return restored;
    }

    // A blueprint of a category with its property elements, and what loading it must say.
    struct BadBlueprint
    {
        const char* category;
        std::string keys;
        const char* message;
    };
    void expectRefused(const std::vector<BadBlueprint>& cases)
    {
        for (const BadBlueprint& c : cases)
        {
            SCOPED_TRACE(c.message);
            const std::string message = blueprintError(c.category, c.keys);
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }

    // What loading a file of one blueprint "Bad" of the category with the property elements
    // `keys` says; the message must name the file and the blueprint.
    std::string blueprintError(const std::string& category, const std::string& keys)
    {
        const std::string file = (data.path / "bad_blueprint.xml").string();
        TestFiles::writeAll(file, "<object_types><type name=\"Bad\" blueprint=\"" + category +
                                      "\"><property_set>" + keys + "</property_set></type></object_types>");
        const std::string message = Tarvek::TestKit::errorOf([&] { blueprints->loadBlueprints(file); });
        EXPECT_NE(message.find(file + ", type \"Bad\""), std::string::npos) << message;
        return message;
    }

    // A script of the level's "scripts" folder.
    void writeScript(const std::string& name, const std::string& text)
    {
        TestFiles::writeAll(std::filesystem::path(level->getFolder()) / "scripts" / name, text);
    }

    static inline TestSupport::HeadlessOgre* ogre = nullptr;
    TestFiles::TempDir data{"zelvane_objects"};
    std::filesystem::path previous;
    std::filesystem::path levels;
    Tarvek::NoScriptHooks hooks;
    std::unique_ptr<Tarvek::TestKit::GameServices> services;
    std::unique_ptr<Tarvek::Physics::World> world;
    // The level world, and its managers the tests drive by hand.
    std::unique_ptr<Tarvek::TestKit::TestLevelWorld> made;
    Tarvek::Physics::Scene* scene = nullptr;
    Tarvek::ScriptVars* vars = nullptr;
    Tarvek::ScriptFlags* flags = nullptr;
    Tarvek::GameScript* scripts = nullptr;
    Tarvek::Statistics* statistics = nullptr;
    Tarvek::AnimationCallbackManager* callbacks = nullptr;
    Tarvek::ObjectTypeManager* blueprints = nullptr;
    Tarvek::SpecialEffectManager* effects = nullptr;
    Tarvek::WeaponManager* weapons = nullptr;
    Tarvek::BulletManager* bullets = nullptr;
    Tarvek::MeshManager* meshes = nullptr;
    Tarvek::ExplosionManager* explosions = nullptr;
    Tarvek::AutoIncrement* autoNames = nullptr;
    Tarvek::FloatingBarManager* bars = nullptr;
    Tarvek::Level* level = nullptr;
};

} // namespace TestSupport
