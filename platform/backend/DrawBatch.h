#pragma once

#include "platform/ProgramState.h"
#include "platform/Types.h"

#include <cstdint>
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

// What two strips must share to go to the GPU in one draw call. Uniform values are told apart by
// their owner and its version, not compared one by one for every strip.
struct BatchState {
    unsigned program = 0;  // backend handle
    unsigned texture = 0;  // 0: white
    Blend blend = Blend::Premultiplied;
    Mat4 projection;       // the target's; the model-view is applied to the vertices
    const ProgramState* uniformSource = nullptr;
    unsigned uniformVersion = 0;

    bool operator==(const BatchState& other) const;
    bool operator!=(const BatchState& other) const { return !(*this == other); }
};

// One draw call: indexed triangles (three indices a triangle into `vertices`) drawn with one state.
// A strip of n vertices keeps its n vertices; only the indices spell out its n - 2 triangles.
struct DrawBatch {
    BatchState state;
    // The uniform values as they were when the batch began (a later change starts another batch).
    std::map<std::string, ProgramState::Value> uniforms;
    std::vector<BatchVertex> vertices;
    std::vector<uint16_t> indices;
    int strips = 0;  // strips merged into it
};

// Collects consecutive strips that share their state into one batch, in queue order. Its arrays
// are kept from batch to batch, so that once warm queuing allocates nothing.
class StripBatcher {
public:
    // A batch is drawn once it holds this many vertices (4,096 quads), so that the streamed buffer
    // stays small and every index fits 16 bits.
    static constexpr size_t kMaxVertices = 16 * 1024;
    static constexpr size_t kMaxIndices = 3 * kMaxVertices;

    // True when a strip of `count` vertices with `state` can join the pending batch.
    bool Fits(const BatchState& state, int count) const;
    // Appends the strip (moved by its model-view) to the pending batch, which takes `state` and the
    // values of `uniforms` when it was empty.
    void Append(const StripDraw& draw, const BatchState& state, const ProgramState& uniforms);
    bool Empty() const { return batch_.strips == 0; }
    const DrawBatch& Pending() const { return batch_; }
    void Clear();

private:
    DrawBatch batch_;
    // Whose values batch_.uniforms holds: copied again only when they changed.
    const ProgramState* copiedSource_ = nullptr;
    unsigned copiedVersion_ = 0;
};

}  // namespace platform
