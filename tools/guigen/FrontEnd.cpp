// Front-end pictures: the intro (title screen), the menu background and the side bars.
#include "Atlas.h"
#include "Lettering.h"
#include "Scene.h"
#include "Sheets.h"
#include "Style.h"

#include <cmath>

namespace GuiGen
{

Fonts::Fonts(const std::string& dir)
    : bold(dir + "/DejaVuSansCondensed-Bold.ttf"), regular(dir + "/DejaVuSansCondensed.ttf"),
      title(dir + "/DejaVuSans-Bold.ttf")
{
}

namespace
{
using namespace Palette;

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
    const Sdf rules = [=](float px, float py)
    {
        const float dx = std::fabs(px - W * 0.5f);
        return std::max(std::fabs(py - ry) - 1.2f, std::max(24.0f - dx, dx - W * 0.3f));
    };
    const Sdf diamond = [=](float px, float py)
    { return (std::fabs(px - W * 0.5f) + std::fabs(py - ry)) * 0.7071f - 6.0f; };
    c.glow(rules, 8.0f, cyan, 0.6f);
    c.fill(rules, [=](float px, float)
           { return withAlpha(cyanBright, 1.0f - std::fabs(px - W * 0.5f) / (W * 0.3f)); });
    c.glow(diamond, 10.0f, cyan, 0.8f);
    c.fill(diamond, cyanBright);
}

Canvas sideBar()
{
    const int w = 40, h = 600;
    Canvas c(w, h);
    const Sdf body = [=](float x, float y)
    { return sdChamferBox(x, y, 20.0f, float(h) * 0.5f, 14.0f, float(h) * 0.5f - 1.0f, 10.0f); };
    PlateStyle s;
    s.top = hex(0x2a4257);
    s.bottom = hex(0x101b25);
    s.opacity = 0.95f;
    s.seed = 31;
    drawPlate(c, body, s, 0, float(h));
    // A light channel with segments, brightest in the middle.
    const Sdf channel = [=](float x, float y)
    { return sdRoundBox(x, y, 20.0f, float(h) * 0.5f, 2.5f, float(h) * 0.5f - 40.0f, 2.0f); };
    c.fill(channel, hex(0x03080c));
    for (int i = 0; i < 26; ++i)
    {
        const float y0 = 46.0f + float(i) * 20.0f;
        const float lit = 0.35f + 0.65f * std::exp(-std::pow((y0 - float(h) * 0.5f) / 160.0f, 2.0f));
        const Sdf seg = [=](float x, float y)
        { return sdRoundBox(x, y, 20.0f, y0 + 7.0f, 1.5f, 7.0f, 1.0f); };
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
    c.fill(
        [=](float x, float y) {
            return std::max(std::fabs(x - 33.5f) - 0.8f,
                            std::fabs(y - float(h) * 0.5f) - float(h) * 0.5f + 18.0f);
        },
        withAlpha(cyan, 0.8f));
    return c;
}
} // namespace

// The hero on a ledge in the foreground, seen from behind, looking over the city: a dark
// figure with a cyan rim light, a lit visor edge and energy strips on the armour.
void drawHero(Canvas& c, float footX, float footY, float height)
{
    using namespace Palette;
    const float u = height / 100.0f; // body units: 100 = full height
    const auto at = [=](float bx, float by)
    { return std::pair<float, float>(footX + bx * u, footY - by * u); };
    struct Limb
    {
        float x0, y0, x1, y1, r;
    };
    const Limb limbs[] = {
        {-8, 3, -6, 44, 6.5f},                           // left leg
        {8, 3, 8, 44, 6.5f},                             // right leg
        {-7, 0, -9, 0, 5.0f},                            // boots
        {8, 0, 11, 0, 5.0f},      {0, 48, 0, 70, 13.5f}, // torso with armour
        {-16, 73, -21, 50, 5.2f},                        // left arm, hanging
        {16, 73, 26, 60, 5.2f},                          // right arm, holding the rifle
        {0, 88, 0, 90, 8.5f},                            // helmet
        {-15, 76, 15, 76, 8.0f},                         // shoulder plates
    };
    const Sdf body = [=](float x, float y)
    {
        float d = 1e9f;
        for (const Limb& l : limbs)
        {
            const auto [ax, ay] = at(l.x0, l.y0);
            const auto [bx, by] = at(l.x1, l.y1);
            d = std::min(d, sdSegment(x, y, ax, ay, bx, by) - l.r * u);
        }
        // The rifle, pointing down to the right.
        const auto [rx0, ry0] = at(12, 70);
        const auto [rx1, ry1] = at(46, 38);
        d = std::min(d, sdSegment(x, y, rx0, ry0, rx1, ry1) - 3.0f * u);
        return d;
    };
    const auto [bx0, by0] = at(-40, -5);
    const auto [bx1, by1] = at(50, 100);
    const Region region{int(bx0), int(by1), int(bx1), int(by0)};
    // Rim light from the bright horizon in front of the figure, then the dark body.
    c.glow(body, 3.0f * u, cyan, 0.5f, region);
    c.fill(
        body,
        [&](float x, float y)
        {
            const float e = 0.75f;
            const float nx = body(x + e, y) - body(x - e, y), ny = body(x, y + e) - body(x, y - e);
            const float len = std::sqrt(nx * nx + ny * ny) + 1e-5f;
            const float rim = clamp01(-(ny / len) * 0.6f + std::fabs(nx / len) * 0.5f) *
                              clamp01(1.0f + body(x, y) / (1.6f * u));
            return mix(hex(0x04080c), cyanBright, rim * 0.85f);
        },
        region);
    // Energy strips down the back and along the arm.
    const auto strip = [&](float x0, float y0, float x1, float y1)
    {
        // Named copies: clang cannot capture structured bindings.
        const std::pair<float, float> a = at(x0, y0), b = at(x1, y1);
        const Sdf line = [=](float x, float y)
        { return sdSegment(x, y, a.first, a.second, b.first, b.second) - 0.45f * u; };
        c.glow(line, 2.0f * u, cyan, 0.7f, region);
        c.fill(line, cyanBright, region);
    };
    strip(-5, 56, -5, 70);
    strip(5, 56, 5, 70);
    strip(-12, 80, 12, 80);
}

void writeFrontEndPictures(const std::string& dir, const Fonts& fonts)
{
    Canvas intro = scene(1024, 768, SceneOptions{});
    // A dark cliff in the lower left with the hero on it; the ground falls away to the right.
    const auto cliffTop = [](float x)
    { return 652.0f + std::max(0.0f, x - 290.0f) * 1.1f + 7.0f * fbm(x / 14.0f, 3.0f, 77, 3); };
    intro.fill([=](float x, float y) { return (cliffTop(x) - y) * 0.7f; },
               [](float x, float y)
               { return mix(hex(0x0a1219), hex(0x020407), clamp01((y - 640.0f) / 80.0f + x / 900.0f)); },
               Region{0, 600, 460, 768});
    intro.glow([=](float x, float y) { return std::fabs(cliffTop(x) - y) * 0.7f; }, 3.0f, Palette::cyan, 0.3f,
               Region{0, 600, 460, 768});
    drawHero(intro, 200.0f, cliffTop(200.0f) + 4.0f, 170.0f);
    drawTitle(intro, fonts, 250);
    writeSinglePicture(dir, "TarvekIntro", intro);

    SceneOptions calm;
    calm.brightness = 0.75f;
    calm.horizon = 0.72f;
    calm.seed = 5;
    Canvas menu = scene(1024, 768, calm);
    // A faint hexagon lattice over the sky, like a visor display.
    Canvas hexes(menu.width(), menu.height());
    hexes.fillAll(
        [](float x, float y)
        {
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
