// The heads-up display: its numbers and timings alone, and the real layouts on the null GUI
// renderer with the shipped weapon types.
#include "frontend/TextManager.h"
#include "ingame/Hud.h"
#include "ingame/HudValues.h"
#include "player/WeaponType.h"
#include "script/ScriptTable.h"

#include "NullGui.h"
#include "TextFit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>

using namespace Tarvek;

// Each row feeds one value to both roundings. 299 of 300 is 99.67 percent, so health reads 100 and
// CE 99; 1 of 300 is 0.33 percent, so a barely living player still reads 1 while CE reads 0. A
// negative value such as -4 of 100 gives 0 on both.
TEST(HudValues, PercentagesRoundAsShownAndSurviveAZeroMaximum)
{
    struct Case
    {
        // The last two numbers are the expected percentages, not inputs.
        int value, maximum, health, ce;
    };
    // Health rounds up, CE down; a maximum of 0 draws an empty bar.
    for (const Case& c : std::vector<Case>{{1, 300, 1, 0},
                                           {300, 300, 100, 100},
                                           {299, 300, 100, 99},
                                           {0, 300, 0, 0},
                                           {1, 3, 34, 33},
                                           {5, 0, 0, 0},
                                           {-4, 100, 0, 0}})
    {
        SCOPED_TRACE(std::to_string(c.value) + " of " + std::to_string(c.maximum));
        EXPECT_EQ(HudValues::healthPercent(c.value, c.maximum), c.health);
        EXPECT_EQ(HudValues::cePercent(c.value, c.maximum), c.ce);
    }
    EXPECT_EQ(HudValues::chargePercent(1.5f, 3.0f), 50);
    // A charge time of 0 must give 0 instead of dividing by it.
    EXPECT_EQ(HudValues::chargePercent(1.5f, 0.0f), 0);
}

// The rate is the alpha gained or lost per second, and the seconds count only the time at full
// alpha. A notice therefore lives for 1 / rate + seconds + 1 / rate: 1 + 2 + 1 = 4 seconds for the
// first case, and about 0.33 + 1 + 0.33 = 1.67 for the second.
TEST(HudValues, ANoticeFadesInHoldsAndFadesOut)
{
    struct Case
    {
        float rate, seconds;
    };
    for (const Case& c : {Case{1.0f, 2.0f}, Case{3.0f, 1.0f}})
    {
        SCOPED_TRACE(c.rate);
        NoticeFade notice;
        notice.rate = c.rate;
        notice.show(c.seconds);
        const float dt = 0.01f;
        // -1 means "not reached yet". A notice that never fills or never hides leaves its mark at
        // -1, which fails the checks after the loop; the frame limit, just under 10 seconds, keeps
        // such a notice from looping forever.
        float fullAt = -1.0f, goneAt = -1.0f;
        for (int frame = 1; frame < 1000 && goneAt < 0.0f; ++frame)
        {
            notice.step(dt);
            // Only the first full frame counts, as alpha stays at its maximum for the whole hold.
            if (fullAt < 0.0f && notice.alpha >= 1.0f)
                fullAt = frame * dt;
            if (!notice.visible)
                goneAt = frame * dt;
        }
        // The tolerances are two and five steps of dt, room for summed float error and for each
        // phase ending on a whole frame.
        EXPECT_NEAR(fullAt, 1.0f / c.rate, 0.02f);
        EXPECT_NEAR(goneAt, 2.0f / c.rate + c.seconds, 0.05f);
        // A hidden notice stays as it is.
        const float alpha = notice.alpha;
        EXPECT_FALSE(notice.step(dt));
        EXPECT_EQ(notice.alpha, alpha);
    }
}

