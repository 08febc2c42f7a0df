/*
 * Turns PNG data into RGBA pixels and back through libpng's simplified interface. DecodeFile loads
 * the bytes and hands them to DecodeBytes, whose tests run from cheap to costly: the chunk walk,
 * the header, the side limits, the deflate bound, and then the pixel memory. Decoding and
 * InitWithRGBA start by emptying the image and fill it at the very end, so a failure leaves no
 * half-made picture.
 */
#include "platform/Image.h"

#include "platform/FileSystem.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr png_uint_32 kMaxSide = Image::kMaxTextureSide;
// Deflate cannot pack more than 1032 bytes into one; a header announcing far more pixel
// data than its file could hold is damage, told before the memory is asked for.
constexpr uint64_t kMaxDeflateRatio = 1032;

// The casts come before the shifts because a byte of 0x80 or more, shifted by 24 as an int, would
// not fit.
uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

bool Image::PngChunksFit(const uint8_t* bytes, size_t length) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!bytes || length < 8 || std::memcmp(bytes, kSignature, 8) != 0) return false;
    size_t at = 8;
    // `at` stays within `length`, so the subtraction cannot wrap; 12 bytes is a chunk without
    // data. A 13-byte IHDR takes 25 and moves `at` from 8 to 33.
    while (length - at >= 12) {
        // The sum is 64 bits wide: an announced length of 0xFFFFFFFF plus 12 would wrap to 11 in
        // 32 bits and pass the test below.
        const uint64_t chunk = uint64_t(BigEndian32(bytes + at)) + 12;  // length, type, data, CRC
        if (chunk > length - at) return false;
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) return true;
        at += size_t(chunk);
    }
    return false;
}

bool Image::DecodeFile(const std::string& path, int maxWidth, int maxHeight) {
    std::vector<uint8_t> bytes;
    if (!FileSystem::ReadAll(path, bytes)) {
        *this = Image();
        error_ = FileSystem::Exists(path) ? "it cannot be read" : "it is missing";
        return false;
    }
    return DecodeBytes(bytes.data(), bytes.size(), maxWidth, maxHeight);
}

bool Image::DecodeBytes(const uint8_t* bytes, size_t length, int maxWidth, int maxHeight) {
    *this = Image();
    if (!PngChunksFit(bytes, length)) {
        error_ = "it is not a whole PNG file";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, length)) {
        error_ = image.message[0] ? image.message : "its header is damaged";
        png_image_free(&image);
        return false;
    }
    // The caller's limits are brought into 1 to 8192: 0 becomes 1 and 20000 becomes 8192.
    const png_uint_32 limitW = png_uint_32(std::min<int64_t>(std::max(maxWidth, 1), kMaxSide));
    const png_uint_32 limitH = png_uint_32(std::min<int64_t>(std::max(maxHeight, 1), kMaxSide));
    // One bit a pixel and a filter byte a row is the least any PNG stores.
    const uint64_t leastData = uint64_t(image.height) * (1 + (uint64_t(image.width) + 7) / 8);
    if (image.width == 0 || image.height == 0 || image.width > limitW || image.height > limitH) {
        error_ = "its header announces " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                 " pixels, more than the " + std::to_string(limitW) + "x" + std::to_string(limitH) + " allowed";
        png_image_free(&image);
        return false;
    }
    // For 8192x8192 the least is 8192 rows of 1025 bytes, 8396800 in all, so a file of 8136 bytes
    // is refused and one of 8137 goes on.
    if (leastData > uint64_t(length) * kMaxDeflateRatio) {
        error_ = "its header announces more pixels than the file can hold";
        png_image_free(&image);
        return false;
    }
    // The format must be set before PNG_IMAGE_SIZE, which works out the buffer from it: four bytes
    // a pixel here.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error_ = image.message[0] ? image.message : "its pixel data is damaged";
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
    // `rgba` must hold width * height * 4 bytes and lie outside this image's own pixels, which are
    // already dropped. A refusal sets no Error() text.
    if (width <= 0 || height <= 0 || !rgba || width > int(kMaxSide) || height > int(kMaxSide)) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    return true;
}

bool Image::SavePng(const std::string& path) const {
    if (IsEmpty()) return false;
    // `path` is used as given, without FullPath, so a relative name goes under the working
    // directory, unlike in DecodeFile.
    const std::string dir = FileSystem::DirectoryOf(path);
    if (!dir.empty() && !FileSystem::MakeDirectories(dir)) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width_);
    image.height = png_uint_32(height_);
    image.format = PNG_FORMAT_RGBA;
    // Written beside the target and renamed, so a reader never sees half a file.
    const std::string temporary = FileSystem::TemporaryNameFor(path);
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
