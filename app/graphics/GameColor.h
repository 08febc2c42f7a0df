#pragma once

// A colour as four floats in 0..1, not premultiplied. White when default-built.
struct GameColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    GameColor() = default;
    GameColor(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
};
