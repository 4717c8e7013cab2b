// The look's palette and its building blocks: bevelled steel plates with cyan accents.
#pragma once
#include "Canvas.h"

namespace GuiGen
{

namespace Palette
{
const Colour night = hex(0x05090e);
const Colour steelDark = hex(0x0d1620);
const Colour steel = hex(0x1c2c3b);
const Colour steelMid = hex(0x2b4257);
const Colour steelLight = hex(0x46667f);
const Colour rim = hex(0x8fb3cc);
const Colour shadow = hex(0x02050a);
const Colour cyan = hex(0x2fd4ff);
const Colour cyanBright = hex(0xb4f3ff);
const Colour cyanDeep = hex(0x0b7fa8);
const Colour enemy = hex(0xff5424);
const Colour enemyBright = hex(0xffb08a);
const Colour gold = hex(0xffc95a);
const Colour text = hex(0xd6ecf7);
const Colour white = hex(0xffffff);
} // namespace Palette

struct PlateStyle
{
    Colour top = Palette::steelMid;
    Colour bottom = Palette::steel;
    float bevel = 2.0f;          // width of the lit/shaded rim
    float bevelStrength = 0.75f; // how far the rim goes towards light/shadow
    Colour light = Palette::rim;
    Colour dark = Palette::shadow;
    Colour outline = Palette::shadow;
    float outlineWidth = 1.0f;
    bool sunken = false;    // light from below-right instead of above-left
    float texture = 0.035f; // brushed-metal grain
    float opacity = 1.0f;
    uint32_t seed = 1;
};

// Fills the shape as a bevelled plate; `top`/`bottom` span rows y0..y1.
void drawPlate(Canvas& canvas, const Sdf& shape, const PlateStyle& style, float y0, float y1);

} // namespace GuiGen
