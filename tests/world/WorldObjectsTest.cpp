// Game objects bound to physics: user data, terrain kinds and filtered rays, the terrain's
// pieces, and deferred removal around the physics step.
#include "physics/PhysicsTestKit.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include "world/FilteredRaycast.h"
#include "core/LevelContext.h"
#include "world/Level.h"
#include "world/PhysicsListener.h"
#include "world/Terrain.h"
#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace Tarvek;

namespace
{

// Shared by the whole suite, so the meshes that SetUpTestSuite makes once serve each test.
TestSupport::HeadlessOgre* gOgre = nullptr;

// A plain object with a kinematic box, counting its deletions.
class Crate : public GameObject
{
public:
    // The counter is borrowed and may be null; it must outlive the crate, whose destructor writes
    // to it.
    Crate(const std::string& name, int* deletions = nullptr)
        : GameObject(name, nullptr), mDeletions(deletions)
    {
    }
    ~Crate() override
    {
        if (mDeletions)
            ++*mDeletions;
    }
    std::unique_ptr<TiXmlElement> serialize() const override
    {
        PropertySet properties;
        properties.add("position", getPosition());
        return makeObjectElement(properties);
    }
    void deserialize(const TiXmlElement&) override {}
    void initialize(const TiXmlElement&) override {}
    int getAIType() const override { return 2; }
    void place(Physics::Scene& scene, const Ogre::Vector3& at, int objectKind)
    {
        // The 50 is the cube's full edge: a crate centred at x = 400 is struck by a ray along x at
        // 375. The actor takes the object's name, which is how the tests look it up with
        // findActor. Until this runs, kind stays at -1.
        setActor(scene.createActor(mName, Physics::CubeShape(50.0f), Physics::Pose(at), "kinematic: yes"));
        kind = objectKind;
    }
    // Queues names for removal from inside its update, as scripts and enemies do.
    std::vector<std::string> removeOnUpdate;
    void update(float) override
    {
        // Goes through the singleton, so a Level must exist once names are set. Repeated names are
        // passed on as they are, which lets a test queue one object twice.
        for (const std::string& name : removeOnUpdate)
            Level::getSingleton().removeObject(name);
    }

private:
    int* mDeletions;
};

class WorldObjects : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        gOgre = new TestSupport::HeadlessOgre;
        // The near faces of the walls stand at x = 100 and x = 200 and span the height y = 100 at
        // which the ray test shoots, so the expected distances equal those x values.
        TestKit::makeMesh("wall_a.mesh", TestKit::boxTriangles({100, 0, -100}, {120, 300, 100}));
        TestKit::makeMesh("wall_b.mesh", TestKit::boxTriangles({200, 0, -100}, {220, 300, 100}));
        TestKit::makeMesh("ground.mesh", TestKit::floorTriangles(1000));
    }
    static void TearDownTestSuite()
    {
        delete gOgre;
        gOgre = nullptr;
    }
    void SetUp() override
    {
        // A fresh world for each test. Objects local to a test body are destroyed before the
        // fixture's members, so their actors go while the world still stands.
        world = std::make_unique<Physics::World>();
        scene = world->createScene("Main", gOgre->sceneManager, "gravity:0 -980 0, floor:no");
    }
    std::unique_ptr<Physics::World> world;
    Physics::Scene* scene = nullptr;
};

std::unique_ptr<TiXmlElement> parse(const char* text)
{
    TiXmlDocument doc;
    doc.Parse(text);
    // The document owns its nodes and dies on return, so the caller gets a deep copy of the root.
    // The text must contain a root element.
    return std::unique_ptr<TiXmlElement>(doc.RootElement()->Clone()->ToElement());
}

} // namespace

