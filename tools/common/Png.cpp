/*
 * Encodes a picture as an 8-bit RGBA PNG through libpng, row by row from the top, and turns
 * failures into exceptions.
 */
#include "Png.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>

namespace ToolCommon
{

void writePng(const std::string& path, const Picture& picture)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("Cannot write \"" + path + "\"");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so a failure in any later png call
    // also ends in this branch, which frees the structs and closes the file before throwing.
    if (!png || !info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("Cannot encode \"" + path + "\"");
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, const_cast<png_bytep>(picture.at(0, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The close is checked because it may write the last buffered bytes.
    if (std::fclose(file) != 0)
        throw std::runtime_error("Cannot write \"" + path + "\"");
}

} // namespace ToolCommon
