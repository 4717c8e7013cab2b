// The CE powers: the data file and its refusals, charging, the waves (each target once, only
// strictly inside, to the full radius), healing, what the player knows, and the saved forms.
#include "ErrorOf.h"
#include "GameServices.h"
#include "TestFiles.h"
#include "effects/EffectsScene.h"
#include "effects/SpecialEffectLibrary.h"
#include "effects/SpecialEffectManager.h"
#include "energy/CEPowers.h"
#include "core/LevelContext.h"
#include "player/Player.h"
#include "player/PlayerType.h"
#include "player/ShotScene.h"
#include "world/GameObject.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <memory>

using namespace Tarvek;
using ::testing::HasSubstr;
using TestKit::errorOf;

namespace
{

// Something standing at a point.
class Post : public GameObject
{
public:
    // The member is initialised from the parameter of the same name. The point never changes by
    // itself, so a distance in a test is fixed once the post is placed.
    Post(const std::string& name, const Ogre::Vector3& at) : GameObject(name, nullptr), at(at) {}
    std::unique_ptr<TiXmlElement> serialize() const override { return nullptr; }
    void deserialize(const TiXmlElement&) override {}
    void initialize(const TiXmlElement&) override {}
    int getAIType() const override { return 1; }
    Ogre::Vector3 getPosition() const override { return at; }
    Ogre::Vector3 at;
};

// Every post counts, for either wave; strikes and heals are recorded.
struct RecordingTargets : IPowerTargets
{
    // Compares squared distances strictly: a post 200 away is out at radius 200 (40000 < 40000
    // fails) and in at 300. It appends in the order of posts and never clears out. It also doesn't
    // remember earlier hits, so striking a target once per wave is left to the caller.
    void findTargets(WaveKind, const Ogre::Vector3& centre, float radius,
                     std::vector<GameObject*>& out) override
    {
        for (auto& post : posts)
            if (post->getPosition().squaredDistance(centre) < radius * radius)
                out.push_back(post.get());
    }
    // Logs the kind and the name as one string, such as "emp near", so a single vector shows both
    // who was struck and in which order across overlapping waves.
    void strike(WaveKind kind, GameObject& target) override
    {
        strikes.push_back((kind == WaveKind::EMP ? "emp " : "destroy ") + target.getName());
    }
    void healPlayer(int percent) override { heals.push_back(percent); }
    // Goes to a real effect manager, so effects must be set before a power goes off; the fixture's
    // constructor does that.
    void playEffect(const std::string& name, const Ogre::Vector3& position) override
    {
        effects->play(name, position);
    }
    // Held by pointer so that a Post keeps its address when the vector grows; findTargets hands
    // out raw pointers to them.
    std::vector<std::unique_ptr<Post>> posts;
    SpecialEffectManager* effects = nullptr;
    std::vector<std::string> strikes;
    std::vector<int> heals;
};

// Nothing is escaped, so name and value must be free of quotes and markup. The text is also used
// to find and cut a property out of a finished file, so both uses must build it the same way.
std::string key(const std::string& name, const std::string& value)
{
    return "<property name=\"" + name + "\" value=\"" + value + "\"/>";
}

// A complete valid file; the parameters let a test spoil the EMP's speed or choose the heal's
// health. The three ce_amount values differ (20, 30, 50), which lets a property be located by its
// text alone.
std::string powersFile(const std::string& empSpeed = "1000", const std::string& healHealth = "33.9")
{
    return "<ce_powers><emp><property_set>" + key("speed", empSpeed) + key("radius", "500") +
           key("charge_time", "10") + key("ce_amount", "20") + key("image_enabled", "EMPEnabled") +
           key("image_disabled", "EMPDisabled") + "</property_set></emp><heal><property_set>" +
           key("health", healHealth) + key("charge_time", "4") + key("ce_amount", "30") +
           key("image_enabled", "HealEnabled") + key("image_disabled", "HealDisabled") +
           "</property_set></heal><destruction><property_set>" + key("speed", "400") + key("radius", "1000") +
           key("charge_time", "20") + key("ce_amount", "50") + key("image_enabled", "DestructionEnabled") +
           key("image_disabled", "DestructionDisabled") + "</property_set></destruction></ce_powers>";
}

class CEPowerTest : public ::testing::Test
{
protected:
    // Builds a library with one short, silent effect for each name the powers play, so takeEffects
    // can tell which power went off. The file has to be written before the library is constructed
    // from its path.
    CEPowerTest()
    {
        std::string effects;
        for (const char* name : {"emp", "heal", "massive_destruction_effect"})
            effects += std::string("<special_effect name=\"") + name +
                       "\" lifeTime=\"0\"><item type=\"sound\"><property_set>" + key("startTime", "0") +
                       key("lifeTime", "0.1") + key("soundName", "none") +
                       "</property_set></item></special_effect>";
        TestFiles::writeAll(dir.path / "effects.xml", "<special_effects>" + effects + "</special_effects>");
        library = std::make_unique<SpecialEffectLibrary>((dir.path / "effects.xml").string());
        ogre.context.provide(*library);
        effectManager = std::make_unique<SpecialEffectManager>(ogre.scene(), nullptr, ogre.context);
        effectManager->setSoundPlayer([](const std::string&, const Ogre::Vector3&) {});
        targets.effects = effectManager.get();
    }
    // Users go before what they use: the powers reach the effect manager through targets, and the
    // manager was built on the context that was given the library.
    ~CEPowerTest() override
    {
        powers.reset();
        effectManager.reset();
        library.reset();
    }

