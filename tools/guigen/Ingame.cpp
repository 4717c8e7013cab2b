// In-game pictures: HUD bars, icons and notices ("TarvekIngame"), weapon and power icons
// ("TarvekWeapons").
#include "Atlas.h"
#include "Lettering.h"
#include "Sheets.h"
#include "Style.h"

#include <algorithm>
#include <cmath>

namespace GuiGen
{

namespace
{
using namespace Palette;

// Turns two corners into the centre and half size that the distance function takes: box(6, 6, 22,
// 14) has centre (14, 10) and half size (8, 4). The values are captured by copy because the
// returned function outlives this call.
Sdf box(float x0, float y0, float x1, float y1, float chamfer = 0.0f)
{
    return [=](float x, float y)
    {
        return sdChamferBox(x, y, (x0 + x1) * 0.5f, (y0 + y1) * 0.5f, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f,
                            chamfer);
    };
}

// The absolute values fold the plane into one quadrant, where a slanted and a flat edge are
// enough. r is the distance from the centre to a flat side; the corners point left and right, at
// about 1.155 r.
Sdf hexagon(float cx, float cy, float r)
{
    return [=](float x, float y)
    {
        const float px = std::fabs(x - cx), py = std::fabs(y - cy);
        return std::max(px * 0.8660254f + py * 0.5f, py) - r;
    };
}

// A bar's empty socket.
Canvas barBack(int w, int h)
{
    Canvas c(w, h);
    PlateStyle s;
    s.top = hex(0x04080c);
    s.bottom = hex(0x0c151d);
    s.sunken = true;
    s.light = hex(0x56768d);
    // Thin bars get a finer bevel and chamfer: the 9-pixel bar uses 1 and 1.5, the 18-pixel bar 2
    // and 4.
    s.bevel = h > 10 ? 2.0f : 1.0f;
    s.opacity = 0.85f;
    s.texture = 0.0f;
    drawPlate(c, box(0.5f, 0.5f, float(w) - 0.5f, float(h) - 0.5f, h > 10 ? 4.0f : 1.5f), s, 0, float(h));
    return c;
}

// A bar's fill: a bright core with fine segment marks.
Canvas barFill(int w, int h, Colour top, Colour bottom, float segment)
{
    Canvas c(w, h);
    c.fillAll(
        [=](float x, float y)
        {
            const float t = y / float(h);
            Colour col = mix(top, bottom, t);
            // Adds a gloss line that peaks at 30% of the height and fades out 40% away from it. At
            // t = 0.5 the inner value is 0.5, squared 0.25, giving about 11% white. The test
            // against zero stops negative values from turning positive when squared.
            col =
                mix(col, white,
                    std::pow(1.0f - std::fabs(t - 0.3f) * 2.5f > 0 ? 1.0f - std::fabs(t - 0.3f) * 2.5f : 0.0f,
                             2.0f) *
                        0.45f);
            // Darkens one pixel column at the start of each segment: with 8, columns 0, 8, 16 and
            // so on. A segment of 0 switches the marks off and keeps fmod from dividing by zero.
            if (segment > 0.0f && std::fmod(x, segment) < 1.0f)
                col = scaled(col, 0.55f);
            return col;
        });
    return c;
}

// The shared base of the status and power icons. Callers draw their sign on the returned canvas,
// and accent affects just the inner line.
Canvas iconPlate(int size, Colour accent)
{
    Canvas c(size, size);
    const float m = float(size) * 0.5f;
    const Sdf shape = hexagon(m, m, m - 1.5f);
    PlateStyle s;
    s.top = hex(0x2a4257);
    s.bottom = hex(0x0f1a24);
    s.opacity = 0.95f;
    drawPlate(c, shape, s, 0, float(size));
    c.stroke(shape, 2.5f, 1.2f, [accent](float, float) { return withAlpha(accent, 0.9f); });
    return c;
}

Canvas healthIcon(int size)
{
    Canvas c = iconPlate(size, cyan);
    const float m = float(size) * 0.5f, a = float(size) * 0.24f, b = float(size) * 0.08f;
    // The smaller of two distances is the union of the shapes, so a flat and an upright bar make
    // the cross.
    const Sdf cross = [=](float x, float y)
    { return std::min(sdRoundBox(x, y, m, m, a, b, 1), sdRoundBox(x, y, m, m, b, a, 1)); };
    c.glow(cross, 5.0f, hex(0x5dffc0), 0.6f);
    c.fill(cross, hex(0xcafff0));
    return c;
}

// Returns x, y pairs for six corners, as sdPolygon takes them. m is the centre and s the icon
// size; the last three corners are the first three mirrored through the centre. For size 36 the
// first is (21.6, 2.88).
std::vector<float> boltPoints(float m, float s)
{
    return {m + 0.10f * s, m - 0.42f * s, m - 0.22f * s, m + 0.05f * s, m - 0.02f * s, m + 0.05f * s,
            m - 0.10f * s, m + 0.42f * s, m + 0.22f * s, m - 0.05f * s, m + 0.02f * s, m - 0.05f * s};
}

Canvas energyIcon(int size, Colour accent, Colour core)
{
    Canvas c = iconPlate(size, accent);
    const std::vector<float> bolt = boltPoints(float(size) * 0.5f, float(size));
    // The points are copied into the lambda, so the shape does not depend on the local vector.
    const Sdf shape = [bolt](float x, float y) { return sdPolygon(x, y, bolt); };
    c.glow(shape, 5.0f, accent, 0.7f);
    c.fill(shape, core);
    return c;
}

// Border light, top and bottom shades are derived from the one colour, so a new card needs no
// further palette. The dark field and the two stripes are drawn over the plate.
Canvas keyCard(Colour colour)
{
    Canvas c(28, 38);
    PlateStyle s;
    s.top = mix(colour, white, 0.25f);
    s.bottom = scaled(colour, 0.45f);
    s.light = mix(colour, white, 0.7f);
    drawPlate(c, box(1, 1, 27, 37, 5), s, 0, 38);
    c.fill(box(6, 6, 22, 14, 1), hex(0x0b1116, 0.85f));
    c.fill(box(5, 20, 23, 22), hex(0xffffff, 0.6f));
    c.fill(box(5, 25, 17, 27), hex(0xffffff, 0.45f));
    return c;
}

Canvas band(int w, int h, Colour accent)
{
    Canvas c(w, h);
    const float W = float(w), H = float(h);
    c.fillAll(
        [=](float x, float y)
        {
            // Cubing keeps the middle nearly solid and drops the opacity towards both ends:
            // halfway from centre to edge it is 1 - 0.125 = 0.875, times 0.8 gives 0.7.
            const float fade = clamp01(1.0f - std::pow(std::fabs(x / W - 0.5f) * 2.0f, 3.0f));
            return withAlpha(mix(hex(0x0a1620), hex(0x050a0f), std::fabs(y / H - 0.5f) * 2.0f), 0.8f * fade);
        });
    // Two accent lines, 1.8 pixels thick, near the top and bottom edges. They fade with the
    // square, so they thin out sooner than the band: 0.75 at the halfway point.
    for (float ly : {2.0f, H - 2.0f})
        c.fill([=](float, float y) { return std::fabs(y - ly) - 0.9f; }, [=](float x, float)
               { return withAlpha(accent, clamp01(1.0f - std::pow(std::fabs(x / W - 0.5f) * 2.0f, 2.0f))); });
    return c;
}

// 0 objective done (tick), 1 secret (diamond), 2 accomplished (star), 3 failed (cross), 4 what to do
// next (an arrow: a tick would read as "done")
Canvas symbol(int kind)
{
    const int n = 64;
    Canvas c(n, n);
    const Colour accent = kind == 3 ? enemy : (kind == 1 ? gold : cyan);
    // Taking the absolute distance to a circle and subtracting 2 leaves a ring from radius 24 to
    // 28. The dark disc of radius 27 below ends under the ring, which hides its rim.
    const Sdf ring = [](float x, float y) { return std::fabs(sdCircle(x, y, 32, 32, 26)) - 2.0f; };
    c.fill([](float x, float y) { return sdCircle(x, y, 32, 32, 27); }, hex(0x07111a, 0.85f));
    c.glow(ring, 8.0f, accent, 0.6f);
    c.fill(ring, mix(accent, white, 0.3f));
    // The chain below fills this in; its last branch draws the cross for 3 and for any number not
    // listed.
    Sdf mark;
    if (kind == 0)
        mark = [](float x, float y)
        { return std::min(sdSegment(x, y, 20, 33, 28, 41), sdSegment(x, y, 28, 41, 45, 22)) - 3.0f; };
    else if (kind == 1)
        mark = [](float x, float y)
        { return (std::fabs(x - 32) + std::fabs(y - 32) * 0.8f) * 0.7071f - 9.0f; };
    else if (kind == 2)
    {
        // Ten points, 36 degrees apart, alternate between radius 17 and 7. Starting at -90 degrees
        // puts the first tip straight up, at (32, 16), because y grows downwards.
        std::vector<float> star;
        for (int i = 0; i < 10; ++i)
        {
            const float a = -1.5707963f + float(i) * 0.6283185f, r = i % 2 ? 7.0f : 17.0f;
            star.push_back(32.0f + r * std::cos(a));
            star.push_back(33.0f + r * std::sin(a));
        }
        mark = [star](float x, float y) { return sdPolygon(x, y, star); };
    }
    else if (kind == 4)
        mark = [](float x, float y)
        {
            // A shaft and two barbs that meet at the tip (44, 32). Subtracting 3 turns the thin
            // lines into round-ended strokes 6 pixels wide.
            return std::min({sdSegment(x, y, 19, 32, 44, 32), sdSegment(x, y, 33, 21, 44, 32),
                             sdSegment(x, y, 33, 43, 44, 32)}) -
                   3.0f;
        };
    else
        mark = [](float x, float y)
        { return std::min(sdSegment(x, y, 22, 22, 42, 42), sdSegment(x, y, 42, 22, 22, 42)) - 3.2f; };
    c.glow(mark, 6.0f, accent, 0.7f);
    c.fill(mark, mix(accent, white, 0.55f));
    return c;
}

// Weapon silhouettes drawn from boxes in a 128 x 48 frame, barrel to the right.
struct Part
{
    // Two opposite corners and the cut of the corners, in units of the 128 x 48 frame;
    // weaponPicture scales them.
    float x0, y0, x1, y1, chamfer;
};
struct Weapon
{
    // Also the image name in the atlas; the small versions append "Mini" and "MiniSelected" to it.
    const char* name;
    std::vector<Part> parts;
    std::vector<Part> lights; // cyan energy strips
};

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// The order here is the order in which the pictures are added.
const std::vector<Weapon>& weapons()
{
    static const std::vector<Weapon> list = {
        {"Pistol",
         {{38, 14, 92, 24, 2}, {40, 22, 56, 40, 3}, {86, 16, 98, 21, 1}, {54, 24, 62, 29, 1}},
         {{44, 17, 84, 19, 0}}},
        {"MachineGun",
         {{14, 16, 98, 26, 2},
          {98, 18, 122, 22, 1},
          {4, 18, 18, 30, 3},
          {40, 25, 50, 42, 2},
          {62, 25, 72, 38, 2},
          {30, 10, 70, 16, 2}},
         {{22, 20, 92, 22, 0}}},
        {"Shotgun",
         {{8, 18, 112, 26, 2}, {60, 26, 104, 31, 1}, {4, 20, 30, 34, 4}, {34, 26, 44, 40, 2}},
         {{36, 21, 106, 23, 0}}},
        {"GrenadeLauncher",
         {{10, 14, 84, 30, 4}, {84, 12, 116, 32, 5}, {36, 30, 48, 44, 2}, {4, 18, 16, 32, 3}},
         {{88, 20, 112, 24, 0}, {20, 20, 78, 22, 0}}},
        {"PlasmaRifle",
         {{10, 15, 104, 29, 5},
          {104, 18, 124, 26, 2},
          {44, 29, 56, 44, 2},
          {2, 18, 14, 34, 3},
          {60, 8, 88, 15, 2}},
         {{16, 20, 100, 24, 0}, {64, 10, 84, 12, 0}}},
    };
    return list;
}

// Draws the silhouette as a plate with the strips on top. lit adds the glow around the strips and
// dim switches to the greyed colours; the strips are filled in either case.
Canvas weaponPicture(const Weapon& w, float scale, bool lit, bool dim)
{
    // Fractions are cut off: scale 0.4 gives 51 x 19.
    const int cw = int(128 * scale), ch = int(48 * scale);
    Canvas c(cw, ch);
    const auto shapeOf = [&](const std::vector<Part>& parts)
    {
        return Sdf(
            [parts, scale](float x, float y)
            {
                // Starts far outside any shape, then keeps the smallest distance, which joins the
                // parts into one outline without inner borders.
                float d = 1e9f;
                for (const Part& p : parts)
                    d = std::min(d, sdChamferBox(x / scale, y / scale, (p.x0 + p.x1) * 0.5f,
                                                 (p.y0 + p.y1) * 0.5f, (p.x1 - p.x0) * 0.5f,
                                                 (p.y1 - p.y0) * 0.5f, p.chamfer));
                // The point was divided by scale to reach the frame's units, so the distance is
                // multiplied back into picture pixels. Otherwise bevel, outline and glow widths
                // would be wrong at any scale but 1.
                return d * scale;
            });
    };
    const Sdf body = shapeOf(w.parts), lights = shapeOf(w.lights);
    PlateStyle s;
    s.top = dim ? hex(0x3a4650) : hex(0x7f98ab);
    s.bottom = dim ? hex(0x1b2329) : hex(0x2a3c4b);
    s.light = dim ? hex(0x6a7884) : hex(0xd8ecf8);
    s.bevel = 1.5f * scale;
    s.outlineWidth = 1.2f;
    s.texture = 0.0f;
    drawPlate(c, body, s, 0, float(ch));
    if (lit)
        c.glow(lights, 5.0f * scale, cyan, 0.6f);
    c.fill(lights, dim ? hex(0x4b6b80) : cyanBright);
    return c;
}

Canvas miniFrame(const Weapon& w, bool selected)
{
    Canvas c(56, 28);
    PlateStyle s;
    s.top = selected ? hex(0x1f4a63) : hex(0x121c25);
    s.bottom = selected ? hex(0x0d2433) : hex(0x080e14);
    s.opacity = 0.85f;
    s.texture = 0.0f;
    drawPlate(c, box(0.5f, 0.5f, 55.5f, 27.5f, 4), s, 0, 28);
    if (selected)
        c.stroke(box(0.5f, 0.5f, 55.5f, 27.5f, 4), 0.8f, 1.3f, [](float, float) { return cyan; });
    // The 51 x 19 picture at (2, 4) leaves 3 pixels on the right and 5 below in the 56 x 28 frame.
    // A larger scale would need a larger frame.
    c.draw(weaponPicture(w, 0.4f, selected, !selected), 2, 4);
    return c;
}

Canvas powerIcon(int kind, bool enabled) // 0 EMP, 1 heal, 2 destruction
{
    const int n = 48;
    // Being disabled overrides the colour of the kind, so the plate's line turns grey together
    // with the mark.
    const Colour accent = !enabled ? hex(0x4a5660) : (kind == 2 ? enemy : (kind == 1 ? hex(0x5dffc0) : cyan));
    Canvas c = iconPlate(n, accent);
    const float m = 24.0f;
    Sdf mark;
    if (kind == 0)
        mark = [m](float x, float y)
        {
            return std::min({std::fabs(sdCircle(x, y, m, m, 13)) - 1.5f,
                             std::fabs(sdCircle(x, y, m, m, 7)) - 1.5f, sdCircle(x, y, m, m, 2.5f)});
        };
    else if (kind == 1)
        mark = [m](float x, float y)
        { return std::min(sdRoundBox(x, y, m, m, 11, 4, 1), sdRoundBox(x, y, m, m, 4, 11, 1)); };
    else
    {
        // Sixteen points, 22.5 degrees apart, alternate between radius 15 and 6, which gives a
        // burst with eight spikes.
        std::vector<float> burst;
        for (int i = 0; i < 16; ++i)
        {
            const float a = float(i) * 0.3926991f, r = i % 2 ? 6.0f : 15.0f;
            burst.push_back(m + r * std::cos(a));
            burst.push_back(m + r * std::sin(a));
        }
        mark = [burst](float x, float y) { return sdPolygon(x, y, burst); };
    }
    if (enabled)
        c.glow(mark, 6.0f, accent, 0.7f);
    c.fill(mark, enabled ? mix(accent, white, 0.5f) : hex(0x56616b));
    return c;
}
} // namespace

// Fills two atlases and writes each one once its last picture has been added. The strings are the
// image names, so renaming one affects whatever looks it up.
void writeIngamePictures(const std::string& dir, const Fonts& fonts)
{
    Atlas hud("TarvekIngame");
    hud.add("FloatingBarBack", barBack(42, 9));
    // The fill is 4 smaller than its socket both ways, leaving a rim of 2 when centred. The big
    // bars are 212 x 10 in 220 x 18, a rim of 4. Resize socket and fill together.
    hud.add("FloatingBarBlue", barFill(38, 5, cyanBright, cyanDeep, 0.0f));
    hud.add("HealthBarBack", barBack(220, 18));
    hud.add("HealthBar", barFill(212, 10, hex(0x9dffd8), hex(0x1f9a6e), 8.0f));
    hud.add("CEBarBack", barBack(220, 18));
    hud.add("CEBar", barFill(212, 10, cyanBright, cyanDeep, 8.0f));
    hud.add("HealthIcon", healthIcon(36));
    hud.add("CEIcon", energyIcon(36, cyan, cyanBright));
    hud.add("CardRed", keyCard(hex(0xe0402a)));
    hud.add("CardGreen", keyCard(hex(0x38c060)));
    hud.add("NoticeBand", band(512, 72, cyan));
    hud.add("FailedBand", band(512, 72, enemy));
    hud.add("ObjectiveSymbol", symbol(0));
    hud.add("SecretSymbol", symbol(1));
    hud.add("AccomplishSymbol", symbol(2));
    hud.add("FailedSymbol", symbol(3));
    hud.add("NextSymbol", symbol(4));
    Canvas panel(96, 96);
    PlateStyle s;
    s.top = hex(0x1a2a39);
    s.bottom = hex(0x0a121a);
    s.opacity = 0.8f;
    drawPlate(panel, box(0.5f, 0.5f, 95.5f, 95.5f, 10), s, 0, 96);
    panel.stroke(box(0.5f, 0.5f, 95.5f, 95.5f, 10), 3.0f, 1.0f,
                 [](float, float) { return withAlpha(cyan, 0.6f); });
    hud.addNineSlice("HudPanel", panel, 16);
    hud.write(dir);

    Atlas arms("TarvekWeapons");
    for (const Weapon& w : weapons())
    {
        arms.add(w.name, weaponPicture(w, 1.0f, true, false));
        arms.add(std::string(w.name) + "Mini", miniFrame(w, false));
        arms.add(std::string(w.name) + "MiniSelected", miniFrame(w, true));
    }
    // The position in this list is the kind passed to powerIcon, so the order must match its 0, 1,
    // 2.
    const char* powers[] = {"EMP", "Heal", "Destruction"};
    for (int i = 0; i < 3; ++i)
    {
        arms.add(std::string(powers[i]) + "Enabled", powerIcon(i, true));
        arms.add(std::string(powers[i]) + "Disabled", powerIcon(i, false));
    }
    arms.write(dir);
    (void)fonts;
}

} // namespace GuiGen
