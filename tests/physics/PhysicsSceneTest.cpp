// Small physics scenes stepped at 60 frames per second: bodies, characters, triggers, rays.
#include "physics/PhysicsTestKit.h"
#include "physics/RayCaster.h"
#include "physics/Scale.h"
#include "core/Error.h"
#include <gtest/gtest.h>
#include <functional>
#include <limits>

using namespace Tarvek;
using namespace Tarvek::Physics;
using TestSupport::HeadlessOgre;

namespace
{

// Shared by the whole suite: made before its first test and deleted after its last, so only tests
// of the PhysicsScene fixture may use it.
HeadlessOgre* gOgre = nullptr;

// Every test gets a new world with one floor, while Ogre and the meshes registered with it stay
// for the whole suite. A mesh or entity name used in one test is therefore still taken in the next
// unless it is destroyed.
class PhysicsScene : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        gOgre = new HeadlessOgre;
        TestKit::makeMesh("test_floor.mesh", TestKit::floorTriangles(3000));
        TestKit::makeMesh("test_crate.mesh", TestKit::boxTriangles({-30, -30, -30}, {30, 30, 30}));
    }
    static void TearDownTestSuite()
    {
        delete gOgre;
        gOgre = nullptr;
    }
    void SetUp() override
    {
        world = std::make_unique<World>();
        // The scene is asked for no floor of its own, so bodies can land only on the triangle mesh
        // made in the next line.
        scene = world->createScene("Main", gOgre->sceneManager, "gravity:0 -980 0, floor:no");
        floor = scene->createActor("floor", TriangleMeshShape("test_floor.mesh"), Pose(), "static: yes");
    }
    // Throws the scene away and starts again with only the floor.
    void fresh()
    {
        scene = nullptr;
        // The old world has to go before SetUp runs. SetUp builds the new one before its
        // assignment frees the old, so without this reset two worlds would exist for a moment.
        world.reset();
        SetUp();
    }
    void run(float seconds)
    {
        // Rounding keeps a product that falls a hair below a whole number from losing a frame: 0.2
        // s gives 12 frames and 1/60 s gives 1.
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i)
            world->simulate(1.0f / 60.0f);
    }
    // A static triangle-mesh piece of extra geometry under a fresh mesh name.
    void addStatic(const std::vector<Ogre::Vector3>& triangles)
    {
        // The mesh name must be new each time, because earlier pieces stay registered with Ogre
        // after fresh() has thrown their scene away.
        const std::string name = "test_piece_" + std::to_string(sPieces++) + ".mesh";
        TestKit::makeMesh(name, triangles);
        scene->createActor(name, TriangleMeshShape(name), Pose(), "static: yes");
    }

    // Static, so the numbering runs on from test to test as the meshes do.
    static inline int sPieces = 0;
    std::unique_ptr<World> world;
    // This and floor are plain pointers into the world. They go stale when the world is reset or
    // the scene destroyed, and must then be set again.
    Scene* scene = nullptr;
    Actor* floor = nullptr;
};

// Gives a scene object a name of its own to carry as user data, separate from the actor's name, so
// a ray test can tell which object's data came back.
struct Tag : CustomData
{
    explicit Tag(std::string n) : name(std::move(n)) {}
    std::string name;
};

} // namespace

TEST(PhysicsParams, ReadsTheTextsTheGameWrites)
{
    const SceneParams scene = SceneParams::parse("gravity:0 -980 0, floor:no");
    EXPECT_EQ(scene.gravity, Ogre::Vector3(0, -980, 0));
    EXPECT_FALSE(scene.floor);

    struct Case
    {
        const char* text;
        ActorParams::Motion motion;
        float mass;
    };
    // The empty text pins the defaults, a dynamic body of mass 1. Static and kinematic texts leave
    // the mass at that default.
    for (const Case& c : {Case{"", ActorParams::Motion::Dynamic, 1.0f},
                          Case{"Mass: 12.5", ActorParams::Motion::Dynamic, 12.5f},
                          Case{"static: yes", ActorParams::Motion::Static, 1.0f},
                          Case{"kinematic: yes", ActorParams::Motion::Kinematic, 1.0f}})
    {
        const ActorParams actor = ActorParams::parse(c.text);
        EXPECT_EQ(actor.motion, c.motion) << c.text;
        EXPECT_FLOAT_EQ(actor.mass, c.mass) << c.text;
    }

    EXPECT_EQ(ShapeParams::parse("offset: 0 25 0").offset, Ogre::Vector3(0, 25, 0));
    const CharacterParams character =
        CharacterParams::parse("stepoffset: 20, slopelimit: 0.7854, type: capsule, dimensions: 30 120 30");
    EXPECT_FLOAT_EQ(character.stepOffset, 20.0f);
    EXPECT_FLOAT_EQ(character.slopeLimit, 0.7854f);
    // Of the three dimensions the first is the radius and the second the height; the type in the
    // same text does not have to come before them.
    EXPECT_FLOAT_EQ(character.radius, 30.0f);
    EXPECT_FLOAT_EQ(character.height, 120.0f);
}

