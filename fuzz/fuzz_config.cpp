// The options file "config.xml" a player may edit: read whole, then one key rewritten.
#include "FuzzInput.h"
#include "app/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = Fuzz::writeInput(data, size, "config.xml");
    Fuzz::load([&] { Tarvek::ConfigFile::load(path).readValues(); });
    Fuzz::load([&] { Tarvek::ConfigFile::writeRealKey(path, "mouse_sensitivity", 0.5f); });
    return 0;
}
