/*
 * Assigns pictures to atlases, arranges them on pages, copies their pixels there and finds the
 * parts of a picture that show something. The functions share no state beyond the header's
 * constants and pass results only through arguments and return values. Pack and Blit agree on one
 * convention: a placement's x and y name the picture's own corner, so Blit writes kPadding pixels
 * before and after it, the border Pack reserved. CoverRects works on a single picture's pixels and
 * knows nothing of pages.
 */
#include "tools/src/AtlasPacker.h"

#include <algorithm>
#include <numeric>

int AtlasPacker::AtlasOf(const Manifest& manifest, const PictureEntry& picture) {
    if (!picture.listed || picture.width > kMaxPictureSide || picture.height > kMaxPictureSide) {
        return -1;
    }
    for (std::size_t i = 0; i < manifest.atlases.size(); ++i) {
        for (const std::string& prefix : manifest.atlases[i].prefixes) {
            // A name shorter than the prefix compares unequal, and an empty prefix matches every
            // name.
            if (picture.name.compare(0, prefix.size(), prefix) == 0) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

AtlasPacker::Layout AtlasPacker::Pack(const std::vector<Placement>& pictures) {
    Layout layout;
    layout.placements = pictures;
    // Indices are sorted rather than the placements, so layout.placements keeps the order of the
    // input.
    std::vector<std::size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Tallest first keeps shelves full; ties by width and name so that the layout is stable.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Placement& p = pictures[a];
        const Placement& q = pictures[b];
        if (p.height != q.height) return p.height > q.height;
        if (p.width != q.width) return p.width > q.width;
        return p.picture < q.picture;
    });
    struct Shelf {
        int page;
        int top;
        int height;
        int used;
    };
    std::vector<Shelf> shelves;
    std::vector<int> pageFill;  // height of the shelves of each page
    for (std::size_t index : order) {
        Placement& placement = layout.placements[index];
        // The footprint includes the border on both sides: a 100x60 picture takes 104x64.
        const int w = placement.width + 2 * kPadding;
        const int h = placement.height + 2 * kPadding;
        Shelf* shelf = nullptr;
        // First fit. Every shelf was opened by an earlier picture at least as tall, so in this
        // order it is the remaining width that decides.
        for (Shelf& candidate : shelves) {
            if (candidate.height >= h && candidate.used + w <= kPageWidth) {
                shelf = &candidate;
                break;
            }
        }
        if (shelf == nullptr) {
            int page = 0;
            // Looks for the first page with height to spare: at a fill of 4000, a shelf of 104
            // would reach 4104, over 4096, so the next page is tried. A fresh page is not tested,
            // which is why the pictures must keep within kMaxPictureSide.
            while (page < static_cast<int>(pageFill.size()) && pageFill[page] + h > kPageHeight) {
                ++page;
            }
            if (page == static_cast<int>(pageFill.size())) {
                pageFill.push_back(0);
            }
            // The page's fill before h is added is the top of the new shelf.
            shelves.push_back(Shelf{page, pageFill[page], h, 0});
            pageFill[page] += h;
            // Taken after push_back, which may move the shelves; the pointer is not kept beyond
            // this picture.
            shelf = &shelves.back();
        }
        placement.page = shelf->page;
        placement.x = shelf->used + kPadding;
        placement.y = shelf->top + kPadding;
        shelf->used += w;
    }
    for (const Shelf& shelf : shelves) {
        if (static_cast<int>(layout.pages.size()) <= shelf.page) {
            layout.pages.resize(shelf.page + 1);
        }
        Page& page = layout.pages[shelf.page];
        // Width is cut as well as height: shelves filled to 1000 and 1800 give a page 1800 wide.
        page.width = std::max(page.width, shelf.used);
        page.height = std::max(page.height, shelf.top + shelf.height);
    }
    return layout;
}

// Needs a width and height of at least 1, since the clamps below have no valid range otherwise,
// and buffers of four bytes a pixel for the sizes given.
void AtlasPacker::Blit(std::vector<unsigned char>& page, int pageWidth, int pageHeight,
                       const std::vector<unsigned char>& rgba, int x, int y, int width, int height) {
    for (int row = -kPadding; row < height + kPadding; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= pageHeight) continue;
        const int sy = std::clamp(row, 0, height - 1);
        for (int column = -kPadding; column < width + kPadding; ++column) {
            const int tx = x + column;
            if (tx < 0 || tx >= pageWidth) continue;
            // For a width of 10, columns -2 and -1 read pixel 0, and columns 10 and 11 read pixel
            // 9. With the same clamp on rows, the corners of the border repeat the corner pixel.
            const int sx = std::clamp(column, 0, width - 1);
            const std::size_t from = (static_cast<std::size_t>(sy) * width + sx) * 4;
            const std::size_t to = (static_cast<std::size_t>(ty) * pageWidth + tx) * 4;
            std::copy(rgba.begin() + from, rgba.begin() + from + 4, page.begin() + to);
        }
    }
}

