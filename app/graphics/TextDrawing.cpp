/*
 * Keeps one TextFont per file name and points currentFont at the one in use. SetFont has to come
 * before SetFontSize, which does nothing while no font is current.
 */
#include "app/graphics/TextDrawing.h"

#include "app/GameGlobals.h"

#include <cstddef>

TextDrawing::TextDrawing() = default;

TextDrawing::~TextDrawing() {
    // Fonts go from the last to the first.
    while (!fonts.empty()) {
        fonts.pop_back();
    }
}

void TextDrawing::SetFont(char const* name) {
    const std::string wanted = name != nullptr ? name : "";
    for (std::size_t i = fonts.size(); i-- > 0;) {
        if (fonts[i]->name == wanted) {
            currentFont = fonts[i].get();
            return;
        }
    }
    fonts.push_back(std::make_unique<TextFont>(wanted.c_str()));
    currentFont = fonts.back().get();
}

void TextDrawing::SetFontSize(float size) {
    if (currentFont == nullptr) {
        return;
    }
    // Both values stay with this font, so a switch to another font brings back that font's own
    // size.
    currentFont->scale = size * INVERT_WORLD_RATIO / currentFont->rasterSize;
    currentFont->displaySize = size * INVERT_WORLD_RATIO;
}

void TextDrawing::ResetPools() {
    for (auto& font : fonts) {
        font->ResetPools();
    }
}