TEST(PhysicsParams, BadValuesNameTheKeyAndTheText)
{
    // The lambdas give parsers of different return types one signature. The cases cover a word or
    // a negative number for a mass, a key without a value, too few numbers, letters for numbers
    // and a character type that is not a capsule.
    const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> cases = {
        {"Mass: heavy", [](const std::string& t) { ActorParams::parse(t); }},
        {"Mass: -1", [](const std::string& t) { ActorParams::parse(t); }},
        {"static", [](const std::string& t) { ActorParams::parse(t); }},
        {"offset: 1 2", [](const std::string& t) { ShapeParams::parse(t); }},
        {"gravity: a b c", [](const std::string& t) { SceneParams::parse(t); }},
        {"dimensions: 30", [](const std::string& t) { CharacterParams::parse(t); }},
        {"type: box, dimensions: 30 100", [](const std::string& t) { CharacterParams::parse(t); }},
    };
    for (const auto& [text, parse] : cases)
    {
        try
        {
            parse(text);
            ADD_FAILURE() << "accepted \"" << text << "\"";
        }
        catch (const GameError& e)
        {
            // The whole text must appear in quotes, not just the bad value, so that an error
            // points to the setting it came from.
            EXPECT_NE(std::string(e.what()).find("\"" + text + "\""), std::string::npos) << e.what();
        }
    }
}

TEST_F(PhysicsScene, BodiesFallAndRestOnATriangleMeshFloor)
{
    struct Case
    {
        const char* label;
        // A maker and not a shape, because the shapes differ in class and the case only needs one
        // at the moment its actor is created.
        std::function<std::unique_ptr<Shape>()> shape;
        float restY; // where the actor's origin comes to rest on the bare floor
    };
    const std::vector<Case> cases = {
        {"cube", [] { return std::make_unique<CubeShape>(50.0f); }, 25.0f},
        {"flat box", [] { return std::make_unique<CubeShape>(80.0f, 20.0f, 60.0f); }, 10.0f},
        {"8-sided prism", [] { return std::make_unique<PrismShape>(20.0f, 50.0f, 8); }, 25.0f},
        {"16-sided prism standing on its origin",
         [] { return std::make_unique<PrismShape>(20.0f, 50.0f, 16, "offset: 0 25 0"); }, 0.0f},
        // A mesh's hull keeps Bullet's margin around it.
        {"convex hull of a mesh", [] { return std::make_unique<ConvexShape>("test_crate.mesh"); },
         30.0f + kShapeMargin},
    };
    // A gap of 300 between origins keeps the bodies apart, since the widest is 80 across.
    float x = 0.0f;
    std::vector<Actor*> bodies;
    for (const Case& c : cases)
    {
        // The shape lives only to the end of this statement, so the actor cannot depend on it
        // afterwards.
        bodies.push_back(scene->createActor(c.label, *c.shape(), Pose({x, 400, 0}), "Mass: 10"));
        x += 300.0f;
    }
    run(0.2f);
    // The tolerance of 1 tells ways of stepping apart: 12 frames that each add speed before moving
    // would fall 980/3600 · 78 = 21.2 units, not 19.6.
    for (size_t i = 0; i < cases.size(); ++i) // free fall: ½·980·0.2² = 19.6
        EXPECT_NEAR(bodies[i]->getGlobalPosition().y, 400.0f - 19.6f, 1.0f) << cases[i].label;
    // Falling 375 units takes about 0.9 s, so most of these four seconds are for settling and
    // going to sleep.
    run(4.0f);
    for (size_t i = 0; i < cases.size(); ++i)
    {
        // The floor's margin keeps bodies that far above it: no sinking in.
        EXPECT_NEAR(bodies[i]->getGlobalPosition().y, cases[i].restY + kShapeMargin, 0.2f) << cases[i].label;
        EXPECT_TRUE(bodies[i]->isSleeping()) << cases[i].label;
    }
}

