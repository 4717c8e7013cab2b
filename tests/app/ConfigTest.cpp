/*
 * Exercises the XML config file from first start to hand-made damage: creation from the defaults,
 * typed reads, single-key writes, and falling back to an earlier video mode. Each test gets a
 * fresh temporary directory, so it writes the config text it needs, calls the code, then reads the
 * file back. Two ways of reading are kept apart: open repairs a missing or unusable file from the
 * defaults and reports through a stream, while load takes the file as it stands. Failures are
 * expected as exceptions whose text names the file and key.
 */
#include "app/Config.h"
#include "app/OgreSetUp.h"
#include "core/Error.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <sstream>

namespace fs = std::filesystem;
using namespace Tarvek;

using TestFiles::readAll;
using TestFiles::writeAll;

namespace
{
// The config text with the key's value replaced (null: the key's element removed).
std::string withValue(std::string text, const std::string& key, const char* value)
{
    // The search is on plain text, so it finds only an element written without attributes. The
    // angle brackets keep a key such as volume from matching inside min_volume.
    const std::string open = "<" + key + ">", close = "</" + key + ">";
    const size_t start = text.find(open);
    const size_t end = text.find(close, start);
    // When the opening tag is not found, the second search starts at npos and fails too, so this
    // one check, made before any arithmetic on the positions, covers both.
    if (start == std::string::npos || end == std::string::npos)
        throw std::runtime_error("the defaults have no key " + key);
    // Only the text between the tags is exchanged. In <volume>0.7</volume> at position 0 the
    // opening tag is 8 long and the closing tag starts at 11, so 3 characters from position 8 are
    // replaced.
    if (value)
        return text.replace(start + open.size(), end - start - open.size(), value);
    // The closing tag's length is added so that both tags go with the value, and the key is truly
    // absent rather than empty.
    return text.erase(start, end + close.size() - start);
}

// Paths shared by the config tests. GoogleTest builds a new fixture for each test, so no config
// file is carried from one to the next.
struct ConfigDir : ::testing::Test
{
    // Must stay the first member: dir and config are initialised from it, in the order of
    // declaration.
    TestFiles::TempDir tmp{"zelvane_config"};
    fs::path dir = tmp.path;
    // Only a path. The file does not exist until a test writes it or open creates it.
    std::string config = (dir / "config.xml").string();
    // The shipped defaults: every key the game reads must be in them.
    std::string defaults = ZELVANE_SOURCE_DIR "/content/data_DEMO/default/config.xml";
};
} // namespace

TEST_F(ConfigDir, MissingFileIsCreatedFromTheDefaultsAndReadsEveryKey)
{
    std::ostringstream messages;
    ConfigValues v = ConfigFile::open(config, defaults, messages).readValues();
    // The new file is a plain copy of the defaults, with nothing reformatted or left out.
    EXPECT_EQ(readAll(config), readAll(defaults));
    EXPECT_EQ(messages.str(), "") << "a first start is not a problem worth reporting";
    EXPECT_EQ(v.renderer, "OpenGL Rendering Subsystem");
    EXPECT_EQ(v.videoMode, "1024 x 768");
    EXPECT_EQ(v.fullScreen, "No");
    EXPECT_EQ(v.language, "english");
    // From here on the checks are relations instead of exact numbers, so the defaults can be tuned
    // within them without breaking the test.
    EXPECT_LT(v.minMouseSensitivity, v.maxMouseSensitivity);
    EXPECT_LE(v.minVolume, v.volume);
    EXPECT_GE(v.maxSFXVolume, v.SFXVolume);
    EXPECT_GT(v.textureShadowSize, 0);
}

