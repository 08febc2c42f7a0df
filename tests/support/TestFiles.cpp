/*
 * Finds a font, reads and writes files, lists a folder by prefix and keeps temporary folders for
 * the tests. Failures come back as an empty string, an empty list or false, so the calling test
 * decides what they mean. A ScopedTempDir makes its folder when constructed, and its destructor
 * walks the tree with RemoveEntry to delete it.
 */
#include "TestFiles.h"

#include "platform/FileSystem.h"

#include <dirent.h>
#include <ftw.h>
#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

// Returning 0 even when a removal fails keeps nftw walking, so one entry that stays does not stop
// the rest from being removed.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    std::remove(path);
    return 0;
}

}  // namespace

std::string TestFontPath() {
    const std::string own = platform::FileSystem::FullPath("GameData/Font/comic_sans.ttf");
    if (platform::FileSystem::Exists(own)) return own;
    const char* system[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                            "/usr/share/fonts/truetype/comic-neue/ComicNeue-Regular.ttf"};
    for (const char* path : system) {
        if (platform::FileSystem::Exists(path)) return path;
    }
    return "";
}

bool ReadPngFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                 int* colourType) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    // Declared before setjmp: a longjmp must not jump over a constructor.
    std::vector<png_bytep> rows;
    // With no error callbacks given, libpng reports an error by jumping back here. width, height
    // and rgba may already have been changed by then, so callers use them only after true.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // Read before the transforms below, which bring palette, grey, 16-bit and alpha-less files to
    // four bytes a pixel.
    const int type = png_get_color_type(png, info);
    if (colourType) *colourType = type;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    width = int(png_get_image_width(png, info));
    height = int(png_get_image_height(png, info));
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    rows.resize(size_t(height));
    for (int y = 0; y < height; ++y) rows[size_t(y)] = &rgba[size_t(y) * size_t(width) * 4];
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> found;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return found;
    while (dirent* entry = readdir(d)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) found.push_back(entry->d_name);
    }
    closedir(d);
    return found;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write, and because buffered
    // bytes may fail only then.
    return std::fclose(file) == 0 && ok;
}

ScopedTempDir::ScopedTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tamberk_dir_XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable copy ending in a zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    if (mkdtemp(buffer.data())) path_ = std::string(buffer.data()) + "/";
}

ScopedTempDir::~ScopedTempDir() {
    // FTW_DEPTH visits the contents before their folder, which must be empty to be removed.
    // FTW_PHYS removes a link itself and does not follow it.
    if (!path_.empty()) nftw(path_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace testsupport
