// Deterministic 16-bit PCM WAV writing and reading for the sound generator and the tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ToolCommon
{

// Interleaved 16-bit samples.
struct PcmSound
{
    int channels = 1;
    int rate = 44100;
    std::vector<int16_t> samples;

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

// Converts floats in [-1, 1] to 16-bit with rounding (values outside are clamped).
std::vector<int16_t> toPcm16(const std::vector<float>& samples);

// Writes a canonical 44-byte-header PCM WAV; throws std::runtime_error naming the file.
void writeWav(const std::string& path, const PcmSound& sound);
// Reads 16-bit PCM WAV (plain or WAVE_FORMAT_EXTENSIBLE); throws std::runtime_error naming the file.
PcmSound readWav(const std::string& path);

} // namespace ToolCommon
