#pragma once

#include "platform/ProgramState.h"
#include "platform/Types.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

struct StripDraw;

// How a draw call blends into the target. Every strip is premultiplied today; the mode is part of a
// batch's state so that another one cannot be merged by mistake.
enum class Blend { Premultiplied };  // ONE, ONE_MINUS_SRC_ALPHA

// One vertex as the GPU receives it: the position already moved by the strip's model-view (x, y, z,
// w), the premultiplied colour and the texture coordinate.
struct BatchVertex {
    float position[4];
    float colour[4];
    float texCoord[2];
};

// What two strips must share to go to the GPU in one draw call.
struct BatchState {
    unsigned program = 0;  // backend handle
    unsigned texture = 0;  // 0: white
    Blend blend = Blend::Premultiplied;
    Mat4 projection;       // the target's; the model-view is applied to the vertices
    std::map<std::string, ProgramState::Value> uniforms;

    bool operator==(const BatchState& other) const;
    bool operator!=(const BatchState& other) const { return !(*this == other); }
};

// One draw call: a triangle list (three vertices a triangle) drawn with one state.
struct DrawBatch {
    BatchState state;
    std::vector<BatchVertex> vertices;
    int strips = 0;  // strips merged into it
};

// Collects consecutive strips that share their state into one triangle list, in queue order.
class StripBatcher {
public:
    // A batch is drawn once it holds this many vertices, so the streamed buffer stays bounded.
    static constexpr size_t kMaxVertices = 48 * 1024;

    // True when a strip of `count` vertices with `state` can join the pending batch.
    bool Fits(const BatchState& state, int count) const;
    // Appends the strip (moved by its model-view) to the pending batch, which takes `state` when
    // it was empty.
    void Append(const StripDraw& draw, const BatchState& state);
    bool Empty() const { return batch_.strips == 0; }
    const DrawBatch& Pending() const { return batch_; }
    void Clear();

private:
    DrawBatch batch_;
};

}  // namespace platform
