#pragma once

#include "platform/Renderer.h"

namespace testsupport {

// Queues a quad from (x0, y0) to (x1, y1) in points as one triangle strip, in one premultiplied
// colour, with an optional texture and program.
inline void DrawQuad(platform::Renderer& renderer, float x0, float y0, float x1, float y1, const float colour[4],
                     const platform::Texture* texture = nullptr, const platform::Program* program = nullptr) {
    const float positions[] = {x0, y0, 0, x1, y0, 0, x0, y1, 0, x1, y1, 0};
    float colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = colour[i % 4];
    const float texCoords[] = {0, 1, 1, 1, 0, 0, 1, 0};
    platform::StripDraw draw;
    draw.program = program;
    draw.texture = texture;
    draw.positions = positions;
    draw.colours = colours;
    draw.texCoords = texCoords;
    draw.count = 4;
    renderer.DrawTriangleStrip(draw);
}

}  // namespace testsupport
