// The sound catalogue ("sounds.xml"), loaded by a library on OpenAL's silent device.
#include "FuzzInput.h"
#include "audio/SoundLibrary.h"
#include "audio/SoundManager.h"

#include <cstdlib>
#include <vector>

namespace
{

// A short silent WAV file the seed catalogue names, so entries load past their file.
void writeSilentWav(const std::string& name)
{
    const uint32_t samples = 64, rate = 22050;
    std::vector<uint8_t> wav;
    auto bytes = [&](const char* text) { wav.insert(wav.end(), text, text + 4); };
    // Least significant byte first, as WAV requires: 22050 is 0x5622 and becomes 22 56 00 00.
    auto u32 = [&](uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            wav.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v)
    {
        wav.push_back(uint8_t(v));
        wav.push_back(uint8_t(v >> 8));
    };
    bytes("RIFF");
    // The RIFF size counts what follows this field: 36 header bytes plus two bytes per sample,
    // here 36 + 128 = 164.
    u32(36 + samples * 2);
    bytes("WAVE");
    bytes("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second: one channel of 16-bit samples takes 2 bytes each, so 22050 * 2 = 44100.
    u32(rate * 2);
    u16(2);
    u16(16);
    bytes("data");
    u32(samples * 2);
    wav.resize(wav.size() + samples * 2, 0);
    Fuzz::writeInput(wav.data(), wav.size(), "sounds/" + name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Tarvek::SoundLibrary* library = []
    {
        // Set before the library is made and initialised, so the device is chosen with it in
        // place. The final 0 keeps a value already in the environment.
        setenv("ALSOFT_DRIVERS", "null", 0);
        writeSilentWav("click.wav");
        writeSilentWav("shot.wav");
        auto* made = new Tarvek::SoundLibrary;
        made->init((Fuzz::workFolder() / "sounds/").string());
        return made;
    }();
    const std::string path = Fuzz::writeInput(data, size, "sounds/sounds.xml");
    Fuzz::load(
        [&]
        {
            Tarvek::SoundManager sounds(*library, path);
            sounds.load();
        });
    return 0;
}