TEST_F(WorldObjects, ObjectsLeadBackFromTheirActorsAndDieWhole)
{
    int deletions = 0;
    auto* crate = new Crate("crate", &deletions);
    EXPECT_EQ(crate->kind, -1);
    EXPECT_EQ(crate->giveCE(5.0f), 0);
    EXPECT_FALSE(crate->hasCE());
    crate->place(*scene, {0, 25, 0}, ObjectKind::Breakable);
    // The cast matters: the base part of an object can lie at another address than the object
    // itself.
    EXPECT_EQ(crate->getActor()->getCustomData(), static_cast<Physics::CustomData*>(crate));

    crate->setPose({10, 25, 5}, Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
    EXPECT_TRUE(crate->getPosition().positionEquals({10, 25, 5}));
    EXPECT_TRUE(crate->getActor()->getGlobalOrientation().equals(
        Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y), Ogre::Degree(0.1f)));

    const std::unique_ptr<TiXmlElement> saved = crate->serialize();
    EXPECT_STREQ(saved->Value(), "object");
    EXPECT_STREQ(saved->Attribute("name"), "crate");
    EXPECT_NE(saved->FirstChildElement("property_set"), nullptr);

    // Deleting through the physics side destroys the whole object and its actor.
    NxCustomData* data = crate;
    // This needs a virtual destructor in the base; the count of 1 shows that ~Crate ran, and ran
    // once.
    delete data;
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(scene->findActor("crate"), nullptr);
}

TEST_F(WorldObjects, FilteredRaysKeepOnlyTheKindsOfTheirMask)
{
    TerrainCollision solid(*scene, "wall_a.mesh", "concrete", true);
    TerrainCollision thin(*scene, "wall_b.mesh", "fence", false);
    EXPECT_EQ(solid.kind, ObjectKind::SolidTerrain);
    EXPECT_EQ(thin.kind, ObjectKind::PassTerrain);
    Crate enemy("enemy");
    enemy.place(*scene, {400, 100, 0}, ObjectKind::Enemy);
    // Two bodies of one name: only the nearer one is kept.
    Crate twinNear("twin"), twinFar("twin");
    twinNear.place(*scene, {600, 100, 0}, ObjectKind::Breakable);
    twinFar.place(*scene, {700, 100, 0}, ObjectKind::Breakable);

    struct Case
    {
        int mask;
        std::vector<float> distances;
    };
    // The masks are bit sets of object kinds. 0x300 joins the two terrain bits and so returns both
    // walls; 0x1D78 contains 0x100 and 0x10 but not 0x200, so it yields wall_a, the enemy and the
    // near twin and skips wall_b at 200. 0x1 matches nothing here, and castShape then returns
    // false. Distances are listed nearest first, the order in which the hits must come.
    for (const Case& c : {Case{0x100, {100}}, Case{0x200, {200}}, Case{0x300, {100, 200}},
                          Case{0x1D78, {100, 375, 575}}, Case{0x10, {575}}, Case{0x1, {}}})
    {
        FilteredRaycast ray(c.mask, {0, 100, 0}, {1, 0, 0}, 1000, Physics::RayCastType::All, scene);
        EXPECT_EQ(ray.castShape(), !c.distances.empty()) << std::hex << c.mask;
        ASSERT_EQ(ray.getHits().size(), c.distances.size()) << std::hex << c.mask;
        for (size_t i = 0; i < c.distances.size(); ++i)
        {
            EXPECT_NEAR(ray.getHits()[i].distance, c.distances[i], 1.0f) << std::hex << c.mask;
            EXPECT_NE(ray.getHits()[i].data->kind & c.mask, 0);
        }
    }
    FilteredRaycast terrain(0x100, {0, 100, 0}, {1, 0, 0}, 1000, Physics::RayCastType::All, scene);
    terrain.castShape();
    ASSERT_EQ(terrain.getHits().size(), 1u);
    // The downcast holds because mask 0x100 lets through only solid terrain, which in this scene
    // is a TerrainCollision.
    EXPECT_EQ(static_cast<TerrainCollision*>(terrain.getHits()[0].data)->getMaterial(), "concrete");
}

