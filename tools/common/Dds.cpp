/*
 * Builds ever smaller copies of a picture and serialises them as one DDS image. writeDds takes the
 * levels from mipChain, which derives each from the one before through halve. Header and pixels
 * are gathered in one byte vector, so the file is opened only once everything is built.
 */
#include "Dds.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace ToolCommon
{

namespace
{
// Emits the lowest byte first, so the output is little-endian on any host: 124 becomes 7C 00 00
// 00.
void put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

Picture halve(const Picture& from)
{
    Picture to(std::max(1, from.width / 2), std::max(1, from.height / 2));
    for (int y = 0; y < to.height; ++y)
        for (int x = 0; x < to.width; ++x)
            for (int c = 0; c < 4; ++c)
            {
                // The clamp matters only for a side of 1, whose sole texel is then counted twice.
                // An odd side of 5 becomes 2, and its last column goes unsampled.
                const int x0 = std::min(2 * x, from.width - 1), x1 = std::min(2 * x + 1, from.width - 1);
                const int y0 = std::min(2 * y, from.height - 1), y1 = std::min(2 * y + 1, from.height - 1);
                const int sum =
                    from.at(x0, y0)[c] + from.at(x1, y0)[c] + from.at(x0, y1)[c] + from.at(x1, y1)[c];
                // Adding 2 rounds to nearest: a sum of 6 gives 2, not 1, and the largest sum,
                // 1020, still gives 255.
                to.at(x, y)[c] = uint8_t((sum + 2) / 4);
            }
    return to;
}
} // namespace

std::vector<Picture> mipChain(const Picture& picture)
{
    std::vector<Picture> chain{picture};
    // An 8×2 picture gives four levels: 8×2, 4×1, 2×1 and 1×1.
    while (chain.back().width > 1 || chain.back().height > 1)
        chain.push_back(halve(chain.back()));
    return chain;
}

void writeDds(const std::string& path, const Picture& picture)
{
    const std::vector<Picture> chain = mipChain(picture);
    std::vector<uint8_t> out;
    put32(out, 0x20534444); // "DDS "
    put32(out, 124);        // header size
    // caps, height, width, pitch, mip map count
    put32(out, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000 | 0x20000);
    put32(out, uint32_t(picture.height));
    put32(out, uint32_t(picture.width));
    put32(out, uint32_t(picture.width) * 4);
    put32(out, 0); // depth
    put32(out, uint32_t(chain.size()));
    for (int i = 0; i < 11; ++i)
        put32(out, 0); // reserved
    // Pixel format: 32-bit RGB with alpha, stored B, G, R, A.
    put32(out, 32);
    put32(out, 0x1 | 0x40);
    put32(out, 0);
    put32(out, 32);
    put32(out, 0x00ff0000);
    put32(out, 0x0000ff00);
    put32(out, 0x000000ff);
    put32(out, 0xff000000);
    put32(out, 0x1000 | 0x8 | 0x400000); // texture, complex, mip map
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    for (const Picture& level : chain)
        for (size_t i = 0; i < level.rgba.size(); i += 4)
        {
            out.push_back(level.rgba[i + 2]);
            out.push_back(level.rgba[i + 1]);
            out.push_back(level.rgba[i]);
            out.push_back(level.rgba[i + 3]);
        }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    // A failed open or write leaves the stream in a failed state, so one check after flushing
    // covers both.
    if (!file.flush())
        throw std::runtime_error("Cannot write \"" + path + "\"");
}

} // namespace ToolCommon
