// The sound catalogue: reading "sounds.xml", its errors, and playing by name.
#include "AudioTestSupport.h"

#include "core/Error.h"
#include "audio/SoundLibrary.h"
#include "audio/SoundManager.h"

#include <gtest/gtest.h>

using namespace Tarvek;

namespace
{

// Gives each test two short tones, a library opened on their folder and a way to write a catalogue
// next to them. The folder is declared before the library, so it is destroyed after it and the
// sound files outlast their user.
class SoundManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AudioTest::writeToneWav(folder.file("click.wav"), 1200.0f, 0.2f);
        AudioTest::writeToneWav(folder.file("groan.wav"), 140.0f, 0.4f);
        library.init(folder.path());
    }

    // Wraps the given entries in the <sounds> root and returns the path for the SoundManager
    // constructor. A second call in the same test overwrites the first catalogue.
    std::string writeCatalogue(const std::string& sounds)
    {
        const std::string path = folder.file("sounds.xml");
        AudioTest::writeText(path, "<sounds>\n" + sounds + "</sounds>\n");
        return path;
    }

    AudioTest::TempFolder folder;
    SoundLibrary library;
};

// Uses two entries that differ in each attribute, so a value taken from the wrong entry or left at
// a default shows up.
TEST_F(SoundManagerTest, LoadsEveryEntryAndPlaysByName)
{
    SoundManager manager(library,
                         writeCatalogue("<sound name=\"gui_click\" file=\"click.wav\" loop=\"false\" "
                                        "reference_dist=\"100000\" max_dist=\"200000\"/>\n"
                                        "<sound name=\"enemy_groan_01\" file=\"groan.wav\" loop=\"true\" "
                                        "reference_dist=\"300.5\" max_dist=\"3000\"/>\n"));
    manager.load();

    const SoundDef* click = manager.find("gui_click");
    ASSERT_NE(nullptr, click);
    EXPECT_EQ("click.wav", click->file);
    EXPECT_FALSE(click->loop);
    EXPECT_FLOAT_EQ(100000.0f, click->referenceDistance);
    EXPECT_FLOAT_EQ(200000.0f, click->maxDistance);
    // OpenAL never gives out 0 as a buffer name, so this shows that load() has already read the
    // sound file, not just the catalogue.
    EXPECT_NE(0u, click->buffer);
    const SoundDef* groan = manager.find("enemy_groan_01");
    ASSERT_NE(nullptr, groan);
    EXPECT_TRUE(groan->loop);
    // The fraction shows that distances are not read as whole numbers.
    EXPECT_FLOAT_EQ(300.5f, groan->referenceDistance);

    // The same name twice sounds twice, on two sources.
    manager.play("gui_click", Ogre::Vector3::ZERO);
    // Follows at once, without library.update(), while the 0.2 s click is still sounding; the
    // second play must take a source of its own rather than restart the first.
    manager.play("gui_click", Ogre::Vector3::ZERO);
    EXPECT_EQ(2u, library.busySourceCount());
    EXPECT_EQ(2u, library.playingCount());
}

TEST_F(SoundManagerTest, UnknownNameIsIgnoredAndReportedOnce)
{
    SoundManager manager(library,
                         writeCatalogue("<sound name=\"gui_click\" file=\"click.wav\" loop=\"false\" "
                                        "reference_dist=\"1\" max_dist=\"2\"/>\n"));
    manager.load();
    // Capturing begins after load(), so only what the two plays print is counted.
    testing::internal::CaptureStderr();
    manager.play("no_such_sound", Ogre::Vector3::ZERO);
    manager.play("no_such_sound", Ogre::Vector3::ZERO);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, library.playingCount());
    EXPECT_EQ(0u, library.busySourceCount());
    // The search goes on one character past the first hit: finding the name again would mean that
    // the second play reported it too.
    const size_t first = said.find("no_such_sound");
    ASSERT_NE(std::string::npos, first) << said;
    EXPECT_EQ(std::string::npos, said.find("no_such_sound", first + 1)) << said;
}

