// Special effects: the definitions file, piece timing, endless effects and stop.
#include "EffectsScene.h"
#include "GameServices.h"
#include "TestFiles.h"
#include "core/Error.h"
#include "effects/DynamicLight.h"
#include "effects/ParticleFX.h"
#include "effects/SpecialEffectLibrary.h"
#include "effects/SFXPhysicsModel.h"
#include "effects/SpecialEffectManager.h"
#include "physics/World.h"
#include <gtest/gtest.h>

using namespace Tarvek;

namespace
{

// One item of an effects file. The extra properties must go inside the property set, next to the
// two times that the items here share. A negative lifetime makes the piece endless.
std::string item(const std::string& type, float start, float life, const std::string& extra = "")
{
    return "<item type=\"" + type + "\"><property_set><property name=\"startTime\" value=\"" +
           std::to_string(start) + "\"/><property name=\"lifeTime\" value=\"" + std::to_string(life) +
           "\"/>" + extra + "</property_set></item>";
}
std::string sound(float start, float life, const std::string& name)
{
    return item("sound", start, life, "<property name=\"soundName\" value=\"" + name + "\"/>");
}
std::string particles(float start, float life, const std::string& name = "test_burst")
{
    return item("particle_system", start, life,
                "<property name=\"particleSystemTemplate\" value=\"" + name + "\"/>");
}
// Names the "flash" light that the fixture's lights file defines, so it is usable only with that
// library in the context.
std::string light(float start, float life)
{
    return item("light", start, life, "<property name=\"lightName\" value=\"flash\"/>");
}
// A physics piece with one numbered property per position. The count is taken from the list so
// that it matches the entries that follow. The largest of the three sizes is 30, and the debris
// test expects a height of half of that. The mesh "debris_test" has to be created by the test that
// plays the piece.
std::string debris(float start, float life, const std::vector<std::string>& positions)
{
    std::string extra =
        "<property name=\"meshName\" value=\"debris_test\"/><property name=\"animationName\" value=\"\"/>"
        "<property name=\"loopAnimation\" value=\"false\"/><property name=\"materialName\" "
        "value=\"Test/Particle\"/>"
        "<property name=\"mass\" value=\"2\"/><property name=\"size\" value=\"20 10 30\"/>"
        "<property name=\"forceMagnitude\" value=\"30000\"/>"
        "<property name=\"position_count\" value=\"" +
        std::to_string(positions.size()) + "\"/>";
    for (size_t i = 0; i < positions.size(); ++i)
        extra += "<property name=\"position_" + std::to_string(i) + "\" value=\"" + positions[i] + "\"/>";
    return item("physics_mesh", start, life, extra);
}
std::string effect(const std::string& name, float life, const std::string& items)
{
    return "<special_effect name=\"" + name + "\" lifeTime=\"" + std::to_string(life) + "\">" + items +
           "</special_effect>";
}

// Effects run against real particle and light managers, while sounds are just recorded. Members
// are destroyed in reverse order, so the effect manager goes before the libraries and managers it
// reaches through the context, and the world goes after all of them.
class SpecialEffectTest : public ::testing::Test
{
protected:
    SpecialEffectTest()
    {
        // The file has to be written before the library is made, because the library reads it in
        // its constructor. "flash" fades from white to black over one second, which the light test
        // measures, and "beam" points down and forward at an equal slope.
        TestFiles::writeAll(
            dir.path / "lights.xml",
            "<lights><light name=\"flash\" type=\"omni\" castShadows=\"false\">"
            "<animation start_time=\"0\" life_time=\"1\">"
            "<key_frame time=\"0\" diffuse=\"1 1 1 1\"/><key_frame time=\"1\" diffuse=\"0 0 0 1\"/>"
            "</animation></light>"
            "<light name=\"beam\" type=\"spot\" castShadows=\"false\"><direction value=\"0 -1 -1\"/></light>"
            "</lights>");
        lightLibrary = std::make_unique<DynamicLightLibrary>((dir.path / "lights.xml").string());
        // The effect manager already exists at this point and finds these through the context
        // later, so they have to be provided before the first effect is played.
        world.context.provide(*lightLibrary);
        world.context.provide(particleManager);
        world.context.provide(lights);
        manager.setSoundPlayer(
            [this](const std::string& name, const Ogre::Vector3& position)
            {
                // The clock was advanced before the manager's update, so the time noted is the end
                // of the step in which the sound started: a piece with start time 0 is heard at
                // 0.1 with steps of 0.1.
                heard.push_back(name + "@" + std::to_string(clock));
                heardAt.push_back(position);
            });
    }
    // Replaces the effects file and the library. If the file is refused, the constructor throws,
    // the library member is left null and the provide below is not reached, so a test must not
    // play anything after a failed load.
    void load(const std::string& effects)
    {
        TestFiles::writeAll(dir.path / "effects.xml", "<effects>" + effects + "</effects>");
        library.reset(); // one library at a time
        library = std::make_unique<SpecialEffectLibrary>((dir.path / "effects.xml").string());
        world.context.provide(*library);
    }
    // The effects are updated before the particles, so a particle effect started in this step is
    // also advanced by it.
    void step(float dt)
    {
        clock += dt;
        manager.update(dt);
        particleManager.update(dt);
    }

