// texgen: draws the tileable surface textures of the models into data_DEMO/textures, each
// with its mip chain (DDS).
// Usage: zelvane_texgen <output folder>
// All pictures are grey: the materials tint them, so one picture serves several colours.
#include "Dds.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>

namespace
{

// Grey surface pictures are computed pixel by pixel and written as DDS files. main passes write a
// file name and a small function that returns the brightness at a pixel; write runs it over the
// whole picture, clamps the result and stores it. The functions get pixel coordinates for
// hard-edged patterns and 0-to-1 coordinates for noise, and mostly add small offsets to a base
// tone. Periods such as 128, 64 and 8 divide kSize, so patterns built on them meet across the
// picture's border; changing kSize has to respect that.
const int kSize = 256;

using ToolCommon::fbm;
using ToolCommon::hash;
using ToolCommon::valueNoise;

// Distance (in pixels) from p to the nearest multiple of period.
float gridDistance(int p, int period)
{
    // The remainder measures from the multiple below, period - m from the one above: with period
    // 128, p = 126 gives min(126, 2) = 2.
    int m = p % period;
    return float(std::min(m, period - m));
}

using Shader = std::function<float(int x, int y, float u, float v)>;

void write(const std::filesystem::path& folder, const std::string& name, const Shader& shade)
{
    ToolCommon::Picture picture(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            // Shaders may overshoot when their offsets add up; without the clamp the conversion to
            // a byte would wrap bright spots to dark. u and v stop just short of 1, as that is
            // where the next repeat starts.
            float value = std::clamp(shade(x, y, float(x) / kSize, float(y) / kSize), 0.0f, 1.0f);
            uint8_t grey = uint8_t(std::lround(value * 255.0f));
            uint8_t* p = picture.at(x, y);
            p[0] = p[1] = p[2] = grey;
            p[3] = 255;
        }
    ToolCommon::writeDds((folder / name).string(), picture);
}

// Panels of `period` pixels: dark seams, a light bevel on their top-left edges, rivets in the corners.
float panels(int x, int y, int period, bool rivets)
{
    // The result is an offset for the caller to add to its own tone. With period 128 the seam
    // covers pixels 127, 0 and 1; the bevel takes the next two on either side, light at 2 and 3,
    // dark at 125 and 126.
    float seam = std::min(gridDistance(x, period), gridDistance(y, period));
    float value = 0.0f;
    if (seam < 1.5f)
        value = -0.35f;
    else if (seam < 3.5f)
        value = (x % period < 4 || y % period < 4) ? 0.12f : -0.1f;
    if (rivets)
    {
        // Subtracting 9 puts a rivet at (9, 9) in each panel, and adding 9 below puts one at (119,
        // 119) for period 128. Near the picture's edge x - 9 is negative and so is the result, -9
        // at x = 0, but squaring removes the sign.
        float rx = gridDistance(x - 9, period), ry = gridDistance(y - 9, period);
        float corner = std::sqrt(rx * rx + ry * ry);
        float rx2 = gridDistance(x + 9, period), ry2 = gridDistance(y + 9, period);
        corner = std::min(corner, std::sqrt(rx2 * rx2 + ry2 * ry2));
        // A rivet replaces the value under it and darkens outwards: 0.18 at its centre, 0.02 two
        // pixels away.
        if (corner < 3.0f)
            value = 0.18f - corner * 0.08f;
    }
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: zelvane_texgen <output folder>\n";
        return 2;
    }
    std::filesystem::path folder(argv[1]);
    try
    {
        std::filesystem::create_directories(folder);
        write(folder, "noise.dds",
              [](int, int, float u, float v) { return 0.35f + 0.6f * fbm(u, v, 4, 5, 1); });
        write(folder, "concrete.dds",
              [](int, int, float u, float v)
              {
                  float base = 0.66f + 0.22f * (fbm(u, v, 8, 5, 11) - 0.5f);
                  float pits = valueNoise(u, v, 64, 12) > 0.93f ? -0.12f : 0.0f;
                  // Only noise above 0.62 stains, and the stain deepens with the excess: 0.72
                  // darkens by 0.08.
                  float stain = std::max(0.0f, fbm(u, v, 3, 3, 13) - 0.62f) * -0.8f;
                  return base + pits + stain;
              });
        write(folder, "floor_tiles.dds",
              [](int x, int y, float u, float v)
              {
                  int tile = 128;
                  float grout = std::min(gridDistance(x, tile), gridDistance(y, tile));
                  // The integer divisions give every pixel of a tile the same hash input, so each
                  // tile gets one even tone.
                  float tone = 0.05f * (hash(x / tile, y / tile, 21) - 0.5f);
                  float value = 0.72f + tone + 0.16f * (fbm(u, v, 16, 4, 22) - 0.5f);
                  // Grout returns a flat grey without tone or noise, so the joints look alike
                  // between all tiles.
                  if (grout < 2.0f)
                      return 0.28f;
                  if (grout < 4.0f)
                      return value + ((x % tile < 4 || y % tile < 4) ? 0.08f : -0.12f);
                  return value;
              });
        write(folder, "metal_panel.dds",
              [](int x, int y, float u, float v)
              {
                  float brushed = 0.12f * (valueNoise(u, v, 8, 128, 31) - 0.5f);
                  float grime = 0.18f * (fbm(u, v, 4, 4, 32) - 0.5f);
                  return 0.7f + brushed + grime + panels(x, y, 128, true);
              });
        write(folder, "plates.dds",
              [](int x, int y, float u, float v)
              {
                  // Armour: wide plates whose seams stagger from row to row.
                  int row = y / 64;
                  // Odd rows are shifted by 48, half a plate, so a seam falls at x = 48 in row 1
                  // but at x = 0 and 96 in row 0.
                  int shifted = x + (row % 2) * 48;
                  float seam = std::min(gridDistance(shifted, 96), gridDistance(y, 64));
                  float value = 0.86f + 0.08f * (fbm(u, v, 8, 3, 41) - 0.5f);
                  if (seam < 1.5f)
                      return 0.45f;
                  if (seam < 3.0f)
                      return value - 0.12f;
                  return value;
              });
        write(folder, "fabric.dds",
              [](int x, int y, float u, float v)
              {
                  // Halving both coordinates makes a checkerboard of 2 by 2 pixel threads; rib
                  // then darkens one row in every eight.
                  float weave = ((x / 2 + y / 2) % 2 == 0) ? 0.04f : -0.04f;
                  float rib = (y % 8 < 1) ? -0.06f : 0.0f;
                  return 0.55f + weave + rib + 0.12f * (fbm(u, v, 8, 3, 51) - 0.5f);
              });
        write(folder, "stripes.dds",
              [](int x, int y, float u, float v)
              {
                  // x + y is constant along a diagonal, so the bands slant. Light and dark repeat
                  // every 64 pixels, which divides the picture size.
                  bool light = ((x + y) / 32) % 2 == 0;
                  float wear = 0.15f * (fbm(u, v, 8, 4, 61) - 0.5f);
                  return (light ? 0.9f : 0.18f) + wear;
              });
        write(folder, "emissive_strip.dds",
              [](int, int y, float u, float)
              {
                  // The middle lies between rows 127 and 128, so the strip is symmetric. The core
                  // below, d < 0.18, covers rows 105 to 150.
                  float d = std::fabs(float(y) - 127.5f) / 128.0f;
                  float core = d < 0.18f ? 1.0f : 0.0f;
                  float glow = std::exp(-d * d * 18.0f);
                  // Four whole sine cycles fit the width, so the pulse joins up at the left and
                  // right borders. It stays between 0.8 and 1.
                  float pulse = 0.9f + 0.1f * std::sin(u * 6.2831853f * 4.0f);
                  return std::max(core, glow * 0.8f * pulse);
              });
        write(folder, "crate.dds",
              [](int x, int y, float u, float v)
              {
                  float edge = std::min(std::min(float(x), float(kSize - 1 - x)),
                                        std::min(float(y), float(kSize - 1 - y)));
                  // Dividing by the square root of 2 gives the true distance to the line x = y, so
                  // the brace's width is measured straight across it.
                  float diagonal = std::fabs(float(x - y)) / 1.4142f;
                  float value = 0.62f + 0.16f * (fbm(u, v, 8, 4, 71) - 0.5f);
                  if (edge < 22.0f || diagonal < 14.0f)
                      value += 0.18f;
                  // Dark lines about three pixels wide straddle the borders of frame and brace.
                  // They come on top of the brightening: the inner side nets -0.12, the outer side
                  // -0.3.
                  if (std::fabs(edge - 22.0f) < 2.0f || std::fabs(diagonal - 14.0f) < 2.0f)
                      value -= 0.3f;
                  return value;
              });
        write(folder, "grip.dds",
              [](int x, int y, float u, float v)
              {
                  // Adding kSize keeps x - y positive: a negative remainder would always be below
                  // 2 and fill half the picture with grooves. As 256 is a multiple of 8, the
                  // pattern does not shift.
                  bool knurl = ((x + y) % 8 < 2) || ((x - y + kSize) % 8 < 2);
                  return 0.35f + (knurl ? -0.1f : 0.05f) + 0.1f * (fbm(u, v, 8, 3, 81) - 0.5f);
              });
        // The plain white the screen-wide panels (the fade, the hurt flash) modulate: a unit
        // with no picture would make Ogre draw its own warning picture at start-up instead.
        ToolCommon::Picture white(2, 2);
        // The fill covers all four channels, so the picture is fully opaque as well as white.
        std::fill(white.rgba.begin(), white.rgba.end(), uint8_t(255));
        ToolCommon::writeDds((folder / "white.dds").string(), white);
        std::cout << "texgen: textures written to " << folder.string() << "\n";
    }
    catch (const std::exception& e)
    {
        std::cerr << "texgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
