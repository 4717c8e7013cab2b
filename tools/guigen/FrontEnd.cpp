// Front-end pictures: the intro (title screen), the menu background and the side bars.
#include "Atlas.h"
#include "Lettering.h"
#include "Sheets.h"
#include "Style.h"

#include <cmath>

namespace GuiGen
{

Fonts::Fonts(const std::string& dir)
    : bold(dir + "/DejaVuSansCondensed-Bold.ttf"), regular(dir + "/DejaVuSansCondensed.ttf"), title(dir + "/DejaVuSans-Bold.ttf")
{
}

namespace
{
using namespace Palette;

struct SceneOptions
{
    float horizon = 0.64f;    // fraction of the height
    float brightness = 1.0f;  // overall light of sky and glow
    bool planet = true;
    bool grid = true;
    bool enemies = true;
    uint32_t seed = 1;
};

// The world of the game at dusk: a hazy sky over a lit horizon, a planet, a skyline of
// towers and a cyan grid plain; enemy lights glow orange-red among the towers.
Canvas scene(int w, int h, const SceneOptions& o)
{
    Canvas c(w, h);
    const float W = float(w), H = float(h), hy = H * o.horizon;
    c.fillAll([=](float x, float y) {
        const float t = clamp01(y / hy);
        Colour sky = mix(hex(0x02050a), hex(0x0c3447), std::pow(t, 2.4f) * o.brightness);
        const float neb = fbm(x / 260.0f, y / 140.0f, o.seed + 3, 5);
        const float band = std::exp(-std::pow((y - hy * 0.35f - (x - W * 0.5f) * 0.25f) / (H * 0.18f), 2.0f));
        sky = mix(sky, hex(0x1d4a6b), clamp01(neb - 0.45f) * 1.6f * band * o.brightness);
        sky = mix(sky, hex(0x3a1d4a), clamp01(fbm(x / 200.0f + 7, y / 120.0f, o.seed + 5, 4) - 0.55f) * 1.2f * band);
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
            c.glow([=](float x, float y) { return std::hypot(x - sx, y - sy); }, 3.0f, hex(0xcfeaff), 0.5f, around(sx, sy, 3.0f));
    }
    if (o.planet)
    {
        const float px = W * 0.80f, py = H * 0.20f, pr = H * 0.26f;
        const Sdf disc = [=](float x, float y) { return sdCircle(x, y, px, py, pr); };
        c.glow(disc, 40.0f, cyan, 0.35f * o.brightness);
        c.fill(disc, [=](float x, float y) {
            const float nx = (x - px) / pr, ny = (y - py) / pr;
            const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
            const float lit = clamp01(-nx * 0.75f - ny * 0.35f + nz * 0.2f);
            const float bands = fbm(nx * 3.0f + ny * 1.2f, ny * 9.0f, o.seed + 21, 4);
            Colour surface = mix(hex(0x0b1a26), hex(0x2a5a73), bands);
            surface = scaled(surface, 0.25f + lit * 1.1f);
            const float rim = std::pow(clamp01(1.0f - nz), 3.0f) * clamp01(-nx + 0.3f);
            return mix(surface, cyanBright, rim * 0.8f);
        });
    }
    // Horizon light.
    c.glow([=](float, float y) { return std::fabs(y - hy); }, H * 0.22f, cyan, 0.28f * o.brightness);
    c.glow([=](float, float y) { return std::fabs(y - hy); }, H * 0.05f, cyanBright, 0.3f * o.brightness);
    // Two rows of towers: far (hazy) and near (dark), with lit windows.
    for (int layer = 0; layer < 2; ++layer)
    {
        const float cell = layer == 0 ? 17.0f : 29.0f;
        const float maxH = layer == 0 ? H * 0.12f : H * 0.2f;
        const Colour body = layer == 0 ? hex(0x0b2230) : hex(0x03070b);
        const uint32_t seed = o.seed + 40 + uint32_t(layer) * 7;
        const auto towerTop = [=](float x) {
            const float col = std::floor(x / cell);
            const float n = valueNoise(col * 0.93f, 1.0f, seed) * valueNoise(col * 0.17f, 2.0f, seed + 1);
            const float gap = valueNoise(col * 1.37f, 3.0f, seed + 2) < 0.18f ? 0.15f : 1.0f;
            return hy - maxH * (0.12f + n * 1.4f) * gap;
        };
        c.fill([=](float x, float y) { return std::max(towerTop(x) - y, y - hy - 2.0f); }, body);
        for (int i = 0; i < 500; ++i)
        {
            const float x = valueNoise(float(i) * 1.91f, 0.7f, seed + 3) * W;
            const float top = towerTop(x);
            const float y = top + 4.0f + valueNoise(float(i) * 2.33f, 1.1f, seed + 4) * (hy - top - 6.0f);
            if (y >= hy - 2.0f || y <= top + 2.0f)
                continue;
            const bool hostile = o.enemies && i % 23 == 0;
            const Colour light = hostile ? enemy : (i % 3 == 0 ? hex(0x9fe9ff) : cyan);
            c.fill([=](float px, float py) { return std::max(std::fabs(px - x) - 1.0f, std::fabs(py - y) - 0.6f); },
                   withAlpha(light, layer == 0 ? 0.45f : 0.9f), around(x, y, 2.0f));
            if (hostile)
                c.glow([=](float px, float py) { return std::hypot(px - x, py - y); }, 7.0f, enemy, 0.6f, around(x, y, 7.0f));
        }
    }
    // The plain below the horizon with a perspective grid.
    c.fill([=](float, float y) { return hy - y; }, [=](float, float y) {
        const float t = (y - hy) / (H - hy);
        return mix(hex(0x061018), hex(0x02060a), t);
    });
    if (o.grid)
    {
        Canvas grid(w, h);
        grid.fillAll([=](float x, float y) {
            if (y <= hy + 1.0f)
                return withAlpha(cyan, 0.0f);
            const float depth = (H - hy) / (y - hy);                  // 1 at the bottom, large far away
            const float gz = depth * 6.0f;
            const float gx = (x - W * 0.5f) / (y - hy) * 3.0f;
            const float fz = std::fabs(gz - std::round(gz)), fx = std::fabs(gx - std::round(gx));
            const float wz = 0.035f * gz, wx = 0.03f * depth;
            const float line = std::max(clamp01(1.0f - fz / std::max(wz, 0.02f)), clamp01(1.0f - fx / std::max(wx, 0.02f)));
            const float fade = clamp01((y - hy) / (H - hy) * 2.2f);
            return withAlpha(cyan, line * 0.55f * fade);
        });
        c.draw(grid, 0, 0);
    }
    // Vignette.
    Canvas shade(w, h);
    shade.fillAll([=](float x, float y) {
        const float dx = (x - W * 0.5f) / (W * 0.5f), dy = (y - H * 0.5f) / (H * 0.5f);
        return withAlpha(hex(0x000000), clamp01((dx * dx + dy * dy - 0.45f) * 0.55f));
    });
    c.draw(shade, 0, 0);
    return c;
}

// The game's title over the scene: large metallic letters with a cyan glow, framed by rules.
void drawTitle(Canvas& c, const Fonts& fonts, int centreY)
{
    LetterStyle ts;
    ts.pixelSize = 132;
    ts.tracking = 16.0f;
    ts.top = white;
    ts.bottom = hex(0x5fb9dc);
    ts.outline = hex(0x02070c);
    ts.outlineWidth = 4.0f;
    ts.glowRadius = 28;
    ts.glowStrength = 0.75f;
    ts.shadowOffset = 6;
    ts.padding = 40;
    const std::string title = "ZELVANE";
    const int tw = letteringWidth(fonts.title, title, ts);
    const int th = ts.pixelSize * 117 / 100 + 2 * ts.padding;
    const int x = (c.width() - tw) / 2, y = centreY - th / 2;
    drawLettering(c, x, y, fonts.title, title, ts);
    // Rules left and right of a centre diamond, under the title.
    const float W = float(c.width()), ry = float(y + th) - float(ts.padding) + 6.0f;
    const Sdf rules = [=](float px, float py) {
        const float dx = std::fabs(px - W * 0.5f);
        return std::max(std::fabs(py - ry) - 1.2f, std::max(24.0f - dx, dx - W * 0.3f));
    };
    const Sdf diamond = [=](float px, float py) { return (std::fabs(px - W * 0.5f) + std::fabs(py - ry)) * 0.7071f - 6.0f; };
    c.glow(rules, 8.0f, cyan, 0.6f);
    c.fill(rules, [=](float px, float) { return withAlpha(cyanBright, 1.0f - std::fabs(px - W * 0.5f) / (W * 0.3f)); });
    c.glow(diamond, 10.0f, cyan, 0.8f);
    c.fill(diamond, cyanBright);
}

Canvas sideBar()
{
    const int w = 40, h = 600;
    Canvas c(w, h);
    const Sdf body = [=](float x, float y) { return sdChamferBox(x, y, 20.0f, float(h) * 0.5f, 14.0f, float(h) * 0.5f - 1.0f, 10.0f); };
    PlateStyle s;
    s.top = hex(0x2a4257);
    s.bottom = hex(0x101b25);
    s.opacity = 0.95f;
    s.seed = 31;
    drawPlate(c, body, s, 0, float(h));
    // A light channel with segments, brightest in the middle.
    const Sdf channel = [=](float x, float y) { return sdRoundBox(x, y, 20.0f, float(h) * 0.5f, 2.5f, float(h) * 0.5f - 40.0f, 2.0f); };
    c.fill(channel, hex(0x03080c));
    for (int i = 0; i < 26; ++i)
    {
        const float y0 = 46.0f + float(i) * 20.0f;
        const float lit = 0.35f + 0.65f * std::exp(-std::pow((y0 - float(h) * 0.5f) / 160.0f, 2.0f));
        const Sdf seg = [=](float x, float y) { return sdRoundBox(x, y, 20.0f, y0 + 7.0f, 1.5f, 7.0f, 1.0f); };
        c.glow(seg, 6.0f, cyan, 0.5f * lit);
        c.fill(seg, withAlpha(cyanBright, lit));
    }
    // Bolts near the ends.
    for (float by : {22.0f, float(h) - 22.0f})
    {
        const Sdf bolt = [=](float x, float y) { return sdCircle(x, y, 20.0f, by, 4.0f); };
        PlateStyle b;
        b.top = hex(0x6d8ca3);
        b.bottom = hex(0x233747);
        b.bevel = 1.5f;
        drawPlate(c, bolt, b, by - 4, by + 4);
    }
    // Cyan edge on the inner side (right side of the left bar).
    c.fill([=](float x, float y) { return std::max(std::fabs(x - 33.5f) - 0.8f, std::fabs(y - float(h) * 0.5f) - float(h) * 0.5f + 18.0f); },
           withAlpha(cyan, 0.8f));
    return c;
}
} // namespace

void writeFrontEndPictures(const std::string& dir, const Fonts& fonts)
{
    Canvas intro = scene(1024, 768, SceneOptions{});
    drawTitle(intro, fonts, 250);
    writeSinglePicture(dir, "TarvekIntro", intro);

    SceneOptions calm;
    calm.brightness = 0.75f;
    calm.horizon = 0.72f;
    calm.seed = 5;
    Canvas menu = scene(1024, 768, calm);
    // A faint hexagon lattice over the sky, like a visor display.
    Canvas hexes(menu.width(), menu.height());
    hexes.fillAll([](float x, float y) {
        const float s = 34.0f;
        const float qx = x / (s * 1.7320508f), qy = y / (s * 1.5f);
        const float row = std::floor(qy);
        const float off = std::fmod(row, 2.0f) * 0.5f;
        const float fx = std::fabs(std::fmod(qx + off, 1.0f) - 0.5f), fy = std::fabs(qy - row - 0.5f);
        const float edge = clamp01(1.0f - std::min(fx, fy) * 14.0f);
        return withAlpha(Palette::cyan, edge * 0.05f * clamp01(1.0f - y / 500.0f));
    });
    menu.draw(hexes, 0, 0);
    writeSinglePicture(dir, "TarvekMenuBackground", menu);

    Atlas extras("TarvekExtrasInterface");
    const Canvas left = sideBar();
    extras.add("LeftBar", left);
    extras.add("RightBar", left.mirroredX());
    extras.write(dir);
}

} // namespace GuiGen
