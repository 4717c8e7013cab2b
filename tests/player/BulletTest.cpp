// Bullets: the types file, flight and range, the kinds each shot strikes and damages, impact
// effects by surface material, explosions and the projectile pool.
#include "ShotScene.h"
#include "core/Error.h"
#include "player/BulletManager.h"
#include "player/ParticleBulletType.h"
#include "player/ProjectileBulletType.h"
#include "world/Terrain.h"
#include <OgreSceneNode.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace Tarvek;
using TestSupport::MaterialType;
using TestSupport::Target;

namespace
{

// Builds one property element. The strings go in unescaped, so a name or value must not hold
// quotes, ampersands or angle brackets, or the XML would no longer parse.
std::string property(const std::string& name, const std::string& value)
{
    return "<property name=\"" + name + "\" value=\"" + value + "\"/>";
}

// A particle type: 1000 units/s over 500 units, with impact effects for "metal" (alone) and
// "flesh" (after the default one).
std::string slug(const std::string& name, bool enemy, const std::string& extra = "")
{
    // The `extra` text lands inside the property set after the standard properties, so a test can
    // add a property or repeat one to provoke the duplicate error. The power differs by side, 7
    // for enemy bullets and 10 otherwise, so a recorded hit shows which type struck.
    return "<bullet name=\"" + name + "\" type=\"particle\"><property_set>" +
           property("particleSystem", "test_tracer") + property("power", enemy ? "7" : "10") +
           property("speed", "1000") + property("maxDistance", "500") +
           property("enemyBullet", enemy ? "true" : "false") + property("orientCollisionFX", "true") +
           property("defaultCollisionFX", "hit_default") + property("explodesOnImpact", "false") + extra +
           "</property_set><collision_effects>"
           "<effect material=\"metal\" sfx=\"hit_metal\" useDefault=\"false\"/>"
           "<effect material=\"flesh\" sfx=\"hit_flesh\" useDefault=\"true\"/>"
           "</collision_effects></bullet>";
}

// An exploding projectile type: 500 units/s over 2000 units. It has no collision_effects block, so
// an impact can play nothing but the default effect. Its direct power (40) and explosion power
// (60) differ, so a mix-up of the two would show.
std::string rocket()
{
    return "<bullet name=\"rocket\" type=\"projectile\"><property_set>" +
           property("meshName", "test_rocket.mesh") + property("animationName", "") +
           property("power", "40") + property("speed", "500") + property("maxDistance", "2000") +
           property("enemyBullet", "false") + property("defaultCollisionFX", "hit_default") +
           property("explodesOnImpact", "true") + property("explosionSpeed", "300") +
           property("explosionRadius", "250") + property("explosionPower", "60") + "</property_set></bullet>";
}

// Holds a scene and the manager under test. The manager stays null until a test calls `load`, so
// each test must do that before firing or stepping frames.
class BulletTest : public ::testing::Test
{
protected:
    void load(const std::string& bullets = slug("slug", false) + slug("enemy_slug", true) + rocket())
    {
        // The old manager goes before the new one is built. Assignment alone would construct the
        // new one first, leaving two managers on the same scene for a moment. It also means that a
        // load that throws leaves `manager` null.
        manager.reset();
        manager =
            std::make_unique<BulletManager>(scene.context, scene.ogre.scene(), scene.physicsScene,
                                            scene.write("bullets.xml", "<bullets>" + bullets + "</bullets>"));
    }
    // One frame as the level runs it.
    void frame(float dt)
    {
        scene.ogre.frame(dt);
        // Queued shots become bullets and live bullets move here. The hit check follows so that it
        // sees the stretch flown in this frame, including a last one cut short by the range.
        manager->update(dt);
        manager->checkHits();
    }

    // Declared before the manager, so it is destroyed after it; the manager is built on this
    // scene's context, scene manager and physics scene.
    TestSupport::ShotScene scene;
    std::unique_ptr<BulletManager> manager;
};

} // namespace

