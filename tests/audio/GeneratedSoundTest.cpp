// The generated sounds and music of the demo data: the shipped catalogue loads and holds every
// name the code plays, the effects are clean (no clipping, no click at either end) and the
// music tracks decode, are long enough, never fall silent and run on across their loop point.
#include "AudioTestSupport.h"

#include "audio/SoundLibrary.h"
#include "audio/SoundManager.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>

using namespace Tarvek;

namespace
{

const std::string SoundFolder = std::string(ZELVANE_DATA_DIR) + "/sounds/";

TEST(GeneratedSoundTest, CatalogueHoldsEveryNameTheGamePlays)
{
    SoundLibrary library;
    library.init(SoundFolder);
    SoundManager manager(library, std::string(ZELVANE_DATA_DIR) + "/levels/sounds.xml");
    manager.load();

    struct Name
    {
        const char* name;
        bool flat; // played at the origin: must be heard everywhere
    };
    const Name names[] = {
        {"gui_click", true},
        {"gui_effect", true},
        {"player_hurt_01", true},
        {"player_hurt_02", true},
        {"player_hurt_03", true},
        {"not_enough_ce_01", true},
        {"emp", true},
        {"heal", true},
        {"pickup_weapon_01", true},
        {"item_pickup_01", true},
        {"teleporter", true},
        {"enemy_groan_01", false},
        {"enemy_groan_02", false},
        {"enemy_groan_03", false},
        {"activate_teleporter", false},
    };
    for (const Name& n : names)
    {
        const SoundDef* def = manager.find(n.name);
        ASSERT_NE(nullptr, def) << n.name;
        EXPECT_FALSE(def->loop) << n.name << ": a looping fire-and-forget sound never stops";
        if (n.flat)
            EXPECT_GE(def->referenceDistance, 100000.0f) << n.name;
        else
            EXPECT_LT(def->referenceDistance, 1000.0f) << n.name;
        EXPECT_GE(def->maxDistance, def->referenceDistance) << n.name;
    }
    // Opened by file name, not through the catalogue.
    EXPECT_NO_THROW(library.loadBuffer("kamikaze.wav"));
}

TEST(GeneratedSoundTest, EffectsAreCleanMonoSoundsWithQuietEnds)
{
    SoundLibrary library;
    library.init(SoundFolder, "no such device");
    SoundManager manager(library, std::string(ZELVANE_DATA_DIR) + "/levels/sounds.xml");
    manager.load();
    std::vector<std::string> files;
    for (const auto& entry : manager.getSounds())
        files.push_back(entry.second.file);
    files.push_back("kamikaze.wav");

    for (const std::string& file : files)
    {
        const ToolCommon::PcmSound sound = ToolCommon::readWav(SoundFolder + file);
        EXPECT_EQ(1, sound.channels) << file << ": positional sounds must be mono";
        EXPECT_EQ(44100, sound.rate) << file;
        ASSERT_GT(sound.frames(), 1000u) << file;
        int peak = 0;
        for (int16_t s : sound.samples)
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_LT(peak, 32440) << file << " clips";
        EXPECT_GT(peak, 8000) << file << " is too quiet";
        const int first = sound.samples.front();
        const int last = sound.samples.back();
        if (file == "kamikaze.wav")
        {
            // A loop: the end runs into the start.
            EXPECT_LT(std::abs(last - first), 1500) << file;
            EXPECT_GT(AudioTest::rms(sound, 0, 441), 0.05) << file;
        }
        else
        {
            EXPECT_LT(std::abs(first), 330) << file << " starts with a click";
            EXPECT_LT(std::abs(last), 330) << file << " ends with a click";
        }
    }
}

TEST(GeneratedSoundTest, MusicTracksDecodeLoopAndNeverFallSilent)
{
    for (const char* track : {"lumen2008.ogg", "level01.ogg", "level02.ogg", "level03.ogg"})
    {
        const std::string path = SoundFolder + track;
        OggVorbis_File file;
        ASSERT_EQ(0, ov_fopen(path.c_str(), &file)) << path;
        const vorbis_info* info = ov_info(&file, -1);
        EXPECT_EQ(2, info->channels) << track;
        EXPECT_EQ(44100, info->rate) << track;
        ToolCommon::PcmSound music;
        music.channels = info->channels;
        music.rate = int(info->rate);
        char block[4096];
        int section = 0;
        long got;
        while ((got = ov_read(&file, block, sizeof block, 0, 2, 1, &section)) > 0)
        {
            const int16_t* samples = reinterpret_cast<const int16_t*>(block);
            music.samples.insert(music.samples.end(), samples, samples + got / 2);
        }
        ov_clear(&file);
        ASSERT_EQ(0, got) << track << ": decoding failed";

        const double seconds = double(music.frames()) / music.rate;
        EXPECT_GE(seconds, 60.0) << track;
        EXPECT_LE(seconds, 150.0) << track;
        int peak = 0;
        for (int16_t s : music.samples)
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_LT(peak, 32700) << track << " clips";
        // Every two seconds hold music, and the loop point is not a fade: the last and the
        // first tenth of a second both play.
        const size_t window = size_t(music.rate) * 2;
        for (size_t at = 0; at + window <= music.frames(); at += window)
            EXPECT_GT(AudioTest::rms(music, at, window), 0.03)
                << track << " falls silent at " << at / music.rate << " s";
        const size_t tenth = size_t(music.rate) / 10;
        EXPECT_GT(AudioTest::rms(music, 0, tenth), 0.02) << track;
        EXPECT_GT(AudioTest::rms(music, music.frames() - tenth, tenth), 0.02) << track;
        EXPECT_LT(std::abs(music.samples[music.samples.size() - 2] - music.samples[0]), 6000) << track;
    }
}

} // namespace
