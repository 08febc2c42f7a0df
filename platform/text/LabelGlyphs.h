#pragma once

#include "platform/Texture.h"
#include "platform/Types.h"

#include <vector>

namespace platform {

// One glyph image of a label laid out from an atlas: where it stands in the label box (pixels, top
// left origin, y down) and where it is in its texture.
struct GlyphQuad {
    const Texture* texture = nullptr;
    float x = 0, y = 0, width = 0, height = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool outline = false;  // drawn in the outline colour (all outline quads come first)
};

// A label as glyph quads: the same content size as Render, every outline quad before any glyph.
struct LabelGlyphs {
    Size contentSize;
    std::vector<GlyphQuad> quads;
};

}  // namespace platform
