/*
 * Scales a surface to fit a window, and maps window positions back by undoing the same offset and
 * scale.
 */
#include "platform/backend/Letterbox.h"

#include <algorithm>

namespace platform {

Letterbox Letterbox::Fit(Size surface, Size window) {
    Letterbox box;
    // With an empty side the scale stays 1, so ToSurface has no zero to divide by.
    if (surface.width <= 0.0f || surface.height <= 0.0f || window.width <= 0.0f || window.height <= 0.0f) {
        box.width = window.width;
        box.height = window.height;
        return box;
    }
    // The smaller ratio fits both sides: 800x600 in 1000x600 gives min(1.25, 1) = 1, hence x =
    // 100, y = 0.
    box.scale = std::min(window.width / surface.width, window.height / surface.height);
    box.width = surface.width * box.scale;
    box.height = surface.height * box.scale;
    box.x = (window.width - box.width) * 0.5f;
    box.y = (window.height - box.height) * 0.5f;
    return box;
}

bool Letterbox::ToSurface(Size surface, Vec2 window, Vec2& out) const {
    const float sx = (window.x - x) / scale;
    const float sy = (window.y - y) / scale;
    const bool inside = sx >= 0.0f && sy >= 0.0f && sx <= surface.width && sy <= surface.height;
    out = Vec2{std::clamp(sx, 0.0f, surface.width), surface.height - std::clamp(sy, 0.0f, surface.height)};
    return inside;
}

}  // namespace platform
