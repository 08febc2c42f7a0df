#pragma once

#include <cstdint>

namespace platform {

// A point or a vector in points (1 point = 1 pixel on desktop), origin bottom-left, y up.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

// A width and a height in points.
struct Size {
    float width = 0.0f;
    float height = 0.0f;
};

// A rectangle in points: (x, y) is its bottom-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// A colour with 8-bit channels, straight (not premultiplied) alpha.
struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
};

// A 4x4 matrix, column-major (m[12], m[13], m[14] hold the translation), as GL expects it.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // The matrix product this * other.
    Mat4 operator*(const Mat4& other) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c) {
            for (int row = 0; row < 4; ++row) {
                float s = 0.0f;
                for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * other.m[c * 4 + k];
                r.m[c * 4 + row] = s;
            }
        }
        return r;
    }
};

// One finger of a touch event: ids 0..2 on desktop (left mouse button = 0); location in points,
// origin bottom-left.
struct Touch {
    int id = 0;
    Vec2 location;
};

// The GL context the application asks for before the window is made.
struct ContextAttributes {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
    int multisampling = 0;
};

}  // namespace platform