// The length and the duration are given to start, and update then reports two separate events: a
// character was typed, or the time ran out. The 40 frames cover 1.2 of the 10 seconds, so all
// three characters appear and nothing may hide.
TEST(HudValues, AMessageTypesOneCharacterPerIntervalThenStops)
{
    TypedText text;
    text.start(3, 10.0f);
    std::vector<std::size_t> shown;
    int typingSteps = 0;
    for (int frame = 0; frame < 40; ++frame)
    {
        const TypedText::Step step = text.update(0.03f); // two frames per character
        EXPECT_FALSE(step.hide);
        if (step.typed)
        {
            ++typingSteps;
            shown.push_back(text.shownLength());
        }
    }
    // The lengths are noted only on typing steps, so this checks both that no character is skipped
    // and that typing stops at the third.
    EXPECT_EQ(shown, (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_EQ(typingSteps, 3);

    // Fast frames still type at most one character each; the time running out hides it once.
    text.start(5, 0.1f);
    EXPECT_EQ(text.update(1.0f).hide, true);
    // One second is many typing intervals and also passes the 0.1 second duration, yet the same
    // update types a single character and reports the hide.
    EXPECT_EQ(text.shownLength(), 1u);
    EXPECT_EQ(text.update(1.0f).hide, false);
}

namespace
{

// The HUD on the null renderer with the English texts and the shipped weapon types.
struct HudTest : testing::Test
{
    // Members are built in this order, so the GUI exists before the texts and the types. A Hud is
    // a local of each test body and is gone before the fixture takes the GUI down.
    TestKit::NullGui gui;
    TextManager texts{ZELVANE_SOURCE_DIR "/content/data_DEMO/texts"};
    // The map owns the types; readouts hold plain pointers to them, which stay valid for the whole
    // test.
    std::map<std::string, std::unique_ptr<WeaponType>> types;

    HudTest()
    {
        texts.loadLanguage("english");
        TiXmlDocument doc;
        const std::string path = ZELVANE_DATA_DIR "/levels/weapons.xml";
        EXPECT_TRUE(doc.LoadFile(path.c_str())) << path;
        for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("weapon"); e;
             e = e->NextSiblingElement("weapon"))
        {
            auto type = std::make_unique<WeaponType>(e->Attribute("name"));
            type->deserialize(*e);
            // The move is only a cast until the assignment runs, so the name is still read from a
            // valid type. A second entry with the same name would replace the first.
            types[type->getName()] = std::move(type);
        }
    }

    // Builds what a player with these weapons would report, at full health. An unknown weapon name
    // throws from the map lookup, and a held name that is not in the list leaves the held fields
    // at their defaults.
    HudReadout carrying(std::initializer_list<std::pair<const char*, int>> weapons, const char* held)
    {
        HudReadout readout;
        readout.health = readout.maxHealth = 100;
        for (const auto& [name, bullets] : weapons)
        {
            const WeaponType* type = types.at(name).get();
            // The slot comes from the weapon's own index, not from its place in the list.
            readout.slots[type->getIndex()] = type;
            readout.slotBullets[type->getIndex()] = bullets;
            // The string makes this compare characters; two plain char pointers would compare
            // addresses.
            if (std::string(name) == held)
            {
                readout.held = type;
                readout.heldBullets = bullets;
            }
        }
        return readout;
    }

    static std::string textOf(const CEGUI::Window& window) { return window.getText().c_str(); }
    // Only the relative part of the width, a fraction of the parent; a pixel offset is ignored.
    static float widthOf(const CEGUI::Window& window) { return window.getWidth().d_scale; }
};

} // namespace

TEST_F(HudTest, BarsAndNumbersFollowHealthAndCE)
{
    Hud hud;
    // The full widths must be read before the first refresh, which resizes the bars.
    const float healthFull = widthOf(hud.window("imgHealthBar"));
    const float ceFull = widthOf(hud.window("imgCEBar"));
    const float ceRight = hud.window("imgCEBar").getXPosition().d_scale + ceFull;
    HudReadout player;
    player.health = 1;
    player.maxHealth = 300;
    player.ce = 1;
    player.maxCE = 3;
    hud.refresh(0.01f, player);
    EXPECT_EQ(textOf(hud.window("textHealth")), "1%");
    // The bar follows the rounded percentage, not the exact ratio: 1 of 300 gives 1 percent, so
    // 0.01 of the full width. CE below works the same way with 33 percent, but its text is the
    // plain value.
    EXPECT_NEAR(widthOf(hud.window("imgHealthBar")), healthFull * 0.01f, 1e-6f);
    EXPECT_EQ(textOf(hud.window("textCE")), "1");
    EXPECT_NEAR(widthOf(hud.window("imgCEBar")), ceFull * 0.33f, 1e-6f);
    // The CE bar shrinks towards its right end.
    EXPECT_NEAR(hud.window("imgCEBar").getXPosition().d_scale + widthOf(hud.window("imgCEBar")), ceRight,
                1e-6f);

    // CE left over with a maximum of 0 must still draw no bar.
    player.maxCE = 0;
    player.ce = 2;
    hud.refresh(0.01f, player);
    EXPECT_EQ(widthOf(hud.window("imgCEBar")), 0.0f);
}

TEST_F(HudTest, TheWeaponRowShowsTheCarriedWeaponsAndForgetsALostOne)
{
    Hud hud;
    hud.refresh(0.01f, carrying({{"pistol", 9999}, {"shotgun", 12}}, "shotgun"));
    const int pistol = types.at("pistol")->getIndex(), shotgun = types.at("shotgun")->getIndex();
    EXPECT_EQ(textOf(hud.window("textBullets")),
              "12 / " + std::to_string(types.at("shotgun")->getMaxBulletCount()));
    // Builds window names such as imgSlot2. The temporary string lives until the call returns, so
    // its characters are valid during the lookup.
    const auto slot = [&](const char* kind, int i) -> CEGUI::Window&
    { return hud.window((std::string(kind) + std::to_string(i)).c_str()); };
    EXPECT_EQ(slot("imgSlot", shotgun).getProperty("Image"),
              "TarvekWeapons/" + types.at("shotgun")->getMiniImageSelectedInterface());
    EXPECT_EQ(slot("imgSlot", pistol).getProperty("Image"),
              "TarvekWeapons/" + types.at("pistol")->getMiniImageNormalInterface());
    EXPECT_EQ(textOf(slot("textSlot", shotgun)), "12");
    int shownSlots = 0;
    // A visible slot adds 1, so the sum counts them; any slot shown beyond the two carried weapons
    // fails the check.
    for (int i = 0; i < Hud::kSlots; ++i)
        shownSlots += slot("imgSlot", i).isVisible();
    EXPECT_EQ(shownSlots, 2);

    // A shot changes the numbers; losing the shotgun hides its slot.
    hud.refresh(0.01f, carrying({{"pistol", 9999}, {"shotgun", 11}}, "shotgun"));
    EXPECT_EQ(textOf(slot("textSlot", shotgun)), "11");
    // The shotgun is simply absent from this readout, so the row has to clear what earlier
    // refreshes drew. The pistol is now held and changes to its selected picture.
    hud.refresh(0.01f, carrying({{"pistol", 9999}}, "pistol"));
    EXPECT_FALSE(slot("imgSlot", shotgun).isVisible());
    EXPECT_FALSE(slot("textSlot", shotgun).isVisible());
    EXPECT_EQ(slot("imgSlot", pistol).getProperty("Image"),
              "TarvekWeapons/" + types.at("pistol")->getMiniImageSelectedInterface());
}

TEST_F(HudTest, NoticesReplaceEachOtherAndFadeAway)
{
    Hud hud;
    CEGUI::Window& objective = *gui.root->getChild("IngameWindow/ObjectiveWindow");
    CEGUI::Window& secret = *gui.root->getChild("IngameWindow/SecretFoundWindow");
    EXPECT_FALSE(objective.isVisible());
    hud.showObjectiveComplete(2.0f);
    EXPECT_TRUE(objective.isVisible());
    // A notice is visible at once but starts fully transparent; half a second later it is at 0.5,
    // a rate of 1 per second.
    EXPECT_EQ(objective.getAlpha(), 0.0f);
    hud.refresh(0.5f, HudReadout{});
    EXPECT_FLOAT_EQ(objective.getAlpha(), 0.5f);
    hud.showSecretFound(2.0f);
    // The two notices never share the screen: the new one hides the old one at once, without
    // waiting for a refresh.
    EXPECT_FALSE(objective.isVisible());
    EXPECT_TRUE(secret.isVisible());
    // Five seconds in all, more than the 1 + 2 + 1 seconds a two second notice lasts at that rate.
    for (int frame = 0; frame < 50; ++frame)
        hud.refresh(0.1f, HudReadout{});
    EXPECT_FALSE(secret.isVisible());

    hud.showInfo(1.0f);
    EXPECT_EQ(textOf(hud.window("textInfo")), texts.getText("Ingame_InsufficientCE"));
    EXPECT_TRUE(hud.window("textInfo").isVisible());
}

TEST_F(HudTest, TheTutorialMessageTypesItsTextAndSurvivesAMissingPicture)
{
    Hud hud;
    GUIMessage& message = hud.getMessage();
    CEGUI::Window& text = *gui.root->getChild("IngameWindow/imgTutorialBack00/textMessage");
    // The missing picture is reported on stderr, so the capture has to start before the message is
    // shown.
    testing::internal::CaptureStderr();
    message.show("Ok", "TarvekIngame", "NoSuchPicture", 1.0f);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("TarvekIngame/NoSuchPicture"));
    EXPECT_TRUE(message.isShown());
    EXPECT_EQ(textOf(text), "");
    // At most one character is typed per refresh, so five frames can type up to five characters.
    for (int frame = 0; frame < 5; ++frame)
        hud.refresh(0.06f, HudReadout{});
    EXPECT_EQ(textOf(text), texts.getText("Ok"));
    // Another 1.2 seconds, past the message's duration of 1.
    for (int frame = 0; frame < 20; ++frame)
        hud.refresh(0.06f, HudReadout{});
    EXPECT_FALSE(message.isShown());
}

