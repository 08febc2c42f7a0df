#pragma once

#include "platform/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace platform {

// Where one glyph image stands in an atlas page: its texture, its rectangle in texture coordinates
// (row 0 at the top, v = 0) and its size in pixels.
struct AtlasGlyph {
    const Texture* texture = nullptr;  // null: nothing to draw (a space, or too large for a page)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0;
    int height = 0;
};

// How far a glyph moves the pen and where its ink starts, in pixels of its face and size.
struct GlyphAdvance {
    bool known = false;  // false: the font has no such glyph (it takes no room)
    int minX = 0;
    int advance = 0;
};

// Glyph images of one font face at one size and style, packed into shared textures as they are
// first used, with the advances and kerning the face lays them out by: a label whose text changes
// only looks its glyphs up again, and asks the font for nothing it was asked before. The images
// are white coverage, tinted by the vertex colour when drawn.
// A page is as wide as kPageSize and starts kFirstPageHeight tall; it grows (doubling) as shelves
// fill it, up to square, so a face that shows a dozen glyphs holds a strip, not a whole page. A
// page that grows gets new storage (the same Texture object) and moves its glyphs' v coordinates:
// Generation changes, and labels laid out from the old ones lay themselves out again.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kFirstPageHeight = 64;

    // Adds a white coverage image (alpha only matters) of width x height, top row first; returns
    // where it went. Images larger than a page give an empty glyph.
    AtlasGlyph Add(int width, int height, const uint8_t* coverage, int pitch);
    // The glyph stored under `key`, or null.
    const AtlasGlyph* Find(uint32_t key) const;
    void Store(uint32_t key, const AtlasGlyph& glyph) { glyphs_[key] = glyph; }
    // The advance of `codepoint` measured before, or null.
    const GlyphAdvance* FindAdvance(uint32_t codepoint) const;
    void StoreAdvance(uint32_t codepoint, const GlyphAdvance& advance) { advances_[codepoint] = advance; }
    // The kerning between two codepoints measured before (true), in pixels.
    bool FindKerning(uint32_t left, uint32_t right, int& kerning) const;
    void StoreKerning(uint32_t left, uint32_t right, int kerning);

    // The atlas for a face (path, size in quarter points, bold, outline), made on first use.
    static GlyphAtlas& For(const std::string& path, int quarterPoints, bool bold, int outline);
    // Drops every atlas and its textures (the GL context is going away). Labels notice through
    // Generation and lay themselves out again.
    static void ReleaseAll();
    static int Generation();

private:
    struct Page {
        std::shared_ptr<Texture> texture;
        int height = 0;
        // The coverage written so far, kPageSize a row, for the storage of a taller page (dropped
        // once the page is as tall as it gets).
        std::vector<uint8_t> coverage;
        int shelfX = 0;  // next free column on the current shelf
        int shelfY = 0;  // top of the current shelf
        int shelfHeight = 0;
    };

    // Makes the page `height` tall, its glyphs where they were; false (the page as it was) when
    // the backend refuses.
    bool Grow(Page& page, int height);

    std::vector<Page> pages_;
    // Node-based: an entry stays where it is while others are added.
    std::unordered_map<uint32_t, AtlasGlyph> glyphs_;
    std::unordered_map<uint32_t, GlyphAdvance> advances_;
    std::unordered_map<uint64_t, int> kerning_;  // left << 32 | right
};

}  // namespace platform
