#pragma once

#include "platform/Label.h"
#include "platform/text/LabelGlyphs.h"
#include "platform/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// How one label's text is turned into pixels.
struct LabelStyle {
    std::string fontPath;      // TrueType or OpenType file, opened as given
    float fontSize = 12.0f;    // points (1 point = 1 pixel), in steps of a quarter point
    bool bold = false;         // synthetic emboldening when the font has no bold face
    int outlineSize = 0;       // points of outline round every glyph; 0 = none
    Color4B textColour;        // opaque white
    Color4B outlineColour{0, 0, 0, 255};
    HAlign align = HAlign::Left;  // where shorter lines stand in the label box
    float maxLineWidth = 0.0f;    // lines wider than this (glyphs only, outline excluded) wrap; 0 = never
};

// The pixels of one label: RGBA, straight alpha, top row first, width x height x 4 bytes.
struct LabelBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Size ContentSize() const { return Size{float(width), float(height)}; }
};

// Renders label text on the CPU with SDL_ttf (FreeType), so sizes are the same with and without GL.
// Lines break at "\n" and, with a maximum width, between words (inside a word longer than the line).
// Size of a text of n lines: width = widest line + 2 x outline, height = font height +
// (n - 1) x line skip + 2 x outline; the outline grows the box by its size on every side. An empty
// text, a missing or unreadable font file or a size <= 0 gives 0 x 0. Opened fonts are cached per
// (file, size, bold, outline). Safe to call from any thread (one lock).
class LabelRasterizer {
public:
    // The text drawn in `style`: glyphs in the text colour over their outline in the outline colour.
    static LabelBitmap Render(const std::string& text, const LabelStyle& style);
    // The text laid out as quads of glyph images from the atlas of its font, size and style:
    // glyphs are rasterised and measured once, on first use, so changing a text costs a few
    // lookups per glyph and no call into the font.
    static LabelGlyphs Glyphs(const std::string& text, const LabelStyle& style);
    // The same into `out`, whose arrays are reused.
    static void Glyphs(const std::string& text, const LabelStyle& style, LabelGlyphs& out);
    // The content size Render would give, without making pixels.
    static Size Measure(const std::string& text, const LabelStyle& style);
    // True when `fontPath` opens as a font.
    static bool CanOpen(const std::string& fontPath);
    // Closes every cached font (they reopen on demand).
    static void ReleaseFonts();

private:
    // Glyphs; the caller holds the font cache's lock.
    static void LayOut(const std::string& text, const LabelStyle& style, LabelGlyphs& out);
};

}  // namespace platform