    TestFiles::TempDir dir{"zelvane_sfx"};
    TestSupport::EffectsScene world;
    ParticleFXManager particleManager{world.scene(), world.names};
    DynamicLightManager lights{world.scene(), world.context};
    std::unique_ptr<DynamicLightLibrary> lightLibrary;
    std::unique_ptr<SpecialEffectLibrary> library;
    // There is no physics scene here. The debris test builds a manager of its own with one.
    SpecialEffectManager manager{world.scene(), nullptr, world.context};
    std::vector<std::string> heard;
    std::vector<Ogre::Vector3> heardAt;
    float clock = 0.0f;
};

TEST_F(SpecialEffectTest, PiecesStartAtTheirTimeAndTheEffectEndsWhenNoneRuns)
{
    // A piece's clock runs from the trigger until it starts, then again from 0: "late" has
    // used up its 0.1 s long before its start at 2, and the effect ends with the last
    // running piece ("b", started at 0.4 for 0.55 s) without waiting for it.
    load(effect("blast", 3.0f,
                sound(0.0f, 0.25f, "a") + particles(0.15f, 0.45f) + sound(0.35f, 0.55f, "b") +
                    sound(2.0f, 0.1f, "late")));
    // The manager owns the effect and destroys it when it ends, so this pointer is good only while
    // the effect is still running.
    SpecialEffect* blast = manager.play("blast", {10, 0, 0});
    ASSERT_EQ(blast->getItems().size(), 4u);
    step(0.1f);
    EXPECT_EQ(particleManager.getPool("test_burst").size(), 0u);
    // The clock reads 0.2 now, the first step past the start time of 0.15. One step earlier the
    // pool was still empty, as a piece takes its particles only when it starts.
    step(0.1f);
    ASSERT_EQ(particleManager.getPool("test_burst").size(), 1u);
    ParticleFX& smoke = *particleManager.getPool("test_burst")[0];
    EXPECT_EQ(smoke.getNode()->getPosition(), Ogre::Vector3(10, 0, 0));
    EXPECT_EQ(smoke.getDuration(), 0.45f);
    step(0.1f);
    step(0.1f);
    EXPECT_FALSE(blast->getItems()[0]->running); // "a": 0.25 s after its start at 0.1
    EXPECT_TRUE(blast->getItems()[1]->running);
    int steps = 4;
    // Asks the manager and not the effect, which no longer exists once the list is empty. The
    // limit keeps an effect that never ends from hanging the test.
    while (!manager.getRunning().empty() && steps < 100)
    {
        step(0.1f);
        ++steps;
    }
    // Both sides are printed with six decimals, which hides the small error of adding 0.1 four
    // times.
    EXPECT_EQ(heard, (std::vector<std::string>{"a@" + std::to_string(0.1f), "b@" + std::to_string(0.4f)}));
    // "b" starts in step 4 and its clock begins at 0 there. It reads 0.5 after step 9 and 0.6
    // after step 10, the first value past 0.55.
    EXPECT_EQ(steps, 10);
    EXPECT_FALSE(smoke.isActive());
}

TEST_F(SpecialEffectTest, SoundOfAnEffectOnANodeIsHeardWhereTheNodeIsWhenItStarts)
{
    // A gun's muzzle, turned a quarter about Y: the piece's offset (10, 0, 0) points along -Z.
    Ogre::SceneNode* muzzle = world.scene().getRootSceneNode()->createChildSceneNode(
        "muzzle", {300, 50, -20}, Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
    load(effect("shot", 1.0f, sound(0.0f, 1.0f, "bang") + sound(0.25f, 0.1f, "echo")));
    // The same effect is played twice, first under the muzzle and then free in the world. The
    // second shows that without a node the offset is simply the world position.
    manager.play("shot", {10, 0, 0}, Ogre::Quaternion::IDENTITY, muzzle);
    manager.play("shot", {10, 0, 0});
    step(0.1f);
    // The gun moves on before the later piece starts.
    muzzle->setPosition(0, 50, 0);
    // The clock goes to 0.4, past the 0.25 at which the echo is due. The one second "bang" keeps
    // both effects alive until then.
    for (int i = 0; i < 3; ++i)
        step(0.1f);
    ASSERT_EQ(heardAt.size(), 4u);
    // In the order heard: the two bangs, then the two echoes. Under the muzzle the turned offset
    // is (0, 0, -10), which gives (300, 50, -30) before the move and (0, 50, -10) after it.
    const Ogre::Vector3 expected[] = {{300, 50, -30}, {10, 0, 0}, {0, 50, -10}, {10, 0, 0}};
    for (size_t i = 0; i < heardAt.size(); ++i)
        EXPECT_TRUE(heardAt[i].positionEquals(expected[i], 1e-3f)) << heard[i] << " at " << heardAt[i];
}

// With a lifetime of 0 the pieces already due in the first update still start, both of them, but
// the one at 0.15 comes too late. The "gap" effect has a lifetime of 5 and still never plays its
// piece at 1.0, because nothing is running once "early" is over and the effect is removed.
TEST_F(SpecialEffectTest, EffectLifeTimeLimitsWhichPiecesStart)
{
    load(effect("instant", 0.0f,
                sound(0.0f, 0.2f, "first") + sound(0.0f, 0.2f, "second") + sound(0.15f, 0.2f, "never")) +
         effect("gap", 5.0f, sound(0.0f, 0.1f, "early") + sound(1.0f, 0.1f, "after_gap")));
    manager.play("instant", Ogre::Vector3::ZERO);
    manager.play("gap", Ogre::Vector3::ZERO);
    // Three seconds, well past the 1.0 at which the second piece of "gap" would have been due.
    for (int i = 0; i < 30; ++i)
        step(0.1f);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"first@" + std::to_string(0.1f), "second@" + std::to_string(0.1f),
                                        "early@" + std::to_string(0.1f)}));
    EXPECT_TRUE(manager.getRunning().empty());
}

