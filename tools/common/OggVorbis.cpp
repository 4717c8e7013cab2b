/*
 * Encodes interleaved floats to a Vorbis stream and writes it to disk page by page. Samples go to
 * the analysis state in chunks, come back as blocks, become packets through the bitrate manager
 * and are packed into Ogg pages for writePage. The library states are set up before the try block
 * and released on both the failing and the normal way out.
 */
#include "OggVorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace ToolCommon
{

namespace
{

// With an item size of 1, fwrite returns a byte count, so a short write shows up as a mismatch.
void writePage(std::FILE* file, const ogg_page& page, const std::string& path)
{
    if (std::fwrite(page.header, 1, size_t(page.header_len), file) != size_t(page.header_len) ||
        std::fwrite(page.body, 1, size_t(page.body_len), file) != size_t(page.body_len))
        throw std::runtime_error("Cannot write \"" + path + "\"");
}

} // namespace

void writeOggVorbis(const std::string& path, const std::vector<float>& samples, int channels, int rate,
                    float quality, int serial)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0)
    {
        vorbis_info_clear(&info);
        throw std::runtime_error("Cannot set up the Vorbis encoder for \"" + path + "\"");
    }
    // Opened only after the encoder has accepted the settings, so a rejected rate or quality
    // leaves an existing file untouched.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        vorbis_info_clear(&info);
        throw std::runtime_error("Cannot write \"" + path + "\"");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "zelvane audiogen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_page page;
    ogg_packet packet;

    // Used only when an exception is already on its way, so the result of fclose is ignored here.
    // The info goes after the dsp state, which refers to it.
    auto cleanUp = [&]
    {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        std::fclose(file);
    };
    try
    {
        ogg_packet header, headerComment, headerCode;
        vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &headerComment);
        ogg_stream_packetin(&stream, &headerCode);
        // Flushing forces the three headers out now, because Vorbis audio must begin on a fresh
        // page.
        while (ogg_stream_flush(&stream, &page) != 0)
            writePage(file, page, path);

        const size_t frames = samples.size() / size_t(channels);
        const size_t chunk = 4096;
        size_t done = 0;
        while (true)
        {
            const size_t count = std::min(chunk, frames - done);
            // Writing 0 frames marks the end of the stream, so the loop makes one extra pass:
            // 10000 frames go in as 4096, 4096, 1808 and then 0. That pass still drains the last
            // blocks below before leaving.
            if (count == 0)
                vorbis_analysis_wrote(&dsp, 0);
            else
            {
                float** buffer = vorbis_analysis_buffer(&dsp, int(count));
                for (size_t i = 0; i < count; ++i)
                    for (int c = 0; c < channels; ++c)
                        buffer[c][i] = samples[(done + i) * size_t(channels) + size_t(c)];
                vorbis_analysis_wrote(&dsp, int(count));
                done += count;
            }
            while (vorbis_analysis_blockout(&dsp, &block) == 1)
            {
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
                {
                    ogg_stream_packetin(&stream, &packet);
                    // Unlike a flush, pageout yields a page only when enough data has gathered,
                    // which keeps the paging overhead low.
                    while (ogg_stream_pageout(&stream, &page) != 0)
                        writePage(file, page, path);
                }
            }
            if (count == 0)
                break;
        }
        while (ogg_stream_flush(&stream, &page) != 0)
            writePage(file, page, path);
    }
    catch (...)
    {
        cleanUp();
        throw;
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // Buffered bytes may reach the disk only here, so a full disk can first show up as a failed
    // close.
    if (std::fclose(file) != 0)
        throw std::runtime_error("Cannot write \"" + path + "\"");
}

} // namespace ToolCommon
