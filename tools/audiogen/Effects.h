// The game's sound effects, made from recipes.
#pragma once
#include <string>
#include <vector>

namespace Audiogen
{

struct EffectSound
{
    std::string file;
    // Mono, 44.1 kHz, in [-1, 1].
    std::vector<float> samples;
    // Made to repeat seamlessly (no fades at the ends).
    bool loop;
};

std::vector<EffectSound> makeEffects();

} // namespace Audiogen