// Runs open over five kinds of unusable file. Each time the defaults must take over, the old text
// must survive unchanged under the .broken name, and the message must mention that name.
TEST_F(ConfigDir, UnreadableFileIsKeptAsBrokenAndReplaced)
{
    struct Case
    {
        const char* what;
        const char* text;
    };
    // This one is well-formed XML with every key present, so open has to check the values too and
    // not just parse. The string must outlive the cases, which keep a pointer into it.
    const std::string badValue = withValue(readAll(defaults), "mouse_sensitivity", "fast");
    const Case cases[] = {
        {"malformed XML", "<config><renderer>GL</config>"},
        {"wrong root element", "<settings><renderer>GL</renderer></settings>"},
        {"empty file", ""},
        {"a start-up key missing", "<config><renderer>GL</renderer></config>"},
        {"a value that is not a number", badValue.c_str()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Without this the copy kept from the case before could satisfy the check below. Removing
        // a file that is not there is no error.
        fs::remove(config + ".broken");
        writeAll(config, c.text);
        std::ostringstream messages;
        ConfigFile file = ConfigFile::open(config, defaults, messages);
        EXPECT_EQ(file.text("renderer"), "OpenGL Rendering Subsystem");
        EXPECT_EQ(file.real("mouse_sensitivity"), 500.0f) << "the default took the file's place";
        EXPECT_EQ(readAll(config + ".broken"), c.text) << "the player's file is kept as it was";
        EXPECT_NE(messages.str().find("config.xml.broken"), std::string::npos) << messages.str();
    }
    // Relies on the bad number being the last case: its .broken file is the one left after the
    // loop, and it shows that withValue really put the word in.
    EXPECT_NE(readAll(config + ".broken").find("fast"), std::string::npos);
}

// Breaks one key at a time in a copy of the defaults and reads it through the typed getter that
// must refuse it.
TEST_F(ConfigDir, ErrorsNameTheFileAndKey)
{
    struct Case
    {
        const char* key;
        const char* value; // null: the key is missing
        std::function<void(const ConfigFile&)> read;
    };
    // The values are near misses as well as nonsense: "0.7 loud" must not be read as 0.7, nor
    // "1024.5" cut down to 1024.
    const Case cases[] = {
        {"video_mode", nullptr, [](const ConfigFile& f) { f.text("video_mode"); }},
        {"mouse_sensitivity", "fast", [](const ConfigFile& f) { f.real("mouse_sensitivity"); }},
        {"volume", "0.7 loud", [](const ConfigFile& f) { f.real("volume"); }},
        {"texture_shadow_size", "1024.5", [](const ConfigFile& f) { f.integer("texture_shadow_size"); }},
        {"level_lights_cast_shadows", "maybe",
         [](const ConfigFile& f) { f.boolean("level_lights_cast_shadows"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        writeAll(config, withValue(readAll(defaults), c.key, c.value));
        // load and not open, since open would put the defaults in the file's place and the getter
        // would then find a good value.
        const ConfigFile file = ConfigFile::load(config);
        try
        {
            c.read(file);
            ADD_FAILURE() << "a missing or malformed value must be an error, not a silent default";
        }
        catch (const GameError& e)
        {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.key), std::string::npos) << message;
            EXPECT_NE(message.find("config.xml"), std::string::npos) << message;
            // A missing key has no value for the message to quote.
            if (c.value)
            {
                EXPECT_NE(message.find(c.value), std::string::npos) << message;
            }
        }
    }

    std::ostringstream messages;
    // With the config gone, open has to turn to the defaults, which do not exist here either; the
    // error must name the defaults file.
    fs::remove(config);
    try
    {
        ConfigFile::open(config, (dir / "no_defaults.xml").string(), messages);
        FAIL() << "no config and no defaults must be an error";
    }
    catch (const GameError& e)
    {
        EXPECT_NE(std::string(e.what()).find("no_defaults.xml"), std::string::npos) << e.what();
    }
}

TEST_F(ConfigDir, WritingAKeyKeepsTheRestOfTheFile)
{
    // Holds a comment, an attribute and a key that the writes below do not touch, to show that a
    // write keeps what it was not asked to change.
    writeAll(config, "<?xml version=\"1.0\" ?>\n"
                     "<config>\n"
                     "    <!-- chosen by hand -->\n"
                     "    <renderer>OpenGL Rendering Subsystem</renderer>\n"
                     "    <language>english</language>\n"
                     "    <volume>0.7</volume>\n"
                     "    <level_lights_cast_shadows>false</level_lights_cast_shadows>\n"
                     "    <custom_thing attr=\"1\">kept</custom_thing>\n"
                     "</config>\n");
    ConfigFile::writeKey(config, "language", "german");
    ConfigFile::writeRealKey(config, "volume", 0.123456789f);
    ConfigFile::writeBoolKey(config, "level_lights_cast_shadows", true);
    ConfigFile::writeKey(config, "video_mode", "800 x 600"); // not there yet: appended

    ConfigFile file = ConfigFile::load(config);
    EXPECT_EQ(file.text("language"), "german");
    // 0.123456789 comes back as 0.123457: the number is written rounded to six places after the
    // point.
    EXPECT_EQ(file.text("volume"), "0.123457");
    EXPECT_EQ(file.text("level_lights_cast_shadows"), "true");
    EXPECT_TRUE(file.boolean("level_lights_cast_shadows"));
    EXPECT_EQ(file.text("video_mode"), "800 x 600");
    EXPECT_EQ(file.text("renderer"), "OpenGL Rendering Subsystem");
    EXPECT_EQ(file.text("custom_thing"), "kept");
    // The getters gave back element content only, so the comment and the attribute are looked for
    // in the raw text.
    const std::string text = readAll(config);
    EXPECT_NE(text.find("chosen by hand"), std::string::npos);
    EXPECT_NE(text.find("attr=\"1\""), std::string::npos);
    // A finished write leaves no temporary file beside the config.
    EXPECT_FALSE(fs::exists(config + ".tmp"));
}

// The language element is never closed. Unlike open, writeKey neither repairs nor replaces such a
// file; it throws and leaves every byte in place.
TEST_F(ConfigDir, WritingIntoAnUnreadableFileFailsAndLeavesItAlone)
{
    writeAll(config, "<config><language>english</config>");
    EXPECT_THROW(ConfigFile::writeKey(config, "language", "german"), GameError);
    EXPECT_EQ(readAll(config), "<config><language>english</config>");
}

// A video mode the machine cannot show must not keep the game from starting: the mode the
// options screen replaced is written back and tried; without one the window's error stands.
TEST_F(ConfigDir, AVideoModeThatCannotOpenFallsBackToThePreviousMode)
{
    struct Case
    {
        const char* previous; // null: no such key
        bool opensAfterFallBack;
    };
    // Covers a previous mode that works, none at all, and one that is the same failing mode, where
    // a second try cannot help.
    for (const Case& c : {Case{"800 x 600", true}, Case{nullptr, false}, Case{"1600 x 900", false}})
    {
        // A null previous mode needs a text of its own here, as it cannot be printed as a string.
        SCOPED_TRACE(c.previous ? c.previous : "no previous mode");
        std::string text = "<config><video_mode>1600 x 900</video_mode>";
        if (c.previous)
            text += std::string("<previous_video_mode>") + c.previous + "</previous_video_mode>";
        writeAll(config, text + "</config>");
        ConfigValues values;
        values.videoMode = "1600 x 900";
        std::vector<std::string> tried;
        // Stands in for opening the window, so no render system is needed. It notes each mode
        // asked for and signals failure by throwing; the null window it returns otherwise counts
        // as success.
        auto open = [&](const ConfigValues& v) -> Ogre::RenderWindow*
        {
            tried.push_back(v.videoMode);
            if (v.videoMode == "1600 x 900")
                throw std::runtime_error("no such mode");
            return nullptr;
        };
        std::ostringstream messages;
        if (c.opensAfterFallBack)
        {
            openInModeOrPrevious(open, values, config, messages);
            EXPECT_EQ(tried, (std::vector<std::string>{"1600 x 900", "800 x 600"}));
            // The fallback changes the caller's values as well as the file, so both agree with the
            // mode that opened.
            EXPECT_EQ(values.videoMode, "800 x 600");
            EXPECT_EQ(ConfigFile::load(config).text("video_mode"), "800 x 600");
            EXPECT_NE(messages.str().find("no such mode"), std::string::npos);
        }
        else
        {
            EXPECT_THROW(openInModeOrPrevious(open, values, config, messages), std::runtime_error);
            // When nothing opens, the file still holds the mode it held before.
            EXPECT_EQ(ConfigFile::load(config).text("video_mode"), "1600 x 900");
        }
    }
}
