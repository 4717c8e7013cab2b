#include "core/Random.h"
#include <random>

namespace Tarvek
{

int randomInt(int min, int max)
{
    if (max <= min)
        return min;
    // A fixed engine rather than rand(): glibc's RAND_MAX is far above 32767, so the
    // classic "rand() / 32768 * range, draw again if above max" would nearly always redraw.
    static std::mt19937 engine;
    return std::uniform_int_distribution<int>(min, max)(engine);
}

} // namespace Tarvek