    // Overwrites the same file on each call, so the path stays constant and error messages can be
    // checked against it.
    std::string write(const std::string& text)
    {
        TestFiles::writeAll(dir.path / "ce_powers.xml", text);
        return (dir.path / "ce_powers.xml").string();
    }
    // Replaces the powers, so a reference from an earlier call dangles afterwards. The old ones
    // are dropped first; if the file is refused, the constructor throws and powers stays null
    // until the next load.
    CEPowers& load(const std::string& text = powersFile())
    {
        powers.reset();
        powers = std::make_unique<CEPowers>(targets, write(text));
        return *powers;
    }
    // The names of the effects played since the last call.
    std::vector<std::string> takeEffects() { return TestSupport::takeEffectNames(*effectManager); }
    // Steps whole frames. The added 0.5 rounds to the nearest count, so 1.9 s at 0.1 s gives 19
    // frames even if the float division lands slightly below 19. Powers must be loaded first.
    void run(float seconds, float dt = 0.1f)
    {
        for (int frame = 0; frame < static_cast<int>(seconds / dt + 0.5f); ++frame)
            powers->update(dt);
    }
    // A missing element or property comes back as a readable placeholder, so a failed comparison
    // shows which of the two was absent. An element that exists must hold a property_set.
    std::string savedProperty(const TiXmlElement& level, const char* element, const char* name)
    {
        const TiXmlElement* saved = level.FirstChildElement(element);
        if (!saved)
            return "<no element>";
        for (const TiXmlElement* p = saved->FirstChildElement("property_set")->FirstChildElement("property");
             p; p = p->NextSiblingElement("property"))
            if (std::string(p->Attribute("name")) == name)
                return p->Attribute("value");
        return "<no property>";
    }

