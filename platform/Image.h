#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Decoded pixels in memory: always RGBA, 8 bits per channel, straight alpha, top row first
// (palette, grey, RGB and 16-bit PNGs are expanded to that).
class Image {
public:
    // The largest side a texture may have; larger pictures are refused before decoding.
    static constexpr int kMaxTextureSide = 8192;

    // Reads a PNG file; `path` is absolute or relative to the asset root (FileSystem::FullPath).
    // False for a missing or unreadable file; the image is then empty and Error() says why.
    // A header that announces more than maxWidth x maxHeight pixels is refused before any
    // pixel memory is taken.
    bool DecodeFile(const std::string& path, int maxWidth = kMaxTextureSide, int maxHeight = kMaxTextureSide);
    // Decodes PNG bytes held in memory. False when they are not a whole PNG within the limits.
    bool DecodeBytes(const uint8_t* bytes, size_t length, int maxWidth = kMaxTextureSide,
                     int maxHeight = kMaxTextureSide);
    // Why the last decode failed ("" after a success).
    const std::string& Error() const { return error_; }

    // True when the bytes are a PNG signature followed by chunks that each fit the bytes, up to
    // and including IEND. A decoder never sees a chunk that runs past the end.
    static bool PngChunksFit(const uint8_t* bytes, size_t length);
    // Copies `width` x `height` RGBA pixels (straight alpha, top row first). False for sizes <= 0.
    bool InitWithRGBA(int width, int height, const uint8_t* rgba);
    // Writes the pixels as an 8-bit RGBA PNG (straight alpha, colour type 6). Missing folders of
    // `path` are made. False on any failure.
    bool SavePng(const std::string& path) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return pixels_.empty(); }
    // The pixel bytes and their count (width * height * 4).
    const uint8_t* Data() const { return pixels_.data(); }
    size_t DataLength() const { return pixels_.size(); }
    std::vector<uint8_t>& Pixels() { return pixels_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string error_;
};

}  // namespace platform
