// Shared pieces of the sound tests: every test process records what OpenAL plays into a WAV
// file through OpenAL Soft's wave writer (no sound card needed), and tests make their own
// small sound files.
#pragma once
#include "Wav.h"

#include <functional>
#include <string>

namespace AudioTest
{

// Where the wave writer of this process records (rewritten each time a device opens;
// complete once the device is closed).
std::string recordingPath();
ToolCommon::PcmSound readRecording();

// A fresh folder for one test's files, removed by the destructor. path() ends with "/".
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return mPath; }
    std::string file(const std::string& name) const { return mPath + name; }

private:
    std::string mPath;
};

// A sine tone with short fades, 16-bit WAV.
void writeToneWav(const std::string& path, float frequency, float seconds, int channels = 1);
// A stereo sine tone as Ogg Vorbis whose length is a whole number of periods, so that it
// loops without a seam.
void writeToneOgg(const std::string& path, float frequency, float seconds);
void sleepSeconds(double seconds);
// Asks done() every few milliseconds until it is true (returns true) or the deadline in
// seconds has passed (returns false).
bool waitUntil(const std::function<bool()>& done, double deadline);
void writeText(const std::string& path, const std::string& text);

// Loudness (RMS, full scale 1) of the frames [from, from + count) of the first channel.
double rms(const ToolCommon::PcmSound& sound, size_t from, size_t count);

} // namespace AudioTest