// The scenes of a world share its collision configuration and its pools of contacts: a
// scene destroyed with bodies in contact, or another beside it, leaves them whole.
TEST_F(PhysicsScene, ScenesOfOneWorldCollideBesideAndAfterEachOther)
{
    const auto sceneWithFloor = [this](const std::string& name)
    {
        Scene* made = world->createScene(name, gOgre->sceneManager, "gravity:0 -980 0, floor:no");
        made->createActor("floor", TriangleMeshShape("test_floor.mesh"), Pose(), "static: yes");
        return made;
    };
    const auto dropCrate = [](Scene& in, const std::string& name, float height) {
        return in.createActor(name, CubeShape(50.0f), Pose({0, height, 0}), "Mass: 10");
    };
    // Half the 50-unit cube plus the floor's margin.
    const float rest = 25.0f + kShapeMargin;
    Actor* first = dropCrate(*scene, "first", 300.0f);
    // Lets the first crate come to rest before the other scene exists, so that Main is later
    // destroyed with a contact in place.
    run(3.0f);
    Scene* other = sceneWithFloor("Other");
    Actor* beside = dropCrate(*other, "beside", 300.0f);
    run(3.0f);
    EXPECT_NEAR(first->getGlobalPosition().y, rest, 0.2f);
    EXPECT_NEAR(beside->getGlobalPosition().y, rest, 0.2f);

    // This frees the first crate and the fixture's floor as well, so neither pointer may be used
    // below. The name "Main" becomes free for the scene made next.
    world->destroyScene("Main");
    scene = sceneWithFloor("Main");
    Actor* again = dropCrate(*scene, "again", 300.0f);
    Actor* later = dropCrate(*other, "later", 400.0f);
    run(3.0f);
    EXPECT_NEAR(again->getGlobalPosition().y, rest, 0.2f);
    // The later crate lands on the one beside it.
    EXPECT_NEAR(later->getGlobalPosition().y, rest + 50.0f, 1.0f);
}

TEST_F(PhysicsScene, SleepingBodiesStayPutUntilAForceWakesThem)
{
    Actor* crate = scene->createActor("crate", CubeShape(50.0f), Pose({0, 500, 0}), "Mass: 2");
    // Put to sleep in mid-air, so if gravity still moved it the fall would show at once in the
    // exact comparison below.
    crate->putToSleep();
    run(0.5f);
    EXPECT_TRUE(crate->isSleeping());
    EXPECT_EQ(crate->getGlobalPosition(), Ogre::Vector3(0, 500, 0));
    // 600 units of force on 2 units of mass over one 1/60 s step: 5 units/s, once.
    crate->addForce({600.0f, 0, 0});
    // The force wakes the crate when it is added, before any step has run.
    EXPECT_FALSE(crate->isSleeping());
    world->simulate(1.0f / 60.0f);
    EXPECT_NEAR(crate->getLinearVelocity().x, 5.0f, 0.01f);
    // Gravity acts in the same step as the force: 980 / 60 = 16.3 units/s downwards.
    EXPECT_NEAR(crate->getLinearVelocity().y, -980.0f / 60.0f, 0.1f);
    world->simulate(1.0f / 60.0f);
    EXPECT_NEAR(crate->getLinearVelocity().x, 5.0f, 0.01f) << "the force acts for one step only";
}

