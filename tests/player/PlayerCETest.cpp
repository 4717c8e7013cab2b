// The player's CE: the reticle over sources and receivers, drawing and giving at the
// blueprint's speed in whole units, where each exchange stops, and spending.
#include "TestFiles.h"
#include "effects/CEEffectSystem.h"
#include "effects/EffectsScene.h"
#include "effects/SpecialEffectLibrary.h"
#include "effects/SpecialEffectManager.h"
#include "energy/ICEReceiver.h"
#include "physics/PhysicsTestKit.h"
#include "player/PlayerCE.h"
#include "world/GameObject.h"
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <cmath>
#include <memory>

using namespace Tarvek;

namespace
{

// A box on the aim line at z = `at`, of the given kind.
class Box : public GameObject
{
public:
    // Kinematic actors are not moved by gravity, so the box stays at height 100, the height the
    // fixture's aim ray runs at. Only z differs between boxes, which decides what the ray meets
    // first.
    Box(const std::string& name, Physics::Scene& scene, float at, int objectKind) : GameObject(name, nullptr)
    {
        setActor(scene.createActor(name, Physics::CubeShape(50.0f), Physics::Pose({0, 100, at}),
                                   "kinematic: yes"));
        kind = objectKind;
    }
    std::unique_ptr<TiXmlElement> serialize() const override { return nullptr; }
    void deserialize(const TiXmlElement&) override {}
    void initialize(const TiXmlElement&) override {}
    int getAIType() const override { return 2; }
};

// A store of CE handing out whole units and keeping the fractions, absorbable while it holds.
class Source : public Box
{
public:
    // A stock of 0 makes a source that was empty from the start: it still blocks the aim, but
    // offers nothing. The stocks used here are whole numbers, so taking whole units brings them to
    // exactly 0.
    Source(const std::string& name, Physics::Scene& scene, float at, float stock, int objectKind = 0x40)
        : Box(name, scene, at, objectKind), stock(stock)
    {
        setAbsorbable(stock > 0);
    }
    // Adds the amount to what earlier calls left over and pays out the whole part. Three calls of
    // 0.4 give 0, 0 and 1 and leave about 0.2, so small frames lose nothing to rounding down.
    int giveCE(float amount) override
    {
        remainder += amount;
        const int units = std::min(static_cast<int>(std::floor(remainder)), static_cast<int>(stock));
        remainder -= units;
        stock -= units;
        if (stock <= 0)
            setAbsorbable(false);
        return units;
    }
    bool hasCE() const override { return stock > 0; }
    float stock;
    float remainder = 0;
};

// The taking side: it fills to maxCE in exact fractions but reports whole units, so what the giver
// is charged can exceed what is held by less than one unit.
class Receiver : public Box, public ICEReceiver
{
public:
    Receiver(const std::string& name, Physics::Scene& scene, float at, float maxCE)
        : Box(name, scene, at, ObjectKind::CEObject), maxCE(maxCE)
    {
    }
    // Returns the units to charge the giver for this call. With maxCE 12.5 and offers of 1, twelve
    // calls return 1 each; the thirteenth takes 0.5, fills it and returns 1 as well, 13 in total.
    int receiveCE(float amount) override
    {
        if (isFull())
            return 0;
        // Trimming to the room left makes the last offer land on the maximum: at 12 of 12.5 an
        // offer of 1 becomes 0.5.
        amount = std::min(amount, maxCE - current);
        current += amount;
        remainder += amount;
        int units = static_cast<int>(std::floor(remainder));
        remainder -= units;
        // Once full, no later call can complete the started unit, because isFull returns early
        // above. The fraction is therefore charged as one whole unit and cleared.
        if (isFull() && remainder > 0)
        {
            ++units;
            remainder = 0;
        }
        return units;
    }
    bool isFull() const override { return current >= maxCE; }
    float maxCE;
    float current = 0;
    float remainder = 0;
};

// Runs a PlayerCE without a Player: real stream and effect managers, a physics scene with boxes on
// a line, and an aim ray the test can turn. Members are destroyed in reverse order of declaration,
// so energy goes before the managers and the scene it was attached to.
class PlayerCETest : public ::testing::Test
{
public:
    PlayerCETest()
    {
        // The library reads this file when it is constructed, so it has to be written first. The
        // effect name is the one giveEffectRuns searches for.
        TestFiles::writeAll(
            dir.path / "effects.xml",
            "<special_effects><special_effect name=\"player_use_ce\" lifeTime=\"-1\"><item "
            "type=\"sound\"><property_set><property name=\"startTime\" value=\"0\"/><property "
            "name=\"lifeTime\" value=\"-1\"/><property name=\"soundName\" value=\"none\"/>"
            "</property_set></item></special_effect></special_effects>");
        library = std::make_unique<SpecialEffectLibrary>((dir.path / "effects.xml").string());
        effects = std::make_unique<SpecialEffectManager>(ogre.scene(), nullptr, ogre.context);
        effects->setSoundPlayer([](const std::string&, const Ogre::Vector3&) {});
        ogre.context.provide(*library);
        ogre.context.provide(*effects);
        ogre.context.provide(streams);
        scene = world.createScene("Main", &ogre.scene(), "gravity:0 -980 0, floor:no");
        node = ogre.scene().getRootSceneNode()->createChildSceneNode("player");
        energy.attach(ogre.context, *scene, *node);
        // The aim looks along +z from z = -1000 unless a test turns it away.
        energy.setAimSource(
            [this](Ogre::Ray& ray)
            {
                ray = Ogre::Ray({0, 100, -1000}, aimDirection);
                return true;
            });
        energy.setReticleView([this](bool onCE) { reticle.push_back(onCE); });
        // Drops whatever was reported during setup, so a test sees changes of its own making.
        reticle.clear();
    }
    ~PlayerCETest() override
    {
        // Detached while the scene, the streams and the effects still exist. The effect manager
        // goes before the library because its running effects are tied to definitions that came
        // from there.
        energy.detach();
        objects.clear();
        effects.reset();
        library.reset();
    }

