// audiogen <sound folder>: writes every sound effect (16-bit mono WAV) and every music track
// (Ogg Vorbis, stereo) of the game into the folder. The output depends only on this program:
// fixed seeds and fixed Ogg serial numbers.
#include "Effects.h"
#include "Music.h"
#include "OggVorbis.h"
#include "Synth.h"
#include "Wav.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <malloc.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: audiogen <sound folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const auto started = std::chrono::steady_clock::now();
    // The tracks use a few hundred MB of large buffers: keep freed memory for the next one
    // instead of handing it back and faulting fresh pages in again.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_ARENA_MAX, 1);
    try
    {
        std::filesystem::create_directories(folder);
        for (const Audiogen::EffectSound& effect : Audiogen::makeEffects())
        {
            ToolCommon::PcmSound sound;
            sound.channels = 1;
            sound.rate = Synth::Rate;
            sound.samples = ToolCommon::toPcm16(effect.samples);
            ToolCommon::writeWav(folder + effect.file, sound);
        }

        // The tracks take most of the time: two at a time.
        const std::vector<Audiogen::TrackSpec> tracks = Audiogen::soundtrack();
        std::atomic<size_t> next{0};
        std::mutex failureMutex;
        std::string failure;
        auto worker = [&]
        {
            for (size_t i = next++; i < tracks.size(); i = next++)
            {
                try
                {
                    const Audiogen::TrackSpec& spec = tracks[i];
                    ToolCommon::writeOggVorbis(folder + spec.file, Audiogen::renderTrack(spec), 2,
                                               Synth::Rate, 0.3f, spec.serial);
                }
                catch (const std::exception& e)
                {
                    std::lock_guard<std::mutex> lock(failureMutex);
                    failure = e.what();
                }
            }
        };
        std::thread helper(worker);
        worker();
        helper.join();
        if (!failure.empty())
            throw std::runtime_error(failure);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "audiogen: %s\n", e.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("audiogen: sounds and music written to %s in %.1f s\n", folder.c_str(), seconds);
    return 0;
}
