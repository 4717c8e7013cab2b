// fxgen: draws the particle sprites into data_DEMO/textures, each with its mip chain (DDS).
// Usage: zelvane_fxgen <output folder>
// Every sprite is white with its shape in the alpha channel: the particle colours tint it,
// and the same picture serves additive glows (src_alpha one) and blended smoke.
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

const int kSize = 128;
const float kPi = 3.14159265f;

using ToolCommon::fbm;
using ToolCommon::hash;
using ToolCommon::valueNoise;

// x, y in -1..1 from the centre; returns alpha 0..1 (brightness rides on alpha too).
using Shape = std::function<float(float x, float y)>;

void write(const std::filesystem::path& folder, const std::string& name, const Shape& shape)
{
    ToolCommon::Picture picture(kSize, kSize);
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px)
        {
            float x = (float(px) + 0.5f) / kSize * 2.0f - 1.0f;
            float y = (float(py) + 0.5f) / kSize * 2.0f - 1.0f;
            float a = std::clamp(shape(x, y), 0.0f, 1.0f);
            uint8_t* p = picture.at(px, py);
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::lround(a * 255.0f));
        }
    ToolCommon::writeDds((folder / name).string(), picture);
}

float fadeEdge(float r)
{
    return std::clamp((1.0f - r) * 6.0f, 0.0f, 1.0f);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: zelvane_fxgen <output folder>\n";
        return 2;
    }
    std::filesystem::path folder(argv[1]);
    try
    {
        std::filesystem::create_directories(folder);
        // A soft glow with a hot core: energy, flashes, embers.
        write(folder, "fx_flare.dds",
              [](float x, float y)
              {
                  float r = std::sqrt(x * x + y * y);
                  return (std::exp(-r * r * 9.0f) * 0.85f + std::exp(-r * r * 60.0f) * 0.6f) * fadeEdge(r);
              });
        // A billowing puff: noisy edge, denser middle.
        write(folder, "fx_smoke.dds",
              [](float x, float y)
              {
                  float r = std::sqrt(x * x + y * y);
                  float n = fbm(x * 0.5f + 0.5f, y * 0.5f + 0.5f, 4, 4, 7);
                  float edge = 0.55f + 0.45f * n;
                  float body = std::clamp((edge - r) / 0.35f, 0.0f, 1.0f);
                  return body * (0.45f + 0.55f * fbm(x * 0.5f + 0.5f, y * 0.5f + 0.5f, 8, 3, 9)) *
                         fadeEdge(r);
              });
        // Flame licks: a puff with brighter ragged tongues.
        write(folder, "fx_fire.dds",
              [](float x, float y)
              {
                  float r = std::sqrt(x * x + y * y);
                  float angle = std::atan2(y, x);
                  float n = fbm(0.5f + 0.35f * std::cos(angle), 0.5f + 0.35f * std::sin(angle), 4, 3, 21);
                  float edge = 0.45f + 0.5f * n;
                  float body = std::clamp((edge - r) / 0.3f, 0.0f, 1.0f);
                  float detail = 0.6f + 0.4f * fbm(x * 0.5f + 0.5f, y * 0.5f + 0.5f, 8, 3, 23);
                  return body * detail * fadeEdge(r);
              });
        // A streak along the sprite's y axis ("oriented_self" lines it up with the motion).
        write(folder, "fx_spark.dds",
              [](float x, float y)
              {
                  float along = std::clamp(1.0f - std::fabs(y), 0.0f, 1.0f);
                  float across = std::exp(-x * x * 120.0f);
                  return along * along * across * 1.2f;
              });
        // A thin bright ring with a soft inner haze: shock waves.
        write(folder, "fx_ring.dds",
              [](float x, float y)
              {
                  float r = std::sqrt(x * x + y * y);
                  float ring = std::exp(-(r - 0.82f) * (r - 0.82f) * 220.0f);
                  float haze = std::clamp(r / 0.82f, 0.0f, 1.0f);
                  return (ring + 0.18f * haze * haze * haze) * fadeEdge(r);
              });
        // A muzzle flash: a hot centre with five uneven petals.
        write(folder, "fx_flash.dds",
              [](float x, float y)
              {
                  float r = std::sqrt(x * x + y * y);
                  float angle = std::atan2(y, x);
                  float petals = 0.35f + 0.65f * std::pow(std::fabs(std::cos(angle * 2.5f)), 6.0f);
                  petals *= 0.75f + 0.25f * hash(int((angle + kPi) * 5.0f / kPi), 0, 3);
                  float star = std::clamp((petals - r) / 0.25f, 0.0f, 1.0f);
                  return std::max(star, std::exp(-r * r * 30.0f)) * fadeEdge(r);
              });
        // Crackling electricity: jagged bright arcs.
        write(folder, "fx_arc.dds",
              [](float x, float y)
              {
                  float r = std::sqrt(x * x + y * y);
                  float value = 0.0f;
                  for (int i = 0; i < 3; ++i)
                  {
                      float wobble =
                          0.35f * (fbm(x * 0.5f + 0.5f, float(i) * 0.31f, 6, 3, 40 + i) - 0.5f) * 2.0f;
                      float line = std::fabs(y - wobble - (float(i) - 1.0f) * 0.25f);
                      value = std::max(value, std::exp(-line * line * 900.0f));
                  }
                  return value * std::clamp(1.0f - r, 0.0f, 1.0f) * 1.4f;
              });
        std::cout << "fxgen: particle sprites written to " << folder.string() << "\n";
    }
    catch (const std::exception& e)
    {
        std::cerr << "fxgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
