#include "app/graphics/PixelBlockSwap.h"

#include <cstdint>
#include <utility>

void PixelBlockSwap::Apply(unsigned char* data, std::size_t length, int width, int height) {
    if (data == nullptr || width <= 0 || height <= 0) {
        return;
    }
    // 64-bit product: two large 32-bit sizes must not wrap into a small pixel count.
    const std::uint64_t area = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    const std::uint64_t bytesPerPixel = static_cast<std::uint64_t>(length) / area;
    if (bytesPerPixel == 0) {
        return;
    }
    const std::uint64_t count = static_cast<std::uint64_t>(length) / bytesPerPixel;
    const std::uint64_t skip = count >= kThreshold ? (count - kThreshold) / 2 : 0;
    const std::uint64_t end = count - skip;
    if (end < skip + kMargin) {
        return;
    }
    const std::uint64_t limit = end - kMargin;
    const std::uint64_t blockBytes = kBlock * bytesPerPixel;
    for (std::uint64_t p = skip; p < limit; p += 2 * kBlock) {
        // A pair is exchanged only when both of its blocks lie inside the range.
        if (p + 2 * kBlock > end) {
            break;
        }
        unsigned char* first = data + p * bytesPerPixel;
        unsigned char* second = first + blockBytes;
        for (std::uint64_t i = 0; i < blockBytes; ++i) {
            std::swap(first[i], second[i]);
        }
    }
}
