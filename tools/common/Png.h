// Deterministic PNG writing for the generators: same pixels, same bytes (no time chunks).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ToolCommon
{

// An 8-bit RGBA picture, rows top to bottom.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    uint8_t* at(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// Writes the picture as RGBA PNG; throws std::runtime_error naming the file on failure.
void writePng(const std::string& path, const Picture& picture);

} // namespace ToolCommon
