#pragma once

#include "platform/Types.h"

namespace platform {
class Program;
class Texture;
}  // namespace platform

// One queued primitive: a textured triangle strip of at most 8 vertices. The pool of
// PolygonDrawing owns every command for the whole run and refills it frame after frame.
struct DrawingCommand {
    static constexpr int kMaxVertices = 8;

    // A zero transform.
    DrawingCommand();

    // Vertex positions in the node's local units (image pixels): x, y, z per vertex.
    float positions[kMaxVertices * 3] = {};
    // Texture coordinates: u, v per vertex.
    float texCoords[kMaxVertices * 2] = {};
    // Vertex colours, premultiplied by alpha: r, g, b, a per vertex.
    float colors[kMaxVertices * 4] = {};
    // GL name of the texture drawn; -1 for none.
    int texture = -1;
    // The texture itself; not owned, alive while the command executes (execution is immediate).
    const platform::Texture* textureObject = nullptr;
    // Vertices used: 4 for a quad, up to 8 for a polygon.
    int vertexCount = 0;
    // Model-view transform captured when the command was queued; zero at construction.
    platform::Mat4 transform;
    // The program the command is drawn with; null stands for the standard program. Not owned.
    const platform::Program* program = nullptr;
};