TEST_F(SpecialEffectTest, StopEndsEndlessParticlesAndLetsTimedOnesFinish)
{
    load(effect("aura", -1.0f, particles(0.0f, -1.0f) + particles(0.0f, 1.0f, "test_other")) +
         effect("pulse", -1.0f, sound(0.0f, 0.3f, "beep")));
    SpecialEffect* aura = manager.play("aura", Ogre::Vector3::ZERO);
    manager.play("pulse", Ogre::Vector3::ZERO);
    // 1.2 s: the timed particles started at 0.1 have used up their second, and the 0.3 s beep is
    // over too, which takes the "pulse" effect with it.
    for (int i = 0; i < 12; ++i)
        step(0.1f);
    // An endless effect whose pieces all end is removed like any other.
    ASSERT_EQ(manager.getRunning().size(), 1u);
    // The pool holds owning pointers, so these stay good when the pool grows further down.
    ParticleFX* endless = particleManager.getPool("test_burst")[0].get();
    ParticleFX* timed = particleManager.getPool("test_other")[0].get();
    EXPECT_TRUE(endless->isActive());
    EXPECT_FALSE(timed->isActive());

    // The first copy's timed particles have stopped, so the second copy takes them over, while its
    // endless piece needs a new system because the old one is still running.
    SpecialEffect* again = manager.play("aura", Ogre::Vector3::ZERO);
    step(0.1f);
    // Its timed piece is already over, so with the endless one stopped nothing of this effect runs
    // any more and it is gone after the next step.
    manager.stop(aura);
    EXPECT_FALSE(endless->isActive());
    // The second copy has its own endless particles, untouched by stopping the first.
    ASSERT_EQ(particleManager.getPool("test_burst").size(), 2u);
    ParticleFX* secondEndless = particleManager.getPool("test_burst")[1].get();
    EXPECT_TRUE(secondEndless->isActive());
    EXPECT_NE(secondEndless->getName(), endless->getName());
    step(0.1f);
    ASSERT_EQ(manager.getRunning().size(), 1u);
    EXPECT_EQ(manager.getRunning().front().get(), again);

    // Here the timed piece is still in its first tenths of a second. Stop must end the endless
    // piece at once and leave the effect running for the other.
    manager.stop(again);
    EXPECT_FALSE(secondEndless->isActive());
    EXPECT_TRUE(again->getItems()[1]->running); // the timed piece finishes its second
    EXPECT_TRUE(timed->isActive());
    for (int i = 0; i < 10; ++i)
        step(0.1f);
    EXPECT_TRUE(manager.getRunning().empty());
}

