#pragma once

#include "platform/ProgramState.h"
#include "platform/Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct StripDraw;

// How a draw call blends into the target. Strips are premultiplied; a picture of the target kept
// from an earlier frame replaces what it covers. The mode is part of a batch's state so that
// another one cannot be merged by mistake.
enum class Blend {
    Premultiplied,  // ONE, ONE_MINUS_SRC_ALPHA
    Replace,        // blending off
};

// One vertex as the GPU receives it, 24 bytes: the position already moved by the strip's
// model-view (x, y; the projection drops z, and w is 1 for the affine transforms the game draws
// with), the texture coordinate (floats: tiled pictures repeat past 1) and the premultiplied
// colour in 16-bit steps (bytes would round a translucent tint before the texture multiplies it,
// and stacked layers showed it by a few levels). The software driver fetches and shades every
// vertex on the main thread: 24 bytes instead of 40 is work it does not do.
struct BatchVertex {
    float position[2];
    float texCoord[2];
    uint16_t colour[4];
};
static_assert(sizeof(BatchVertex) == 24, "the vertex layout the attributes point at");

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

// The extent of a strip after its model-view, in the target's points.
struct StripBounds {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    // Shared edges count: a pixel on a common border may be touched by both.
    bool Overlaps(const StripBounds& other) const {
        return left <= other.right && other.left <= right && bottom <= other.top && other.bottom <= top;
    }
    // Grows to hold `other` as well.
    void Add(const StripBounds& other);
    // Nothing may be merged past a strip of these bounds.
    static StripBounds Everything();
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
    double pixels = 0.0;  // the fill its strips ask for, counted only while the backend counts
    // Each strip's bounds while it holds few enough to look at one by one, and all of them.
    std::vector<StripBounds> stripBounds;
    StripBounds bounds;
    // Whose values `uniforms` holds: copied again only when they changed.
    const ProgramState* copiedSource = nullptr;
    unsigned copiedVersion = 0;
};

// Collects strips into batches. A strip joins the latest open batch of its state when nothing
// queued into a later batch overlaps it: it is then drawn before pictures queued ahead of it, but
// only those it does not touch, so that every pixel still sees the strips in queue order (a label
// and the buttons around it of one atlas go out in two calls, not one per button). The batches'
// arrays are kept from frame to frame, so that once warm queuing allocates nothing.
class StripBatcher {
public:
    // A batch is drawn once it holds this many vertices (2,560 quads), so that every index fits 16
    // bits and the streamed buffer of one batch (240 KB) stays under the allocator's mapping
    // threshold (256 KB, set when the GL backend starts): the storage the driver orphans is then
    // reused from the heap, not mapped and faulted in afresh for every batch.
    static constexpr size_t kMaxVertices = 10 * 1024;
    static constexpr size_t kMaxIndices = 3 * kMaxVertices;
    // Open batches at most; the oldest is drawn to make room for another.
    static constexpr size_t kMaxOpen = 16;
    // A batch of more strips is tested by its whole bounds only (cheaper, and no less safe).
    static constexpr size_t kMaxStripBounds = 64;

    // Moves the strip's vertices by its model-view into the staging area, once, and gives their
    // bounds (everything for a transform with perspective). Place and Append then use them.
    StripBounds Stage(const StripDraw& draw);
    // True when the staged strip is an upright rectangle in an opaque colour that covers all of
    // the target `projection` maps onto the viewport: with an opaque texture nothing queued before
    // it shows.
    bool StagedCovers(const Mat4& projection) const;
    // The pixels the staged strip's triangles cover on the target `projection` maps onto (one
    // point a pixel), a strip reaching past the target's edge counted by the share of its
    // bounds on it. Only for an orthographic projection; any other gives the area unclipped.
    double StagedPixels(const Mat4& projection, const StripBounds& bounds) const;
    // Stages vertices already moved by their model-view (a strip recorded earlier).
    void StageMoved(const BatchVertex* vertices, int count) { staged_.assign(vertices, vertices + count); }
    // The staged strip's vertices.
    const std::vector<BatchVertex>& Staged() const { return staged_; }
    // Where a strip of `state` and `bounds` goes: the index of the open batch it joins, or -1 for a
    // new batch after the others.
    int Place(const BatchState& state, int count, const StripBounds& bounds) const;
    // True when a new batch needs the oldest one drawn first.
    bool Full() const { return open_.size() >= kMaxOpen; }
    // Appends the staged strip to open batch `at`, or to a new one that takes `state` and the
    // values of `uniforms` (at -1).
    void Append(int at, const StripBounds& bounds, const BatchState& state, const ProgramState& uniforms,
                double pixels = 0.0) {
        AppendMoved(at, bounds, state, uniforms, pixels, staged_.data(), int(staged_.size()));
    }
    // The same for `count` vertices already moved by their model-view (a kept quad), unstaged.
    void AppendMoved(int at, const StripBounds& bounds, const BatchState& state, const ProgramState& uniforms,
                     double pixels, const BatchVertex* vertices, int count);
    bool Empty() const { return open_.empty(); }
    // The open batches, oldest first: drawn in this order.
    size_t OpenCount() const { return open_.size(); }
    const DrawBatch& Open(size_t index) const { return *open_[index]; }
    // Drops the oldest open batch (after drawing it).
    void DropOldest();
    // Drops every open batch (after drawing them).
    void Clear();

    // Stage for a four-vertex strip with an affine transform, texture coordinates and colours:
    // moves it into `out` and gives its bounds.
    static StripBounds StageQuad(const StripDraw& draw, BatchVertex* out);

private:

    std::vector<std::unique_ptr<DrawBatch>> open_;
    // Emptied batches, reused with their arrays.
    std::vector<std::unique_ptr<DrawBatch>> spare_;
    // The strip being queued, moved by its model-view.
    std::vector<BatchVertex> staged_;
};

}  // namespace platform
