// Special effects ("special_effects.xml") and dynamic lights ("dyn_lights.xml") share one
// target: the input is read as each in turn.
#include "FuzzInput.h"
#include "effects/DynamicLight.h"
#include "effects/SpecialEffectLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = Fuzz::writeInput(data, size, "effects.xml");
    Fuzz::load([&] { Tarvek::SpecialEffectLibrary effects(path); });
    Fuzz::load([&] { Tarvek::DynamicLightLibrary lights(path); });
    return 0;
}
