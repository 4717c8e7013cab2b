// The world of the game at dusk, as the front-end pictures show it: a hazy sky over a lit
// horizon, a planet, a skyline of towers and a grid plain; enemy lights glow orange-red
// among the towers.
#pragma once
#include "Canvas.h"
#include "Style.h"

namespace GuiGen
{

struct SceneOptions
{
    float horizon = 0.64f;   // fraction of the height
    float brightness = 1.0f; // overall light of sky and glow
    Colour skyHorizon = hex(0x0c3447);
    Colour horizonLight = Palette::cyan;
    bool planet = true;
    bool grid = true;
    bool enemies = true;
    uint32_t seed = 1;
};

Canvas scene(int width, int height, const SceneOptions& options);

// The hero seen from behind, a dark figure with a cyan rim light, standing at (footX, footY).
void drawHero(Canvas& c, float footX, float footY, float height);

} // namespace GuiGen
