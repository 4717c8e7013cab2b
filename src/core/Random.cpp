#include "core/Random.h"
#include <random>

namespace Tarvek
{

namespace
{
// A fixed engine rather than rand(): glibc's RAND_MAX is far above 32767, so the
// classic "rand() / 32768 * range, draw again if above max" would nearly always redraw.
std::mt19937& engine()
{
    static std::mt19937 instance;
    return instance;
}
} // namespace

int randomInt(int min, int max)
{
    if (max <= min)
        return min;
    return std::uniform_int_distribution<int>(min, max)(engine());
}

float randomReal(float min, float max)
{
    if (max <= min)
        return min;
    return std::uniform_real_distribution<float>(min, max)(engine());
}

void restartRandom()
{
    engine() = std::mt19937();
}

} // namespace Tarvek
