// The widget skin: frames, buttons, lists, scrollbars, radio buttons, cursors.
#include "Atlas.h"
#include "Sheets.h"
#include "Style.h"

#include <cmath>

namespace GuiGen
{

namespace
{
using namespace Palette;

// Draws the pieces of the widget skin, each on its own small canvas, and packs them into the
// "TarvekLook" atlas. Shapes are signed distance functions, negative inside, so min joins two
// shapes, max intersects them and subtracting a number thickens them. Most pieces lay down a plate
// first and then put cyan lines and glows over it, with a state or flag choosing the colours.
// writeSkin calls the drawing functions, names the results, gives slice borders and cursor offsets
// that must fit the drawn geometry, and writes the atlas last.
Sdf chamferBox(float x0, float y0, float x1, float y1, float chamfer)
{
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    // Captured by value, because the returned function outlives these locals.
    return [=](float x, float y) { return sdChamferBox(x, y, cx, cy, hx, hy, chamfer); };
}

// Takes edges instead of the centre and half size that sdRoundBox wants: edges 1.5 to 46.5 across
// become centre 24 and half width 22.5.
Sdf roundBox(float x0, float y0, float x1, float y1, float radius)
{
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    return [=](float x, float y) { return sdRoundBox(x, y, cx, cy, hx, hy, radius); };
}

// Turns one colour into a Paint for calls that expect a function of the position. The copy in the
// closure lets callers pass a temporary such as withAlpha(...).
Paint solid(Colour c)
{
    return [c](float, float) { return c; };
}

// Cyan brackets at the four corners of a chamfered panel, `length` pixels long.
void cornerBrackets(Canvas& c, const Sdf& shape, float inset, float length, Colour colour)
{
    const float w = float(c.width()), h = float(c.height());
    // The stroke runs round the whole outline; its paint hides everything but the corners.
    Canvas layer(c.width(), c.height());
    layer.stroke(shape, inset, 1.6f,
                 [=](float x, float y)
                 {
                     // Distances to the nearest vertical and horizontal canvas edge. Their sum
                     // stays constant along a 45 degree chamfer, so the cut corner is lit evenly.
                     const float dx = std::min(x, w - x), dy = std::min(y, h - y);
                     // With length = 24 the line is full up to a sum of 21 and gone at 24.
                     const float near = clamp01((length - (dx + dy)) / 3.0f);
                     // Scales the alpha the caller chose instead of replacing it.
                     return withAlpha(colour, colour.a * near);
                 });
    c.draw(layer, 0, 0);
}

// A large window or panel body cut into nine pieces.
Canvas panel(int size, float chamfer, Colour top, Colour bottom, float opacity, uint32_t seed, bool brackets)
{
    Canvas c(size, size);
    const float s = float(size);
    // The outline sits half a pixel inside the canvas on all sides.
    const Sdf shape = chamferBox(0.5f, 0.5f, s - 0.5f, s - 0.5f, chamfer);
    PlateStyle style;
    style.top = top;
    style.bottom = bottom;
    style.opacity = opacity;
    style.bevel = 2.5f;
    style.seed = seed;
    drawPlate(c, shape, style, 0, s);
    // A thin inner rule and cyan corner brackets.
    c.stroke(shape, 5.0f, 1.0f, solid(withAlpha(steelLight, 0.45f)));
    // The length grows with the chamfer, so the arms reach beyond the cut corner: 24 for the
    // window's chamfer of 12, 20 for the panel's 8.
    if (brackets)
        cornerBrackets(c, shape, 2.5f, chamfer + 12.0f, withAlpha(cyan, 0.95f));
    return c;
}

// Shared by button and closeButton. button has a case for each value, while closeButton only tells
// Normal and Pushed from the rest, and writeSkin requests no disabled close button.
enum class ButtonState
{
    Normal,
    Hover,
    Pushed,
    Disabled
};

Canvas button(ButtonState state)
{
    const int w = 64, h = 34;
    Canvas c(w, h);
    const Sdf shape = chamferBox(0.5f, 0.5f, float(w) - 0.5f, float(h) - 0.5f, 6.0f);
    // Fields that a case below does not set keep their PlateStyle defaults, such as light for
    // Normal and Pushed.
    PlateStyle s;
    s.seed = 7;
    switch (state)
    {
    case ButtonState::Normal:
        s.top = hex(0x2e4a61);
        s.bottom = hex(0x142230);
        break;
    case ButtonState::Hover:
        s.top = hex(0x3a6482);
        s.bottom = hex(0x1a3144);
        s.light = cyanBright;
        break;
    // Pushed turns the gradient round, dark above light, to go with the sunken bevel.
    case ButtonState::Pushed:
        s.top = hex(0x0e1822);
        s.bottom = hex(0x1d3347);
        s.sunken = true;
        break;
    case ButtonState::Disabled:
        s.top = hex(0x252d35);
        s.bottom = hex(0x1a2028);
        s.light = hex(0x4a545d);
        s.bevelStrength = 0.5f;
        break;
    }
    drawPlate(c, shape, s, 0, float(h));
    // The energy strip along the bottom edge tells the states apart at a glance.
    const float strip = state == ButtonState::Disabled ? 0.0f : state == ButtonState::Normal ? 0.55f : 1.0f;
    // A disabled button has strip = 0 and gets no energy line at all.
    if (strip > 0.0f)
    {
        // The strip is centred on y = 29 of 34, inside the 10 pixel border that writeSkin passes
        // for the buttons, so stretching the middle does not thicken it.
        const float y = float(h) - 5.0f;
        c.fill([=](float, float yy) { return std::fabs(yy - y) - 0.9f; },
               withAlpha(state == ButtonState::Normal ? cyanDeep : cyan, strip));
        if (state != ButtonState::Normal)
            c.glow([=](float, float yy) { return std::fabs(yy - y) - 0.5f; }, 5.0f, cyan, 0.35f);
    }
    if (state == ButtonState::Hover || state == ButtonState::Pushed)
        c.stroke(shape, 0.8f, 1.2f, solid(withAlpha(cyan, 0.8f)));
    return c;
}

Canvas titlebar()
{
    const int w = 128, h = 30;
    Canvas c(w, h);
    // The chamfered box reaches from y = 0.5 to 37.5, beyond the 30 pixel canvas. Cutting it at y
    // = 30 removes the lower chamfers, which only start at 29.5.
    const Sdf body = [=](float x, float y)
    {
        // Chamfered top corners, square bottom.
        return std::max(sdChamferBox(x, y, float(w) * 0.5f, float(h) * 0.5f + 4.0f, float(w) * 0.5f - 0.5f,
                                     float(h) * 0.5f + 3.5f, 8.0f),
                        y - float(h));
    };
    PlateStyle s;
    s.top = hex(0x355672);
    s.bottom = hex(0x142231);
    s.seed = 3;
    drawPlate(c, body, s, 0, float(h));
    // Glowing rule under the caption.
    const float y = float(h) - 2.0f;
    c.fill([=](float, float yy) { return std::fabs(yy - y) - 1.0f; }, cyan);
    c.glow([=](float, float yy) { return std::fabs(yy - y) - 1.0f; }, 6.0f, cyan, 0.45f);
    // Slanted marks at the left end.
    for (int i = 0; i < 3; ++i)
    {
        // The marks start at x = 5, 9 and 13 and fade from 0.9 to 0.4. The last one ends near x =
        // 17, within the 26 pixel end piece set in writeSkin; a further mark or wider spacing has
        // to stay below that.
        const float x0 = 5.0f + float(i) * 4.0f;
        c.fill([=](float x, float yy) { return sdSegment(x, yy, x0 + 3, 9, x0, 20) - 0.9f; },
               withAlpha(cyan, 0.9f - float(i) * 0.25f));
    }
    return c;
}

// Pushed reverses the plate's gradient and sinks it, while Hover keeps the normal plate. Both
// change the cross from cyan to the enemy colour and add a glow.
Canvas closeButton(ButtonState state)
{
    Canvas c(20, 20);
    const Sdf shape = chamferBox(0.5f, 0.5f, 19.5f, 19.5f, 4.0f);
    PlateStyle s;
    s.top = state == ButtonState::Pushed ? hex(0x10161d) : hex(0x2a3f52);
    s.bottom = state == ButtonState::Pushed ? hex(0x22303d) : hex(0x131d27);
    s.sunken = state == ButtonState::Pushed;
    drawPlate(c, shape, s, 0, 20);
    const Colour x = state == ButtonState::Normal ? withAlpha(cyan, 0.85f) : enemy;
    const Sdf cross = [](float px, float py)
    { return std::min(sdSegment(px, py, 6, 6, 14, 14), sdSegment(px, py, 14, 6, 6, 14)) - 1.1f; };
    c.fill(cross, x);
    if (state != ButtonState::Normal)
        c.glow(cross, 4.0f, enemy, 0.5f);
    return c;
}

Canvas arrowButton(float angle, bool hover)
{
    const int n = 14;
    Canvas c(n, n);
    const Sdf shape = chamferBox(0.5f, 0.5f, float(n) - 0.5f, float(n) - 0.5f, 3.0f);
    PlateStyle s;
    s.top = hover ? hex(0x3a6482) : hex(0x2a4256);
    s.bottom = hover ? hex(0x1a3144) : hex(0x121e2a);
    s.bevel = 1.5f;
    drawPlate(c, shape, s, 0, float(n));
    // Triangle pointing along `angle` (0 = right).
    const float ca = std::cos(angle), sa = std::sin(angle), m = float(n) * 0.5f;
    // Flat list of x, y pairs, as sdPolygon takes it.
    std::vector<float> tri;
    // Tip first, then the two base corners, relative to the centre and pointing right.
    const float pts[3][2] = {{3.2f, 0.0f}, {-2.2f, -3.4f}, {-2.2f, 3.4f}};
    for (const auto& p : pts)
    {
        // Rotation about the centre m = 7. As y grows downwards, positive angles turn clockwise:
        // at a quarter turn the tip (3.2, 0) lands at (7, 10.2) and the arrow points down.
        tri.push_back(m + p[0] * ca - p[1] * sa);
        tri.push_back(m + p[0] * sa + p[1] * ca);
    }
    const Sdf arrow = [tri](float x, float y) { return sdPolygon(x, y, tri); };
    c.fill(arrow, hover ? cyanBright : withAlpha(cyan, 0.85f));
    return c;
}

Canvas track(bool horizontal)
{
    // The 7 pixel end pieces used in writeSkin are half of thick and hold the rounded corners of
    // radius 4, leaving 34 of the 48 pixels to stretch.
    const int len = 48, thick = 14;
    const int w = horizontal ? len : thick, h = horizontal ? thick : len;
    Canvas c(w, h);
    const Sdf groove = roundBox(1.5f, 1.5f, float(w) - 1.5f, float(h) - 1.5f, 4.0f);
    PlateStyle s;
    s.top = hex(0x060b10);
    s.bottom = hex(0x0c141c);
    s.sunken = true;
    s.light = hex(0x3a5468);
    s.bevel = 1.5f;
    s.opacity = 0.95f;
    drawPlate(c, groove, s, 0, float(h));
    return c;
}

Canvas thumb(bool horizontal, bool hover)
{
    // Same thickness as the track, so the two line up across the bar.
    const int len = 32, thick = 14;
    const int w = horizontal ? len : thick, h = horizontal ? thick : len;
    Canvas c(w, h);
    const Sdf shape = roundBox(1.0f, 1.0f, float(w) - 1.0f, float(h) - 1.0f, 5.0f);
    PlateStyle s;
    s.top = hover ? hex(0x4f7c9c) : hex(0x3b5d77);
    s.bottom = hover ? hex(0x22435a) : hex(0x1b3041);
    s.bevel = 1.8f;
    drawPlate(c, shape, s, 0, float(h));
    // Energy line along the thumb.
    const float mid = float(horizontal ? h : w) * 0.5f;
    // One function serves both directions by swapping the axes. The line runs from 5 to 27 of the
    // 32 pixels, so it crosses the whole stretched middle part and stays unbroken at any thumb
    // length.
    const Sdf line = [=](float x, float y)
    {
        const float along = horizontal ? x : y, across = horizontal ? y : x;
        return std::max(std::fabs(across - mid) - 0.8f,
                        std::fabs(along - float(len) * 0.5f) - (float(len) * 0.5f - 5.0f));
    };
    c.fill(line, hover ? cyanBright : cyan);
    c.glow(line, 3.0f, cyan, hover ? 0.6f : 0.3f);
    return c;
}

Canvas radio(int kind) // 0 normal, 1 hover, 2 mark
{
    Canvas c(20, 20);
    // The mark is only the dot, on a transparent canvas. It has the size and centre of the socket
    // below, so the two match when laid over each other.
    if (kind == 2)
    {
        const Sdf dot = [](float x, float y) { return sdCircle(x, y, 10, 10, 3.6f); };
        c.glow(dot, 5.0f, cyan, 0.8f);
        // The bright spot is centred at (9, 9), one pixel up and left of the dot's middle, which
        // makes it look rounded.
        c.fill(dot, [](float x, float y)
               { return mix(cyanBright, cyan, clamp01(std::hypot(x - 9, y - 9) / 4.0f)); });
        return c;
    }
    const Sdf socket = [](float x, float y) { return sdCircle(x, y, 10, 10, 8.5f); };
    PlateStyle s;
    s.top = hex(0x070c12);
    s.bottom = hex(0x121d28);
    s.sunken = true;
    s.light = kind == 1 ? cyan : hex(0x5f7f96);
    s.bevel = 2.0f;
    s.bevelStrength = 0.9f;
    drawPlate(c, socket, s, 0, 20);
    if (kind == 1)
        c.stroke(socket, 0.6f, 1.0f, solid(withAlpha(cyan, 0.8f)));
    return c;
}

Canvas header(bool hover)
{
    Canvas c(32, 24);
    PlateStyle s;
    s.top = hover ? hex(0x3a6482) : hex(0x2b4459);
    s.bottom = hover ? hex(0x1a3144) : hex(0x15222f);
    s.bevel = 1.2f;
    s.outlineWidth = 0.0f;
    // A constant distance of -10 puts every pixel deep inside the shape, past the 1.2 pixel bevel.
    // The plate therefore fills the canvas to its edges without corners or rim, and neighbouring
    // headers can join without a gap.
    drawPlate(
        c, [](float, float) { return -10.0f; }, s, 0, 24);
    c.fill([](float, float y) { return std::fabs(y - 22.5f) - 0.8f; }, withAlpha(cyan, hover ? 1.0f : 0.6f));
    return c;
}

Canvas sortArrow(bool up)
{
    Canvas c(10, 8);
    // Three x, y pairs: the up arrow has its tip at (5, 1), the down arrow at (5, 7).
    const std::vector<float> tri =
        up ? std::vector<float>{5, 1, 9, 7, 1, 7} : std::vector<float>{1, 1, 9, 1, 5, 7};
    c.fill([tri](float x, float y) { return sdPolygon(x, y, tri); }, cyan);
    return c;
}

Canvas comboButton(bool hover)
{
    Canvas c(28, 28);
    const Sdf shape = chamferBox(0.5f, 0.5f, 27.5f, 27.5f, 5.0f);
    PlateStyle s;
    s.top = hover ? hex(0x3a6482) : hex(0x2b4459);
    s.bottom = hover ? hex(0x1a3144) : hex(0x121e2a);
    drawPlate(c, shape, s, 0, 28);
    // Two strokes meeting at (14, 17) form a V; the 1.3 is half their thickness.
    const Sdf chevron = [](float x, float y)
    { return std::min(sdSegment(x, y, 8, 11, 14, 17), sdSegment(x, y, 14, 17, 20, 11)) - 1.3f; };
    c.fill(chevron, hover ? cyanBright : cyan);
    if (hover)
        c.glow(chevron, 4.0f, cyan, 0.5f);
    return c;
}

Canvas inset()
{
    Canvas c(48, 48);
    const Sdf shape = chamferBox(0.5f, 0.5f, 47.5f, 47.5f, 4.0f);
    PlateStyle s;
    s.top = hex(0x060b11);
    s.bottom = hex(0x0b131b);
    s.sunken = true;
    s.light = hex(0x4f6e86);
    s.bevel = 2.0f;
    s.opacity = 0.93f;
    s.texture = 0.0f;
    drawPlate(c, shape, s, 0, 48);
    c.stroke(shape, 0.5f, 1.0f, solid(withAlpha(cyanDeep, 0.7f)));
    return c;
}

// Arrow pointer with its tip at (1, 1).
Canvas arrowCursor()
{
    Canvas c(32, 32);
    // Seven corners as x, y pairs, starting at the tip and running down the left side, round the
    // tail and back along the right.
    const std::vector<float> pts = {1.5f,  1.5f,  1.5f,  22.0f, 7.0f,  17.0f, 11.0f,
                                    26.0f, 14.5f, 24.5f, 10.8f, 15.8f, 18.0f, 15.8f};
    const Sdf shape = [pts](float x, float y) { return sdPolygon(x, y, pts); };
    // Drawn before the plate, which then covers the part of the glow inside the arrow.
    c.glow(shape, 4.0f, cyan, 0.35f);
    PlateStyle s;
    s.top = hex(0xe8fbff);
    s.bottom = hex(0x5cc8ec);
    s.light = white;
    s.dark = hex(0x1a6f96);
    s.bevel = 1.0f;
    s.bevelStrength = 0.5f;
    s.outline = hex(0x02080d);
    s.outlineWidth = 1.3f;
    s.texture = 0.0f;
    // 26 is the lowest point of the outline, not the canvas height of 32.
    drawPlate(c, shape, s, 0, 26);
    return c;
}

// Aiming reticle, centred; `energy` adds the ring shown while the aim rests on an energy source.
Canvas reticle(bool energy)
{
    Canvas c(32, 32);
    const float m = 16.0f;
    const Colour main = energy ? cyanBright : cyan;
    // Taking the absolute distance to the circle turns the disc into a ring of radius 8, 1.8
    // pixels thick.
    const Sdf ring = [=](float x, float y) { return std::fabs(sdCircle(x, y, m, m, 8.0f)) - 0.9f; };
    const Sdf ticks = [=](float x, float y)
    {
        // Larger than any distance on the canvas, so the first tick replaces it.
        float d = 1e9f;
        d = std::min(d, sdSegment(x, y, m, 2.5f, m, 7.0f));
        d = std::min(d, sdSegment(x, y, m, 25.0f, m, 29.5f));
        d = std::min(d, sdSegment(x, y, 2.5f, m, 7.0f, m));
        d = std::min(d, sdSegment(x, y, 25.0f, m, 29.5f, m));
        return d - 1.0f;
    };
    const Sdf dot = [=](float x, float y) { return sdCircle(x, y, m, m, 1.4f); };
    // Dark copies, grown by 1.2 pixels, keep the reticle visible on bright ground. All three come
    // before the coloured fills, otherwise the shadow of one part would darken its neighbour.
    for (const Sdf* shape : {&ring, &ticks, &dot})
        c.fill([shape](float x, float y) { return (*shape)(x, y) - 1.2f; }, withAlpha(shadow, 0.7f));
    c.fill(ring, main);
    c.fill(ticks, main);
    c.fill(dot, energy ? white : cyanBright);
    if (energy)
    {
        // Four arcs of an outer ring.
        const Sdf arcs = [=](float x, float y)
        {
            // The eighth of a turn added here puts the arcs on the diagonals, between the ticks.
            const float a = std::atan2(y - m, x - m) + 0.785398f;
            // Adding a full turn keeps the fmod argument positive, as fmod keeps the sign. seg is
            // the angle from the nearest tick axis: 0 straight right, 0.785 on the diagonal.
            const float seg = std::fabs(std::fmod(a + 6.2831853f, 1.5707963f) - 0.785398f);
            // Multiplying by the radius 13 turns the angle into pixels. On an axis the term is
            // 6.5, outside; on the diagonal it is about -3.7, inside. Each arc thus spans some 16
            // degrees either side of its diagonal.
            return std::max(std::fabs(sdCircle(x, y, m, m, 13.0f)) - 1.1f, (0.5f - seg) * 13.0f);
        };
        c.glow(arcs, 4.0f, cyan, 0.7f);
        c.fill(arcs, cyanBright);
        c.glow(ring, 4.0f, cyan, 0.5f);
    }
    return c;
}

Canvas textBar()
{
    Canvas c(9, 20);
    const Sdf beam = [](float x, float y)
    {
        // A stem and two serifs, symmetrical about x = 4.5.
        return std::min({sdSegment(x, y, 4.5f, 2, 4.5f, 18), sdSegment(x, y, 1.5f, 1.5f, 7.5f, 1.5f),
                         sdSegment(x, y, 1.5f, 18.5f, 7.5f, 18.5f)}) -
               0.7f;
    };
    // The shadow is the same beam grown by one pixel and has to be drawn first.
    c.fill([beam](float x, float y) { return beam(x, y) - 1.0f; }, withAlpha(shadow, 0.8f));
    c.fill(beam, cyanBright);
    return c;
}

Canvas plain(int w, int h, Colour colour)
{
    Canvas c(w, h);
    c.fillAll(solid(colour));
    return c;
}
} // namespace

void writeSkin(const std::string& dir)
{
    Atlas atlas("TarvekLook");
    // The last number is the slice border. For the nine-slice pieces it exceeds the chamfer (18
    // over 12 here, 14 over 8 for Panel, 8 over 4 for Inset, 10 over 6 for the buttons), so the
    // cut corners are not stretched. Raise it along with a larger chamfer.
    atlas.addNineSlice("Window", panel(96, 12.0f, hex(0x1a2a39), hex(0x0b131b), 0.94f, 11, true), 18);
    atlas.addNineSlice("Panel", panel(64, 8.0f, hex(0x1d2f40), hex(0x0e1822), 0.86f, 12, true), 14);
    atlas.addNineSlice("Inset", inset(), 8);
    atlas.addNineSlice("ButtonNormal", button(ButtonState::Normal), 10);
    atlas.addNineSlice("ButtonHover", button(ButtonState::Hover), 10);
    atlas.addNineSlice("ButtonPushed", button(ButtonState::Pushed), 10);
    atlas.addNineSlice("ButtonDisabled", button(ButtonState::Disabled), 10);
    atlas.addThreeSlice("Titlebar", titlebar(), 26, true);
    atlas.add("CloseNormal", closeButton(ButtonState::Normal));
    atlas.add("CloseHover", closeButton(ButtonState::Hover));
    atlas.add("ClosePushed", closeButton(ButtonState::Pushed));
    // The final flag gives the direction of the cut and has to agree with the one passed to track
    // or thumb.
    atlas.addThreeSlice("HScrollTrack", track(true), 7, true);
    atlas.addThreeSlice("VScrollTrack", track(false), 7, false);
    atlas.addThreeSlice("HScrollThumbNormal", thumb(true, false), 7, true);
    atlas.addThreeSlice("HScrollThumbHover", thumb(true, true), 7, true);
    atlas.addThreeSlice("VScrollThumbNormal", thumb(false, false), 7, false);
    atlas.addThreeSlice("VScrollThumbHover", thumb(false, true), 7, false);
    const float pi = 3.14159265f;
    const struct
    {
        const char* name;
        float angle;
    } arrows[] = {
        {"ScrollRight", 0.0f}, {"ScrollDown", pi * 0.5f}, {"ScrollLeft", pi}, {"ScrollUp", pi * 1.5f}};
    for (const auto& a : arrows)
    {
        atlas.add(std::string(a.name) + "Normal", arrowButton(a.angle, false));
        atlas.add(std::string(a.name) + "Hover", arrowButton(a.angle, true));
    }
    atlas.add("RadioNormal", radio(0));
    atlas.add("RadioHover", radio(1));
    atlas.add("RadioMark", radio(2));
    atlas.add("HeaderNormal", header(false));
    atlas.add("HeaderHover", header(true));
    atlas.add("HeaderSplitter", plain(2, 24, withAlpha(cyanDeep, 0.9f)));
    atlas.add("SortUp", sortArrow(true));
    atlas.add("SortDown", sortArrow(false));
    atlas.add("ComboButtonNormal", comboButton(false));
    atlas.add("ComboButtonHover", comboButton(true));
    atlas.add("EditCaret", plain(2, 16, cyanBright));
    atlas.add("TextSelectionBrush", plain(8, 8, white));
    Canvas selection(16, 16);
    selection.fillAll([](float, float y)
                      { return withAlpha(mix(hex(0x3fdcff), hex(0x1589b8), y / 16.0f), 0.6f); });
    atlas.add("ListboxSelectionBrush", selection);
    atlas.add("GenericBrush", plain(4, 4, white));
    // The offsets are the negated hot spot: the tip at (1, 1) here, the centre (16, 16) for the
    // reticles and the middle of the beam for the text bar. Moving a drawing within its canvas
    // means changing them too.
    atlas.add("MouseArrow", arrowCursor(), -1, -1);
    atlas.add("MouseTarget", reticle(false), -16, -16);
    atlas.add("MouseTargetCE", reticle(true), -16, -16);
    atlas.add("MouseTextBar", textBar(), -4, -10);
    // Comes last, once every piece has been added.
    atlas.write(dir);
}

} // namespace GuiGen
