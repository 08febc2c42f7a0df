#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace platform {

namespace {

// Transparent pixels kept round every glyph so linear filtering never reads a neighbour.
constexpr int kPadding = 2;

using AtlasKey = std::tuple<std::string, int, bool, int>;

std::map<AtlasKey, std::unique_ptr<GlyphAtlas>>& Atlases() {
    static auto* atlases = new std::map<AtlasKey, std::unique_ptr<GlyphAtlas>>();
    return *atlases;
}

int& GenerationCounter() {
    static int generation = 1;
    return generation;
}

// White straight pixels of the coverage (width kPageSize), which is all the alpha there is.
std::vector<uint8_t> WhiteCoverage(const uint8_t* coverage, size_t count) {
    std::vector<uint8_t> rgba(count * 4, 255);
    for (size_t i = 0; i < count; ++i) rgba[i * 4 + 3] = coverage[i];
    return rgba;
}

}  // namespace

bool GlyphAtlas::Grow(Page& page, int height) {
    const int before = page.height;
    page.coverage.resize(size_t(kPageSize) * size_t(height), 0);
    const std::vector<uint8_t> rgba = WhiteCoverage(page.coverage.data(), page.coverage.size());
    if (!page.texture->Replace(kPageSize, height, rgba.data())) {
        page.coverage.resize(size_t(kPageSize) * size_t(before));
        return false;
    }
    page.height = height;
    // Heights are powers of two: v * before / height is exact, the texels sampled the same.
    const float scale = float(before) / float(height);
    for (auto& entry : glyphs_) {
        AtlasGlyph& glyph = entry.second;
        if (glyph.texture != page.texture.get()) continue;
        glyph.v0 *= scale;
        glyph.v1 *= scale;
    }
    if (height >= kPageSize) page.coverage = std::vector<uint8_t>();
    ++GenerationCounter();
    return true;
}

AtlasGlyph GlyphAtlas::Add(int width, int height, const uint8_t* coverage, int pitch) {
    AtlasGlyph glyph;
    if (width <= 0 || height <= 0 || width + 2 * kPadding > kPageSize || height + 2 * kPadding > kPageSize) {
        return glyph;
    }
    const int w = width + kPadding;
    const int h = height + kPadding;
    // The least power-of-two height from kFirstPageHeight up that holds `needed` rows.
    auto heightFor = [](int needed) {
        int tall = kFirstPageHeight;
        while (tall < needed) tall *= 2;
        return tall;
    };
    // Shelf packing: glyphs side by side on a shelf, a new shelf below when the row is full, the
    // page grown when the shelf does not fit, a new page when no shelf fits.
    auto fits = [&](Page& page) {
        if (page.shelfX + w + kPadding > kPageSize) {
            page.shelfY += page.shelfHeight;
            page.shelfX = 0;
            page.shelfHeight = 0;
        }
        const int needed = page.shelfY + h + kPadding;
        if (needed <= page.height) return true;
        return needed <= kPageSize && Grow(page, heightFor(needed));
    };
    if (pages_.empty() || !fits(pages_.back())) {
        Page page;
        page.height = heightFor(h + kPadding);
        page.coverage.assign(size_t(kPageSize) * size_t(page.height), 0);
        const std::vector<uint8_t> clear(page.coverage.size() * 4, 0);
        page.texture = Texture::FromRGBA(kPageSize, page.height, clear.data());
        if (!page.texture) return glyph;
        if (page.height >= kPageSize) page.coverage = std::vector<uint8_t>();
        pages_.push_back(std::move(page));
    }
    Page& page = pages_.back();
    const int x = page.shelfX + kPadding;
    const int y = page.shelfY + kPadding;
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            uint8_t* p = &rgba[(size_t(row) * width + col) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = coverage[size_t(row) * size_t(pitch) + col];
        }
    }
    // A fresh cell with its padding untouched: labels queued before it go on batching.
    if (!page.texture->Fill(x, y, width, height, rgba.data())) return glyph;
    if (!page.coverage.empty()) {
        for (int row = 0; row < height; ++row) {
            const uint8_t* from = coverage + size_t(row) * size_t(pitch);
            std::copy(from, from + width, page.coverage.begin() + std::ptrdiff_t(size_t(y + row) * kPageSize + x));
        }
    }
    page.shelfX += w;
    page.shelfHeight = std::max(page.shelfHeight, h);
    glyph.texture = page.texture.get();
    glyph.u0 = float(x) / kPageSize;
    glyph.v0 = float(y) / float(page.height);
    glyph.u1 = float(x + width) / kPageSize;
    glyph.v1 = float(y + height) / float(page.height);
    glyph.width = width;
    glyph.height = height;
    return glyph;
}

const AtlasGlyph* GlyphAtlas::Find(uint32_t key) const {
    auto it = glyphs_.find(key);
    return it == glyphs_.end() ? nullptr : &it->second;
}

const GlyphAdvance* GlyphAtlas::FindAdvance(uint32_t codepoint) const {
    auto it = advances_.find(codepoint);
    return it == advances_.end() ? nullptr : &it->second;
}

bool GlyphAtlas::FindKerning(uint32_t left, uint32_t right, int& kerning) const {
    auto it = kerning_.find(uint64_t(left) << 32 | right);
    if (it == kerning_.end()) return false;
    kerning = it->second;
    return true;
}

void GlyphAtlas::StoreKerning(uint32_t left, uint32_t right, int kerning) {
    // Pairs come from the texts shown; past this many (texts in every script at once) the font is
    // asked again rather than the table growing.
    constexpr size_t kMostPairs = 64 * 1024;
    if (kerning_.size() >= kMostPairs) return;
    kerning_[uint64_t(left) << 32 | right] = kerning;
}

GlyphAtlas& GlyphAtlas::For(const std::string& path, int quarterPoints, bool bold, int outline) {
    std::unique_ptr<GlyphAtlas>& slot = Atlases()[AtlasKey(path, quarterPoints, bold, outline)];
    if (!slot) slot.reset(new GlyphAtlas());
    return *slot;
}

void GlyphAtlas::ReleaseAll() {
    Atlases().clear();
    ++GenerationCounter();
}

int GlyphAtlas::Generation() { return GenerationCounter(); }

}  // namespace platform