    TestFiles::TempDir dir{"zelvane_powers"};
    TestSupport::EffectsScene ogre;
    std::unique_ptr<SpecialEffectLibrary> library;
    std::unique_ptr<SpecialEffectManager> effectManager;
    RecordingTargets targets;
    // Null until load is called. Declared after targets, which it works on, so it is also
    // destroyed before them.
    std::unique_ptr<CEPowers> powers;
};

TEST_F(CEPowerTest, ReadsEveryPowerFromTheFile)
{
    CEPowers& p = load();
    EXPECT_EQ(p.getEMP().getSpeed(), 1000.0f);
    EXPECT_EQ(p.getEMP().getMaxRadius(), 500.0f);
    EXPECT_EQ(p.getEMP().getCEAmount(), 20);
    EXPECT_EQ(p.getHeal().getHealPercent(), 33) << "whole percent, truncated";
    EXPECT_EQ(p.getHeal().getChargeTime(), 4.0f);
    EXPECT_EQ(p.getDestruction().getImageDisabled(), "DestructionDisabled");
    for (CEPower* power : p.getAll())
    {
        EXPECT_TRUE(power->isEnabled()) << power->getName();
        EXPECT_EQ(power->getCurrentCharge(), power->getChargeTime()) << "fully charged at first";
        EXPECT_FALSE(power->isKnown());
        // The power exists under this name, yet the lookup gives null: findKnown answers only for
        // powers already learnt.
        EXPECT_EQ(p.findKnown(power->getName()), nullptr);
    }
}

TEST_F(CEPowerTest, BrokenDataNamesTheFileThePowerAndTheKey)
{
    const std::string path = (dir.path / "ce_powers.xml").string();
    std::string noCost = powersFile();
    // The value 30 occurs only in the heal's set, so this cuts the heal's cost and leaves the
    // other two intact.
    noCost.erase(noCost.find(key("ce_amount", "30")), key("ce_amount", "30").size());
    // Each case pairs a file with fragments its message must contain. For the unclosed root only
    // the path is expected, leaving the parser's own wording open.
    const struct
    {
        std::string text;
        std::vector<std::string> parts;
    } cases[] = {
        {powersFile("0"), {"Property \"speed\" must be above 0, not \"0\"", path, "\"emp\""}},
        {powersFile("-250"), {"Property \"speed\" must be above 0, not \"-250\"", path, "\"emp\""}},
        {noCost, {"Property \"ce_amount\" doesn't exist", path, "\"heal\""}},
        {"<ce_powers><emp/></ce_powers>", {"\"emp\" element has no \"property_set\" child", path}},
        {"<ce_powers/>", {"There is no \"emp\" element", path}},
        {"<ce_powers>", {path}},
    };
    for (const auto& c : cases)
    {
        const std::string error = errorOf([&] { load(c.text); });
        for (const std::string& part : c.parts)
            EXPECT_THAT(error, HasSubstr(part)) << c.text;
    }
}

TEST_F(CEPowerTest, AUsedPowerRechargesOverItsChargeTime)
{
    CEPowers& p = load();
    Heal& heal = p.getHeal();
    EXPECT_TRUE(heal.activate(Ogre::Vector3::ZERO));
    EXPECT_FALSE(heal.isEnabled());
    EXPECT_EQ(heal.getCurrentCharge(), 0.0f);
    EXPECT_FALSE(heal.activate(Ogre::Vector3::ZERO)) << "not charged";
    EXPECT_EQ(targets.heals, std::vector<int>{33});
    run(2.0f);
    EXPECT_NEAR(heal.getCurrentCharge(), 2.0f, 0.001f);
    EXPECT_FALSE(heal.isEnabled());
    // 20 + 19 frames make 3.9 of the 4 seconds. The next run adds two frames, to 4.1, so small
    // float errors in the sum can't leave the charge just short.
    run(1.9f);
    EXPECT_FALSE(heal.isEnabled()) << "a frame short";
    run(0.2f);
    EXPECT_TRUE(heal.isEnabled());
    EXPECT_EQ(heal.getCurrentCharge(), 4.0f);
    run(1.0f);
    EXPECT_EQ(heal.getCurrentCharge(), 4.0f) << "never above the charge time";
    // One effect for two activations: the refused one played nothing.
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"heal"});
}

