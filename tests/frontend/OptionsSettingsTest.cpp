// The options screen's rules without a window: the resolution list matched to the render
// system's modes, the shadow level, the key swap rule and refused fixed keys, and the
// write-back of "config.xml".
#include "frontend/OptionsSettings.h"
#include "frontend/TextManager.h"

#include "ErrorOf.h"
#include "TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tinyxml.h>

using namespace Tarvek;
using TestFiles::readAll;
using TestFiles::writeAll;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{

// The order of the entries matters: the lists read from this file are expected in the same order.
const std::string kResolutions = "<resolutions>"
                                 "<resolution id=\"800 x 600\" text_id=\"R800\" />"
                                 "<resolution id=\"1024 x 768\" text_id=\"R1024\" />"
                                 "<resolution id=\"1920 x 1080\" text_id=\"R1920\" />"
                                 "</resolutions>";

// Reduces the choices to their labels, in list order, so that a whole list can be compared at
// once.
std::vector<std::string> textIds(const std::vector<ResolutionChoice>& choices)
{
    std::vector<std::string> ids;
    for (const ResolutionChoice& c : choices)
        ids.push_back(c.textId);
    return ids;
}

TEST(OptionsResolutions, OnlyModesTheRenderSystemOffersAreListedInFileOrder)
{
    TestFiles::TempDir dir("zelvane_resolutions");
    const std::string path = (dir.path / "resolutions.xml").string();
    writeAll(path, kResolutions);

    // The modes come in another order than the file, and 640 x 480 is not in the file. The result
    // keeps the file's order and leaves out 1024 x 768, which the render system does not offer.
    const auto choices = OptionsSettings::readResolutions(path, {"1920 x 1080", "640 x 480", "800 x 600"});
    EXPECT_THAT(textIds(choices), ElementsAre("R800", "R1920"));
    EXPECT_EQ(OptionsSettings::findResolutionId(choices, "R1920"), "1920 x 1080");
    // The index counts in the filtered list: 1920 x 1080 is third in the file but second among the
    // choices, hence 1.
    EXPECT_EQ(OptionsSettings::resolutionIndex(choices, "1920 x 1080"), 1);
    // The configured mode the window runs in may be missing from the list: nothing selected.
    EXPECT_EQ(OptionsSettings::resolutionIndex(choices, "1024 x 768"), -1);
    // A label that is not in the list is an error, whereas resolutionIndex answers a missing mode
    // with -1.
    EXPECT_EQ(TestKit::errorOf([&] { OptionsSettings::findResolutionId(choices, "R1024"); }),
              "Resolutions \"R1024\" not found. View 'resolutions.xml'");
    // No offered modes is not an error; it just leaves nothing to list.
    EXPECT_TRUE(OptionsSettings::readResolutions(path, {}).empty());
    // The render system pads its sizes and may add a rate or depth: the size is what counts.
    EXPECT_THAT(
        textIds(OptionsSettings::readResolutions(path, {" 800 x  600", "1920 x 1080 @ 32-bit colour"})),
        ElementsAre("R800", "R1920"));
    // The lookup ignores extra spaces in the same way, so a mode text in the render system's
    // spelling still finds its row.
    EXPECT_EQ(OptionsSettings::resolutionIndex(choices, "1920 x  1080"), 1);
}

TEST(OptionsResolutions, ABrokenFileIsRefusedNamingIt)
{
    TestFiles::TempDir dir("zelvane_resolutions_bad");
    const std::string path = (dir.path / "resolutions.xml").string();
    const struct
    {
        const char* what;
        std::string text;
        const char* problem;
    } cases[] = {
        {"not XML", "<resolutions><resolution", "Cannot read"},
        {"another root", "<modes />", "no root element \"resolutions\""},
        {"no id", "<resolutions><resolution text_id=\"R\" /></resolutions>", "has no \"id\""},
        {"no text id", "<resolutions><resolution id=\"800 x 600\" /></resolutions>", "has no \"text_id\""},
    };
    for (const auto& c : cases)
    {
        writeAll(path, c.text);
        // The mode offered is one the entries could match, so the refusal comes from the file's
        // text and not from an empty choice.
        const std::string error =
            TestKit::errorOf([&] { OptionsSettings::readResolutions(path, {"800 x 600"}); });
        EXPECT_THAT(error, HasSubstr(path)) << c.what;
        EXPECT_THAT(error, HasSubstr(c.problem)) << c.what;
    }
    // The file is opened even when no mode is offered, so a missing one is reported instead of
    // giving an empty list.
    EXPECT_THAT(TestKit::errorOf([&] { OptionsSettings::readResolutions(path + ".missing", {}); }),
                HasSubstr(path + ".missing"));
}

// Every resolution the game ships has its label in every language.
TEST(OptionsResolutions, TheShippedListIsLabelledInEveryLanguage)
{
    const std::string data = ZELVANE_DATA_DIR;
    std::vector<std::string> modes;
    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(data + "/default/resolutions.xml"));
    // Passes every id in the shipped file back as an offered mode, so the filter drops nothing and
    // all the labels get checked.
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
        modes.push_back(e->Attribute("id"));
    const auto choices = OptionsSettings::readResolutions(data + "/default/resolutions.xml", modes);
    // Equal sizes prove that each shipped entry was read and matched; a lost one would escape the
    // label check below.
    ASSERT_EQ(choices.size(), modes.size());

    TextManager texts(data + "/texts");
    for (const LanguageInfo& language : texts.getLanguages())
    {
        // Has to come before the lookups, which are meant to read the texts of this language.
        texts.loadLanguage(language.id);
        for (const ResolutionChoice& choice : choices)
            EXPECT_FALSE(texts.getText(choice.textId).empty()) << language.id << " " << choice.textId;
    }
}

