/*
 * Draws styled text by stacking effects made from one glyph mask: glow, shadow, outline, then the
 * gradient face on top. The mask is first padded on all sides, since the effects grow beyond the
 * letters. A caller can draw onto an existing canvas or get a new one cut to the padded size.
 */
#include "Lettering.h"

namespace GuiGen
{

namespace
{
// Places the glyph mask inside a mask with room for the outline, glow and shadow.
Mask framed(const Mask& text, int border)
{
    Mask out(text.width + 2 * border, text.height + 2 * border);
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x)
            out.ref(x + border, y + border) = text.at(x, y);
    return out;
}
} // namespace

int letteringWidth(const Font& font, const std::string& utf8, const LetterStyle& s)
{
    return font.measure(utf8, s.pixelSize, s.tracking) + 2 + 2 * s.padding;
}

int drawLettering(Canvas& canvas, int x, int y, const Font& font, const std::string& utf8,
                  const LetterStyle& s)
{
    int baseline = 0;
    const Mask glyphs = font.render(utf8, s.pixelSize, s.tracking, &baseline);
    const int border = s.padding;
    const Mask text = framed(glyphs, border);
    // The gradient spans the glyph mask without its padding, so changing the padding does not
    // shift the colours.
    const float top = float(y + border), height = float(glyphs.height);
    if (s.glowRadius > 0)
        canvas.addMask(blurred(dilated(text, 1.0f), s.glowRadius), x, y, s.glow, s.glowStrength);
    // The shadow is cast from this wider shape, so it matches the outlined letters.
    const Mask outline = s.outlineWidth > 0.0f ? dilated(text, s.outlineWidth) : text;
    if (s.shadowOffset > 0)
        canvas.drawMask(blurred(outline, 2), x + s.shadowOffset, y + s.shadowOffset,
                        [](float, float) { return hex(0x000000, 0.75f); });
    if (s.outlineWidth > 0.0f)
        canvas.drawMask(outline, x, y, [&](float, float) { return s.outline; });
    canvas.drawMask(text, x, y,
                    [&](float, float py)
                    {
                        const float t = clamp01((py - top) / height);
                        // A bright band a little above the middle gives the letters a metallic sheen.
                        const float sheen = smoothstep(0.38f, 0.5f, t) * (1.0f - smoothstep(0.5f, 0.62f, t));
                        return mix(mix(s.top, s.bottom, t), s.top, sheen * 0.6f);
                    });
    return text.width;
}

Canvas lettering(const Font& font, const std::string& utf8, const LetterStyle& s)
{
    int baseline = 0;
    const Mask glyphs = font.render(utf8, s.pixelSize, s.tracking, &baseline);
    // Matches the padded mask exactly; padding must therefore be large enough for glow, outline
    // and shadow offset, or they are cut off.
    Canvas canvas(glyphs.width + 2 * s.padding, glyphs.height + 2 * s.padding);
    drawLettering(canvas, 0, 0, font, utf8, s);
    return canvas;
}

} // namespace GuiGen
