#pragma once

#include "platform/Types.h"

namespace platform {

// Where the game's fixed surface stands in a window of another size: scaled by the largest factor
// that fits, centred, with bars on the two other sides. Sizes and the result are in the window's
// units (points for mouse positions, pixels for the viewport), top-left origin.
struct Letterbox {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float scale = 1.0f;  // window units per surface point

    static Letterbox Fit(Size surface, Size window);

    // A window position (top-left origin, y down) as a surface point (bottom-left origin, y up).
    // False when it lies on a bar; `out` is then the nearest point on the surface's edge.
    bool ToSurface(Size surface, Vec2 window, Vec2& out) const;
};

}  // namespace platform