TEST_F(PhysicsScene, ScenesNodesFollowTheirBodies)
{
    // The name is that of a mesh, and the body makes the entity showing it. The door below names
    // an existing entity instead.
    Body* falling = scene->createBody("test_crate.mesh", CubeShape(60.0f), Pose({0, 300, 0}), "Mass: 5");
    ASSERT_NE(falling->getNode(), nullptr);
    ASSERT_NE(falling->getEntity(), nullptr);
    EXPECT_EQ(falling->getName(), "test_crate.mesh");
    run(0.5f);
    // Half a second of free fall is about 122 units, which puts the body near 178, still clear of
    // the floor.
    EXPECT_LT(falling->getGlobalPosition().y, 250.0f);
    EXPECT_EQ(falling->getNode()->getPosition(), falling->getGlobalPosition());
    EXPECT_EQ(falling->getNode()->getOrientation(), falling->getGlobalOrientation());

    // A kinematic body showing an existing entity: its node moves on render(0) or at the step.
    Ogre::Entity* shown = gOgre->sceneManager->createEntity("door_entity", "test_crate.mesh");
    // The part before the semicolon becomes the body's name; the part after it names the entity to
    // attach to the body's node.
    Body* door = scene->createBody("door; (entity) door_entity", CubeShape(60.0f), Pose({500, 30, 0}),
                                   "kinematic: yes");
    EXPECT_EQ(door->getName(), "door");
    EXPECT_EQ(shown->getParentSceneNode(), door->getNode());
    door->setGlobalPosition({500, 130, 0});
    // Setting the position moves the body only. The node keeps its old place until render(0) or
    // the next step copies the pose over.
    EXPECT_EQ(door->getNode()->getPosition(), Ogre::Vector3(500, 30, 0));
    door->render(0);
    EXPECT_EQ(door->getNode()->getPosition(), Ogre::Vector3(500, 130, 0));
    door->setGlobalPosition({500, 230, 0});
    run(1.0f / 60.0f);
    EXPECT_EQ(door->getNode()->getPosition(), Ogre::Vector3(500, 230, 0));

    // The body detaches an entity it did not make and leaves it alive.
    scene->destroyActor(door);
    EXPECT_TRUE(gOgre->sceneManager->hasEntity("door_entity"));
    EXPECT_EQ(shown->getParentSceneNode(), nullptr);
    // The test made this entity, so it must destroy it: the scene manager is shared, and the name
    // would stay taken for later tests.
    gOgre->sceneManager->destroyEntity(shown);
}

TEST_F(PhysicsScene, TriangleMeshesCannotBeDynamicAndMissingMeshesAreNamed)
{
    EXPECT_THROW(scene->createActor("x", TriangleMeshShape("test_floor.mesh"), Pose(), "Mass: 3"), GameError);
    try
    {
        scene->createActor("x", ConvexShape("no_such_thing.mesh"), Pose(), "Mass: 3");
        ADD_FAILURE();
    }
    catch (const GameError& e)
    {
        EXPECT_NE(std::string(e.what()).find("\"no_such_thing.mesh\""), std::string::npos) << e.what();
    }
}

namespace
{
constexpr float kRadius = 20.0f;
constexpr float kStraight = 100.0f;
// The capsule's middle dimension is its straight part without the caps, so the centre stands 50 +
// 20 = 70 above the lowest point.
constexpr float kHalfHeight = kStraight * 0.5f + kRadius;
// The radius and straight length repeat the constants above and must change with them. The limits
// sit between the cases below: a step of 20 lies between 15 and 40, and 0.7854 radians, or 45
// degrees, between slopes of 30 and 50.
const char* const kCapsule = "stepoffset: 20, slopelimit: 0.7854, type: capsule, dimensions: 20 100 20";
} // namespace

// Two walls meeting at x = 100, z = 100.
std::vector<Ogre::Vector3> cornerTriangles()
{
    // Both boxes go into one mesh. They overlap beyond the corner, which does no harm as the
    // character only meets the faces at x = 100 and z = 100.
    std::vector<Ogre::Vector3> t = TestKit::boxTriangles({100, 0, -500}, {400, 300, 500});
    const std::vector<Ogre::Vector3> other = TestKit::boxTriangles({-500, 0, 100}, {500, 300, 400});
    t.insert(t.end(), other.begin(), other.end());
    return t;
}

