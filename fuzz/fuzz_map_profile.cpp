// A profile's "map_profile.xml" (progress and difficulty), with the shipped campaign.
#include "MapRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::runMap(data, size, Fuzz::MapInput::Progress);
    return 0;
}