std::vector<AtlasPacker::Rect> AtlasPacker::CoverRects(const std::vector<unsigned char>& rgba, int width, int height) {
    std::vector<Rect> rects;
    if (width <= 0 || height <= 0 || width * height < kMinCoverArea ||
        rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        return rects;
    }
    // Rounded up so that a partial last cell counts: 250 pixels make 16 columns.
    const int columns = (width + kCoverCell - 1) / kCoverCell;
    const int rows = (height + kCoverCell - 1) / kCoverCell;
    // A cell shows something when a pixel in it, or a pixel's width round it, is not transparent.
    std::vector<char> shows(static_cast<std::size_t>(columns) * rows, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] == 0) continue;
            // A pixel at y = 16 marks cell rows 0 and 1, as 15 / 16 is 0 and 17 / 16 is 1; one at
            // y = 20 marks only row 1.
            for (int cy = std::max(0, (y - 1) / kCoverCell); cy <= std::min(rows - 1, (y + 1) / kCoverCell); ++cy) {
                for (int cx = std::max(0, (x - 1) / kCoverCell); cx <= std::min(columns - 1, (x + 1) / kCoverCell);
                     ++cx) {
                    shows[static_cast<std::size_t>(cy) * columns + cx] = 1;
                }
            }
        }
    }
    // Runs of showing cells in each row of cells; a run the row above had too grows downwards.
    struct Run {
        int first;
        int last;
        // An index, because rects can move as it grows.
        std::size_t rect;
    };
    std::vector<Run> above;
    for (int cy = 0; cy < rows; ++cy) {
        std::vector<Run> here;
        for (int cx = 0; cx < columns;) {
            if (!shows[static_cast<std::size_t>(cy) * columns + cx]) {
                ++cx;
                continue;
            }
            int last = cx;
            while (last + 1 < columns && shows[static_cast<std::size_t>(cy) * columns + last + 1]) ++last;
            const int top = cy * kCoverCell;
            const int bottom = std::min(height, (cy + 1) * kCoverCell);
            // Both ends must match. A run that is wider, narrower or shifted starts a new
            // rectangle, which keeps the rectangles from overlapping.
            auto same = std::find_if(above.begin(), above.end(), [&](const Run& r) { return r.first == cx && r.last == last; });
            if (same != above.end()) {
                rects[same->rect].height = bottom - rects[same->rect].y;
                here.push_back(Run{cx, last, same->rect});
            } else {
                Rect rect;
                rect.x = cx * kCoverCell;
                rect.y = top;
                // The last column of cells may reach past the picture, so the width is cut there.
                rect.width = std::min(width, (last + 1) * kCoverCell) - rect.x;
                rect.height = bottom - top;
                rects.push_back(rect);
                here.push_back(Run{cx, last, rects.size() - 1});
            }
            cx = last + 1;
        }
        // Only runs of the row directly above can grow, so a gap of one row ends a rectangle.
        above.swap(here);
    }
    long covered = 0;
    for (const Rect& r : rects) covered += static_cast<long>(r.width) * r.height;
    // Integer form of "more than four fifths". A 256x256 picture has 256 cells: 204 covered cells
    // give 261120 against 262144 and are kept, 205 give 262400 and are dropped.
    if (rects.empty() || static_cast<int>(rects.size()) > kMaxCoverRects ||
        covered * 5 > static_cast<long>(width) * height * 4) {
        rects.clear();
    }
    return rects;
}