TEST_F(SoundManagerTest, BadCatalogueNamesTheFileAndTheProblem)
{
    // Bare attributes of a valid entry, without the tag. The case with two entries puts it first,
    // so the error has to name "b" and not simply the first sound.
    const std::string good =
        "name=\"a\" file=\"click.wav\" loop=\"false\" reference_dist=\"1\" max_dist=\"2\"";
    // One faulty catalogue: a label for failure messages, the entries, and a piece of text the
    // error must contain.
    struct Case
    {
        const char* what;
        std::string sounds;
        std::string expected;
    };
    // Each case breaks one thing and keeps the rest valid, so the expected text can only come from
    // that fault. Attribute names are expected with their quotes, which keeps a plain word such as
    // file or name elsewhere in the message from matching.
    const Case cases[] = {
        {"no name", "<sound file=\"click.wav\" loop=\"false\" reference_dist=\"1\" max_dist=\"2\"/>",
         "\"name\""},
        {"no file", "<sound name=\"a\" loop=\"false\" reference_dist=\"1\" max_dist=\"2\"/>", "\"file\""},
        {"no loop", "<sound name=\"a\" file=\"click.wav\" reference_dist=\"1\" max_dist=\"2\"/>", "\"loop\""},
        {"no reference_dist", "<sound name=\"a\" file=\"click.wav\" loop=\"false\" max_dist=\"2\"/>",
         "\"reference_dist\""},
        {"no max_dist", "<sound name=\"a\" file=\"click.wav\" loop=\"false\" reference_dist=\"1\"/>",
         "\"max_dist\""},
        {"loop not a boolean",
         "<sound name=\"a\" file=\"click.wav\" loop=\"sometimes\" reference_dist=\"1\" max_dist=\"2\"/>",
         "sometimes"},
        {"negative distance",
         "<sound name=\"a\" file=\"click.wav\" loop=\"false\" reference_dist=\"1\" max_dist=\"-2\"/>",
         "\"max_dist\""},
        {"distance not a number",
         "<sound name=\"a\" file=\"click.wav\" loop=\"false\" reference_dist=\"far\" max_dist=\"2\"/>",
         "far"},
        {"second entry broken", "<sound " + good + "/><sound name=\"b\" file=\"click.wav\" loop=\"false\"/>",
         "sound \"b\""},
        {"sound file outside the sounds folder",
         "<sound name=\"a\" file=\"../../../x/outside.wav\" loop=\"false\" reference_dist=\"1\" "
         "max_dist=\"2\"/>",
         "\"../../../x/outside.wav\" leaves its folder"},
        {"sound file missing",
         "<sound name=\"a\" file=\"gone.wav\" loop=\"false\" reference_dist=\"1\" max_dist=\"2\"/>",
         "gone.wav"},
    };
    for (const Case& c : cases)
    {
        // The cases share one path, so the catalogue is rewritten before each new manager loads
        // it.
        const std::string path = writeCatalogue(c.sounds);
        SoundManager manager(library, path);
        try
        {
            manager.load();
            // Records the failure without leaving the loop, so the remaining cases still run. An
            // exception other than GameError is not caught here and fails the whole test.
            ADD_FAILURE() << c.what << ": loaded";
        }
        catch (const GameError& e)
        {
            const std::string message = e.what();
            EXPECT_NE(std::string::npos, message.find(path)) << c.what << ": " << message;
            EXPECT_NE(std::string::npos, message.find(c.expected)) << c.what << ": " << message;
        }
    }
}

// Covers the stages before any entry is read: no file, text that does not parse, and valid XML
// with another root element.
TEST_F(SoundManagerTest, UnreadableCatalogueNamesTheFile)
{
    struct Case
    {
        const char* what;
        const char* text; // null: no file at all
    };
    const Case cases[] = {{"missing", nullptr}, {"not XML", "<sounds><sound"}, {"wrong root", "<music/>"}};
    for (const Case& c : cases)
    {
        // A separate file name per case; with a shared one, a file left by another case could
        // stand in for the missing one.
        const std::string path = folder.file(std::string("catalogue_") + c.what + ".xml");
        if (c.text)
            AudioTest::writeText(path, c.text);
        SoundManager manager(library, path);
        try
        {
            manager.load();
            ADD_FAILURE() << c.what << ": loaded";
        }
        catch (const GameError& e)
        {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(path)) << c.what << ": " << e.what();
        }
    }
}

} // namespace
