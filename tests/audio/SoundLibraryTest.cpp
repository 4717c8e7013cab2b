// The effect layer: the source pool, fire-and-forget sounds and their reuse, kept sounds,
// and running without an audio device.
#include "AudioTestSupport.h"

#include "core/Error.h"
#include "audio/MusicStream.h"
#include "audio/SoundLibrary.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Tarvek;

namespace
{

class SoundLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AudioTest::writeToneWav(folder.file("beep.wav"), 660.0f, 0.25f);
        AudioTest::writeToneWav(folder.file("hum.wav"), 110.0f, 0.5f);
        library.init(folder.path());
        ASSERT_FALSE(library.isSilent()) << "the wave writer should give every test a device";
    }

    AudioTest::TempFolder folder;
    SoundLibrary library;
};

TEST_F(SoundLibraryTest, PoolNeverExceedsSixteenSourcesAndFinishedSoundsAreReused)
{
    // OpenAL Soft offers far more sources; the pool stops at 16.
    EXPECT_EQ(SoundLibrary::MaxSources, library.sourceCount());

    const Ogre::Vector3 here(10.0f, 0.0f, 0.0f);
    for (int i = 0; i < 20; ++i)
        library.playOnce("beep.wav", here, 100.0f, 1000.0f, false);
    EXPECT_EQ(16u, library.busySourceCount());
    EXPECT_EQ(20u, library.playingCount());

    // The four without a source are dropped at once and kept for reuse.
    library.update();
    EXPECT_EQ(16u, library.playingCount());
    EXPECT_EQ(4u, library.spareCount());

    // 0.25 s sounds: all end well before the deadline.
    EXPECT_TRUE(AudioTest::waitUntil(
        [&]
        {
            library.update();
            return library.playingCount() == 0;
        },
        5.0));
    EXPECT_EQ(0u, library.playingCount());
    EXPECT_EQ(20u, library.spareCount());
    EXPECT_EQ(0u, library.busySourceCount());

    // New sounds take spare ones instead of growing the lists.
    for (int i = 0; i < 8; ++i)
        library.playOnce("hum.wav", here, 100.0f, 1000.0f, false);
    EXPECT_EQ(8u, library.playingCount());
    EXPECT_EQ(12u, library.spareCount());
    EXPECT_EQ(8u, library.busySourceCount());
}

TEST_F(SoundLibraryTest, KeptSoundPlaysLoopsStopsAndIsReleased)
{
    Sound* engine = library.createSound("hum.wav");
    EXPECT_EQ(1u, library.attachedCount());
    library.setSoundPosition(engine, Ogre::Vector3(1.0f, 2.0f, 3.0f));
    library.playSound(engine, true);
    ASSERT_NE(nullptr, engine->slot);
    EXPECT_EQ(engine, engine->slot->owner);
    // Started again while it sounds: still one source.
    library.playSound(engine, true);
    EXPECT_EQ(1u, library.busySourceCount());
    EXPECT_EQ(engine, engine->slot->owner);

    // A looping kept sound outlives its file's length (its play position wraps round to the
    // start and it still plays) and follows its owner.
    ALint last = 0;
    EXPECT_TRUE(AudioTest::waitUntil(
        [&]
        {
            ALint offset = 0;
            ALint state = AL_STOPPED;
            alGetSourcei(engine->slot->source, AL_SAMPLE_OFFSET, &offset);
            alGetSourcei(engine->slot->source, AL_SOURCE_STATE, &state);
            const bool wrapped = offset < last && state == AL_PLAYING;
            last = offset;
            return wrapped;
        },
        5.0))
        << "the loop never came round";
    library.setSoundPosition(engine, Ogre::Vector3(50.0f, 0.0f, 0.0f));
    library.update();
    EXPECT_EQ(1u, library.busySourceCount());
    ALfloat position[3] = {0, 0, 0};
    alGetSourcefv(engine->slot->source, AL_POSITION, position);
    EXPECT_FLOAT_EQ(50.0f, position[0]);

    library.stopSound(engine);
    EXPECT_EQ(nullptr, engine->slot);
    EXPECT_EQ(0u, library.busySourceCount());

    library.playSound(engine, false);
    library.releaseSound(engine);
    EXPECT_EQ(0u, library.attachedCount());
    EXPECT_EQ(0u, library.busySourceCount());
}

TEST_F(SoundLibraryTest, MissingOrBrokenSoundFileNamesTheFile)
{
    AudioTest::writeText(folder.file("broken.wav"), "RIFF but not really a wave file");
    for (const char* file : {"absent.wav", "broken.wav"})
    {
        try
        {
            library.loadBuffer(file);
            ADD_FAILURE() << file << " loaded";
        }
        catch (const GameError& e)
        {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(folder.file(file))) << e.what();
        }
    }
}

TEST(SilentSoundLibraryTest, WithoutDeviceSaysSoOnceAndRunsSilently)
{
    AudioTest::TempFolder folder;
    AudioTest::writeToneWav(folder.file("beep.wav"), 660.0f, 0.25f);
    AudioTest::writeToneOgg(folder.file("theme.ogg"), 441.0f, 0.5f);

    // A notice of its own: the process's one may have spoken already for an earlier test.
    std::ostringstream out;
    NoDeviceNotice notice(out);
    for (int run = 0; run < 2; ++run)
    {
        SoundLibrary library;
        library.init(folder.path(), "no such device", notice);
        ASSERT_TRUE(library.isSilent());
        EXPECT_EQ(0u, library.sourceCount());

        library.playOnce("beep.wav", Ogre::Vector3::ZERO, 1.0f, 100.0f, false);
        Sound* kept = library.createSound("beep.wav");
        library.playSound(kept, true);
        library.setListener(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X);
        library.setEffectsVolume(0.5f);
        library.update();
        library.releaseSound(kept);
        EXPECT_EQ(0u, library.playingCount());

        // Data is still checked without a device.
        EXPECT_THROW(library.loadBuffer("absent.wav"), GameError);
        MusicStream& music = library.getMusic();
        EXPECT_THROW(music.open("absent.ogg"), GameError);
        music.open("theme.ogg");
        music.setVolume(0.5f);
        music.play(true);
        EXPECT_FALSE(music.isPlaying());
        music.stop();
        library.shutdown();
    }
    const std::string said = out.str();
    const std::string message = "no audio device";
    ASSERT_NE(std::string::npos, said.find(message)) << said;
    EXPECT_EQ(std::string::npos, said.find(message, said.find(message) + 1))
        << "said more than once: " << said;
}

} // namespace
