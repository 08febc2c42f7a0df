#include "platform/java/SkinPhotoImport.h"

#include "platform/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace platform {

namespace {

uint32_t BigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint32_t BigEndian16(const uint8_t* p)
{
    return (uint32_t(p[0]) << 8) | uint32_t(p[1]);
}

bool ReadPngSize(const uint8_t* bytes, size_t length, int& width, int& height)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (length < 24 || std::memcmp(bytes, kSignature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t w = BigEndian32(bytes + 16);
    const uint32_t h = BigEndian32(bytes + 20);
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Steps from `at` to the next marker segment that has a length, over fill bytes and markers
// that stand alone; `segment` is its length field. False at the end of the bytes, at bytes
// that are not a marker and at an end-of-image marker.
bool NextJpegSegment(const uint8_t* bytes, size_t length, size_t& at, uint8_t& marker, size_t& segment)
{
    while (at + 4 <= length) {
        if (bytes[at] != 0xFF)
            return false;
        marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9)
            return false;
        segment = BigEndian16(bytes + at + 2);
        return segment >= 2;
    }
    return false;
}

bool ReadJpegSize(const uint8_t* bytes, size_t length, int& width, int& height)
{
    if (length < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    size_t at = 2;
    uint8_t marker = 0;
    size_t segment = 0;
    while (NextJpegSegment(bytes, length, at, marker, segment)) {
        if (marker == 0xDA)  // scan data before any frame
            return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > length || segment < 7)
                return false;
            const uint32_t h = BigEndian16(bytes + at + 5);
            const uint32_t w = BigEndian16(bytes + at + 7);
            if (w == 0 || h == 0)
                return false;
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            return true;
        }
        at += 2 + segment;
    }
    return false;
}

bool ReadBoundedFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        static_cast<uint64_t>(info.st_size) > SkinPhotoImport::kMaxFileBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.resize(static_cast<size_t>(info.st_size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The file may have shrunk meanwhile; what was read is all there is.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return !bytes.empty();
}

// Every segment of a JPEG up to its first scan lies inside the file, and an end-of-image
// marker follows the scan: a cut file never reaches the decoder. (Inside scan data a 0xFF
// byte is always followed by 0x00 or a restart marker, so 0xFF 0xD9 is the real end.)
bool JpegSegmentsFit(const uint8_t* bytes, size_t length)
{
    if (length < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    size_t at = 2;
    uint8_t marker = 0;
    size_t segment = 0;
    while (NextJpegSegment(bytes, length, at, marker, segment)) {
        if (segment > length - at - 2)
            return false;
        at += 2 + segment;
        if (marker == 0xDA) {
            for (; at + 1 < length; ++at) {
                if (bytes[at] == 0xFF && bytes[at + 1] == 0xD9)
                    return true;
            }
            return false;
        }
    }
    return false;
}

// Decodes a JPEG with SDL_image into straight-alpha RGBA rows, top row first.
bool DecodeJpeg(const std::vector<uint8_t>& bytes, int width, int height, std::vector<uint8_t>& rgba)
{
    if (!JpegSegmentsFit(bytes.data(), bytes.size()))
        return false;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr)
        return false;
    SDL_Surface* decoded = IMG_LoadJPG_RW(stream);
    SDL_RWclose(stream);
    if (decoded == nullptr)
        return false;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (converted == nullptr)
        return false;
    // A decoder that disagrees with the header it was checked by is not trusted.
    bool ok = converted->w == width && converted->h == height && SDL_LockSurface(converted) == 0;
    if (ok) {
        const size_t row = static_cast<size_t>(width) * 4;
        rgba.resize(row * static_cast<size_t>(height));
        const auto* source = static_cast<const uint8_t*>(converted->pixels);
        for (int y = 0; y < height; ++y)
            std::memcpy(rgba.data() + row * static_cast<size_t>(y), source + static_cast<size_t>(converted->pitch) * y, row);
        SDL_UnlockSurface(converted);
    }
    SDL_FreeSurface(converted);
    return ok;
}

// PNG goes through the game's own decoder, which checks every chunk against the file first.
bool Decode(const std::vector<uint8_t>& bytes, int width, int height, std::vector<uint8_t>& rgba)
{
    int pngWidth = 0;
    int pngHeight = 0;
    if (!ReadPngSize(bytes.data(), bytes.size(), pngWidth, pngHeight))
        return DecodeJpeg(bytes, width, height, rgba);
    Image picture;
    if (!picture.DecodeBytes(bytes.data(), bytes.size(), width, height) || picture.Width() != width ||
        picture.Height() != height)
        return false;
    rgba.swap(picture.Pixels());
    return true;
}

}  // namespace

bool SkinPhotoImport::ReadHeaderSize(const uint8_t* bytes, size_t length, int& width, int& height)
{
    if (bytes == nullptr)
        return false;
    return ReadPngSize(bytes, length, width, height) || ReadJpegSize(bytes, length, width, height);
}

std::vector<uint8_t> SkinPhotoImport::Scale(const std::vector<uint8_t>& rgba, int width, int height, int toWidth,
                                            int toHeight)
{
    std::vector<uint8_t> out(static_cast<size_t>(toWidth) * static_cast<size_t>(toHeight) * 4);
    for (int dy = 0; dy < toHeight; ++dy) {
        const int y0 = static_cast<int>(static_cast<int64_t>(dy) * height / toHeight);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(dy + 1) * height / toHeight));
        for (int dx = 0; dx < toWidth; ++dx) {
            const int x0 = static_cast<int>(static_cast<int64_t>(dx) * width / toWidth);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(dx + 1) * width / toWidth));
            uint64_t sum[3] = {0, 0, 0};
            uint64_t alpha = 0;
            for (int y = y0; y < y1; ++y) {
                const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x0) * 4;
                for (int x = x0; x < x1; ++x, p += 4) {
                    sum[0] += uint64_t(p[0]) * p[3];
                    sum[1] += uint64_t(p[1]) * p[3];
                    sum[2] += uint64_t(p[2]) * p[3];
                    alpha += p[3];
                }
            }
            const uint64_t count = uint64_t(x1 - x0) * uint64_t(y1 - y0);
            uint8_t* q = out.data() + (static_cast<size_t>(dy) * toWidth + dx) * 4;
            for (int c = 0; c < 3; ++c)
                q[c] = alpha == 0 ? 0 : static_cast<uint8_t>((sum[c] + alpha / 2) / alpha);
            q[3] = static_cast<uint8_t>((alpha + count / 2) / count);
        }
    }
    return out;
}