    // The vector holds pointers, so the returned reference survives later additions and ends with
    // objects.clear(). The zero-length physics step takes no game time.
    template <class T, class... Args> T& add(Args&&... args)
    {
        objects.push_back(std::make_unique<T>(std::forward<Args>(args)...));
        world.simulate(0.0f);
        return static_cast<T&>(*objects.back());
    }
    // Advances CE, streams and effects but not physics. At 40 units a second a frame of 0.025 s is
    // worth one unit, which makes the amounts below countable in frames.
    void run(float seconds)
    {
        const float dt = 0.025f;
        for (int frame = 0; frame < static_cast<int>(seconds / dt + 0.5f); ++frame)
        {
            energy.update(dt);
            streams.update(dt);
            effects->update(dt);
        }
    }
    // A stopped stream is removed once its particles are gone: the pointer is followed only
    // while the manager still holds it, and a removed stream counts as stopped.
    bool stopping(const CEEffectSystem* stream) const
    {
        for (const auto& system : streams.getSystems())
            if (system.get() == stream)
                return system->isStopping();
        return true;
    }
    bool giveEffectRuns() const
    {
        for (const auto& effect : effects->getRunning())
            if (effect->getDefinition().name == "player_use_ce")
                return true;
        return false;
    }

    TestFiles::TempDir dir{"zelvane_player_ce"};
    TestSupport::EffectsScene ogre;
    Physics::World world;
    Physics::Scene* scene = nullptr;
    Ogre::SceneNode* node = nullptr;
    std::unique_ptr<SpecialEffectLibrary> library;
    std::unique_ptr<SpecialEffectManager> effects;
    CEEffectSystemManager streams{ogre.scene(), ogre.names, [] { return Ogre::Vector3(0, 0, -1000); }};
    std::vector<std::unique_ptr<GameObject>> objects;
    // 40 units a second, at most 50.
    PlayerCE energy{50, 40.0f};
    Ogre::Vector3 aimDirection = Ogre::Vector3::UNIT_Z;
    std::vector<bool> reticle;
};

// Each row sets up the aim line, runs one frame, then empties it and runs another. The rows share
// one player, and the second frame also checks that the next row starts with the reticle off.
TEST_F(PlayerCETest, TheReticleShowsOnWhatCEComesFromOrGoesTo)
{
    energy.enable(true, "test");
    const struct
    {
        const char* what;
        std::function<void(PlayerCETest&)> place;
        bool onCE;
    } cases[] = {
        {"nothing", [](PlayerCETest&) {}, false},
        {"a structure holding CE", [](PlayerCETest& t) { t.add<Source>("s", *t.scene, 0.0f, 10.0f); }, true},
        {"an enemy holding CE", [](PlayerCETest& t) { t.add<Source>("e", *t.scene, 0.0f, 10.0f, 0x8); },
         true},
        {"a generator holding CE", [](PlayerCETest& t) { t.add<Source>("g", *t.scene, 0.0f, 10.0f, 0x1000); },
         true},
        {"a drained structure", [](PlayerCETest& t) { t.add<Source>("s", *t.scene, 0.0f, 0.0f); }, false},
        {"a receiver with room", [](PlayerCETest& t) { t.add<Receiver>("r", *t.scene, 0.0f, 10.0f); }, true},
        {"a full receiver",
         [](PlayerCETest& t) { t.add<Receiver>("r", *t.scene, 0.0f, 10.0f).current = 10.0f; }, false},
        {"a standing structure in front of a source",
         [](PlayerCETest& t)
         {
             // The ray starts at z = -1000, so the box at -300 is met before the one at 0. This
             // one holds no CE and hides the source behind it.
             t.add<Source>("d", *t.scene, -300.0f, 0.0f);
             t.add<Source>("s", *t.scene, 0.0f, 10.0f);
         },
         false},
        {"a door in front of a source",
         [](PlayerCETest& t)
         {
             t.add<Box>("d", *t.scene, -300.0f, ObjectKind::Door);
             t.add<Source>("s", *t.scene, 0.0f, 10.0f);
         },
         false},
        {"a wall in front of a receiver",
         [](PlayerCETest& t)
         {
             t.add<Box>("w", *t.scene, -300.0f, ObjectKind::SolidTerrain);
             t.add<Receiver>("r", *t.scene, 0.0f, 10.0f);
         },
         false},
        {"a grating bullets pass through in front of a source",
         [](PlayerCETest& t)
         {
             t.add<Box>("w", *t.scene, -300.0f, ObjectKind::PassTerrain);
             t.add<Source>("s", *t.scene, 0.0f, 10.0f);
         },
         true},
        {"a source in front of a receiver",
         [](PlayerCETest& t)
         {
             // Either box alone would turn the reticle on, so this row does not tell which one was
             // chosen.
             t.add<Source>("s", *t.scene, -300.0f, 10.0f);
             t.add<Receiver>("r", *t.scene, 0.0f, 10.0f);
         },
         true},
    };
    for (const auto& c : cases)
    {
        c.place(*this);
        run(0.025f);
        EXPECT_EQ(energy.isReticleOnCE(), c.onCE) << c.what;
        objects.clear();
        run(0.025f);
        EXPECT_FALSE(energy.isReticleOnCE()) << "after " << c.what;
    }
}

TEST_F(PlayerCETest, NothingHappensUntilCEIsEnabledAndItStaysWithTheFirstLevel)
{
    Source& source = add<Source>("s", *scene, 0.0f, 10.0f);
    // Pressing before CE is enabled must leave no request behind: the second that follows takes
    // nothing from the source.
    energy.start();
    run(1.0f);
    EXPECT_FALSE(energy.isUsing());
    EXPECT_EQ(energy.get(), 0);
    EXPECT_TRUE(reticle.empty()) << "the reticle never changed";
    EXPECT_EQ(source.stock, 10.0f);

    energy.enable(true, "level01");
    energy.enable(true, "level02");
    EXPECT_TRUE(energy.isEnabled());
    EXPECT_EQ(energy.getEnabledInLevel(), "level01");
    energy.start();
    run(0.5f);
    EXPECT_EQ(energy.get(), 10);
}

TEST_F(PlayerCETest, DrawsAtItsSpeedInWholeUnitsUpToItsMaximum)
{
    energy.enable(true, "test");
    Source& source = add<Source>("s", *scene, 0.0f, 100.0f);
    energy.start();
    ASSERT_TRUE(energy.isUsing());
    ASSERT_NE(energy.getStream(), nullptr);
    CEEffectSystem* stream = energy.getStream();
    EXPECT_EQ(streams.getSystems().size(), 1u);
    run(0.5f);
    EXPECT_NEAR(energy.get(), 20, 1) << "40 a second";
    EXPECT_EQ(energy.get() + source.stock, 100.0f) << "what the source gave, the player holds";
    EXPECT_FALSE(stopping(stream));
    // With 2.5 s at 40 a second the speed alone would allow 100, which the source could supply.
    // The player's maximum of 50 is what ends it.
    run(2.0f);
    EXPECT_EQ(energy.get(), 50) << "never above the maximum";
    EXPECT_EQ(source.stock, 50.0f);
    EXPECT_EQ(energy.getStream(), nullptr);
    EXPECT_TRUE(stopping(stream)) << "a full player's stream stops";

    // Full: pressing again starts nothing on a source.
    energy.stop();
    energy.start();
    EXPECT_FALSE(energy.isUsing());
}

TEST_F(PlayerCETest, ADrainedSourceEndsTheDrawing)
{
    energy.enable(true, "test");
    Source& source = add<Source>("s", *scene, 0.0f, 7.0f);
    energy.start();
    CEEffectSystem* stream = energy.getStream();
    // One second is far more than the 7 units need, so the drawing must have ended by itself,
    // without stop().
    run(1.0f);
    EXPECT_EQ(energy.get(), 7);
    EXPECT_EQ(source.stock, 0.0f);
    EXPECT_TRUE(stopping(stream));
    EXPECT_FALSE(energy.isUsing());
    EXPECT_FALSE(energy.isReticleOnCE());
    EXPECT_EQ(energy.getSource(), nullptr);
}

TEST_F(PlayerCETest, GivesWhatTheReceiverLacksAndKeepsTheRest)
{
    energy.enable(true, "test");
    energy.restore(30, true, "test");
    Receiver& receiver = add<Receiver>("r", *scene, 0.0f, 12.5f);
    energy.start();
    ASSERT_TRUE(energy.isUsing());
    EXPECT_TRUE(giveEffectRuns());
    run(0.1f);
    EXPECT_NEAR(energy.get(), 26, 1);
    run(1.0f);
    EXPECT_TRUE(receiver.isFull());
    EXPECT_EQ(energy.get(), 17) << "12.5 taken: 13 whole units, the last part counted whole";
    EXPECT_FALSE(energy.isUsing());
    EXPECT_FALSE(giveEffectRuns()) << "the give effect ends with the giving";
    EXPECT_FALSE(energy.isReticleOnCE()) << "a full receiver takes nothing";
    energy.start();
    EXPECT_FALSE(energy.isUsing());
}

TEST_F(PlayerCETest, GivingStopsWhenThePlayerHasNoneLeft)
{
    energy.enable(true, "test");
    energy.restore(5, true, "test");
    Receiver& receiver = add<Receiver>("r", *scene, 0.0f, 100.0f);
    energy.start();
    run(1.0f);
    EXPECT_EQ(energy.get(), 0);
    // 5 of 100 leaves plenty of room, so it was the player's side that ended the giving.
    EXPECT_FLOAT_EQ(receiver.current, 5.0f);
    EXPECT_FALSE(energy.isUsing());
    EXPECT_FALSE(giveEffectRuns());
    energy.start();
    EXPECT_FALSE(energy.isUsing()) << "nothing to give";
}

TEST_F(PlayerCETest, LookingAwayOrLettingGoEndsTheExchange)
{
    energy.enable(true, "test");
    Source& source = add<Source>("s", *scene, 0.0f, 100.0f);
    energy.start();
    CEEffectSystem* stream = energy.getStream();
    run(0.25f);
    // At 45 degrees the ray is 1000 units to the side by the time it reaches z = 0, well clear of
    // the box.
    aimDirection = Ogre::Vector3(1, 0, 1).normalisedCopy();
    run(0.25f);
    EXPECT_FALSE(energy.isUsing());
    EXPECT_TRUE(stopping(stream));
    const float left = source.stock;
    aimDirection = Ogre::Vector3::UNIT_Z;
    run(0.5f);
    EXPECT_EQ(source.stock, left) << "looking back does not start again";
    EXPECT_TRUE(energy.isReticleOnCE());

    energy.restore(10, true, "test");
    // The reference source dangles from here on; its stock was read into left before.
    objects.clear();
    add<Receiver>("r", *scene, 0.0f, 100.0f);
    energy.start();
    run(0.1f);
    energy.stop();
    run(0.025f);
    EXPECT_FALSE(giveEffectRuns());
    const int kept = energy.get();
    run(0.5f);
    EXPECT_EQ(energy.get(), kept);
}

TEST_F(PlayerCETest, SpendsOnlyWhatItHolds)
{
    energy.restore(30, true, "test");
    // A refused spend takes nothing, not even the part that could be covered. The exact amount
    // held is accepted and leaves 0.
    EXPECT_FALSE(energy.spend(31));
    EXPECT_EQ(energy.get(), 30);
    EXPECT_TRUE(energy.spend(30));
    EXPECT_EQ(energy.get(), 0);
    energy.restore(80, true, "test");
    EXPECT_EQ(energy.get(), 50) << "a saved amount above the maximum is capped";
}

} // namespace
