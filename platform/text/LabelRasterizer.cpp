#include "platform/text/LabelRasterizer.h"

#include "platform/text/FontCache.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace platform {

namespace {

// Bounds for bad input: a label is a texture, and textures this large fail on any GPU anyway.
constexpr int kLargestSide = 8192;
constexpr int kLargestOutline = 256;

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct Layout {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int widest = 0;
    int fontHeight = 0;
    int lineSkip = 0;
    int outline = 0;
    int width = 0;   // content size, outline included
    int height = 0;
};

int OutlineOf(const LabelStyle& style) { return std::clamp(style.outlineSize, 0, kLargestOutline); }

// A font with the atlas of its plain glyphs, which keeps their advances and kerning once asked.
struct Face {
    TTF_Font* font = nullptr;
    GlyphAtlas* atlas = nullptr;
};

Face FaceOf(TTF_Font* font, const LabelStyle& style) {
    return Face{font, &GlyphAtlas::For(style.fontPath, int(std::lround(style.fontSize * 4.0f)), style.bold, 0)};
}

const GlyphAdvance& AdvanceOf(const Face& face, uint32_t cp) {
    if (const GlyphAdvance* known = face.atlas->FindAdvance(cp)) return *known;
    GlyphAdvance measured;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(face.font, cp, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        measured.known = true;
        measured.minX = minX;
        measured.advance = advance;
    }
    face.atlas->StoreAdvance(cp, measured);
    return *face.atlas->FindAdvance(cp);
}

int KerningOf(const Face& face, uint32_t left, uint32_t right) {
    int kerning = 0;
    if (face.atlas->FindKerning(left, right, kerning)) return kerning;
    kerning = TTF_GetFontKerningSizeGlyphs32(face.font, left, right);
    face.atlas->StoreKerning(left, right, kerning);
    return kerning;
}

// The width the glyphs take when laid out one after another, kerned, as Glyphs lays them: a
// bold font's own size of a text is narrower than its glyphs' advances, and a label measured
// that way drew its text off the middle of what was fitted round it.
int TextWidth(const Face& face, const std::string& text) {
    int pen = 0;
    uint32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodepoint(text, i);
        if (previous != 0) pen += KerningOf(face, previous, cp);
        previous = cp;
        const GlyphAdvance& glyph = AdvanceOf(face, cp);
        if (glyph.known) pen += glyph.advance;
    }
    return pen;
}

// End of the UTF-8 character that starts at `i`.
std::size_t CharEnd(const std::string& text, std::size_t i) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Splits a word wider than `maxWidth` into pieces that fit (at least one character each); the last
// piece is returned to start the next line.
std::string BreakWord(const Face& font, const std::string& word, int maxWidth, std::vector<std::string>& out) {
    std::string piece;
    for (std::size_t i = 0; i < word.size();) {
        const std::size_t end = CharEnd(word, i);
        std::string longer = piece + word.substr(i, end - i);
        if (!piece.empty() && TextWidth(font, longer) > maxWidth) {
            out.push_back(piece);
            piece = word.substr(i, end - i);
        } else {
            piece.swap(longer);
        }
        i = end;
    }
    return piece;
}

// Greedy wrapping between words; the spaces at a break are dropped.
void Wrap(const Face& font, const std::string& paragraph, int maxWidth, std::vector<std::string>& out) {
    std::string line;
    bool lineStarted = false;
    std::size_t start = 0;
    while (start <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', start);
        if (space == std::string::npos) space = paragraph.size();
        const std::string word = paragraph.substr(start, space - start);
        start = space + 1;
        if (!lineStarted) {
            line = word;
            lineStarted = true;
        } else {
            const std::string longer = line + " " + word;
            if (TextWidth(font, longer) <= maxWidth) {
                line = longer;
                continue;
            }
            out.push_back(line);
            line = word;
        }
        if (TextWidth(font, line) > maxWidth) line = BreakWord(font, line, maxWidth, out);
    }
    out.push_back(line);
}

// Lines, their widths and the content size; false when there is nothing to show.
bool MakeLayout(const Face& face, const std::string& text, const LabelStyle& style, Layout& layout) {
    if (text.empty()) return false;
    const int maxWidth = style.maxLineWidth >= 1.0f && style.maxLineWidth < float(kLargestSide)
                             ? int(style.maxLineWidth)
                             : 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string paragraph = text.substr(start, end - start);
        if (maxWidth > 0) {
            Wrap(face, paragraph, maxWidth, layout.lines);
        } else {
            layout.lines.push_back(paragraph);
        }
        start = end + 1;
    }
    for (const std::string& line : layout.lines) {
        layout.widths.push_back(TextWidth(face, line));
        layout.widest = std::max(layout.widest, layout.widths.back());
    }
    if (layout.widest <= 0) return false;
    layout.outline = OutlineOf(style);
    layout.fontHeight = TTF_FontHeight(face.font);
    layout.lineSkip = TTF_FontLineSkip(face.font);
    layout.width = layout.widest + 2 * layout.outline;
    layout.height = layout.fontHeight + int(layout.lines.size() - 1) * layout.lineSkip + 2 * layout.outline;
    return layout.width <= kLargestSide && layout.height > 0 && layout.height <= kLargestSide;
}

