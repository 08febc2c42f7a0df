#include "platform/Image.h"

#include "platform/FileSystem.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace platform {

namespace {
// Larger pictures are refused rather than allocated: no asset or photo of the game comes near it.
constexpr png_uint_32 kMaxSide = 16384;
}

bool Image::DecodeFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!FileSystem::ReadAll(path, bytes)) {
        *this = Image();
        return false;
    }
    return DecodeBytes(bytes.data(), bytes.size());
}

bool Image::DecodeBytes(const uint8_t* bytes, size_t length) {
    *this = Image();
    if (!bytes || length < 8) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, length)) return false;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width_ = int(image.width);
    height_ = int(image.height);
    pixels_.swap(pixels);
    return true;
}

bool Image::InitWithRGBA(int width, int height, const uint8_t* rgba) {
    *this = Image();
    if (width <= 0 || height <= 0 || !rgba || width > int(kMaxSide) || height > int(kMaxSide)) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    return true;
}

bool Image::SavePng(const std::string& path) const {
    if (IsEmpty()) return false;
    const std::string dir = FileSystem::DirectoryOf(path);
    if (!dir.empty() && !FileSystem::MakeDirectories(dir)) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width_);
    image.height = png_uint_32(height_);
    image.format = PNG_FORMAT_RGBA;
    // Written beside the target and renamed, so a reader never sees half a file.
    const std::string temporary = path + ".part";
    if (!png_image_write_to_file(&image, temporary.c_str(), 0, pixels_.data(), 0, nullptr)) {
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