TEST_F(PhysicsScene, CharactersWalkStepSlideAndLand)
{
    // Stands for no limit on z, for cases that do not press against a wall on that side.
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* label;
        std::vector<Ogre::Vector3> geometry;
        Ogre::Vector3 direction;
        float startFoot;
        float seconds;
        float minX, maxX; // where the character's centre ends
        float foot;       // height of its lowest point at the end...
        bool footAtLeast; // ...or the least height it reaches
        float maxZ;
    };
    // The ranges follow from a pace of 200 units/s. Over the low step 1.5 s give 300, so x may
    // reach 301. Against a wall the centre stops a radius short, at 100 - 20 = 80. Along the wall
    // a diagonal walk keeps 200 / √2 = 141 of its length in x. On the 30-degree ramp x = 380 lies
    // 280 past the foot, at a height of 280 · tan 30° = 162, above the 150 asked for.
    const std::vector<Case> cases = {
        {"walks on a floor", {}, {1, 0, 0}, 0.0f, 1.0f, 195.0f, 201.0f, 0.0f, false, inf},
        {"steps up a 15-unit step",
         TestKit::boxTriangles({100, 0, -300}, {700, 15, 300}),
         {1, 0, 0},
         0.0f,
         1.5f,
         280.0f,
         301.0f,
         15.0f,
         false,
         inf},
        {"is stopped by a 40-unit step",
         TestKit::boxTriangles({100, 0, -300}, {700, 40, 300}),
         {1, 0, 0},
         0.0f,
         1.5f,
         100.0f - kRadius - 2.0f,
         100.0f - kRadius,
         0.0f,
         false,
         inf},
        {"walks up a 30-degree slope",
         TestKit::rampTriangles(100, 30, 300, 300),
         {1, 0, 0},
         0.0f,
         2.0f,
         380.0f,
         401.0f,
         150.0f,
         true,
         inf},
        {"does not climb a 50-degree slope",
         TestKit::rampTriangles(100, 50, 300, 300),
         {1, 0, 0},
         0.0f,
         2.0f,
         70.0f,
         100.0f,
         0.0f,
         false,
         inf},
        {"slides along a wall",
         TestKit::boxTriangles({-500, 0, 60}, {1500, 300, 200}),
         {1, 0, 1},
         0.0f,
         1.0f,
         130.0f,
         142.0f,
         0.0f,
         false,
         60.0f - kRadius},
        {"stops in a corner",
         cornerTriangles(),
         {1, 0, 1},
         0.0f,
         1.5f,
         100.0f - kRadius - 2.0f,
         100.0f - kRadius,
         0.0f,
         false,
         100.0f - kRadius},
        {"falls and lands", {}, {0, 0, 0}, 400.0f, 1.0f, -1.0f, 1.0f, 0.0f, false, inf},
        {"lands on a 50-degree slope and slides down it",
         TestKit::rampTriangles(-150, 50, 300, 300),
         {0, 0, 0},
         300.0f,
         2.0f,
         -185.0f,
         -140.0f,
         0.0f,
         false,
         inf},
    };
    TestKit::WalkController walk(200.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Each case starts from the bare floor; a step or ramp left over from the case before
        // would stand in the way.
        fresh();
        if (!c.geometry.empty())
            addStatic(c.geometry);
        // Puts the capsule's lowest point one skin above startFoot, so a case starting at 0 begins
        // clear of the floor instead of overlapping it.
        Character* character = scene->createCharacter(
            "hero", Pose({0, c.startFoot + kHalfHeight + kCharacterSkin, 0}), kCapsule);
        character->setMovementVectorController(&walk);
        // The cast cuts off fractions, which is harmless here because the durations are whole or
        // half seconds: 1.5 s is exactly 90 frames.
        const int frames = static_cast<int>(c.seconds * 60.0f);
        for (int i = 0; i < frames; ++i)
        {
            character->setRawNextMovementDirection(c.direction);
            world->simulate(1.0f / 60.0f);
        }
        const Ogre::Vector3 end = character->getGlobalPosition();
        EXPECT_GE(end.x, c.minX);
        EXPECT_LE(end.x, c.maxX);
        // On the ramp the height grows with the distance walked, so only a least value can be
        // given; elsewhere the foot must end on a known level.
        if (c.footAtLeast)
            EXPECT_GT(end.y - kHalfHeight, c.foot);
        else
            EXPECT_NEAR(end.y - kHalfHeight, c.foot, 1.5f);
        EXPECT_LE(end.z, c.maxZ);
        EXPECT_TRUE(character->isOnGround());
    }
}