int AlignOffset(const Layout& layout, std::size_t line, HAlign align) {
    const int spare = layout.widest - layout.widths[line];
    switch (align) {
        case HAlign::Left: return 0;
        case HAlign::Right: return spare;
        case HAlign::Center: break;
    }
    return spare / 2;
}

// A white glyph image of one line, as 32-bit pixels with alpha (the coverage).
SurfacePtr RenderLine(TTF_Font* font, const std::string& line) {
    if (line.empty()) return nullptr;
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!surface) return nullptr;
    if (surface->format->BytesPerPixel != 4 || surface->format->Amask == 0)
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    return surface;
}

// Straight-alpha "over": `colour` at `coverage` (0..255) onto the pixel at `dst`.
void Blend(uint8_t* dst, Color4B colour, unsigned coverage) {
    const unsigned sa = (coverage * colour.a + 127) / 255;
    if (sa == 0) return;
    const unsigned da = dst[3];
    const unsigned keep = (da * (255 - sa) + 127) / 255;  // destination alpha left under the source
    const unsigned outA = sa + keep;
    const uint8_t src[3] = {colour.r, colour.g, colour.b};
    for (int c = 0; c < 3; ++c) dst[c] = uint8_t((src[c] * sa + dst[c] * keep + outA / 2) / outA);
    dst[3] = uint8_t(outA);
}

// Paints `surface`'s coverage in `colour` with its top-left corner at (x, y) of the bitmap, clipped.
void Paint(LabelBitmap& bitmap, SDL_Surface* surface, int x, int y, Color4B colour) {
    if (!surface) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const SDL_PixelFormat* format = surface->format;
    for (int row = 0; row < surface->h; ++row) {
        const int by = y + row;
        if (by < 0 || by >= bitmap.height) continue;
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            std::size_t(row) * std::size_t(surface->pitch));
        for (int col = 0; col < surface->w; ++col) {
            const int bx = x + col;
            if (bx < 0 || bx >= bitmap.width) continue;
            const unsigned coverage = (src[col] & format->Amask) >> format->Ashift;
            if (coverage == 0) continue;
            Blend(&bitmap.pixels[(std::size_t(by) * std::size_t(bitmap.width) + std::size_t(bx)) * 4], colour,
                  coverage);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

// The atlas entry of `cp` in `font`, rasterised into `atlas` on first use.
const AtlasGlyph& GlyphOf(GlyphAtlas& atlas, TTF_Font* font, uint32_t cp) {
    if (const AtlasGlyph* found = atlas.Find(cp)) return *found;
    AtlasGlyph glyph;
    SurfacePtr surface(TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255}));
    if (surface && (surface->format->BytesPerPixel != 4 || surface->format->Amask == 0))
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (surface && SDL_LockSurface(surface.get()) == 0) {
        const SDL_PixelFormat* format = surface->format;
        std::vector<uint8_t> coverage(std::size_t(surface->w) * std::size_t(surface->h));
        for (int row = 0; row < surface->h; ++row) {
            const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                std::size_t(row) * std::size_t(surface->pitch));
            for (int col = 0; col < surface->w; ++col)
                coverage[std::size_t(row) * std::size_t(surface->w) + std::size_t(col)] =
                    uint8_t((src[col] & format->Amask) >> format->Ashift);
        }
        SDL_UnlockSurface(surface.get());
        glyph = atlas.Add(surface->w, surface->h, coverage.data(), surface->w);
        // A blank image (a space) still has a size: the pen moves by it.
        glyph.width = surface->w;
        glyph.height = surface->h;
    }
    atlas.Store(cp, glyph);
    return *atlas.Find(cp);
}

}  // namespace

LabelGlyphs LabelRasterizer::Glyphs(const std::string& text, const LabelStyle& style) {
    LabelGlyphs out;
    Glyphs(text, style, out);
    return out;
}

void LabelRasterizer::Glyphs(const std::string& text, const LabelStyle& style, LabelGlyphs& out) {
    FontCache& cache = FontCache::Shared();
    std::lock_guard<std::mutex> guard(cache.Lock());
    LayOut(text, style, out);
}

