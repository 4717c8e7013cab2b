// The campaign map of the mission map screen: a night-time tactical plan of the city (river,
// blocks, roads, a grid) in a steel frame, the campaign's sectors outlined in cyan with their
// missions marked, and the language's word for "map" as a label. The mission buttons of
// "MissionSelection.layout" lie over it, placed to the marks drawn here.
#include "Sheets.h"
#include "Style.h"

#include <cmath>
#include <utility>
#include <vector>

namespace GuiGen
{

namespace
{
using namespace Palette;

const int kWidth = 600, kHeight = 440;

// Centre line of the river across the plan.
float riverY(float x)
{
    return 150.0f + 38.0f * std::sin(x / 95.0f) + 14.0f * std::sin(x / 37.0f + 1.3f);
}

float sdRiver(float x, float y)
{
    return std::fabs(y - riverY(x)) * 0.9f - 16.0f;
}

void drawCity(Canvas& c)
{
    c.fillAll(
        [](float x, float y)
        {
            const float n = fbm(x / 60.0f, y / 60.0f, 41, 4);
            return mix(hex(0x07111a), hex(0x102333), n * 0.8f);
        });
    // Blocks on a street grid, missing here and there, never in the river.
    const float cell = 34.0f;
    for (int gy = 0; gy * cell < kHeight; ++gy)
        for (int gx = 0; gx * cell < kWidth; ++gx)
        {
            const float cx = (float(gx) + 0.5f) * cell, cy = (float(gy) + 0.5f) * cell;
            const float n = valueNoise(float(gx) * 1.7f, float(gy) * 1.3f, 99);
            if (n < 0.18f || sdRiver(cx, cy) < 14.0f)
                continue;
            const float hx = 9.0f + 5.0f * valueNoise(float(gx), float(gy), 7);
            const float hy = 9.0f + 5.0f * valueNoise(float(gy), float(gx), 8);
            c.fill([=](float x, float y) { return sdRoundBox(x, y, cx, cy, hx, hy, 2.0f); },
                   withAlpha(mix(steel, steelLight, n * 0.6f), 0.85f), around(cx, cy, 18.0f));
        }
    // The river with a faint glow of the lights along its banks.
    c.glow(sdRiver, 6.0f, cyanDeep, 0.35f);
    c.fill(sdRiver, [](float x, float y)
           { return mix(hex(0x031018), hex(0x06283a), clamp01((y - riverY(x) + 16.0f) / 32.0f)); });
    // Two main roads and the grid of the plan.
    const Sdf roads = [](float x, float y)
    { return std::min(std::fabs(x - 0.62f * y - 120.0f) * 0.85f - 2.0f, std::fabs(y - 330.0f) - 1.5f); };
    c.fill(roads, withAlpha(hex(0x9fb8c8), 0.35f));
    c.fillAll(
        [](float x, float y)
        {
            const float gx = std::fabs(std::fmod(x, 50.0f) - 25.0f),
                        gy = std::fabs(std::fmod(y, 50.0f) - 25.0f);
            const float line = clamp01(1.0f - (25.0f - std::max(gx, gy)) * 1.5f);
            return withAlpha(cyan, line * 0.12f);
        });
}

// A sector of the campaign: an outlined district with a mark where the layout puts each of its
// missions' buttons (the mark stands left of the button's left end, at its middle height).
struct SectorPlan
{
    std::vector<float> outline;
    // Left end and middle height of each mission button, as shares of the picture.
    std::vector<std::pair<float, float>> buttons;
};

void drawMark(Canvas& c, float mx, float my)
{
    const Sdf ring = [=](float x, float y) { return std::fabs(sdCircle(x, y, mx, my, 11.0f)) - 2.0f; };
    const Sdf dot = [=](float x, float y) { return sdCircle(x, y, mx, my, 4.0f); };
    c.glow(ring, 10.0f, gold, 0.7f, around(mx, my, 30.0f));
    c.fill(ring, gold, around(mx, my, 20.0f));
    c.fill(dot, hex(0xfff1c9), around(mx, my, 8.0f));
}

void drawSector(Canvas& c, const SectorPlan& plan)
{
    const std::vector<float> outline = plan.outline;
    const Sdf sector = [=](float x, float y) { return sdPolygon(x, y, outline); };
    c.fill(sector, withAlpha(cyan, 0.08f));
    c.glow([=](float x, float y) { return std::fabs(sector(x, y)) - 1.0f; }, 8.0f, cyan, 0.5f);
    c.fill([=](float x, float y) { return std::fabs(sector(x, y)) - 1.0f; }, withAlpha(cyanBright, 0.9f));
    for (const auto& button : plan.buttons)
        drawMark(c, button.first * kWidth - 22.0f, button.second * kHeight);
}

// The sectors as "MissionSelection.layout" places their buttons: the hangar district south of
// the river (level01), the valley north of it with the plant (level02) and the core (level03).
const SectorPlan kSectors[] = {
    {{250, 205, 520, 195, 560, 300, 505, 380, 300, 395, 215, 300}, {{0.47f, 0.57f}}},
    {{130, 22, 440, 18, 560, 62, 500, 122, 160, 118, 115, 70}, {{0.32f, 0.12f}, {0.56f, 0.22f}}},
};

void drawFrame(Canvas& c)
{
    const float w = float(kWidth), h = float(kHeight);
    const Sdf inside = [=](float x, float y)
    { return sdChamferBox(x, y, w * 0.5f, h * 0.5f, w * 0.5f - 10.0f, h * 0.5f - 10.0f, 18.0f); };
    const Sdf outside = [=](float x, float y)
    { return sdRoundBox(x, y, w * 0.5f, h * 0.5f, w * 0.5f, h * 0.5f, 0.0f); };
    PlateStyle plate;
    plate.top = steelMid;
    plate.bottom = steelDark;
    plate.seed = 17;
    drawPlate(
        c, [=](float x, float y) { return std::max(outside(x, y), -inside(x, y)); }, plate, 0.0f, h);
    c.fill([=](float x, float y) { return std::fabs(inside(x, y)) - 0.8f; }, withAlpha(cyan, 0.7f));
}
} // namespace

Canvas missionMap(const Canvas& label)
{
    Canvas c(kWidth, kHeight);
    drawCity(c);
    for (const SectorPlan& sector : kSectors)
        drawSector(c, sector);
    drawFrame(c);
    c.draw(label, 20, 14);
    return c;
}

} // namespace GuiGen