// A timed piece's particles, once over, may serve the endless piece of another effect: stopping
// the first effect leaves them to it.
TEST_F(SpecialEffectTest, StoppingAnEffectLeavesItsReusedParticlesToTheirNewPiece)
{
    // The sound keeps "shot" running long after its particles are over, so there is still an
    // effect to stop when "beam" has taken them.
    load(effect("shot", 2.0f, particles(0.0f, 0.2f) + sound(0.0f, 2.0f, "bang")) +
         effect("beam", -1.0f, particles(0.0f, -1.0f)));
    SpecialEffect* shot = manager.play("shot", Ogre::Vector3::ZERO);
    // The particles start at 0.1 and last 0.2 s, so after 0.4 they are stopped and free for the
    // next spawn.
    for (int i = 0; i < 4; ++i)
        step(0.1f);
    manager.play("beam", Ogre::Vector3::ZERO);
    step(0.1f);
    // A single entry proves that "beam" really took over the particles of "shot". With two, the
    // rest of the test would show nothing.
    ASSERT_EQ(particleManager.getPool("test_burst").size(), 1u);
    ParticleFX* beam = particleManager.getPool("test_burst")[0].get();
    EXPECT_TRUE(beam->isEndless());
    // The finished piece must no longer act on the particles it once had, or the beam would go out
    // here.
    manager.stop(shot);
    step(0.1f);
    EXPECT_TRUE(beam->isActive());
}

TEST_F(SpecialEffectTest, LightPieceIsShownAndAnimatedOnTheEffectClock)
{
    // The long sound keeps the effect (and so the light) alive after the light's piece ends.
    load(effect("flashy", 1.0f, sound(0.0f, 3.0f, "boom") + light(0.55f, 0.8f)));
    manager.play("flashy", {0, 5, 0});
    // The light is made when the effect is played, before any step, and stays hidden until its
    // piece starts.
    ASSERT_EQ(lights.getLights().size(), 1u);
    DynamicLight& flash = *lights.getLights().begin()->second;
    // rfind with position 0 tests for a prefix, so the number behind it does not matter.
    EXPECT_EQ(flash.getName().rfind("SFXLight_", 0), 0u);
    EXPECT_EQ(flash.getLight()->getPosition(), Ogre::Vector3(0, 5, 0));
    for (int i = 0; i < 5; ++i)
        step(0.1f);
    // The clock is at 0.5, just short of the start at 0.55.
    EXPECT_FALSE(flash.getLight()->isVisible());
    step(0.1f); // started at the effect's 0.6, then advanced by this update to 0.7
    EXPECT_TRUE(flash.getLight()->isVisible());
    // The colour follows the effect's clock and not the time since the light appeared: at 0.7 of
    // the fade from 1 to 0 there is 0.3 left. Counted from the piece's own start it would be 0.9
    // or more.
    EXPECT_NEAR(flash.getLight()->getDiffuseColour().r, 0.3f, 1e-3f);
    // Up to 1.5: the piece started at 0.6 and lasts 0.8 s, so it is over. The fade ended at 1, and
    // the light holds its last key, black.
    for (int i = 0; i < 9; ++i)
        step(0.1f);
    EXPECT_FALSE(flash.getLight()->isVisible());
    EXPECT_EQ(flash.getLight()->getDiffuseColour(), Ogre::ColourValue(0, 0, 0, 1));
    // Up to 3.5, past the end of the 3 s sound. The effect and its light are destroyed, so the
    // reference to the light may not be used after this loop.
    for (int i = 0; i < 20; ++i)
        step(0.1f);
    EXPECT_TRUE(manager.getRunning().empty());
    EXPECT_TRUE(lights.getLights().empty());
}

