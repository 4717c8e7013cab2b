/*
 * Routes the process's sound into a WAV file by writing an OpenAL Soft configuration during static
 * initialisation, and gives the tests signals, folders, polling and a loudness measure. One static
 * object owns a folder per process; the recording and the test folders lie inside it and go with
 * it at exit. The WAV and Ogg tones come from one sine generator, and rms() measures what was
 * recorded.
 */
#include "AudioTestSupport.h"

#include "OggVorbis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <chrono>
#include <unistd.h>

namespace fs = std::filesystem;

namespace AudioTest
{

namespace
{

// Set up before main(), before anything in the process opens an OpenAL device: OpenAL Soft
// reads its configuration once per process.
struct WaveWriterSetup
{
    std::string folder;
    std::string config;
    std::string recording;

    WaveWriterSetup()
    {
        // The process id keeps test processes that run side by side out of each other's folders.
        folder = (fs::temp_directory_path() / ("zelvane_sound_" + std::to_string(getpid()))).string();
        fs::create_directories(folder);
        config = folder + "/alsoft.conf";
        recording = folder + "/recording.wav";
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before the environment points to it.
        std::ofstream(config) << "[general]\ndrivers=wave\nfrequency=44100\nchannels=stereo\n"
                                 "sample-type=int16\n[wave]\nfile="
                              << recording << "\n";
        // The 1 replaces a value inherited from the shell.
        setenv("ALSOFT_CONF", config.c_str(), 1);
        // ALSOFT_DRIVERS would take precedence over the drivers line of the file and bring back a
        // real output.
        unsetenv("ALSOFT_DRIVERS");
    }
    ~WaveWriterSetup()
    {
        // The error_code form reports a failed removal here instead of throwing out of a
        // destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

WaveWriterSetup waveWriter;

// Interleaved samples with the same value in each channel and a peak of 0.5. fade is the length in
// frames of a linear ramp at both ends, 0 for none: with 220, frame 110 has gain 0.25 and the
// first and last frames are silent.
std::vector<float> sine(float frequency, size_t frames, int channels, int rate, size_t fade)
{
    std::vector<float> samples(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i)
    {
        float gain = 0.5f;
        if (fade > 0)
            gain *= std::min({1.0f, float(i) / float(fade), float(frames - 1 - i) / float(fade)});
        const float value = gain * std::sin(2.0f * float(M_PI) * frequency * float(i) / float(rate));
        for (int c = 0; c < channels; ++c)
            samples[i * size_t(channels) + size_t(c)] = value;
    }
    return samples;
}

} // namespace

std::string recordingPath()
{
    return waveWriter.recording;
}

ToolCommon::PcmSound readRecording()
{
    return ToolCommon::readWav(recordingPath());
}

TempFolder::TempFolder()
{
    static int counter = 0;
    mPath = waveWriter.folder + "/case" + std::to_string(++counter) + "/";
    fs::create_directories(mPath);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    fs::remove_all(mPath, ignored);
}

void writeToneWav(const std::string& path, float frequency, float seconds, int channels)
{
    const int rate = 44100;
    ToolCommon::PcmSound sound;
    sound.channels = channels;
    sound.rate = rate;
    sound.samples = ToolCommon::toPcm16(sine(frequency, size_t(seconds * rate), channels, rate, 220));
    ToolCommon::writeWav(path, sound);
}

void writeToneOgg(const std::string& path, float frequency, float seconds)
{
    const int rate = 44100;
    // The period is rounded to whole frames and the tone retuned to fit: 440 Hz gives 100 frames,
    // so 441 Hz is written. 0.3 s is 13230 frames, cut to 132 periods or 13200 frames. There is no
    // fade, as it would be heard at the loop point.
    const size_t period = size_t(std::lround(rate / frequency));
    const size_t frames = std::max<size_t>(1, size_t(seconds * rate) / period) * period;
    ToolCommon::writeOggVorbis(path, sine(float(rate) / float(period), frames, 2, rate, 0), 2, rate, 0.5f,
                               1234);
}

void sleepSeconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool waitUntil(const std::function<bool()>& done, double deadline)
{
    // done() is asked before the clock is read, so even a deadline of 0 checks it once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(deadline);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        sleepSeconds(0.005);
    }
    return true;
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// The range is not checked: from + count must not exceed sound.frames(). A steady sine of
// amplitude 0.5 gives about 0.354.
double rms(const ToolCommon::PcmSound& sound, size_t from, size_t count)
{
    if (count == 0)
        return 0.0;
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i)
    {
        const double v = sound.samples[i * size_t(sound.channels)] / 32768.0;
        sum += v * v;
    }
    return std::sqrt(sum / double(count));
}

} // namespace AudioTest