TEST_F(PhysicsScene, APausedSceneStandsStillAndGoesOnWhereItStopped)
{
    Actor* crate = scene->createActor("crate", CubeShape(50.0f), Pose({0, 500, 0}), "Mass: 2");
    Character* walker = scene->createCharacter("walker", Pose({300, 400, 0}), kCapsule);
    struct Steps : StepListener
    {
        void beforeStep() override { ++count; }
        int count = 0;
    } steps;
    world->setStepListener(&steps);
    run(0.2f);
    const Ogre::Vector3 position = crate->getGlobalPosition();
    const Ogre::Vector3 velocity = crate->getLinearVelocity();
    const Ogre::Vector3 walkerAt = walker->getGlobalPosition();
    // Without a falling crate the comparisons during the pause would hold for a body at rest and
    // prove nothing.
    ASSERT_LT(velocity.y, -100.0f) << "the crate should be falling";
    const int stepsBefore = steps.count;

    scene->setPaused(true);
    run(5.0f); // 300 frames
    // Exact equality is meant here: a paused scene must not move its bodies even by rounding.
    EXPECT_EQ(crate->getGlobalPosition(), position);
    EXPECT_EQ(crate->getLinearVelocity(), velocity);
    EXPECT_EQ(walker->getGlobalPosition(), walkerAt);
    EXPECT_EQ(steps.count, stepsBefore) << "no step work while every scene is paused";

    scene->setPaused(false);
    world->simulate(1.0f / 60.0f);
    EXPECT_LT(crate->getGlobalPosition().y, position.y) << "it falls on from where it stopped";
    // One step's worth of speed, 16.3 units/s, and no more. Catching up on the five paused seconds
    // would add 4900.
    EXPECT_NEAR(crate->getLinearVelocity().y, velocity.y - 980.0f / 60.0f, 0.5f);
    // The listener is a local, and the world lives on until the fixture is torn down, so it has to
    // be unhooked first.
    world->setStepListener(nullptr);
}

TEST_F(PhysicsScene, CharactersFallAtTheDisplacementTheirControllerGives)
{
    TestKit::WalkController still(0.0f);
    Character* character = scene->createCharacter("hero", Pose({0, 600, 0}), kCapsule);
    character->setMovementVectorController(&still);
    run(0.25f);
    // A character without footing drops at a steady 980 units/s, here 245 units in 15 frames. A
    // fall that gathers speed as a body's does would cover only about 31.
    EXPECT_NEAR(character->getGlobalPosition().y, 600.0f - 980.0f * 0.25f, 0.5f);
    EXPECT_FALSE(character->isOnGround());
    character->setPosition({50, 300, 0});
    // The new position shows at once, with no step in between.
    EXPECT_EQ(character->getGlobalPosition(), Ogre::Vector3(50, 300, 0));
}

TEST_F(PhysicsScene, CharacterNodesFollowAndHitReportsNameWhatWasTouched)
{
    struct Report : CharacterHitReport
    {
        int onActor(Character*, Actor* actor) override
        {
            touched.push_back(actor->getName());
            return 2;
        }
        std::vector<std::string> touched;
    } report;
    scene->getCharacterController().addHitReport(&report);
    // The box reaches from x = 70 to 130, so a capsule of radius 20 meets it with its centre near
    // 50. At 300 units/s that takes about 10 frames, well within the 30 run below.
    scene->createActor("mine", CubeShape(60.0f, 60.0f, 200.0f), Pose({100, 30, 0}), "kinematic: yes");
    TestKit::WalkController walk(300.0f);
    Character* character =
        scene->createCharacter("hero", Pose({0, kHalfHeight + kCharacterSkin, 0}), kCapsule);
    character->setMovementVectorController(&walk);
    Ogre::SceneNode* node = character->createNode();
    character->setRawNextMovementDirection({1, 0, 0});
    world->simulate(1.0f / 60.0f);
    EXPECT_EQ(node->getPosition(), character->getGlobalPosition());
    // The comparison is with the full list, so a second report of the floor in the same step would
    // fail it.
    EXPECT_EQ(report.touched, std::vector<std::string>{"floor"}) << "one report per touched actor and step";
    report.touched.clear();
    for (int i = 0; i < 30; ++i)
    {
        character->setRawNextMovementDirection({1, 0, 0});
        world->simulate(1.0f / 60.0f);
    }
    EXPECT_NE(std::find(report.touched.begin(), report.touched.end(), "mine"), report.touched.end());
    // The report is a local and must be taken off the controller before it goes out of scope.
    scene->getCharacterController().removeHitReport(&report);
}

