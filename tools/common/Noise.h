// Deterministic value noise for the picture generators: the same seed gives the same picture.
// The lattice wraps around, so a picture drawn over u, v in 0..1 tiles.
#pragma once
#include <cmath>
#include <cstdint>

namespace ToolCommon
{

// A pseudo-random value in [0, 1) for a lattice point and a seed.
inline float hash(int x, int y, int seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffffff) / float(0x1000000);
}

inline float smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

// Value noise on a lattice of cellsX by cellsY per picture that wraps around, so the picture tiles.
inline float valueNoise(float u, float v, int cellsX, int cellsY, int seed)
{
    float x = u * float(cellsX);
    float y = v * float(cellsY);
    int x0 = int(std::floor(x));
    int y0 = int(std::floor(y));
    float fx = smooth(x - float(x0));
    float fy = smooth(y - float(y0));
    auto at = [&](int i, int j)
    { return hash(((i % cellsX) + cellsX) % cellsX, ((j % cellsY) + cellsY) % cellsY, seed); };
    float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

inline float valueNoise(float u, float v, int cells, int seed)
{
    return valueNoise(u, v, cells, cells, seed);
}

// Several octaves of value noise, 0..1.
inline float fbm(float u, float v, int cells, int octaves, int seed)
{
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i)
    {
        sum += weight * valueNoise(u, v, cells << i, seed + i);
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

} // namespace ToolCommon
