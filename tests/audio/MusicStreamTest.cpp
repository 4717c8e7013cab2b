// The streamed music: looping and refilling without gaps (checked on what OpenAL actually
// played, recorded by the wave writer), tracks that end, bad files, and the worker thread
// while other code starts, stops and switches tracks.
#include "AudioTestSupport.h"

#include "core/Error.h"
#include "audio/MusicStream.h"
#include "audio/SoundLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace Tarvek;

namespace
{

class MusicStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 0.3 s: many loop seams and several refills of the 122880-byte blocks (0.7 s each).
        AudioTest::writeToneOgg(folder.file("loop.ogg"), 441.0f, 0.3f);
        AudioTest::writeToneOgg(folder.file("other.ogg"), 882.0f, 1.0f);
        library.init(folder.path());
        ASSERT_FALSE(library.isSilent());
    }

    AudioTest::TempFolder folder;
    SoundLibrary library;
};

TEST_F(MusicStreamTest, LoopingTrackPlaysWithoutGapsAcrossSeamsAndRefills)
{
    MusicStream& music = library.getMusic();
    music.open("loop.ogg");
    EXPECT_EQ(2, music.getChannels());
    EXPECT_EQ(44100, music.getRate());
    music.setVolume(1.0f);
    music.play(true);
    EXPECT_TRUE(music.isPlaying());
    const double played = 3.0;
    AudioTest::sleepSeconds(played);
    EXPECT_TRUE(music.isPlaying());
    music.close();
    library.shutdown();

    const ToolCommon::PcmSound heard = AudioTest::readRecording();
    ASSERT_EQ(2, heard.channels);
    const size_t frames = heard.frames();
    size_t first = 0;
    while (first < frames && std::abs(heard.samples[first * 2]) < 300)
        ++first;
    size_t last = frames;
    while (last > first && std::abs(heard.samples[(last - 1) * 2]) < 300)
        --last;
    ASSERT_LT(first, last) << "nothing was heard";
    const double heardSeconds = double(last - first) / heard.rate;
    EXPECT_NEAR(played, heardSeconds, 0.4);

    // A 0.5-amplitude sine: every 5 ms window holds its full loudness (no gap, no dip at a
    // seam or a refill) and no two neighbouring samples jump (no click).
    const size_t window = size_t(heard.rate) / 200;
    const double expected = 0.5 / std::sqrt(2.0);
    for (size_t at = first; at + window <= last; at += window)
        ASSERT_GT(AudioTest::rms(heard, at, window), 0.8 * expected)
            << "dip at " << double(at) / heard.rate << " s";
    const double maxStep = 0.5 * 2.0 * M_PI * 441.0 / heard.rate;
    for (size_t i = first + 1; i < last; ++i)
    {
        const double step = std::abs(heard.samples[i * 2] - heard.samples[(i - 1) * 2]) / 32768.0;
        ASSERT_LT(step, 1.5 * maxStep + 0.01) << "jump at " << double(i) / heard.rate << " s";
    }
}

TEST_F(MusicStreamTest, TrackThatDoesNotLoopEndsByItselfAndStartsAgainFromTheTop)
{
    MusicStream& music = library.getMusic();
    music.open("loop.ogg");
    music.play(false);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(AudioTest::waitUntil([&] { return !music.isPlaying(); }, 5.0))
        << "a 0.3 s track still plays after 5 s";
    // The worker rewinds once it notices the end; a play from then on starts the track again.
    EXPECT_TRUE(AudioTest::waitUntil(
        [&]
        {
            music.play(false);
            return music.isPlaying();
        },
        5.0))
        << "the ended track does not start again";

    // play while playing changes nothing; stop rewinds and a new play starts again.
    music.play(true);
    EXPECT_TRUE(music.isPlaying());
    music.stop();
    EXPECT_FALSE(music.isPlaying());
    music.play(true);
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(MusicStreamTest, BadMusicFileNamesTheFile)
{
    AudioTest::writeText(folder.file("text.ogg"), "this is not Ogg Vorbis data, only text that pretends");
    MusicStream& music = library.getMusic();
    for (const char* file : {"absent.ogg", "text.ogg"})
    {
        try
        {
            music.open(file);
            ADD_FAILURE() << file << " opened";
        }
        catch (const GameError& e)
        {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(folder.file(file))) << e.what();
        }
        EXPECT_FALSE(music.isPlaying());
        EXPECT_EQ("", music.getFileName());
    }
}

// Screens switch tracks (stop, open, set the volume, play) while the worker refills; another
// thread polls the stream at the same time. Must end (no deadlock) and not crash (no use of a
// closed decoder or deleted buffers). Run under ThreadSanitizer to check for races.
TEST_F(MusicStreamTest, SwitchingTracksWhileTheWorkerRunsIsSafe)
{
    MusicStream& music = library.getMusic();
    std::atomic<bool> done{false};
    std::thread poller(
        [&]
        {
            while (!done)
            {
                music.isPlaying();
                music.setVolume(0.8f);
                music.update();
            }
        });
    const char* tracks[] = {"loop.ogg", "other.ogg"};
    for (int round = 0; round < 40; ++round)
    {
        music.stop();
        music.open(tracks[round % 2]);
        music.setVolume(0.5f);
        music.play(round % 3 != 0);
        EXPECT_TRUE(music.isPlaying());
        // Sometimes long enough for refills, sometimes not even one worker step.
        AudioTest::sleepSeconds(round % 5 == 0 ? 0.25 : 0.003 * (round % 4));
        if (round % 7 == 0)
            music.close();
    }
    done = true;
    poller.join();
    music.close();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_FALSE(music.reportWorkerError());
}

} // namespace