TEST_F(CEPowerTest, AWaveStrikesWhatItReachesOnceAndEndsAtItsRadius)
{
    CEPowers& p = load();
    const Ogre::Vector3 centre(100, 0, 100);
    // 1000 units a second up to 500, at 0.1 s a frame: radii 100, 200, ... 500.
    for (const auto& post : {std::make_pair("near", 50.0f), std::make_pair("edge", 200.0f),
                             std::make_pair("rim", 500.0f), std::make_pair("far", 700.0f)})
        targets.posts.push_back(
            std::make_unique<Post>(post.first, centre + Ogre::Vector3(post.second, 0, 0)));

    EMP& emp = p.getEMP();
    ASSERT_TRUE(emp.activate(centre));
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"emp"});
    EXPECT_TRUE(emp.isActive());
    EXPECT_FALSE(emp.activate(centre)) << "one wave at a time";
    run(0.1f);
    EXPECT_EQ(targets.strikes, std::vector<std::string>{"emp near"});
    run(0.1f);
    EXPECT_EQ(targets.strikes, std::vector<std::string>{"emp near"}) << "exactly at the radius is not inside";
    run(0.1f);
    EXPECT_EQ(targets.strikes, (std::vector<std::string>{"emp near", "emp edge"})) << "each once";
    // Radii 400 and 500. The rim is 500 away, so the strict comparison leaves it out even on the
    // last frame.
    run(0.2f);
    EXPECT_FALSE(emp.isActive()) << "the wave reached its radius";
    EXPECT_EQ(emp.getRadius(), 0.0f);
    EXPECT_EQ(targets.strikes, (std::vector<std::string>{"emp near", "emp edge"}))
        << "the rim stands at the full radius, the far post beyond it";
    EXPECT_EQ(emp.getCurrentCharge(), 0.0f) << "charging starts when the wave has ended";

    // The next wave strikes again; a destruction wave of its own kind.
    run(10.0f);
    ASSERT_TRUE(emp.isEnabled());
    targets.strikes.clear();
    // Centred on the rim post, at distance 0; far is 200 away, edge 300 and near 450.
    ASSERT_TRUE(p.getDestruction().activate(centre + Ogre::Vector3(500, 0, 0)));
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"massive_destruction_effect"});
    ASSERT_TRUE(emp.activate(centre));
    run(3.0f);
    // Both waves grow in the same frames, the EMP by 100 and the destruction by 40, with the EMP
    // updated first. Frame 1 gives near and rim, frame 3 the EMP's edge at radius 300; then the
    // destruction passes far at 240, edge at 320 and near at 480. Its full 1000 takes 2.5 s,
    // inside the 3 s run.
    EXPECT_EQ(targets.strikes, (std::vector<std::string>{"emp near", "destroy rim", "emp edge", "destroy far",
                                                         "destroy edge", "destroy near"}));
}

TEST_F(CEPowerTest, APowerIsKnownFromTheLevelItWasFirstLearntIn)
{
    CEPowers& p = load();
    p.makeKnown("emp", "level01");
    EXPECT_EQ(p.findKnown("emp"), &p.getEMP());
    EXPECT_EQ(p.findKnown("heal"), nullptr);
    EXPECT_EQ(p.findKnown("shield"), nullptr);
    p.makeKnown("emp", "level02");
    EXPECT_EQ(p.getEMP().getKnownInLevel(), "level01") << "learning again keeps the first level";
    // Unlike findKnown, which returns null for a name that doesn't exist, makeKnown throws and
    // names it.
    EXPECT_THAT(errorOf([&] { p.makeKnown("shield", "level01"); }), HasSubstr("\"shield\""));
    p.reset();
    EXPECT_EQ(p.findKnown("emp"), nullptr);
    EXPECT_EQ(p.getEMP().getKnownInLevel(), "");
}

TEST_F(CEPowerTest, ASavedGameBringsBackChargeAndKnowledgeButNoWave)
{
    CEPowers& p = load();
    p.makeKnown("emp", "level01");
    p.makeKnown("destruction", "level02");
    ASSERT_TRUE(p.getEMP().activate(Ogre::Vector3::ZERO));
    // The wave is at 200 of 500, so the save is made while it still runs and the charge is 0.
    run(0.2f);
    ASSERT_TRUE(p.getEMP().isActive());
    TiXmlElement level("level");
    p.serializeInto(level);
    EXPECT_EQ(savedProperty(level, "emp", "currentCharge"), "0");
    EXPECT_EQ(savedProperty(level, "emp", "isKnownInLevel"), "level01");
    // The element names differ from the names used for learning: "heal" is saved as heal_power and
    // "destruction" as destruction_power, while "emp" is the same in both.
    EXPECT_EQ(savedProperty(level, "heal_power", "isKnown"), "false");
    EXPECT_EQ(savedProperty(level, "destruction_power", "ceAmount"), "50");
    const TiXmlElement* first = level.FirstChildElement();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Value(), "emp");
    EXPECT_STREQ(first->NextSiblingElement()->Value(), "heal_power");
    EXPECT_STREQ(first->NextSiblingElement()->NextSiblingElement()->Value(), "destruction_power");

    // A quick load in the same stay: the running wave ends, the save's state returns.
    p.reset();
    // Set up to be undone: loading has to take away knowledge the save doesn't hold, not merely
    // add what it does.
    p.makeKnown("heal", "level03");
    p.deserialize(level);
    EXPECT_FALSE(p.getEMP().isActive());
    EXPECT_EQ(p.getEMP().getCurrentCharge(), 0.0f) << "recharges from nothing";
    EXPECT_FALSE(p.getEMP().isEnabled());
    EXPECT_EQ(p.findKnown("heal"), nullptr) << "learnt after the save";
    EXPECT_EQ(p.getDestruction().getKnownInLevel(), "level02") << "the level it was learnt in stays";
    const size_t struck = targets.strikes.size();
    // Stands 10 from the old wave's centre, so a surviving wave would strike it on the next frame.
    targets.posts.push_back(std::make_unique<Post>("close", Ogre::Vector3(10, 0, 0)));
    run(1.0f);
    EXPECT_EQ(targets.strikes.size(), struck) << "no wave after the load";

    // A save without the powers (an older one) leaves them unknown and charged.
    p.deserialize(TiXmlElement("level"));
    EXPECT_EQ(p.findKnown("emp"), nullptr);
    EXPECT_TRUE(p.getEMP().isEnabled());
}