namespace
{
// Writes enters and leaves into one list, so that their order and any repeats can be checked.
// Being inside is only counted, as it can be reported over and over while a character stays.
struct Events : TriggerCallback
{
    void onActorEnter(Trigger*, Actor* a) override { log.push_back("enter " + a->getName()); }
    void onActorLeave(Trigger*, Actor* a) override { log.push_back("leave " + a->getName()); }
    void onCharacterEnter(Trigger*, Character* c) override { log.push_back("enter " + c->getName()); }
    void onCharacterLeave(Trigger*, Character* c) override { log.push_back("leave " + c->getName()); }
    void onCharacterInside(Trigger*, Character*) override { ++inside; }
    std::vector<std::string> log;
    int inside = 0;
};
} // namespace

TEST_F(PhysicsScene, TriggersReportEnterAndLeaveOnceEach)
{
    Events events;
    // The offset lifts the 200-high box by half its height, so it stands on the floor, and it
    // spans x from 150 to 250.
    Trigger* gate =
        scene->createTrigger("gate", CubeShape(100.0f, 200.0f, 400.0f, "offset: 0 100 0"), Pose({200, 0, 0}));
    gate->setCallback(&events);
    // Neither a static actor inside it nor the floor under it is ever reported.
    scene->createActor("pillar", CubeShape(20.0f), Pose({200, 10, 150}), "static: yes");

    TestKit::WalkController walk(200.0f);
    Character* hero = scene->createCharacter("hero", Pose({0, kHalfHeight + kCharacterSkin, 0}), kCapsule);
    hero->setMovementVectorController(&walk);
    // Two seconds at 200 units/s carry the hero 400 units. With a radius of 20 it touches the gate
    // from about x = 130 to 270 and ends well clear of it.
    for (int i = 0; i < 120; ++i)
    {
        hero->setRawNextMovementDirection({1, 0, 0});
        world->simulate(1.0f / 60.0f);
    }
    EXPECT_EQ(events.log, (std::vector<std::string>{"enter hero", "leave hero"}));
    EXPECT_GT(events.inside, 5);

    // A body falling through a raised trigger.
    events.log.clear();
    // Hangs between heights 250 and 350, far from the gate. The crate dropped from 500 is wholly
    // below it after falling about 270 units, or 0.74 s of the 1.5 s run.
    Trigger* high = scene->createTrigger("high", CubeShape(200.0f, 100.0f, 200.0f), Pose({-600, 300, 0}));
    high->setCallback(&events);
    scene->createActor("crate", CubeShape(40.0f), Pose({-600, 500, 0}), "Mass: 1");
    run(1.5f);
    EXPECT_EQ(events.log, (std::vector<std::string>{"enter crate", "leave crate"}));
}

TEST_F(PhysicsScene, ACallbackMayDestroyWhatEnteredItsTrigger)
{
    struct Eater : TriggerCallback
    {
        void onActorEnter(Trigger* trigger, Actor* actor) override
        {
            eaten = actor->getName();
            // Destroys the actor while the scene is still reporting it. The object is only marked
            // as destroyed at this point, which is why it can be asked about in the next line.
            trigger->getScene().destroyActor(actor);
            EXPECT_TRUE(actor->isDestroyed()); // still readable until the step ends
        }
        void onActorLeave(Trigger*, Actor*) override { ++leaves; }
        std::string eaten;
        int leaves = 0;
    } eater;
    Trigger* pit = scene->createTrigger("pit", CubeShape(300.0f), Pose({0, 150, 0}));
    pit->setCallback(&eater);
    scene->createActor("crate", CubeShape(40.0f), Pose({0, 400, 0}), "Mass: 1");
    run(1.0f);
    EXPECT_EQ(eater.eaten, "crate");
    // A destroyed actor drops out of the trigger without a leave being reported, though the
    // trigger's own list must be empty afterwards.
    EXPECT_EQ(eater.leaves, 0);
    EXPECT_EQ(scene->findActor("crate"), nullptr);
    EXPECT_TRUE(pit->getInside().empty());
}

