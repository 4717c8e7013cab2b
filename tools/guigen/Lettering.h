// Styled words: gradient-filled letters with an outline, a drop shadow and a glow.
#pragma once
#include "Text.h"

namespace GuiGen
{

struct LetterStyle
{
    int pixelSize = 32;
    float tracking = 0.0f;
    Colour top = hex(0xffffff);
    Colour bottom = hex(0xa8c4d6);
    Colour outline = hex(0x02060a);
    float outlineWidth = 2.0f;
    Colour glow = hex(0x2fd4ff);
    int glowRadius = 0; // 0: no glow
    float glowStrength = 0.8f;
    int shadowOffset = 2;
    int padding = 6; // transparent border around the letters
};

// Renders the line into a canvas just large enough for it (plus the padding).
Canvas lettering(const Font& font, const std::string& utf8, const LetterStyle& style);
// Draws the line with its top-left at (x, y) of an existing canvas; returns the width used.
int drawLettering(Canvas& canvas, int x, int y, const Font& font, const std::string& utf8,
                  const LetterStyle& style);
// Size that `lettering` would produce.
int letteringWidth(const Font& font, const std::string& utf8, const LetterStyle& style);

} // namespace GuiGen