// Loads a series of faulty files and looks for the expected text in each error. Where the file
// path and bullet name are part of that text, the test also proves that the error says where the
// fault lies.
TEST_F(BulletTest, BadBulletFilesNameTheFileTheBulletAndTheFault)
{
    struct Case
    {
        std::string bullets;
        std::string message;
    };
    const std::string file = (scene.dir.path / "bullets.xml").string();
    // Most faulty texts are valid ones with a single change. The position found in one `slug` or
    // `rocket` result holds for another because equal arguments give equal text. Each replace
    // length must match the old text: 9 for hit_metal, 11 for test_tracer, and 6 for "1000" with
    // its quotes.
    const std::vector<Case> cases = {
        {"<bullet name=\"laser\" type=\"beam\"><property_set/></bullet>",
         "\"beam\" type blueprint doesn't exist (in " + file + ", bullet \"laser\")"},
        {"<bullet type=\"particle\"><property_set/></bullet>", "no \"name\" attribute"},
        {"<bullet name=\"x\"><property_set/></bullet>",
         "no \"type\" attribute (in " + file + ", bullet \"x\")"},
        {"<bullet name=\"x\" type=\"particle\"/>", "no \"property_set\" child"},
        {"<bullet name=\"x\" type=\"projectile\"><property_set>" + property("meshName", "m") +
             property("animationName", "") + "</property_set></bullet>",
         "Property \"power\" doesn't exist (in " + file + ", bullet \"x\")"},
        {slug("x", false, property("particleSystem", "y")), "Property \"particleSystem\" already exists"},
        {slug("x", false).replace(slug("x", false).find("hit_metal"), 9, "hit_glass"),
         "Special effect \"hit_glass\" not found. (in " + file + ", bullet \"x\")"},
        {slug("x", false).replace(slug("x", false).find("\"1000\""), 6, "\"0\""),
         "\"speed\" must be above 0"},
        {slug("x", false).replace(slug("x", false).find("test_tracer"), 11, "no_such_template"),
         "Particle system template \"no_such_template\""},
        {rocket() + rocket(), "Bullet type \"rocket\" is defined twice"},
        // An exploding type must say how it explodes.
        {rocket().replace(rocket().find(property("explosionPower", "60")),
                          property("explosionPower", "60").size(), ""),
         "Property \"explosionPower\" doesn't exist"},
    };
    for (const Case& c : cases)
    {
        try
        {
            load(c.bullets);
            // A non-fatal failure, so the remaining cases still run after a file is wrongly
            // accepted.
            ADD_FAILURE() << "accepted: " << c.bullets;
        }
        catch (const GameError& e)
        {
            // A substring match, so a case may list just the part of the message it cares about.
            // The full text is printed when the match fails.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Reads the loaded values back through the base type and uses `dynamic_cast` to check that the
// "type" attribute chose the right class.
TEST_F(BulletTest, TypesKeepTheirValues)
{
    load();
    const BulletType& slugType = manager->getBulletType("slug");
    EXPECT_EQ(slugType.getPower(), 10);
    EXPECT_EQ(slugType.getSpeed(), 1000.0f);
    EXPECT_EQ(slugType.getMaxDistance(), 500.0f);
    EXPECT_FALSE(slugType.isEnemyBullet());
    EXPECT_TRUE(manager->getBulletType("enemy_slug").isEnemyBullet());
    EXPECT_TRUE(slugType.getOrientCollisionFX());
    EXPECT_FALSE(slugType.explodesOnImpact());
    EXPECT_NE(dynamic_cast<const ParticleBulletType*>(&slugType), nullptr);
    const BulletType& rocketType = manager->getBulletType("rocket");
    EXPECT_NE(dynamic_cast<const ProjectileBulletType*>(&rocketType), nullptr);
    EXPECT_TRUE(rocketType.explodesOnImpact());
    EXPECT_EQ(rocketType.getExplosionRadius(), 250.0f);
    EXPECT_EQ(rocketType.getExplosionPower(), 60);
    EXPECT_EQ(rocketType.serialize(), nullptr);
    EXPECT_THROW(manager->getBulletType("nope"), GameError);
}

// Traces one slug through its life: queued by `fire`, made by the next update, moved by the ones
// after it, marked dead at its range and removed one update later.
TEST_F(BulletTest, BulletsFlyFromTheFrameAfterTheRequestAndStopExactlyAtTheirRange)
{
    load();
    manager->fire("slug", {0, 100, 0}, {0, 0, 1});
    EXPECT_EQ(manager->getRequestCount(), 1u);
    frame(0.1f); // made, not moved
    ASSERT_EQ(manager->getBullets().size(), 1u);
    // This reference may be used just while the bullet is in the list, so the checks on it end
    // before the frame that removes it.
    const Bullet& bullet = *manager->getBullets().front();
    EXPECT_EQ(bullet.getCurrent(), Ogre::Vector3(0, 100, 0));
    frame(0.1f);
    EXPECT_TRUE(bullet.getCurrent().positionEquals({0, 100, 100}, 1e-3f));
    EXPECT_TRUE(bullet.getPrevious().positionEquals({0, 100, 0}, 1e-3f));
    EXPECT_FLOAT_EQ(bullet.getTravelled(), 100.0f);
    // 0.45 s more would reach 550: the bullet dies exactly at the end of its 500-unit range...
    frame(0.45f);
    EXPECT_FALSE(bullet.isAlive());
    EXPECT_TRUE(bullet.getCurrent().positionEquals({0, 100, 500}, 1e-3f));
    EXPECT_FLOAT_EQ(bullet.getTravelled(), 500.0f);
    // ...and goes at the next update.
    frame(0.1f);
    EXPECT_TRUE(manager->getBullets().empty());

    manager->fire("laser", {0, 0, 0}, {1, 0, 0});
    try
    {
        // `fire` accepts an unknown name without complaint, since it just queues the request; the
        // type is looked up, and the error thrown, when the update handles the queue.
        manager->update(0.1f);
        ADD_FAILURE() << "an unknown bullet type was fired";
    }
    catch (const GameError& e)
    {
        EXPECT_STREQ(e.what(), "Bullet type \"laser\" doesn't exist");
    }
}

// Guards the case where a bullet reaches its range and a target in the same frame: reaching the
// range must not cancel the hit on the way there.
TEST_F(BulletTest, TheLastShortSegmentBeforeTheRangeStillHits)
{
    load();
    // The target's near face is at z = 450; bullet steps of 400 units end at 400, then at
    // the range's end 500 (cut short from 800).
    MaterialType metal("metal");
    Target target("target", &metal);
    target.place(*scene.physicsScene, {0, 100, 500}, ObjectKind::Enemy);
    manager->fire("slug", {0, 100, 0}, {0, 0, 1});
    frame(0.4f);
    frame(0.4f);
    EXPECT_TRUE(target.powers.empty());
    frame(0.4f);
    // The third frame covers z = 400 to 500 and crosses the face at 450. One entry of 10 means
    // that the slug's power was dealt exactly once.
    EXPECT_EQ(target.powers, std::vector<int>{10});
    EXPECT_TRUE(manager->getBullets().empty());
}

// Fires at one target of each listed kind and checks separately whether the bullet stops and
// whether the target takes damage. A door, for example, stops a slug but records no power.
TEST_F(BulletTest, ShotsStrikeOnlyTheKindsOfTheirMaskAndDamageOnlyTheirEnemies)
{
    load();
    struct Case
    {
        const char* bullet;
        int kind;
        bool stops;
        bool damages;
    };
    const std::vector<Case> cases = {
        {"slug", ObjectKind::Enemy, true, true},
        {"slug", ObjectKind::Breakable, true, true},
        {"slug", ObjectKind::Absorber, true, true},
        {"slug", ObjectKind::LandMine, true, true},
        {"slug", ObjectKind::EnemyGenerator, true, true},
        {"slug", ObjectKind::Door, true, false},
        {"slug", ObjectKind::CEObject, true, false},
        {"slug", ObjectKind::Player, false, false},
        {"slug", ObjectKind::Item, false, false},
        {"slug", ObjectKind::LevelTrigger, false, false},
        {"slug", ObjectKind::EffectModel, false, false},
        {"slug", ObjectKind::PassTerrain, false, false},
        {"slug", ObjectKind::JumpingSoldier, false, false},
        {"enemy_slug", ObjectKind::Player, true, true},
        {"enemy_slug", ObjectKind::Breakable, true, false},
        {"enemy_slug", ObjectKind::Door, true, false},
        {"enemy_slug", ObjectKind::Enemy, false, false},
        {"enemy_slug", ObjectKind::JumpingSoldier, false, false},
    };
    for (const Case& c : cases)
    {
        MaterialType material("wood");
        Target target("target", &material);
        target.place(*scene.physicsScene, {300, 0, 0}, c.kind);
        manager->fire(c.bullet, {0, 0, 0}, {1, 0, 0});
        frame(0.1f);
        frame(0.4f); // 0 -> 400, through the target's face at 250
        const std::string what = std::string(c.bullet) + " on kind " + std::to_string(c.kind);
        // After the second frame an unhindered bullet is at 400, short of its 500-unit range, so
        // an empty list can only mean that it struck something.
        EXPECT_EQ(manager->getBullets().empty(), c.stops) << what;
        EXPECT_EQ(!target.powers.empty(), c.damages) << what;
        if (c.damages)
        {
            EXPECT_EQ(target.powers.front(), manager->getBulletType(c.bullet).getPower()) << what;
        }
        // Neither type lists an effect for "wood", so a strike plays the default effect alone, and
        // a bullet that passes through plays none.
        EXPECT_EQ(scene.takeEffects().size(), c.stops ? 1u : 0u) << what;
        // Removes bullets that flew past their target, which would otherwise still be in the list
        // for the next case.
        manager->clear();
    }
}

// Runs the same shot against objects and terrain. The lists are compared in order, so for "flesh"
// the default effect must come before the material's own.
TEST_F(BulletTest, ImpactEffectsFollowTheStruckMaterialAndFallBackToTheDefault)
{
    load();
    struct Case
    {
        const char* material;
        bool terrain;
        std::vector<std::string> effects;
    };
    const std::vector<Case> cases = {
        {"metal", false, {"hit_metal"}},   {"flesh", false, {"hit_default", "hit_flesh"}},
        {"glass", false, {"hit_default"}}, {"", false, {"hit_default"}},
        {"metal", true, {"hit_metal"}},    {"flesh", true, {"hit_default", "hit_flesh"}},
        {"stone", true, {"hit_default"}},
    };
    for (const Case& c : cases)
    {
        // Declared before the target that is given its address, so it is still alive when the
        // target is destroyed at the end of the pass.
        MaterialType material(c.material);
        std::unique_ptr<Target> target;
        std::unique_ptr<TerrainCollision> wall;
        if (c.terrain)
            wall =
                std::make_unique<TerrainCollision>(*scene.physicsScene, "test_wall.mesh", c.material, true);
        else
        {
            target = std::make_unique<Target>("target", &material);
            target->place(*scene.physicsScene, {560, 0, 0}, ObjectKind::Breakable);
        }
        manager->fire("slug", {200, 0, 0}, {1, 0, 0});
        frame(0.1f);
        // Carries the bullet from x = 200 to 600. The object's near face is at 510, 50 units
        // before its centre, so this one step crosses it.
        frame(0.4f);
        EXPECT_TRUE(manager->getBullets().empty()) << c.material;
        const std::vector<std::string> played = scene.takeEffects();
        EXPECT_EQ(played, c.effects) << c.material << (c.terrain ? " terrain" : " object");
    }
}

TEST_F(BulletTest, ExplodingProjectilesExplodeOnceWhereTheyStrikeAndReuseTheirVisuals)
{
    load();
    Target wall("wall", nullptr);
    wall.place(*scene.physicsScene, {600, 50, 0}, ObjectKind::Door);
    manager->fire("rocket", {0, 50, 0}, {1, 0, 0});
    frame(0.1f);
    // A reference to the type's own pool, so the later checks see slots being freed and added
    // without fetching it again.
    const auto& pool = dynamic_cast<const ProjectileBulletType&>(manager->getBulletType("rocket")).getPool();
    ASSERT_EQ(pool.size(), 1u);
    EXPECT_TRUE(pool[0].inUse);
    EXPECT_EQ(pool[0].node->getName(), "rocket_projectile_0");
    // The mesh's +X turns along the flight.
    EXPECT_TRUE((pool[0].node->getOrientation() * Ogre::Vector3::UNIT_X).positionEquals({1, 0, 0}, 1e-4f));
    for (int i = 0; i < 3; ++i)
        frame(0.5f); // 250 units a frame: the door's face at 550 is struck in the third
    // The steps end at 250, 500 and 750, so the door is crossed in the third. The 2000-unit range
    // is far off, which leaves the strike as the reason the rocket is gone.
    EXPECT_TRUE(manager->getBullets().empty());
    EXPECT_TRUE(wall.powers.empty()); // doors take no damage
    ASSERT_EQ(scene.explosions.getExplosions().size(), 1u);
    const auto& explosion = scene.explosions.getExplosions().front();
    // The x is that of the struck face, but the height is 0 although the rocket flew at y = 50.
    EXPECT_TRUE(explosion.position.positionEquals({550, 0, 0}, 1e-2f));
    EXPECT_EQ(explosion.speed, 300.0f);
    EXPECT_EQ(explosion.radius, 250.0f);
    EXPECT_EQ(explosion.power, 60);
    EXPECT_EQ(scene.takeEffects(), std::vector<std::string>{"hit_default"});
    EXPECT_FALSE(pool[0].inUse);

    // The next two rockets: the first reuses the freed visual, the second adds one.
    manager->fire("rocket", {0, 50, 100}, {0, 0, 1});
    manager->fire("rocket", {0, 50, 100}, {0, 0, 1});
    frame(0.1f);
    // Both requests are handled in one update, so two visuals are needed at once: the pool grows
    // from one slot to two, not to three.
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_TRUE(pool[0].inUse && pool[1].inUse);
}

// Follows the particles that draw three slugs through flight and release.
TEST_F(BulletTest, ParticleBulletsCarryOneParticleEachUntilReleased)
{
    load();
    auto& type = dynamic_cast<ParticleBulletType&>(manager->getBulletType("slug"));
    for (int i = 0; i < 3; ++i)
        manager->fire("slug", {0, 0, static_cast<float>(i)}, {1, 0, 0});
    frame(0.1f);
    EXPECT_EQ(type.getParticleSystem()->getNumParticles(), 3u);
    frame(0.1f);
    // The first slug starts at the origin, so 0.1 s at 1000 units/s puts it, and the particle that
    // follows it, at x = 100.
    EXPECT_TRUE(type.getParticleSystem()->getParticle(0)->mPosition.positionEquals({100, 0, 0}, 1e-3f));
    // The template's particles live 0.5 s; a bullet's must last its whole flight.
    frame(0.3f);
    frame(0.3f);
    // By now 0.7 s have passed since the bullets were made, beyond the template's 0.5 s. The
    // bullets have just reached their range, but dead ones stay until the next update, so their
    // particles must still be there.
    EXPECT_EQ(type.getParticleSystem()->getNumParticles(), 3u);
    manager->clear();
    // Ogre removes expired particles during a particle system's update, so a short one is run
    // before counting.
    type.getParticleSystem()->_update(0.01f);
    EXPECT_EQ(type.getParticleSystem()->getNumParticles(), 0u);
}
