#include "platform/text/FontCache.h"

#include <cmath>
#include <cstdio>

namespace platform {

namespace {

// SDL_ttf takes whole points at a chosen dpi (pixels = points x dpi / 72): four points per pixel at
// 18 dpi give quarter-pixel sizes for the fractional sizes the game asks for.
constexpr int kStepsPerPoint = 4;
constexpr unsigned kDpi = 72 / kStepsPerPoint;
constexpr float kLargestSize = 4096.0f;

}  // namespace

FontCache& FontCache::Shared() {
    static FontCache* cache = new FontCache();  // never destroyed: labels may outlive static objects
    return *cache;
}

TTF_Font* FontCache::Get(const std::string& path, float size, bool bold, int outline) {
    if (path.empty() || !(size > 0.0f) || size > kLargestSize) return nullptr;
    const int steps = int(std::lround(size * kStepsPerPoint));
    if (steps <= 0) return nullptr;
    const Key key(path, steps, bold, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;

    if (!ttfStarted_) {
        if (TTF_Init() != 0) return nullptr;
        ttfStarted_ = true;
    }
    TTF_Font* font = TTF_OpenFontDPI(path.c_str(), steps, kDpi, kDpi);
    if (!font) {
        // Said once: every label in the font asks again, every frame, and none is drawn.
        if (told_.insert(path).second)
            std::fprintf(stderr, "tamberk_game: the font file %s cannot be used (%s); texts in it are not drawn\n",
                     path.c_str(), TTF_GetError());
        return nullptr;
    }
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts_[key] = font;
    return font;
}

void FontCache::Clear() {
    for (auto& entry : fonts_) TTF_CloseFont(entry.second);
    fonts_.clear();
    if (ttfStarted_) {
        TTF_Quit();
        ttfStarted_ = false;
    }
}

}  // namespace platform
