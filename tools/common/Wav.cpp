/*
 * Converts float sound to 16-bit samples and moves such samples to and from WAV files. Writing
 * builds the whole file in a string through the little-endian put helpers and sends it out at
 * once; reading loads the whole file and walks its chunks with the matching get helpers. No state
 * is kept between calls, and failures are reported by exceptions.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ToolCommon
{

namespace
{

void put16(std::string& out, uint32_t value)
{
    out.push_back(char(value & 0xff));
    out.push_back(char((value >> 8) & 0xff));
}

void put32(std::string& out, uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// The casts to uint8_t stop bytes from 0x80 up being sign-extended where char is signed. The
// caller must make sure that at + 1 lies inside the string.
uint32_t get16(const std::string& in, size_t at)
{
    return uint32_t(uint8_t(in[at])) | uint32_t(uint8_t(in[at + 1])) << 8;
}

uint32_t get32(const std::string& in, size_t at)
{
    return get16(in, at) | get16(in, at + 2) << 16;
}

} // namespace

std::vector<int16_t> toPcm16(const std::vector<float>& samples)
{
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
    {
        float v = samples[i];
        // With the clamp, 1.0 becomes 32767 and -1.0 becomes -32767, so -32768 is never produced.
        v = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
        out[i] = int16_t(std::lround(v * 32767.0f));
    }
    return out;
}

void writeWav(const std::string& path, const PcmSound& sound)
{
    const uint32_t dataBytes = uint32_t(sound.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out the first 8 bytes: 100 stereo frames hold 400 data bytes, so 436 is
    // stored and the file is 444 bytes long.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, uint32_t(sound.channels));
    put32(out, uint32_t(sound.rate));
    put32(out, uint32_t(sound.rate * sound.channels * 2));
    put16(out, uint32_t(sound.channels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (int16_t sample : sound.samples)
        put16(out, uint16_t(sample));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), std::streamsize(out.size()));
    if (!file.good())
        throw std::runtime_error("Cannot write \"" + path + "\"");
}

PcmSound readWav(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("Cannot read \"" + path + "\"");
    std::string in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (in.size() < 12 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error("\"" + path + "\" is not a WAV file");
    PcmSound sound;
    // A data chunk met before the format is stepped over like an unknown one.
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= in.size())
    {
        const std::string id = in.substr(at, 4);
        size_t size = get32(in, at + 4);
        const size_t body = at + 8;
        if (id == "fmt " && body + 16 <= in.size())
        {
            uint32_t tag = get16(in, body);
            sound.channels = int(get16(in, body + 2));
            sound.rate = int(get32(in, body + 4));
            uint32_t bits = get16(in, body + 14);
            // The extensible form keeps the real format tag at the start of its sub-format, 24
            // bytes into the chunk.
            if (tag == 0xfffe && body + 26 <= in.size())
                tag = get16(in, body + 24);
            if (tag != 1 || bits != 16)
                throw std::runtime_error("\"" + path + "\" is not 16-bit PCM");
            haveFormat = true;
        }
        else if (id == "data" && haveFormat)
        {
            // A recording cut short may claim more than it holds.
            size = std::min(size, in.size() - body);
            sound.samples.resize(size / 2);
            for (size_t i = 0; i < sound.samples.size(); ++i)
                sound.samples[i] = int16_t(get16(in, body + i * 2));
            return sound;
        }
        // Chunks are padded to an even length that their size does not count: a 5-byte chunk moves
        // on by 8 + 5 + 1 = 14.
        at = body + size + (size & 1);
    }
    throw std::runtime_error("\"" + path + "\" has no sound data");
}

} // namespace ToolCommon