TEST_F(HudTest, KeyCardsFollowTheirFlags)
{
    Hud hud;
    ScriptFlags flags;
    // Neither flag exists yet, and a missing flag has to count as a card not held.
    hud.getKeyCards().update(flags);
    EXPECT_FALSE(hud.window("imgCardRed").isVisible());
    flags.createFlag("card_B");
    flags.setFlag("card_B", true);
    // Created but never set: the flag's existence alone must not show a card.
    flags.createFlag("card_C");
    hud.getKeyCards().update(flags);
    EXPECT_TRUE(hud.window("imgCardRed").isVisible());
    EXPECT_FALSE(hud.window("imgCardGreen").isVisible());
}

TEST_F(HudTest, AKnownPowerShowsItsChargeAndPicture)
{
    Hud hud;
    // The readout keeps pointers to these strings, so they are named locals that outlive every
    // refresh.
    const std::string enabled = "EMPEnabled", disabled = "EMPDisabled";
    HudReadout player;
    hud.refresh(0.01f, player);
    EXPECT_FALSE(hud.window("textCEPower").isVisible()) << "not learnt";
    EXPECT_FALSE(hud.window("imgCEPower").isVisible());

    player.powers[0] = {true, 37, &disabled};
    hud.refresh(0.01f, player);
    EXPECT_TRUE(hud.window("textCEPower").isVisible());
    EXPECT_EQ(textOf(hud.window("textCEPower")), "37%");
    EXPECT_EQ(hud.window("imgCEPower").getProperty("Image"), "TarvekWeapons/EMPDisabled");
    EXPECT_FALSE(hud.window("textCEHeal").isVisible()) << "the others stay hidden";

    player.powers[0] = {true, 100, &enabled};
    hud.refresh(0.01f, player);
    EXPECT_EQ(textOf(hud.window("textCEPower")), "100%");
    EXPECT_EQ(hud.window("imgCEPower").getProperty("Image"), "TarvekWeapons/EMPEnabled");

    // A quick load into a game where it was not learnt yet hides it again.
    hud.reset();
    // Only this field changes; the charge of 100 and the picture are still in the readout, so
    // hiding must depend on it alone.
    player.powers[0].known = false;
    hud.refresh(0.01f, player);
    EXPECT_FALSE(hud.window("textCEPower").isVisible());
    EXPECT_FALSE(hud.window("imgCEPower").isVisible());
}

