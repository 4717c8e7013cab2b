/*
 * Colours a shape pixel by pixel from its signed distance: a vertical gradient with grain, then a
 * rim lit by the direction its edge faces, then the outline over both.
 */
#include "Style.h"

#include <cmath>

namespace GuiGen
{

void drawPlate(Canvas& canvas, const Sdf& shape, const PlateStyle& s, float y0, float y1)
{
    // A unit vector towards the light, with y growing downwards, so its dot product with the unit
    // edge normal stays within -1..1.
    const float lx = s.sunken ? 0.6f : -0.6f, ly = s.sunken ? 0.8f : -0.8f;
    canvas.fill(shape,
                [&](float x, float y)
                {
                    const float t = clamp01((y - y0) / std::max(1.0f, y1 - y0));
                    Colour c = mix(s.top, s.bottom, t);
                    const float grain = (fbm(x * 0.15f, y * 2.5f, s.seed, 3) - 0.5f) * 2.0f * s.texture;
                    c = scaled(c, 1.0f + grain);
                    const float d = shape(x, y);
                    // Same bound at which `band` leaves 0: with bevel 2 it is 0 at d = -3 and 1 at
                    // d = -2, so pixels deeper inside skip four shape evaluations.
                    if (d > -s.bevel - 1.0f)
                    {
                        const float e = 0.5f;
                        float nx = shape(x + e, y) - shape(x - e, y);
                        float ny = shape(x, y + e) - shape(x, y - e);
                        const float len = std::sqrt(nx * nx + ny * ny);
                        if (len > 1e-4f)
                        {
                            nx /= len;
                            ny /= len;
                            const float lit = nx * lx + ny * ly;
                            const float band = clamp01(d + s.bevel + 1.0f);
                            c = mix(c, lit > 0 ? s.light : s.dark, std::fabs(lit) * s.bevelStrength * band);
                        }
                    }
                    if (s.outlineWidth > 0.0f)
                        c = mix(c, s.outline, clamp01(d + s.outlineWidth + 0.5f));
                    c.a = s.opacity;
                    return c;
                });
}

} // namespace GuiGen
