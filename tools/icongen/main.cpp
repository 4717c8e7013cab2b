// icongen: draws the desktop icon of the game at the sizes desktops look for, each drawn at
// its own size (not scaled down from a large one) so the small ones stay sharp.
//   zelvane_icongen OUT_FOLDER   writes OUT_FOLDER/<n>x<n>/apps/zelvane.png
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

using namespace GuiGen;

namespace
{
const int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// A dark plate with a cut-corner frame, a ring of cyber energy and a reticle in it.
ToolCommon::Picture drawIcon(int size)
{
    const float s = float(size);
    const float c = s * 0.5f;
    Canvas canvas(size, size);
    const auto plate = [=](float x, float y)
    { return sdChamferBox(x, y, c, c, s * 0.47f, s * 0.47f, s * 0.16f); };
    canvas.fill(plate, [=](float, float y) { return mix(hex(0x24303c), hex(0x0c1016), y / s); });
    canvas.stroke(plate, s * 0.02f, std::max(1.0f, s * 0.035f), [](float, float) { return hex(0x5b7285); });

    const float ringRadius = s * 0.29f;
    const float ringWidth = std::max(1.2f, s * 0.07f);
    const auto ring = [=](float x, float y)
    { return std::fabs(sdCircle(x, y, c, c, ringRadius)) - ringWidth * 0.5f; };
    if (size >= 32)
        canvas.glow(ring, s * 0.06f, hex(0x38e0ff), 0.8f);
    canvas.fill(ring, [=](float x, float y) { return mix(hex(0x8ff4ff), hex(0x19a9d8), (x + y) / (2 * s)); });

    // The reticle: four ticks pointing in and a dot.
    const float tick = std::max(0.8f, s * 0.035f);
    const float in = s * 0.12f, out = s * 0.24f;
    const Colour orange = hex(0xff9a2e);
    for (int i = 0; i < 4; ++i)
    {
        const float dx = (i == 0) - (i == 1), dy = (i == 2) - (i == 3);
        canvas.fill([=](float x, float y)
                    { return sdSegment(x, y, c + dx * in, c + dy * in, c + dx * out, c + dy * out) - tick; },
                    orange);
    }
    canvas.fill([=](float x, float y) { return sdCircle(x, y, c, c, std::max(1.0f, s * 0.045f)); }, orange);
    return canvas.toPicture();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: zelvane_icongen OUT_FOLDER\n");
        return 2;
    }
    try
    {
        for (int size : kSizes)
        {
            const std::string name = std::to_string(size) + "x" + std::to_string(size);
            const std::filesystem::path folder = std::filesystem::path(argv[1]) / name / "apps";
            std::filesystem::create_directories(folder);
            ToolCommon::writePng((folder / "zelvane.png").string(), drawIcon(size));
        }
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "zelvane_icongen: %s\n", e.what());
        return 1;
    }
    return 0;
}
