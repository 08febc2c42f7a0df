#pragma once

#include "tools/src/Manifest.h"

#include <string>
#include <vector>

// Packs pictures into shared pages. Each picture sits in a border of `kPadding` pixels that
// repeats its own edge pixels, so that filtering at its edge reads the same colours as it did
// from a texture of its own (clamped) and never a neighbour's.
class AtlasPacker {
public:
    // Every GPU the game runs on takes textures of 4096 pixels a side; a page that cannot be
    // uploaded all the same leaves its pictures on their own files.
    static constexpr int kPageWidth = 2048;
    static constexpr int kPageHeight = 4096;
    static constexpr int kPadding = 2;
    // Larger pictures (backgrounds) keep a texture of their own: they would fill pages alone.
    static constexpr int kMaxPictureSide = 512;

    struct Placement {
        std::string picture;
        int page = 0;
        int x = 0;  // top-left pixel of the picture itself, inside its padding
        int y = 0;
        int width = 0;
        int height = 0;
    };
    struct Page {
        int width = 0;
        int height = 0;
    };
    struct Layout {
        std::vector<Page> pages;
        std::vector<Placement> placements;  // in the order the pictures were given
    };

    // The atlas that `picture` belongs to (index into manifest.atlases), or -1: listed pictures
    // no larger than kMaxPictureSide whose name starts with one of an atlas's prefixes, first
    // atlas first.
    static int AtlasOf(const Manifest& manifest, const PictureEntry& picture);

    // Places the pictures (name, width, height; each within kMaxPictureSide) on pages of at most
    // kPageWidth x kPageHeight, tallest first in shelves; each page is cut to the height it uses.
    // The same input always gives the same layout.
    static Layout Pack(const std::vector<Placement>& pictures);

    // Parts of a picture, in its own pixels from the top left.
    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    // Cells of this many pixels a side decide what of a picture is drawn.
    static constexpr int kCoverCell = 16;
    // Pictures smaller than this many pixels cost too little fill to draw in parts.
    static constexpr int kMinCoverArea = 256 * 256;
    // At most this many parts a picture.
    static constexpr int kMaxCoverRects = 48;
    // The parts of a width x height RGBA picture that show anything: rectangles of whole cells,
    // not overlapping, outside which every pixel is transparent and so is every pixel a linear
    // filter could mix into one (a pixel's width round them). Empty when drawing the parts would
    // not save a fifth of the picture's pixels, or the picture is small: then it is drawn whole.
    static std::vector<Rect> CoverRects(const std::vector<unsigned char>& rgba, int width, int height);

    // Copies a width x height RGBA picture into the page at (x, y) and repeats its edge pixels
    // over the padding round it.
    static void Blit(std::vector<unsigned char>& page, int pageWidth, int pageHeight,
                     const std::vector<unsigned char>& rgba, int x, int y, int width, int height);
};