TEST(OptionsShadows, TheLevelFollowsTheStrongestLightAndRoundTrips)
{
    // The level lights outrank the player's light: with both on the level is 2, the same as with
    // the level lights alone.
    const struct
    {
        bool level, player;
        int expected;
    } cases[] = {{false, false, 0}, {false, true, 1}, {true, false, 2}, {true, true, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(OptionsSettings::shadowLevel(c.level, c.player), c.expected) << c.level << c.player;
    // Turning a level into flags and back gives the same level. The other way loses something:
    // both flags on give 2, and 2 gives back only the level lights.
    for (int level : {0, 1, 2})
    {
        const auto [levelLights, playerLight] = OptionsSettings::shadowFlags(level);
        EXPECT_EQ(OptionsSettings::shadowLevel(levelLights, playerLight), level);
    }
    EXPECT_EQ(OptionsSettings::shadowFlags(2), std::make_pair(true, false));
}

// The position in this list is the row number that bind takes. Exit, in row 3 with key 1, is the
// one action the player may not change.
std::vector<KeyBinding> sampleBindings()
{
    return {{"MoveForward", 17, "Action_MoveForward", true},
            {"MoveBackward", 31, "Action_MoveBackward", true},
            {"Heal", 3, "Action_Heal", true},
            {"Exit", 1, "Action_Exit", false}};
}

// Lists the keys in row order, so one comparison shows the changed rows and the untouched ones.
std::vector<int> keysOf(const KeyRebinder& rebinder)
{
    std::vector<int> keys;
    for (const KeyBinding& b : rebinder.getBindings())
        keys.push_back(b.key);
    return keys;
}

TEST(OptionsKeys, BindingTheKeyOfAnotherActionSwapsTheTwo)
{
    KeyRebinder rebinder(sampleBindings());
    // The result names the changed rows, the chosen one first. Row 0 takes 31 from row 1, and row
    // 1 gets the 17 that row 0 had, so no action is left without a key.
    EXPECT_THAT(rebinder.bind(0, 31), ElementsAre(1u, 0u));
    EXPECT_THAT(keysOf(rebinder), ElementsAre(31, 17, 3, 1));
    // A free key moves only the chosen row.
    EXPECT_THAT(rebinder.bind(2, 50), ElementsAre(2u));
    EXPECT_THAT(keysOf(rebinder), ElementsAre(31, 17, 50, 1));
    // The fixed Exit is left out of the custom keys, although it is among the bindings.
    EXPECT_THAT(rebinder.customKeys(), ElementsAre(std::make_pair(std::string("MoveForward"), 31),
                                                   std::make_pair(std::string("MoveBackward"), 17),
                                                   std::make_pair(std::string("Heal"), 50)));
}

TEST(OptionsKeys, RefusedBindingsChangeNothing)
{
    // An empty result stands for a refusal. Key 1 belongs to the fixed Exit, so a swap would move
    // it; row 9 lies past the four rows; and row 1 already has 31, so there is nothing to change.
    const struct
    {
        const char* what;
        size_t index;
        int key;
    } cases[] = {
        {"the key of a fixed action", 0, 1},
        {"a fixed action's row", 3, 40},
        {"a row past the list", 9, 40},
        {"the key the row has", 1, 31},
    };
    for (const auto& c : cases)
    {
        // A new rebinder for each case, so a binding wrongly accepted in one cannot affect the
        // next.
        KeyRebinder rebinder(sampleBindings());
        EXPECT_TRUE(rebinder.bind(c.index, c.key).empty()) << c.what;
        EXPECT_THAT(keysOf(rebinder), ElementsAre(17, 31, 3, 1)) << c.what;
    }
}

TEST(OptionsKeys, TheProfilesDefaultBindingsReadWithTheirFixedExit)
{
    // The bindings keep the order of the file, so the first and the last row can be checked by
    // position.
    const auto bindings = OptionsSettings::readKeyBindings(ZELVANE_DATA_DIR "/default/config_profile.xml");
    ASSERT_FALSE(bindings.empty());
    EXPECT_EQ(bindings.front().action, "MoveForward");
    EXPECT_EQ(bindings.front().key, 17);
    EXPECT_EQ(bindings.back().action, "Exit");
    EXPECT_FALSE(bindings.back().customizable);
}

TEST(OptionsKeys, AMalformedMappingIsSkippedAndTheRestRead)
{
    TestFiles::TempDir dir("zelvane_bindings_bad");
    const std::string path = (dir.path / "config_profile.xml").string();
    // Placed after the bad mapping in each file, so it is found only if reading goes on past the
    // bad one.
    const std::string good = "<mapping action=\"Good\" key_code=\"5\" text_id=\"T\" customizer=\"false\" />";
    // Each entry spoils one attribute: a key code that is no number, a customizer that is neither
    // true nor false, and then a missing customizer, text id and action.
    const std::string cases[] = {
        "<mapping action=\"A\" key_code=\"x\" text_id=\"T\" customizer=\"true\" />",
        "<mapping action=\"A\" key_code=\"2\" text_id=\"T\" customizer=\"yes\" />",
        "<mapping action=\"A\" key_code=\"2\" text_id=\"T\" />",
        "<mapping action=\"A\" key_code=\"2\" customizer=\"true\" />",
        "<mapping key_code=\"2\" text_id=\"T\" customizer=\"true\" />",
    };
    for (const std::string& text : cases)
    {
        writeAll(path, "<config><key_mapping>" + text + good + "</key_mapping></config>");
        const auto bindings = OptionsSettings::readKeyBindings(path);
        // One binding means the bad mapping was dropped whole and not kept with default values.
        ASSERT_EQ(bindings.size(), 1u) << text;
        EXPECT_EQ(bindings[0].action, "Good");
        EXPECT_EQ(bindings[0].key, 5);
        EXPECT_FALSE(bindings[0].customizable);
    }
    // Only a bad mapping is skipped; a file that cannot be read is an error. The shorter path
    // matches because the missing file's name begins with it.
    EXPECT_THAT(TestKit::errorOf([&] { OptionsSettings::readKeyBindings(path + ".absent"); }),
                HasSubstr(path));
}

TEST(OptionsConfig, WritingKeysKeepsEveryOtherElementAndAppendsNewOnes)
{
    TestFiles::TempDir dir("zelvane_options_config");
    const std::string path = (dir.path / "config.xml").string();
    writeAll(path,
             "<config><language>english</language><!-- kept --><volume>0.7</volume><web>w</web></config>");

    // One key the file already has and one it lacks, to check both replacing and appending.
    OptionsSettings::writeConfigKeys(path, {{"volume", "0.25"}, {"level_lights_cast_shadows", "true"}});

    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(path));
    const TiXmlElement* root = doc.RootElement();
    EXPECT_STREQ(root->FirstChildElement("language")->GetText(), "english");
    // FirstChildElement gives the first match, so if the new volume had been added as a second
    // element, this would still read 0.7.
    EXPECT_STREQ(root->FirstChildElement("volume")->GetText(), "0.25");
    EXPECT_STREQ(root->FirstChildElement("web")->GetText(), "w");
    // The new key comes after the existing elements, so their order does not change.
    EXPECT_STREQ(root->LastChild()->Value(), "level_lights_cast_shadows");
    // Looks in the raw text, because the XML comment is not an element the checks above would
    // find.
    EXPECT_THAT(readAll(path), HasSubstr("kept"));
}

TEST(OptionsConfig, AnUnreadableConfigIsLeftAsItWas)
{
    TestFiles::TempDir dir("zelvane_options_config_bad");
    const std::string path = (dir.path / "config.xml").string();
    // The root element is never closed, so the text does not parse, although the volume in it
    // looks complete.
    const std::string broken = "<config><volume>0.7</volume>";
    writeAll(path, broken);
    EXPECT_THAT(TestKit::errorOf(
                    [&] {
                        OptionsSettings::writeConfigKeys(path, {{"volume", "1"}});
                    }),
                HasSubstr(path));
    // The whole text must be unchanged, so writeConfigKeys has to fail before it writes anything
    // to the file.
    EXPECT_EQ(readAll(path), broken);
}

} // namespace
