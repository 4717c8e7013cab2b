// Writing a picture as an uncompressed DDS file with its whole mip chain, so the game loads
// the chain as it is instead of having the renderer filter it down at every start.
#pragma once
#include "Png.h"

#include <string>

namespace ToolCommon
{

// The picture's mip chain, largest first, each level half the one before (a box filter over
// 2×2 texels; a side of 1 stays 1) down to 1×1.
std::vector<Picture> mipChain(const Picture& picture);

// Writes the picture and its mip chain as 32-bit BGRA DDS; throws std::runtime_error naming
// the file on failure.
void writeDds(const std::string& path, const Picture& picture);

} // namespace ToolCommon
