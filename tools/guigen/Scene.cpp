// The world of the game as the front-end pictures show it.
#include "Scene.h"

#include "Style.h"

#include <cmath>

namespace GuiGen
{

using namespace Palette;

// Paints the backdrop from back to front on one canvas: sky, stars, planet, horizon light, two
// rows of towers, the plain with its grid, then a vignette. Later layers cover earlier ones, so
// the order of the blocks is part of the picture. Positions mostly scale with the canvas, while
// star and window counts and tower widths are fixed. Scatter comes from noise keyed by o.seed plus
// various offsets, which keep the patterns from lining up.
Canvas scene(int w, int h, const SceneOptions& o)
{
    Canvas c(w, h);
    // Keep o.horizon above 0 and below 1, since hy and H - hy both serve as divisors further down.
    // With h = 720 and the default 0.64, hy is 460.8.
    const float W = float(w), H = float(h), hy = H * o.horizon;
    c.fillAll(
        [=](float x, float y)
        {
            const float t = clamp01(y / hy);
            // The power holds the upper sky dark and gathers the haze low: halfway down, t = 0.5
            // gives only about 0.19.
            Colour sky = mix(hex(0x02050a), o.skyHorizon, std::pow(t, 2.4f) * o.brightness);
            const float neb = fbm(x / 260.0f, y / 140.0f, o.seed + 3, 5);
            const float band =
                std::exp(-std::pow((y - hy * 0.35f - (x - W * 0.5f) * 0.25f) / (H * 0.18f), 2.0f));
            sky = mix(sky, hex(0x1d4a6b), clamp01(neb - 0.45f) * 1.6f * band * o.brightness);
            sky = mix(sky, hex(0x3a1d4a),
                      clamp01(fbm(x / 200.0f + 7, y / 120.0f, o.seed + 5, 4) - 0.55f) * 1.2f * band);
            return sky;
        });
    // Stars.
    for (int i = 0; i < 420; ++i)
    {
        const float sx = valueNoise(float(i) * 3.1f, 0.3f, o.seed + 11) * W;
        const float sy = valueNoise(float(i) * 2.7f, 4.1f, o.seed + 12) * hy * 0.9f;
        const float b = valueNoise(float(i) * 5.3f, 2.2f, o.seed + 13);
        c.addLight(int(sx), int(sy), hex(0xcfeaff), (0.25f + b * 0.75f) * (1.0f - sy / hy));
        if (b > 0.93f)
            c.glow([=](float x, float y) { return std::hypot(x - sx, y - sy); }, 3.0f, hex(0xcfeaff), 0.5f,
                   around(sx, sy, 3.0f));
    }
    if (o.planet)
    {
        const float px = W * 0.79f, py = H * 0.25f, pr = H * 0.21f;
        const Sdf disc = [=](float x, float y) { return sdCircle(x, y, px, py, pr); };
        c.glow(disc, 40.0f, cyan, 0.35f * o.brightness);
        c.fill(disc,
               [=](float x, float y)
               {
                   const float nx = (x - px) / pr, ny = (y - py) / pr;
                   // The sphere's surface towards the viewer. The max keeps the square root from
                   // going NaN for edge pixels slightly outside the radius.
                   const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
                   // Light falls from the upper left, as y grows downwards: at the left rim (nx =
                   // -1, ny = 0) lit is 0.75, at the right rim 0.
                   const float lit = clamp01(-nx * 0.75f - ny * 0.35f + nz * 0.2f);
                   const float bands = fbm(nx * 3.0f + ny * 1.2f, ny * 9.0f, o.seed + 21, 4);
                   Colour surface = mix(hex(0x0b1a26), hex(0x2a5a73), bands);
                   surface = scaled(surface, 0.25f + lit * 1.1f);
                   const float rim = std::pow(clamp01(1.0f - nz), 3.0f) * clamp01(-nx + 0.3f);
                   return mix(surface, cyanBright, rim * 0.8f);
               });
    }
    // Horizon light.
    c.glow([=](float, float y) { return std::fabs(y - hy); }, H * 0.22f, o.horizonLight,
           0.28f * o.brightness);
    c.glow([=](float, float y) { return std::fabs(y - hy); }, H * 0.05f, mix(o.horizonLight, white, 0.6f),
           0.3f * o.brightness);
    // Two rows of towers: far (hazy) and near (dark), with lit windows.
    for (int layer = 0; layer < 2; ++layer)
    {
        const float cell = layer == 0 ? 17.0f : 29.0f;
        const float maxH = layer == 0 ? H * 0.12f : H * 0.2f;
        const Colour body = layer == 0 ? hex(0x0b2230) : hex(0x03070b);
        const uint32_t seed = o.seed + 40 + uint32_t(layer) * 7;
        const auto towerTop = [=](float x)
        {
            // Flooring keeps the height constant across a cell, which gives flat roofs.
            const float col = std::floor(x / cell);
            const float n = valueNoise(col * 0.93f, 1.0f, seed) * valueNoise(col * 0.17f, 2.0f, seed + 1);
            // Some columns shrink to 15 % and open gaps in the skyline. With maxH = 144 and n =
            // 0.25 a tower is about 68 pixels tall, or 10 as a gap.
            const float gap = valueNoise(col * 1.37f, 3.0f, seed + 2) < 0.18f ? 0.15f : 1.0f;
            return hy - maxH * (0.12f + n * 1.4f) * gap;
        };
        c.fill([=](float x, float y) { return std::max(towerTop(x) - y, y - hy - 2.0f); }, body);
        for (int i = 0; i < 500; ++i)
        {
            const float x = valueNoise(float(i) * 1.91f, 0.7f, seed + 3) * W;
            const float top = towerTop(x);
            // Under 6 pixels of tower the span turns negative; the test below then drops the
            // window.
            const float y = top + 4.0f + valueNoise(float(i) * 2.33f, 1.1f, seed + 4) * (hy - top - 6.0f);
            if (y >= hy - 2.0f || y <= top + 2.0f)
                continue;
            const bool hostile = o.enemies && i % 23 == 0;
            const Colour light = hostile ? enemy : (i % 3 == 0 ? hex(0x9fe9ff) : cyan);
            c.fill([=](float px, float py)
                   { return std::max(std::fabs(px - x) - 1.0f, std::fabs(py - y) - 0.6f); },
                   withAlpha(light, layer == 0 ? 0.45f : 0.9f), around(x, y, 2.0f));
            if (hostile)
                c.glow([=](float px, float py) { return std::hypot(px - x, py - y); }, 7.0f, enemy, 0.6f,
                       around(x, y, 7.0f));
        }
    }
    // The plain below the horizon with a perspective grid.
    c.fill([=](float, float y) { return hy - y; },
           [=](float, float y)
           {
               const float t = (y - hy) / (H - hy);
               return mix(hex(0x061018), hex(0x02060a), t);
           });
    if (o.grid)
    {
        Canvas grid(w, h);
        grid.fillAll(
            [=](float x, float y)
            {
                // Stops before the divisions by above, which nears 0 at the horizon.
                if (y <= hy + 1.0f)
                    return withAlpha(cyan, 0.0f);
                // Lines of a ground grid seen in perspective, about one pixel wide on screen and
                // faded out where they crowd together near the horizon.
                const float above = y - hy;
                const float gz = (H - hy) / above * 6.0f, gx = (x - W * 0.5f) / above * 3.0f;
                // Change of gz and gx per screen pixel; dividing by it turns a distance in grid
                // units into pixels. With H - hy = 260 the cross lines are about 43 pixels apart
                // at the bottom, but under 3 at above = 65, where smoothstep all but removes them.
                const float stepZ = 6.0f * (H - hy) / (above * above),
                            stepX = 3.0f / above; // grid units per pixel
                const float fz = std::fabs(gz - std::round(gz)) / stepZ,
                            fx = std::fabs(gx - std::round(gx)) / stepX;
                const float lineZ = clamp01(1.1f - fz) * smoothstep(2.5f, 9.0f, 1.0f / stepZ);
                const float lineX = clamp01(1.1f - fx) * smoothstep(2.5f, 9.0f, 1.0f / stepX);
                const float line = std::max(lineZ, lineX);
                const float fade = clamp01(above / (H - hy) * 2.2f);
                return withAlpha(cyan, line * 0.55f * fade);
            });
        c.draw(grid, 0, 0);
    }
    // Vignette.
    Canvas shade(w, h);
    shade.fillAll(
        [=](float x, float y)
        {
            // The alpha is 0 around the centre, about 0.3 at the middle of an edge and 0.85 in the
            // corners.
            const float dx = (x - W * 0.5f) / (W * 0.5f), dy = (y - H * 0.5f) / (H * 0.5f);
            return withAlpha(hex(0x000000), clamp01((dx * dx + dy * dy - 0.45f) * 0.55f));
        });
    c.draw(shade, 0, 0);
    return c;
}

} // namespace GuiGen
