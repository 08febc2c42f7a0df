#pragma once

#include <cstddef>

// The stored pixel order of asset pictures: blocks of pixels exchanged in pairs. The asset
// generator scrambles with it and the image loader restores with it; the rule is its own
// inverse, so both call the same function. Standard library only: the generator links no game code.
class PixelBlockSwap {
public:
    // Pictures with at least this many pixels are exchanged only in their middle kThreshold pixels.
    static constexpr std::size_t kThreshold = 65536;
    // Pixels per block; blocks are exchanged with their right-hand neighbour.
    static constexpr std::size_t kBlock = 16;
    // Pixels before the end of the range where no pair may start (at least two blocks, so a pair
    // that starts before it always fits).
    static constexpr std::size_t kMargin = 2 * kBlock;

    // Exchanges the blocks of `data` (`length` bytes of a `width` x `height` picture, any number
    // of bytes per pixel) in place. Applying it twice gives the original. Degenerate sizes and
    // buffers shorter than one byte per pixel are left untouched.
    static void Apply(unsigned char* data, std::size_t length, int width, int height);
};