TEST_F(SpecialEffectTest, SpotPieceShinesAlongItsDirectionTurnedWithTheEffect)
{
    load(effect("lamp", -1.0f, item("light", 0.0f, -1.0f, "<property name=\"lightName\" value=\"beam\"/>")));
    // Turned a quarter round Y: the beam's -Z (forward) part points along -X.
    manager.play("lamp", {0, 300, 0}, Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
    ASSERT_EQ(lights.getLights().size(), 1u);
    // Read without a single step, so the direction has to be right as soon as the effect is
    // played. (0, -1, -1) turned a quarter becomes (-1, -1, 0).
    const Ogre::Vector3 direction = lights.getLights().begin()->second->getLight()->getDirection();
    EXPECT_TRUE(direction.positionEquals(Ogre::Vector3(-1, -1, 0).normalisedCopy(), 1e-4f)) << direction;
}

// Debris: a body that sleeps, hidden, until its piece starts, then flies outwards (within 90
// degrees of the direction away from the effect's origin) and goes when the piece ends.
TEST(SpecialEffectDebrisTest, DebrisSleepsUntilItsPieceStartsThenFliesOutwards)
{
    TestFiles::TempDir dir("zelvane_debris");
    TestSupport::EffectsScene world;
    // The debris items refer to this mesh by name, so it has to exist before the effect is played.
    Ogre::MeshManager::getSingleton().createPlane("debris_test", "General",
                                                  Ogre::Plane(Ogre::Vector3::UNIT_Y, 0), 20, 30, 1, 1, true,
                                                  1, 1, 1, Ogre::Vector3::UNIT_Z);
    Physics::World physics;
    Physics::Scene* physicsScene =
        physics.createScene("Main", &world.scene(), "gravity: 0 -980 0, floor: no");
    // Made after the physics world and the scene, so it is destroyed before them and can still
    // remove its bodies.
    SpecialEffectManager debrisEffects(world.scene(), physicsScene, world.context);
    debrisEffects.setSoundPlayer([](const std::string&, const Ogre::Vector3&) {});
    // The 2 s sound outlasts the debris, which keeps the effect, and with it the pieces looked at
    // below, alive after the debris has gone. The two debris items differ in having one position
    // or a choice of two.
    TestFiles::writeAll(dir.path / "effects.xml",
                        "<e>" +
                            effect("blast", 0.5f,
                                   sound(0.0f, 2.0f, "boom") + debris(0.2f, 1.0f, {"0 0 0"}) +
                                       debris(0.2f, 1.0f, {"100 0 0", "0 0 100"})) +
                            "</e>");
    SpecialEffectLibrary library((dir.path / "effects.xml").string());
    world.context.provide(library);
    const Ogre::Vector3 origin(0, 100, 0);
    debrisEffects.play("blast", origin);
    ASSERT_EQ(debrisEffects.getRunning().front()->getItems().size(), 3u);
    // Items keep the order of the file, with the sound first, so the debris pieces are 1 and 2.
    // The cast tells apart the physics pieces, whose body the test needs.
    auto* centred = dynamic_cast<SFXPhysicsModel*>(debrisEffects.getRunning().front()->getItems()[1].get());
    auto* placed = dynamic_cast<SFXPhysicsModel*>(debrisEffects.getRunning().front()->getItems()[2].get());
    ASSERT_TRUE(centred && placed);
    // One position at the origin: half the largest size above it; several: one of them.
    EXPECT_EQ(centred->body->getGlobalPosition(), origin + Ogre::Vector3(0, 15, 0));
    // Which of the two positions is taken is not fixed, so either one is accepted.
    const Ogre::Vector3 offset = placed->body->getGlobalPosition() - origin;
    EXPECT_TRUE(offset == Ogre::Vector3(100, 0, 0) || offset == Ogre::Vector3(0, 0, 100)) << offset;
    EXPECT_EQ(centred->body->getEntity()->getName(), centred->name);

    const float dt = 0.05f;
    // The effects come first, so a body that is woken and pushed in a frame already moves in that
    // frame's simulation.
    auto frame = [&]
    {
        debrisEffects.update(dt);
        physics.simulate(dt);
    };
    // 0.15 s, one frame short of the start at 0.2. The body has not fallen in that time because it
    // sleeps.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_TRUE(centred->body->isSleeping());
    EXPECT_FALSE(centred->body->getNode()->getAttachedObject(0)->isVisible());
    EXPECT_EQ(centred->body->getGlobalPosition(), origin + Ogre::Vector3(0, 15, 0));
    frame(); // 0.2: the pieces start and are pushed
    EXPECT_TRUE(centred->pushed);
    EXPECT_TRUE(centred->body->getNode()->getAttachedObject(0)->isVisible());
    for (SFXPhysicsModel* piece : {centred, placed})
    {
        const Ogre::Vector3 outward = (piece->body->getGlobalPosition() - origin).normalisedCopy();
        const Ogre::Vector3 velocity = piece->body->getLinearVelocity();
        EXPECT_GT(velocity.length(), 100.0f);
        // For unit vectors the dot product is the cosine of the angle between them, so within 90
        // degrees means 0 or more. The small slack allows for gravity, which can add about 980 *
        // 0.05 = 49 downwards within the frame.
        EXPECT_GE(velocity.normalisedCopy().dotProduct(outward), -0.05f);
    }
    // Copied because clear destroys the piece, and the name is needed once more after that.
    const std::string name = centred->name;
    // 1.25 s more, past the piece's life of 1 s, for a total of 1.45. The sound is still running,
    // so the piece itself can still be asked about its body.
    for (int i = 0; i < 25; ++i)
        frame();
    EXPECT_EQ(centred->body, nullptr);
    EXPECT_EQ(physicsScene->findActor(name), nullptr);
    debrisEffects.clear();
    EXPECT_FALSE(world.scene().hasEntity(name));
}

TEST_F(SpecialEffectTest, ErrorsNameTheFileEffectAndItem)
{
    // This file loads without complaint. That pieces are in order of start time is checked when
    // the effect is played, which is why the error appears at play.
    load(effect("unordered", 1.0f, sound(0.5f, 0.1f, "x") + sound(0.2f, 0.1f, "y")));
    try
    {
        manager.play("missing", Ogre::Vector3::ZERO);
        // Reached only if nothing was thrown. The tests catch the error themselves so that they
        // can compare its text.
        FAIL();
    }
    catch (const GameError& e)
    {
        EXPECT_STREQ(e.what(), "Special effect \"missing\" not found.");
    }
    try
    {
        manager.play("unordered", Ogre::Vector3::ZERO);
        FAIL();
    }
    catch (const GameError& e)
    {
        EXPECT_STREQ(e.what(), "A SFXItem with a higher time stamp was already in the queue.");
    }

    struct Case
    {
        std::string content;
        // Parts that must all occur in the message, in any order. Items are counted from 1, so a
        // particle item behind a sound is "item 2".
        std::vector<std::string> mentions;
    };
    // The debris case announces two positions but gives just position_0, so position_1 is the one
    // reported.
    const Case cases[] = {
        {effect("smoke", 1.0f, sound(0, 1, "a") + item("particle_system", 0, 1)),
         {"particleSystemTemplate", "effects.xml", "\"smoke\"", "item 2"}},
        {"<special_effect name=\"nolife\"/>", {"lifeTime", "\"nolife\""}},
        {effect(
             "debris", 1.0f,
             item(
                 "physics_mesh", 0, 1,
                 "<property name=\"meshName\" value=\"a.mesh\"/><property name=\"animationName\" value=\"\"/>"
                 "<property name=\"loopAnimation\" value=\"false\"/><property name=\"materialName\" "
                 "value=\"m\"/>"
                 "<property name=\"mass\" value=\"1\"/><property name=\"size\" value=\"1 1 1\"/>"
                 "<property name=\"forceMagnitude\" value=\"1\"/><property name=\"position_count\" "
                 "value=\"2\"/>"
                 "<property name=\"position_0\" value=\"0 0 0\"/>")),
         {"position_1", "\"debris\"", "item 1"}},
        {"<special_effect name=\"untyped\" lifeTime=\"1\"><item/></special_effect>", {"type", "\"untyped\""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.content);
        try
        {
            load(c.content);
            FAIL();
        }
        catch (const GameError& e)
        {
            for (const std::string& part : c.mentions)
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(SpecialEffectLibrary((dir.path / "none.xml").string()), GameError);
}

TEST_F(SpecialEffectTest, APieceAnimationItsMeshLacksIsRefusedWhenTheFileLoads)
{
    // Makes the mesh "enemy_generator.mesh" available. It has an animation "idle", and the check
    // has to read the mesh to know that.
    TestKit::useGeneratedMeshes("EffectAnimations");
    // A physics mesh needs its own properties as well. Without them the load would fail on a
    // missing property, and the animation check would not be what is tested.
    const auto animated = [](const std::string& type, const std::string& animation)
    {
        std::string extra = "<property name=\"meshName\" value=\"enemy_generator.mesh\"/>"
                            "<property name=\"animationName\" value=\"" +
                            animation + "\"/><property name=\"loopAnimation\" value=\"true\"/>";
        if (type == "physics_mesh")
            extra += "<property name=\"materialName\" value=\"Test/Particle\"/>"
                     "<property name=\"mass\" value=\"2\"/><property name=\"size\" value=\"20 10 30\"/>"
                     "<property name=\"forceMagnitude\" value=\"1\"/><property name=\"position_count\" "
                     "value=\"1\"/><property name=\"position_0\" value=\"0 0 0\"/>";
        return effect("animated", 1.0f, sound(0, 1, "a") + item(type, 0, 1, extra));
    };
    for (const char* type : {"mesh", "physics_mesh"})
    {
        SCOPED_TRACE(type);
        // The same file with a correct name must load. This proves that the failure below comes
        // from the animation name alone.
        EXPECT_NO_THROW(load(animated(type, "idle")));
        try
        {
            load(animated(type, "idel"));
            FAIL() << "a misspelt animation was accepted";
        }
        catch (const GameError& e)
        {
            // The sound is the first item, so the mesh is item 2. The whole text is compared,
            // including the path of the file.
            EXPECT_EQ(std::string(e.what()),
                      "The mesh \"enemy_generator.mesh\" has no animation \"idel\" (in " +
                          (dir.path / "effects.xml").string() + ", special_effect \"animated\", item 2)");
        }
    }
}

TEST_F(SpecialEffectTest, UnknownItemTypesAreReadButMakeNoPiece)
{
    // Two definitions share a name, and the later one replaces the earlier, so the lifetime found
    // is 2.
    load(effect("odd", 1.0f, item("hologram", 0.0f, 1.0f) + sound(0.0f, 0.5f, "s")) +
         effect("odd", 2.0f, sound(0.0f, 0.5f, "replaced")));
    EXPECT_EQ(library->find("odd").lifeTime, 2.0f);
    // Loaded again without the second definition. The unknown type stays in the definition, which
    // has two items, but only the sound becomes a piece when the effect is played.
    load(effect("odd", 1.0f, item("hologram", 0.0f, 1.0f) + sound(0.0f, 0.5f, "s")));
    EXPECT_EQ(library->find("odd").items.size(), 2u);
    EXPECT_EQ(manager.play("odd", Ogre::Vector3::ZERO)->getItems().size(), 1u);
}

} // namespace