TEST_F(WorldObjects, TerrainShowsItsPiecesAndCollidesWithItsCollisionMeshes)
{
    const auto element =
        parse("<terrain><piece mesh='ground.mesh'/>"
              "<collision mesh='ground.mesh' material='grass' affectsBullets='true'/>"
              "<collision mesh='wall_b.mesh' material='fence' affectsBullets='false'/></terrain>");
    {
        // The inner block ends the terrain's life, so the checks after it see what its destructor
        // leaves behind.
        Terrain terrain(*element, *gOgre->sceneManager, *scene, "level.xml");
        ASSERT_EQ(terrain.getPieces().size(), 1u);
        Ogre::Entity* piece = terrain.getPieces()[0];
        EXPECT_EQ(piece->getName(), "__terrain__ground.mesh");
        EXPECT_FALSE(piece->getCastShadows());
        EXPECT_EQ(piece->getParentSceneNode()->getName(), "__terrain__ground.mesh");
        EXPECT_EQ(piece->getParentSceneNode()->getPosition(), Ogre::Vector3::ZERO);
        ASSERT_EQ(terrain.getCollisions().size(), 2u);
        EXPECT_EQ(terrain.getCollisions()[0]->kind, ObjectKind::SolidTerrain);
        EXPECT_EQ(terrain.getCollisions()[1]->kind, ObjectKind::PassTerrain);
        EXPECT_TRUE(terrain.getCollisions()[1]->getActor()->isStatic());
        EXPECT_EQ(&Terrain::getSingleton(), &terrain);
    }
    EXPECT_FALSE(gOgre->sceneManager->hasEntity("__terrain__ground.mesh"));
    EXPECT_FALSE(gOgre->sceneManager->hasSceneNode("__terrain__ground.mesh"));
    EXPECT_EQ(scene->findActor("ground.mesh"), nullptr);

    const std::vector<std::pair<const char*, const char*>> bad = {
        {"<terrain><collision mesh='ground.mesh' affectsBullets='true'/></terrain>", "\"material\""},
        {"<terrain><piece/></terrain>", "\"mesh\""},
        {"<terrain><piece mesh='ground.mesh'/><piece mesh='ground.mesh'/></terrain>", "twice"},
    };
    for (const auto& [text, expected] : bad)
    {
        try
        {
            Terrain terrain(*parse(text), *gOgre->sceneManager, *scene, "level.xml");
            ADD_FAILURE() << text;
        }
        catch (const GameError& e)
        {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("level.xml"), std::string::npos) << e.what();
        }
        // A constructor that throws does not get its own destructor run, so anything built before
        // the error must be released by other means. A leftover entity would also clash with the
        // same name in a later case.
        EXPECT_FALSE(gOgre->sceneManager->hasEntity("__terrain__ground.mesh")) << text;
    }
}

TEST_F(WorldObjects, ObjectsRemovedDuringAFrameLiveUntilTheStepHasEnded)
{
    int deletions = 0;
    {
        // Declared in this order so that the listener is destroyed before the level it refers to,
        // and the level before its context.
        LevelContext context;
        Level level(context);
        PhysicsListener listener(level);
        world->setStepListener(&listener);
        auto player = std::make_unique<Crate>("player");
        Crate& playerRef = *player;
        level.getRegistry().addObject(std::move(player));
        auto doomed = std::make_unique<Crate>("doomed", &deletions);
        doomed->place(*scene, {0, 25, 0}, ObjectKind::Breakable);
        level.getRegistry().addObject(std::move(doomed));

        // Queued twice during an update: still there, still in the physics scene.
        playerRef.removeOnUpdate = {"doomed", "doomed"};
        playerRef.update(0.016f);
        EXPECT_NE(level.getObject("doomed"), nullptr);

        // Paused or finished levels keep everything.
        level.setPaused(true);
        world->simulate(1.0f / 60.0f);
        EXPECT_TRUE(level.hasObject("doomed"));
        level.setPaused(false);

        // The first unpaused step carries out the removal. The name was queued twice, yet the
        // object is deleted once and the second entry causes no error.
        world->simulate(1.0f / 60.0f);
        EXPECT_FALSE(level.hasObject("doomed"));
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(scene->findActor("doomed"), nullptr);
        EXPECT_EQ(level.getRegistry().getObjectsByAIType().at(2).size(), 1u);
        EXPECT_THROW(level.removeObject("doomed"), GameError);

        // A running level needs its player: once it has gone, the next step refuses.
        level.removeObject("player");
        // This step still passes, because the player is there when it begins and goes only once it
        // has ended.
        world->simulate(1.0f / 60.0f);
        EXPECT_FALSE(level.hasObject("player"));
        EXPECT_THROW(world->simulate(1.0f / 60.0f), GameError);
        // The world belongs to the fixture and outlives the listener, so it must let go of the
        // pointer first.
        world->setStepListener(nullptr);
    }
}
