// The campaign's "map.xml", with the shipped profile progress.
#include "MapRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::runMap(data, size, Fuzz::MapInput::Campaign);
    return 0;
}
