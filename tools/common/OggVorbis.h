// Deterministic Ogg Vorbis encoding for the music generator and the tests: the same samples,
// quality and serial number always give the same bytes.
#pragma once
#include <string>
#include <vector>

namespace ToolCommon
{

// samples: interleaved floats in [-1, 1]. quality: libvorbisenc VBR quality (-0.1 .. 1).
// Throws std::runtime_error naming the file.
void writeOggVorbis(const std::string& path, const std::vector<float>& samples, int channels, int rate,
                    float quality, int serial);

} // namespace ToolCommon
