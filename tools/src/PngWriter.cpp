/*
 * Writes a pixel buffer as a PNG through libpng, row by row from the top. The buffer's length is
 * checked before the file is opened, so a wrong size leaves an existing file alone; a later
 * failure may leave a partial one.
 */
#include "tools/src/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

bool PngWriter::Write(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = png != nullptr && info != nullptr;
    // libpng reports errors by jumping back here with a nonzero value, which skips the remaining
    // writes and goes on to the cleanup below.
    if (ok && setjmp(png_jmpbuf(png)) != 0) {
        ok = false;
    } else if (ok) {
        png_init_io(png, file);
        png_set_compression_level(png, 6);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            png_write_row(png, rgba.data() + static_cast<std::size_t>(y) * width * 4);
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
    // fclose comes first so that the file is closed even after a failure; it can also report a
    // failed final flush.
    ok = (std::fclose(file) == 0) && ok;
    return ok;
}