TEST_F(CEPowerTest, PowersLearntInAnUnfinishedLevelAreForgottenOnTheWayToTheNext)
{
    CEPowers& p = load();
    p.makeKnown("emp", "level01");
    p.makeKnown("heal", "level02");
    TiXmlElement carried("level");
    p.serializeInto(carried);

    // This destroys the powers behind p, which is why they were serialized beforehand; p must not
    // be used from here on.
    CEPowers& next = load();
    // The predicate says which levels count as finished. A power is kept if it was learnt in one
    // of them: emp from level01 stays, heal from level02 goes.
    next.loadFromProfile(carried, [](const std::string& level) { return level == "level01"; });
    EXPECT_EQ(next.findKnown("emp"), &next.getEMP());
    EXPECT_EQ(next.getEMP().getKnownInLevel(), "level01");
    EXPECT_EQ(next.findKnown("heal"), nullptr);
    EXPECT_EQ(next.findKnown("destruction"), nullptr);
    // Learning it in the new level records that level.
    next.makeKnown("heal", "level03");
    // Since the first level sticks, level03 here also shows that the forgotten level02 was
    // cleared.
    EXPECT_EQ(next.getHeal().getKnownInLevel(), "level03");
}

TEST_F(CEPowerTest, ThePlayerPaysOnlyForAPowerThatGoesOff)
{
    TestKit::SilentSound sound;
    CEPowers& p = load();
    PlayerType type("Hero");
    type.maxCE = 100;
    // The level's powers and sounds, as the player finds them.
    const LevelContext level{p, sound.catalogue};
    Player player("player", &type);
    player.joinLevel(level);
    int notices = 0;
    player.setNotEnoughCENotice([&notices] { ++notices; });
    using Use = Player::PowerUse;
    // The cases run in order on the same powers and build on each other: what one learns or
    // discharges stays so for the next. No time passes between them, so the EMP used in the second
    // is still unavailable in the third.
    const struct
    {
        const char* what;
        std::function<void()> before;
        const char* power;
        int ce;
        Use use;
        // A running total, not a count per case: the last row expects 1 because of the heal before
        // it, which was one CE short of its cost of 30.
        int ceAfter, noticesAfter;
    } cases[] = {
        {"an unknown power", [] {}, "emp", 100, Use::Unavailable, 100, 0},
        {"a known one with CE to spare", [&] { p.makeKnown("emp", "test"); }, "emp", 100, Use::Used, 80, 0},
        {"again while it charges", [] {}, "emp", 80, Use::Unavailable, 80, 0},
        {"exactly its cost", [&] { p.makeKnown("destruction", "test"); }, "destruction", 50, Use::Used, 0, 0},
        {"too little CE", [&] { p.makeKnown("heal", "test"); }, "heal", 29, Use::NotEnoughCE, 29, 1},
        {"no such power", [] {}, "shield", 100, Use::Unavailable, 100, 1},
    };
    for (const auto& c : cases)
    {
        c.before();
        // Sets the CE to the given amount rather than adding to it: going from 80 to 50 is what
        // lets the destruction, costing 50, end at exactly 0.
        player.getEnergy().restore(c.ce, true, "test");
        EXPECT_EQ(player.usePower(c.power), c.use) << c.what;
        EXPECT_EQ(player.getCE(), c.ceAfter) << c.what;
        EXPECT_EQ(notices, c.noticesAfter) << c.what;
    }
}

} // namespace
