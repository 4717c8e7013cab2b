// Practice targets: made from their blueprint, struck only by the player's shots, counting
// each hit, keeping the count through a save, and refusing to move.
#include "player/ShotScene.h"
#include "core/Error.h"
#include "data/ObjectTypeManager.h"
#include "objects/ShootingTarget.h"
#include "player/BulletManager.h"
#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace Tarvek;

namespace
{

// The clone is what makes the result outlive this function: the document frees its own tree on
// return, so a plain pointer to the root would dangle. The text must hold a root element, because
// the pointer to it is used unchecked.
std::unique_ptr<TiXmlElement> parse(const std::string& text)
{
    TiXmlDocument doc;
    doc.Parse(text.c_str());
    return std::unique_ptr<TiXmlElement>(doc.RootElement()->Clone()->ToElement());
}

// The size is spliced in as raw text, so a test can pass a malformed one such as "big" and see how
// loading takes it.
std::string blueprint(const std::string& size)
{
    return "<object_types><type name=\"Board\" blueprint=\"target\"><property_set>"
           "<property name=\"meshName\" value=\"test_target.mesh\"/><property name=\"size\" value=\"" +
           size +
           "\"/><property name=\"ai_type\" value=\"obstacle\"/><property name=\"material\" value=\"metal\"/>"
           "</property_set></type></object_types>";
}

// The material in the effect has to match the "metal" of the blueprint; with useDefault false a
// strike then gives hit_metal instead of hit_default.
std::string bullet(const std::string& name, bool enemy)
{
    return "<bullet name=\"" + name +
           "\" type=\"particle\"><property_set><property name=\"particleSystem\" value=\"test_tracer\"/>"
           "<property name=\"power\" value=\"5\"/><property name=\"speed\" value=\"1000\"/>"
           "<property name=\"maxDistance\" value=\"3000\"/><property name=\"enemyBullet\" value=\"" +
           (enemy ? "true" : "false") +
           "\"/><property name=\"orientCollisionFX\" value=\"false\"/>"
           "<property name=\"defaultCollisionFX\" value=\"hit_default\"/>"
           "<property name=\"explodesOnImpact\" value=\"false\"/></property_set>"
           "<collision_effects><effect material=\"metal\" sfx=\"hit_metal\" "
           "useDefault=\"false\"/></collision_effects>"
           "</bullet>";
}

class ShootingTargetTest : public ::testing::Test
{
protected:
    ShootingTargetTest()
    {
        // The mesh and the prototype come first because the blueprint text refers to both by name.
        TestKit::makeMesh("test_target.mesh", TestKit::boxTriangles({-5, 0, -30}, {5, 160, 30}));
        blueprints->registerPrototype(std::make_unique<TargetType>("target"));
        blueprints->loadBlueprints(scene.write("types.xml", blueprint("12 160 64")));
        bullets = std::make_unique<BulletManager>(
            scene.context, scene.ogre.scene(), scene.physicsScene,
            scene.write("bullets.xml",
                        "<bullets>" + bullet("mine", false) + bullet("theirs", true) + "</bullets>"));
    }
    ~ShootingTargetTest() override { bullets.reset(); }

    // Fires one shot along +X at height 100 and runs the frames until it is gone.
    void shoot(const std::string& type)
    {
        // Height 100 and z = 0 lie inside the board's mesh, which spans 0 to 160 in y and -30 to
        // 30 in z.
        bullets->fire(type, {0, 100, 0}, {1, 0, 0});
        // At speed 1000, five half-second frames cover 2500 units. That is well past a board at x
        // = 800 but short of the bullet's maxDistance of 3000, so range alone does not end the
        // shot.
        for (int i = 0; i < 5; ++i)
        {
            bullets->update(0.5f);
            bullets->checkHits();
        }
    }

    // Declared first and so destroyed last: the bullet manager is built from this scene's context.
    TestSupport::ShotScene scene;
    std::unique_ptr<ObjectTypeManager> blueprints = std::make_unique<ObjectTypeManager>();
    std::unique_ptr<BulletManager> bullets;
};

} // namespace

TEST_F(ShootingTargetTest, CountsThePlayersShotsAndKeepsTheCountThroughASave)
{
    std::unique_ptr<GameObject> object = blueprints->getBlueprint("Board").createObject("board");
    object->joinLevel(scene.context);
    // A cast to a reference throws when the blueprint made some other class, so the test fails
    // here and not on a null pointer.
    auto& target = dynamic_cast<ShootingTarget&>(*object);
    target.initialize(*parse("<object type=\"Board\" name=\"board\"><property_set>"
                             "<property name=\"position\" value=\"800 0 0\"/>"
                             "<property name=\"rotation\" value=\"1 0 0 0\"/></property_set></object>"));
    EXPECT_EQ(target.kind, ObjectKind::Breakable);
    EXPECT_EQ(target.getAIType(), ObjectType::AIObstacle);
    EXPECT_TRUE(target.getPosition().positionEquals({800, 0, 0}));

    shoot("mine");
    shoot("theirs"); // stopped by the board, but enemies' shots count for nothing
    shoot("mine");
    EXPECT_EQ(target.getHits(), 2);
    // Three effects against two counted hits show that the enemy's shot did strike the board and
    // was left out of the count only.
    EXPECT_EQ(scene.takeEffects(), (std::vector<std::string>{"hit_metal", "hit_metal", "hit_metal"}));
    EXPECT_THROW(target.setPose({0, 0, 0}, Ogre::Quaternion::IDENTITY), GameError);

    const std::unique_ptr<TiXmlElement> saved = target.serialize();
    // The saved element is a tree of its own, so the first board can go before a second one of the
    // same name joins the level.
    object.reset();
    std::unique_ptr<GameObject> restored = blueprints->getBlueprint("Board").createObject("board");
    restored->joinLevel(scene.context);
    restored->deserialize(*saved);
    // No shot was fired at the restored board, so its 2 can only have come out of the saved
    // element.
    EXPECT_EQ(dynamic_cast<ShootingTarget&>(*restored).getHits(), 2);
    EXPECT_TRUE(restored->getPosition().positionEquals({800, 0, 0}));
}

TEST_F(ShootingTargetTest, ABoardWithoutASizeIsRefused)
{
    blueprints.reset(); // one registry at a time
    for (const char* size : {"0 160 64", "12 -1 64", "big"})
    {
        // A fresh manager for each size keeps a refused load from affecting the next one.
        ObjectTypeManager other;
        other.registerPrototype(std::make_unique<TargetType>("target"));
        EXPECT_THROW(other.loadBlueprints(scene.write("bad.xml", blueprint(size))), GameError) << size;
    }
}
