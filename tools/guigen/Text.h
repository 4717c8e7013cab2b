// Text rendering with FreeType into coverage masks.
#pragma once
#include "Canvas.h"

#include <memory>
#include <string>

namespace GuiGen
{

class Font
{
public:
    // Throws std::runtime_error naming the file when it cannot be opened.
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Renders one line of UTF-8 text at the pixel size. The mask's height is the
    // line height (ascender to descender); `baseline` receives the baseline row.
    // `tracking` adds pixels between letters.
    Mask render(const std::string& utf8, int pixelSize, float tracking = 0.0f, int* baseline = nullptr) const;
    // Width in pixels of the rendered line.
    int measure(const std::string& utf8, int pixelSize, float tracking = 0.0f) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Decodes UTF-8 into code points; invalid bytes become U+FFFD.
std::u32string decodeUtf8(const std::string& text);
// Upper case for ASCII and Latin-1 letters (ß stays).
std::string upperCase(const std::string& utf8);

} // namespace GuiGen