void LabelRasterizer::LayOut(const std::string& text, const LabelStyle& style, LabelGlyphs& out) {
    FontCache& cache = FontCache::Shared();
    out.contentSize = Size{};
    out.quads.clear();
    TTF_Font* font = cache.Get(style.fontPath, style.fontSize, style.bold, 0);
    if (!font) return;
    const Face face = FaceOf(font, style);
    Layout layout;
    if (!MakeLayout(face, text, style, layout)) return;
    out.contentSize = Size{float(layout.width), float(layout.height)};
    const int quarter = int(std::lround(style.fontSize * 4.0f));
    GlyphAtlas& plain = *face.atlas;
    TTF_Font* outlined = layout.outline > 0 ? cache.Get(style.fontPath, style.fontSize, style.bold, layout.outline)
                                            : nullptr;
    GlyphAtlas* ring = outlined ? &GlyphAtlas::For(style.fontPath, quarter, style.bold, layout.outline) : nullptr;
    // Every outline quad goes before any glyph quad: the outline ones are laid out in a first
    // pass, the glyphs in a second, from the same pens.
    for (int pass = ring ? 0 : 1; pass < 2; ++pass) {
        const bool outlinePass = pass == 0;
        for (std::size_t line = 0; line < layout.lines.size(); ++line) {
            const std::string& chars = layout.lines[line];
            float pen = float(layout.outline + AlignOffset(layout, line, style.align));
            const float top = float(layout.outline + int(line) * layout.lineSkip);
            uint32_t previous = 0;
            for (std::size_t i = 0; i < chars.size();) {
                const uint32_t cp = NextCodepoint(chars, i);
                if (previous != 0) pen += float(KerningOf(face, previous, cp));
                previous = cp;
                const GlyphAdvance& metrics = AdvanceOf(face, cp);
                if (!metrics.known) continue;
                // A glyph image starts where the glyph's ink does when that lies left of the pen.
                const float left = pen + float(std::min(0, metrics.minX));
                pen += float(metrics.advance);
                const AtlasGlyph& glyph = GlyphOf(plain, font, cp);
                if (!outlinePass) {
                    if (glyph.texture) {
                        out.quads.push_back(GlyphQuad{glyph.texture, left, top, float(glyph.width),
                                                      float(glyph.height), glyph.u0, glyph.v0, glyph.u1, glyph.v1,
                                                      false});
                    }
                    continue;
                }
                if (glyph.width <= 0) continue;
                // The outlined image is the glyph image grown on every side; centred on it.
                const AtlasGlyph& grown = GlyphOf(*ring, outlined, cp);
                if (grown.texture) {
                    out.quads.push_back(GlyphQuad{grown.texture, left - float((grown.width - glyph.width) / 2),
                                                  top - float((grown.height - glyph.height) / 2), float(grown.width),
                                                  float(grown.height), grown.u0, grown.v0, grown.u1, grown.v1, true});
                }
            }
        }
    }
}

LabelBitmap LabelRasterizer::Render(const std::string& text, const LabelStyle& style) {
    FontCache& cache = FontCache::Shared();
    std::lock_guard<std::mutex> guard(cache.Lock());
    LabelBitmap bitmap;
    TTF_Font* font = cache.Get(style.fontPath, style.fontSize, style.bold, 0);
    Layout layout;
    if (!font || !MakeLayout(FaceOf(font, style), text, style, layout)) return bitmap;
    TTF_Font* outlined = layout.outline > 0 ? cache.Get(style.fontPath, style.fontSize, style.bold, layout.outline)
                                            : nullptr;

    bitmap.width = layout.width;
    bitmap.height = layout.height;
    bitmap.pixels.assign(std::size_t(bitmap.width) * std::size_t(bitmap.height) * 4, 0);

    std::vector<SurfacePtr> glyphs;
    std::vector<SDL_Point> origins;  // top-left corner of each line's glyph image
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        glyphs.push_back(RenderLine(font, layout.lines[i]));
        origins.push_back(SDL_Point{layout.outline + AlignOffset(layout, i, style.align),
                                    layout.outline + int(i) * layout.lineSkip});
    }
    // Every outline goes down before any glyph, so a line's outline never covers the line above.
    if (outlined) {
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            if (!glyphs[i]) continue;
            SurfacePtr ring = RenderLine(outlined, layout.lines[i]);
            if (!ring) continue;
            // The outlined image is the glyph image grown on every side; centre it on the glyphs.
            const int x = origins[i].x - (ring->w - glyphs[i]->w) / 2;
            const int y = origins[i].y - (ring->h - glyphs[i]->h) / 2;
            Paint(bitmap, ring.get(), x, y, style.outlineColour);
        }
    }
    for (std::size_t i = 0; i < layout.lines.size(); ++i)
        Paint(bitmap, glyphs[i].get(), origins[i].x, origins[i].y, style.textColour);
    return bitmap;
}

Size LabelRasterizer::Measure(const std::string& text, const LabelStyle& style) {
    FontCache& cache = FontCache::Shared();
    std::lock_guard<std::mutex> guard(cache.Lock());
    TTF_Font* font = cache.Get(style.fontPath, style.fontSize, style.bold, 0);
    Layout layout;
    if (!font || !MakeLayout(FaceOf(font, style), text, style, layout)) return Size{};
    return Size{float(layout.width), float(layout.height)};
}

bool LabelRasterizer::CanOpen(const std::string& fontPath) {
    FontCache& cache = FontCache::Shared();
    std::lock_guard<std::mutex> guard(cache.Lock());
    return cache.Get(fontPath, 12.0f, false, 0) != nullptr;
}

void LabelRasterizer::ReleaseFonts() {
    FontCache& cache = FontCache::Shared();
    std::lock_guard<std::mutex> guard(cache.Lock());
    cache.Clear();
}

}  // namespace platform