TEST_F(PhysicsScene, RayCastsReportEveryHitNearestFirstWithItsUserData)
{
    // The objects are given pointers to these tags, so the tags have to last as long as the rays
    // are cast.
    Tag a("A"), b("B"), c("C"), hero("hero");
    scene->createActor("a", CubeShape(50.0f), Pose({100, 100, 0}), "static: yes")->setCustomData(&a);
    scene->createActor("b", CubeShape(50.0f), Pose({200, 100, 0}), "kinematic: yes")->setCustomData(&b);
    Actor* sleeper = scene->createActor("c", CubeShape(50.0f), Pose({300, 100, 0}), "Mass: 1");
    sleeper->setCustomData(&c);
    sleeper->putToSleep();
    // Lies on the ray in front of everything else and carries no tag. None of the expected lists
    // has a place for it, so rays must pass through triggers.
    scene->createTrigger("t", CubeShape(50.0f), Pose({50, 100, 0}));
    Character* character = scene->createCharacter("hero", Pose({400, 100, 0}), kCapsule);
    character->setCustomData(&hero);

    struct Collect : RayCaster
    {
        using RayCaster::RayCaster;
        // Compares the object's own name, such as "b", not its tag "B". An empty rejected text
        // lets every object of this test through, since each has a name.
        bool accept(const SceneObject& object) override { return object.getName() != rejected; }
        bool onHit(const RaycastHit& hit) override
        {
            // The cast is unchecked, so whatever the ray can strike must carry a Tag. The floor
            // has none, but a level ray at height 100 does not meet it.
            names.push_back(static_cast<Tag*>(hit.customData)->name);
            distances.push_back(hit.distance);
            return true;
        }
        std::string rejected;
        std::vector<std::string> names;
        std::vector<float> distances;
    };
    struct Case
    {
        const char* label;
        RayCastType type;
        ActorFilter filter;
        float length;
        const char* rejected;
        std::vector<std::string> names;
    };
    // The near faces lie at 75, 175, 275 and 380. A length of 190 therefore reaches A and B, and
    // 60 ends before A though it enters the trigger. The kinematic body and the character count as
    // moving, along with the dynamic one.
    const std::vector<Case> cases = {
        {"all", RayCastType::All, ActorFilter::All, 1000, "", {"A", "B", "C", "hero"}},
        {"closest", RayCastType::Closest, ActorFilter::All, 1000, "", {"A"}},
        {"filtered", RayCastType::All, ActorFilter::All, 1000, "b", {"A", "C", "hero"}},
        {"static only", RayCastType::All, ActorFilter::Static, 1000, "", {"A"}},
        {"moving only", RayCastType::All, ActorFilter::Dynamic, 1000, "", {"B", "C", "hero"}},
        {"short", RayCastType::All, ActorFilter::All, 190, "", {"A", "B"}},
        {"nothing left", RayCastType::All, ActorFilter::All, 60, "", {}},
    };
    for (const Case& k : cases)
    {
        // The direction is 2 units long on purpose of the check: the distances below are still
        // expected in world units, so its length must not scale them.
        Collect ray({0, 100, 0}, {2, 0, 0}, k.length, k.type, scene);
        ray.rejected = k.rejected;
        EXPECT_EQ(ray.castShape(k.filter), !k.names.empty()) << k.label;
        EXPECT_EQ(ray.names, k.names) << k.label;
        if (std::string(k.label) == "all")
        {
            // Three boxes with their faces 25 before their centres, then the character at 400 less
            // its radius of 20.
            const std::vector<float> expected = {75, 175, 275, 380};
            // Stops the test on a wrong count before the loop reads past the end of the distances.
            ASSERT_EQ(ray.distances.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_NEAR(ray.distances[i], expected[i], 1.0f) << k.names[i];
        }
    }
    EXPECT_TRUE(sleeper->isSleeping()) << "a ray does not wake what it hits";
}

TEST_F(PhysicsScene, TheListenerIsToldBeforeAndAfterEachStep)
{
    struct Listener : StepListener
    {
        explicit Listener(Scene* s) : scene(s) {}
        // The suffix would show up in the log if the listener were called while the scene is
        // stepping; the expected list has none, so both calls fall outside the step.
        void beforeStep() override { log.push_back(scene->isSimulating() ? "before (inside)" : "before"); }
        void afterStep() override { log.push_back(scene->isSimulating() ? "after (inside)" : "after"); }
        Scene* scene;
        std::vector<std::string> log;
    } listener(scene);
    world->setStepListener(&listener);
    world->simulate(1.0f / 60.0f);
    // A frame twice as long still brings just one before and one after, so one call to simulate()
    // is one step to the listener.
    world->simulate(1.0f / 30.0f);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"before", "after", "before", "after"}));
    world->setStepListener(nullptr);
}