// A quick save takes two frames: its picture stays long enough to be read, and a save that
// takes longer hides it as it ends.
TEST_F(HudTest, TheSavingPictureStaysLongEnoughToBeRead)
{
    Hud hud;
    CEGUI::Window& saving = hud.window("imgSaving");
    hud.showSaving(true);
    hud.refresh(0.02f, HudReadout{});
    // The save ends after a single frame, but the picture has to stay until its minimum time is
    // over.
    hud.showSaving(false);
    float shown = 0.02f;
    // The 5 second limit turns a picture that never hides into a failed check instead of an
    // endless loop.
    while (saving.isVisible() && shown < 5.0f)
    {
        hud.refresh(0.02f, HudReadout{});
        shown += 0.02f;
    }
    EXPECT_GE(shown, Hud::kSavingSeconds - 0.001f);
    EXPECT_LE(shown, Hud::kSavingSeconds + 0.05f);

    hud.showSaving(true);
    // Two seconds exceed the minimum time, yet the picture stays while the save runs. With the
    // minimum already served, ending the save hides it immediately, without another refresh.
    for (int frame = 0; frame < 100; ++frame)
        hud.refresh(0.02f, HudReadout{});
    EXPECT_TRUE(saving.isVisible());
    hud.showSaving(false);
    EXPECT_FALSE(saving.isVisible());
}