bool SkinPhotoImport::Import(const std::string& source, const std::string& directory)
{
    std::vector<uint8_t> bytes;
    if (!ReadBoundedFile(source, bytes))
        return false;
    int width = 0;
    int height = 0;
    if (!ReadHeaderSize(bytes.data(), bytes.size(), width, height))
        return false;
    if (width > kMaxSourceSide || height > kMaxSourceSide ||
        static_cast<int64_t>(width) * height > kMaxSourcePixels)
        return false;

    std::vector<uint8_t> rgba;
    if (!Decode(bytes, width, height, rgba))
        return false;

    int toWidth = width;
    int toHeight = height;
    const int larger = std::max(width, height);
    if (larger > kMaxSide) {
        const double factor = static_cast<double>(kMaxSide) / larger;
        toWidth = std::max(1, static_cast<int>(std::lround(width * factor)));
        toHeight = std::max(1, static_cast<int>(std::lround(height * factor)));
        rgba = Scale(rgba, width, height, toWidth, toHeight);
    }

    Image picture;
    if (!picture.InitWithRGBA(toWidth, toHeight, rgba.data()))
        return false;
    std::string dir = directory;
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    // SavePng writes beside the target and renames, so the game never reads half a picture.
    return picture.SavePng(dir + kFileName);
}

}  // namespace platform
