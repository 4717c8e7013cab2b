/*
 * Turns a line of UTF-8 text into a coverage mask with FreeType. One layout pass walks the decoded
 * code points and hands each rendered glyph with its pen position to a callback. Measuring and
 * rendering both run that pass, so the mask is sized from the same positions the glyphs are drawn
 * at. The pixel size is state of the shared face, so both set it before using any metrics, and one
 * Font cannot serve two threads at once.
 */
#include "Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace GuiGen
{

std::u32string decodeUtf8(const std::string& text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a character. 0xC3 >> 5 is 6, so one byte follows.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, which the loop below would read
        // past.
        if (extra < 0 || i + size_t(extra) >= text.size())
        {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // `0x3F >> extra` keeps the lead byte's payload: for C3 A9 the mask is 0x1F, giving 3, and
        // then (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k)
        {
            const unsigned char cc = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((cc >> 6) != 2)
                ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only one byte is skipped, so a valid character starting right
        // behind it is still decoded.
        i += ok ? size_t(extra) + 1 : 1;
    }
    return out;
}

namespace
{
std::string encodeUtf8(const std::u32string& text)
{
    std::string out;
    for (char32_t cp : text)
    {
        if (cp < 0x80)
            out.push_back(char(cp));
        else if (cp < 0x800)
        {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
        else if (cp < 0x10000)
        {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
        else
        {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}
} // namespace

std::string upperCase(const std::string& utf8)
{
    std::u32string text = decodeUtf8(utf8);
    // 0xF7 is the division sign, and 0xFF is left out because its capital is not 0x20 below it; é
    // (0xE9) becomes 0xC9.
    for (char32_t& c : text)
        if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            c -= 0x20;
    return encodeUtf8(text);
}

struct Font::Impl
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

Font::Font(const std::string& path) : m_impl(std::make_unique<Impl>())
{
    if (FT_Init_FreeType(&m_impl->library) != 0)
        throw std::runtime_error("Cannot start FreeType");
    if (FT_New_Face(m_impl->library, path.c_str(), 0, &m_impl->face) != 0)
    {
        // The destructor does not run when the constructor throws, so the library is released
        // here.
        FT_Done_FreeType(m_impl->library);
        throw std::runtime_error("Cannot open the font \"" + path + "\"");
    }
}

Font::~Font()
{
    FT_Done_Face(m_impl->face);
    FT_Done_FreeType(m_impl->library);
}

namespace
{
struct Glyph
{
    int x = 0, y = 0; // top-left relative to pen origin / baseline
    int w = 0, h = 0;
    std::vector<float> cover;
};

// Lays out the line: calls `emit` for each glyph with its pen position; returns the advance.
template <class Emit> float layout(FT_Face face, const std::u32string& text, float tracking, Emit emit)
{
    float pen = 0.0f;
    FT_UInt previous = 0;
    for (char32_t cp : text)
    {
        const FT_UInt index = FT_Get_Char_Index(face, cp);
        if (previous && index && FT_HAS_KERNING(face))
        {
            FT_Vector kern;
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern) == 0)
                pen += float(kern.x) / 64.0f;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
            continue;
        emit(face->glyph, pen);
        pen += float(face->glyph->advance.x) / 64.0f + tracking;
        previous = index;
    }
    // Tracking belongs between letters, so the one added after the last glyph is taken off.
    return pen - (text.empty() ? 0.0f : tracking);
}
} // namespace

int Font::measure(const std::string& utf8, int pixelSize, float tracking) const
{
    FT_Set_Pixel_Sizes(m_impl->face, 0, FT_UInt(pixelSize));
    int right = 0;
    const float advance =
        layout(m_impl->face, decodeUtf8(utf8), tracking,
               [&](FT_GlyphSlot g, float pen)
               { right = std::max(right, int(std::floor(pen)) + g->bitmap_left + int(g->bitmap.width)); });
    // Ink can reach past the advance, and a trailing space has an advance but no ink, so the
    // larger of the two counts.
    return std::max(right, int(std::ceil(advance)));
}

Mask Font::render(const std::string& utf8, int pixelSize, float tracking, int* baseline) const
{
    FT_Face face = m_impl->face;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
    const int ascender = int(std::ceil(float(face->size->metrics.ascender) / 64.0f));
    const int descender = int(std::floor(float(face->size->metrics.descender) / 64.0f));
    // One spare column on each side; the matching shift is the + 1 in `ox`.
    const int width = measure(utf8, pixelSize, tracking) + 2;
    Mask mask(width, ascender - descender);
    layout(face, decodeUtf8(utf8), tracking,
           [&](FT_GlyphSlot g, float pen)
           {
               const int ox = int(std::floor(pen)) + g->bitmap_left + 1;
               // `bitmap_top` counts up from the baseline while rows count down: ascender 20 and
               // top 14 give row 6.
               const int oy = ascender - g->bitmap_top;
               for (unsigned row = 0; row < g->bitmap.rows; ++row)
                   for (unsigned col = 0; col < g->bitmap.width; ++col)
                   {
                       const int x = ox + int(col), y = oy + int(row);
                       if (x < 0 || y < 0 || x >= mask.width || y >= mask.height)
                           continue;
                       const float v =
                           float(g->bitmap.buffer[int(row) * g->bitmap.pitch + int(col)]) / 255.0f;
                       // Neighbouring glyphs may overlap, so coverage adds up and is capped at 1.
                       mask.ref(x, y) = std::min(1.0f, mask.at(x, y) + v);
                   }
           });
    if (baseline)
        *baseline = ascender;
    return mask;
}

} // namespace GuiGen