// The HUD at every screen size the options offer, in both languages, with its widest values:
// every text fits its window (measured in its font), the notices stay on the screen and clear of
// the tutorial box, and every tutorial message of the levels fits the box.
TEST_F(HudTest, EveryTextFitsAtEveryOfferedScreenSizeInBothLanguages)
{
    // The root fills the display in relative units, so each display size set below reaches the
    // layouts.
    gui.root->setArea(
        CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    const std::vector<std::string> messages =
        TestKit::idsInLevelScripts(std::regex("showGUIMessage\\(\\s*\"([^\"]+)\""));
    // Without any message the loops over them would check nothing, and taking the first one would
    // be invalid.
    ASSERT_FALSE(messages.empty());
    int mostBullets = 0;
    for (const auto& [name, type] : types)
        mostBullets = std::max(mostBullets, type->getMaxBulletCount());
    for (const auto& [width, height] : TestKit::offeredScreenSizes())
        for (const char* language : {"english", "german"})
        {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + ", " + language);
            // Size and language are both set before the Hud is made, and each combination gets a
            // new Hud.
            TestKit::setDisplaySize(width, height);
            texts.loadLanguage(language);
            Hud hud;
            HudReadout player =
                carrying({{"shotgun", mostBullets}, {"plasma_rifle", mostBullets}}, "shotgun");
            player.health = player.maxHealth = 150;
            // CE is shown as a plain number, so a large value makes it wide; health is a
            // percentage and reads 100% here.
            player.ce = player.maxCE = 9999;
            for (HudReadout::Power& power : player.powers)
            {
                power.known = true;
                power.chargePercent = 100;
            }
            // This comes before the texts set by hand below, because a refresh writes the bullet
            // numbers itself.
            hud.refresh(0.01f, player);
            // Every slot as wide as the most bullets a weapon holds.
            for (int slot = 0; slot < HudReadout::kSlots; ++slot)
            {
                CEGUI::Window& text = hud.window(("textSlot" + std::to_string(slot)).c_str());
                text.setText(std::to_string(mostBullets));
                text.show();
            }
            hud.window("textBullets").setText("9999 / 9999");
            EXPECT_THAT(TestKit::textsThatDoNotFit(*gui.root), testing::IsEmpty());
            EXPECT_THAT(TestKit::roundPicturesOutOfShape(*gui.root), testing::IsEmpty());

            // The slot numbers are apart: no two touch.
            for (int slot = 1; slot < HudReadout::kSlots; ++slot)
                EXPECT_FALSE(TestKit::overlap(hud.window(("textSlot" + std::to_string(slot - 1)).c_str()),
                                              hud.window(("textSlot" + std::to_string(slot)).c_str())))
                    << slot;

            for (const char* info : {"Ingame_InsufficientCE", "QuickLoad_Broken", "QuickLoad_None"})
            {
                hud.showInfoText(info, 3.0f);
                EXPECT_THAT(TestKit::textsThatDoNotFit(hud.window("textInfo")), testing::IsEmpty()) << info;
            }

            // A notice over a tutorial message: both on the screen, apart.
            CEGUI::Window& box = hud.window("imgTutorialBack00");
            for (const bool objective : {true, false})
            {
                if (objective)
                    hud.showObjectiveComplete(3.0f);
                else
                    hud.showSecretFound(3.0f);
                hud.getMessage().show(messages.front(), "", "", 10.0f);
                // Two seconds in, the notice is past its fade in and within its 3 second hold, and
                // the 10 second message is still up, so both are on the screen when compared.
                hud.refresh(2.0f, player);
                CEGUI::Window& notice = *gui.root->getChild(objective ? "IngameWindow/ObjectiveWindow"
                                                                      : "IngameWindow/SecretFoundWindow");
                for (const char* part : {"imgBand", "imgSymbol", "imgTitle"})
                {
                    SCOPED_TRACE(std::string(notice.getName().c_str()) + "/" + part);
                    EXPECT_TRUE(TestKit::onScreen(*notice.getChild(part)));
                    EXPECT_FALSE(TestKit::overlap(*notice.getChild(part), box));
                }
                EXPECT_THAT(TestKit::roundPicturesOutOfShape(notice), testing::IsEmpty());
            }
            // Each tutorial message, typed out in full.
            for (const std::string& id : messages)
            {
                hud.getMessage().show(id, "", "", 1000.0f);
                // The 2000 frames are only 120 of the message's 1000 seconds, so it cannot time
                // out before it is measured; at one character per update they allow for up to 2000
                // characters.
                for (int frame = 0; frame < 2000 && hud.getMessage().isShown(); ++frame)
                    hud.getMessage().update(0.06f);
                EXPECT_THAT(TestKit::textsThatDoNotFit(box), testing::IsEmpty()) << id;
            }
        }
    // Leaves a fixed size behind, not the last one of the loop, for tests that run later in the
    // same process.
    TestKit::setDisplaySize(640, 480);
}
