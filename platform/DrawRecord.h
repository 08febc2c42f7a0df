#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

namespace platform {

class Program;

// One entry of the ordered draw stream, as the renderer records it when recording is on (always on
// with the null backend). Tests read these to see what a frame drew and in which order.
struct DrawRecord {
    enum class Kind {
        Strip,        // a triangle strip (custom commands, labels)
        Label,        // a label drawn (followed by its Strip unless empty)
        TargetBegin,  // a render texture became the target
        TargetEnd,    // back to the previous target (or the screen)
        TargetSave,   // a render texture written to a PNG file
    };

    Kind kind = Kind::Strip;

    // Strip: the texture name (0 = none), the program (null = the standard one), the vertices
    // after the model-view transform (points of the current target) and their premultiplied RGBA
    // colours, 4 floats each, and their texture coordinates (which part of a shared texture).
    unsigned texture = 0;
    const Program* program = nullptr;
    std::vector<Vec2> vertices;
    std::vector<float> colours;
    std::vector<Vec2> texCoords;

    // Label: its text, position, anchor, rotation (degrees clockwise), scale, colour, opacity and
    // content size (points at raster size).
    std::string text;
    Vec2 position;
    Vec2 anchor;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    Color4B colour;
    Size contentSize;

    // TargetBegin / TargetEnd / TargetSave: the render texture's id and size; TargetBegin: whether
    // it was cleared and to what (r, g, b, a in 0..1); TargetSave: the full path and the outcome.
    int target = 0;
    Size targetSize;
    bool cleared = false;
    float clearColour[4] = {0, 0, 0, 0};
    std::string path;
    bool ok = false;
};

}  // namespace platform
