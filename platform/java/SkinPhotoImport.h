#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Turns a picked photo into the custom-skin source picture: decoded, scaled so that its
// larger side is at most kMaxSide pixels, written as an 8-bit RGBA PNG named kFileName.
class SkinPhotoImport {
public:
    static constexpr const char* kFileName = "CustomSkinRaw.png";
    static constexpr int kMaxSide = 512;
    // Limits of what is read at all: bigger files or pictures are refused before decoding.
    static constexpr size_t kMaxFileBytes = 32u * 1024u * 1024u;
    static constexpr int kMaxSourceSide = 8192;
    static constexpr int64_t kMaxSourcePixels = 50000000;

    // Reads the PNG or JPEG at source and writes directory + kFileName through a temporary
    // file and a rename, so the game never sees half a picture. False, with the old file
    // left as it was, for a missing, unreadable, unknown or oversized picture.
    static bool Import(const std::string& source, const std::string& directory);

    // The pixel size a PNG or JPEG announces in its header, without decoding it. False when
    // the bytes are neither or the header is cut short.
    static bool ReadHeaderSize(const uint8_t* bytes, size_t length, int& width, int& height);

    // Box-filtered down-scale of straight-alpha RGBA pixels to the given size; colours are
    // weighted by alpha so that transparent pixels do not darken the edges.
    static std::vector<uint8_t> Scale(const std::vector<uint8_t>& rgba, int width, int height, int toWidth,
                                      int toHeight);
};

}  // namespace platform
