#include "app/graphics/PixelBlockSwap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<unsigned char> Pattern(std::size_t length) {
    std::vector<unsigned char> data(length);
    for (std::size_t i = 0; i < length; ++i) {
        data[i] = static_cast<unsigned char>((i * 37 + i / 251) & 0xFF);
    }
    return data;
}

struct SizeCase {
    int width;
    int height;
    std::size_t length;  // bytes of the buffer handed over
    bool changes;        // whether one application moves any byte
};

class PixelBlockSwapSizes : public ::testing::TestWithParam<SizeCase> {};

// Swapping twice restores the picture, and the exact-length buffers let the sanitizer catch any
// read or write past the end.
TEST_P(PixelBlockSwapSizes, RestoresTheOriginalAndStaysInBounds) {
    const SizeCase c = GetParam();
    const std::vector<unsigned char> original = Pattern(c.length);
    std::vector<unsigned char> data = original;
    PixelBlockSwap::Apply(data.data(), data.size(), c.width, c.height);
    EXPECT_EQ(data != original, c.changes);
    PixelBlockSwap::Apply(data.data(), data.size(), c.width, c.height);
    EXPECT_EQ(data, original);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PixelBlockSwapSizes,
    ::testing::Values(
        SizeCase{1, 1, 4, false},             // one pixel: less than a pair plus margin
        SizeCase{7, 9, 7 * 9 * 4, true},      // odd sizes
        SizeCase{8, 8, 8 * 8 * 4, true},      // 64 pixels: exactly one pair before the margin
        SizeCase{4, 8, 4 * 8 * 4, false},     // 32 pixels: the only pair would start at the margin
        SizeCase{3, 11, 3 * 11 * 4, true},    // 33 pixels: it starts just before it
        SizeCase{33, 17, 33 * 17 * 3, true},  // three bytes per pixel
        SizeCase{256, 256, 256 * 256 * 4, true},
        SizeCase{301, 299, 301 * 299 * 4, true},  // beyond the threshold: only the middle moves
        SizeCase{0, 10, 64, false},           // degenerate sizes
        SizeCase{10, 0, 64, false},
        SizeCase{-4, 8, 64, false},
        SizeCase{16, 16, 100, false},         // shorter than one byte per pixel
        SizeCase{16, 16, 16 * 16 * 4 - 1, true},  // short by a byte: taken as 3 bytes per pixel
        SizeCase{16, 16, 0, false},
        SizeCase{INT_MAX, INT_MAX, 64, false}));  // the pixel count must not wrap

TEST(PixelBlockSwap, ExchangesWholeBlocksInPairsFromTheStart) {
    // 8 x 8 pixels of one byte: 64 pixels, margin 32, so only the pair at 0 is exchanged.
    std::vector<unsigned char> data(64);
    for (int i = 0; i < 64; ++i) {
        data[i] = static_cast<unsigned char>(i);
    }
    PixelBlockSwap::Apply(data.data(), data.size(), 8, 8);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(data[i], 16 + i) << i;
        EXPECT_EQ(data[16 + i], i) << i;
    }
    for (int i = 32; i < 64; ++i) {
        EXPECT_EQ(data[i], i) << i;
    }
}

TEST(PixelBlockSwap, LeavesBothEndsOfLargePicturesAlone) {
    const int width = 300, height = 300;  // 90000 pixels: (90000 - 65536) / 2 left at each end
    const std::size_t skip = (90000 - PixelBlockSwap::kThreshold) / 2;
    const std::vector<unsigned char> original = Pattern(static_cast<std::size_t>(width) * height * 4);
    std::vector<unsigned char> data = original;
    PixelBlockSwap::Apply(data.data(), data.size(), width, height);
    const std::size_t head = skip * 4;
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + head, original.begin()));
    EXPECT_TRUE(std::equal(data.end() - head, data.end(), original.end() - head));
    // The first exchanged pair starts right after the untouched run.
    const std::size_t block = PixelBlockSwap::kBlock * 4;
    EXPECT_TRUE(std::equal(data.begin() + head, data.begin() + head + block, original.begin() + head + block));
}

// A null buffer with a length and sizes that would be swapped is refused before any byte is
// touched: the call returns and the program goes on, where a write through null would crash it.
TEST(PixelBlockSwap, NullDataIsIgnored) {
    std::vector<unsigned char> data = Pattern(1024);
    const std::vector<unsigned char> original = data;
    PixelBlockSwap::Apply(data.data(), data.size(), 16, 16);
    ASSERT_NE(data, original) << "these sizes must swap a real buffer, or the null case proves nothing";
    EXPECT_EXIT(
        {
            PixelBlockSwap::Apply(nullptr, 1024, 16, 16);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
