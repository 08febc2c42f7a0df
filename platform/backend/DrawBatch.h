#pragma once

#include "platform/ProgramState.h"
#include "platform/Types.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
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

    bool operator==(const BatchState& other) const {
        return program == other.program && texture == other.texture && blend == other.blend &&
               uniformSource == other.uniformSource && uniformVersion == other.uniformVersion &&
               SameProjection(other.projection);
    }
    bool operator!=(const BatchState& other) const { return !(*this == other); }
    // The projections are the same bytes (compared in whole words, not by a call per strip).
    bool SameProjection(const Mat4& other) const {
        const float* a = projection.m;
        const float* b = other.m;
        return ((Word(a, 0) ^ Word(b, 0)) | (Word(a, 2) ^ Word(b, 2)) | (Word(a, 4) ^ Word(b, 4)) |
                (Word(a, 6) ^ Word(b, 6)) | (Word(a, 8) ^ Word(b, 8)) | (Word(a, 10) ^ Word(b, 10)) |
                (Word(a, 12) ^ Word(b, 12)) | (Word(a, 14) ^ Word(b, 14))) == 0;
    }

private:
    static uint64_t Word(const float* m, int at) {
        uint64_t word;
        std::memcpy(&word, m + at, sizeof word);
        return word;
    }
};
static_assert(sizeof(Mat4) == 64, "a projection compared as eight words");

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
    void Add(const StripBounds& other) {
        left = other.left < left ? other.left : left;
        bottom = other.bottom < bottom ? other.bottom : bottom;
        right = right < other.right ? other.right : right;
        top = top < other.top ? other.top : top;
    }
    // Nothing may be merged past a strip of these bounds.
    static StripBounds Everything();
};

// A picture's quad made once and queued again for as long as what it was made from stays: its four
// vertices moved by the model-view into the form the batches take, their bounds, and the one
// premultiplied colour they share (for the draw records).
struct PlacedQuad {
    BatchVertex vertices[4] = {};
    StripBounds bounds;
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// Asks the compiler to inline a step of the path every queued picture takes, which it would
// otherwise leave as a call.
#if defined(__GNUC__) || defined(__clang__)
#define PLATFORM_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define PLATFORM_ALWAYS_INLINE inline
#endif

// A batch is drawn once it holds this many vertices (2,560 quads), so that every index fits 16
// bits and the streamed buffer of one batch (240 KB) stays under the allocator's mapping
// threshold (256 KB, set when the GL backend starts): the storage the driver orphans is then
// reused from the heap, not mapped and faulted in afresh for every batch.
constexpr size_t kMaxBatchVertices = 10 * 1024;
// A batch of more strips is tested by its whole bounds only (cheaper, and no less safe).
constexpr size_t kMaxStripBounds = 64;

// A batch's growing array of vertices or indices: appending is a bump of its end once there is
// room (no element is written twice, none is zero-filled first, nothing checks per element), and
// it never grows past `Limit` elements, so that a full batch's array stays the size the batcher
// bounds it to. Only for trivially copyable elements.
template <typename T, size_t Limit>
class BatchArray {
    static_assert(std::is_trivially_copyable<T>::value, "copied as bytes");

public:
    BatchArray() = default;
    BatchArray(const BatchArray& other) { Append(other.data_, other.size_); }
    BatchArray& operator=(const BatchArray& other) {
        if (this != &other) {
            size_ = 0;
            Append(other.data_, other.size_);
        }
        return *this;
    }
    ~BatchArray() { std::free(data_); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T* data() const { return data_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    const T& operator[](size_t i) const { return data_[i]; }
    void clear() { size_ = 0; }

    // Room for `count` more elements at the end, left for the caller to fill; the size counts
    // them at once.
    T* Extend(size_t count) {
        if (size_ + count > capacity_) Grow(size_ + count);
        T* out = data_ + size_;
        size_ += count;
        return out;
    }
    void Append(const T* from, size_t count) {
        if (count > 0) std::memcpy(Extend(count), from, count * sizeof(T));
    }

private:
    void Grow(size_t needed) {
        size_t capacity = capacity_ < 64 ? 64 : capacity_ * 2;
        if (capacity > Limit) capacity = Limit;
        if (capacity < needed) capacity = needed;
        void* grown = std::realloc(data_, capacity * sizeof(T));
        if (!grown) throw std::bad_alloc();
        data_ = static_cast<T*>(grown);
        capacity_ = capacity;
    }

    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// One draw call: indexed triangles (three indices a triangle into `vertices`) drawn with one state.
// A strip of n vertices keeps its n vertices; only the indices spell out its n - 2 triangles.
struct DrawBatch {
    BatchState state;
    // The uniform values as they were when the batch began (a later change starts another batch).
    std::map<std::string, ProgramState::Value> uniforms;
    BatchArray<BatchVertex, kMaxBatchVertices> vertices;
    BatchArray<uint16_t, 3 * kMaxBatchVertices> indices;
    int strips = 0;  // strips merged into it
    double pixels = 0.0;  // the fill its strips ask for, counted only while the backend counts
    // Each strip's bounds while it holds few enough to look at one by one, and all of them.
    BatchArray<StripBounds, kMaxStripBounds + 1> stripBounds;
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
    // The most vertices a batch holds (see kMaxBatchVertices), and indices.
    static constexpr size_t kMaxVertices = kMaxBatchVertices;
    static constexpr size_t kMaxIndices = 3 * kMaxVertices;
    // Open batches at most; the oldest is drawn to make room for another.
    static constexpr size_t kMaxOpen = 16;
    static constexpr size_t kMaxStripBounds = platform::kMaxStripBounds;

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
    PLATFORM_ALWAYS_INLINE int Place(const BatchState& state, int count, const StripBounds& bounds) const {
        // Most strips join the newest batch (a run of pictures of one atlas page): decided here,
        // without a call; the search below would pick the same batch first.
        if (!open_.empty()) {
            const DrawBatch& newest = *open_.back();
            if (newest.state == state && Fits(newest, count)) return int(open_.size() - 1);
        }
        return PlaceBehind(state, count, bounds);
    }
    // True when a new batch needs the oldest one drawn first.
    bool Full() const { return open_.size() >= kMaxOpen; }
    // Appends the staged strip to open batch `at`, or to a new one that takes `state` and the
    // values of `uniforms` (at -1).
    void Append(int at, const StripBounds& bounds, const BatchState& state, const ProgramState& uniforms,
                double pixels = 0.0) {
        AppendMoved(at, bounds, state, uniforms, pixels, staged_.data(), int(staged_.size()));
    }
    // The same for `count` vertices already moved by their model-view (a kept quad), unstaged.
    PLATFORM_ALWAYS_INLINE void AppendMoved(int at, const StripBounds& bounds, const BatchState& state,
                                            const ProgramState& uniforms, double pixels, const BatchVertex* vertices,
                                            int count) {
        if (count == 4 && at >= 0 && size_t(at) < open_.size()) {
            // A quad joining an open batch, the common case: appended here, without a call.
            DrawBatch& batch = *open_[size_t(at)];
            AppendQuad(batch, bounds, vertices);
            batch.pixels += pixels;
            return;
        }
        AppendToNew(at, bounds, state, uniforms, pixels, vertices, count);
    }
    // Appends as many of `count` quads as the newest open batch has room for, in order, as
    // AppendMoved of each to it would; the number appended. For quads of the newest batch's own
    // state only (which Place would give it first): the caller knows the state from the generation
    // under which it last placed a quad there.
    PLATFORM_ALWAYS_INLINE size_t AppendToNewest(const PlacedQuad* quads, size_t count) {
        if (open_.empty() || count == 0) return 0;
        DrawBatch& batch = *open_.back();
        if (count == 1) {
            // A sprite's quad, the common case: appended without the run's loops.
            if (!Fits(batch, 4)) return 0;
            AppendQuad(batch, quads->bounds, quads->vertices);
            return 1;
        }
        return AppendRun(batch, quads, count);
    }
    // Changes whenever the open batches change other than by a strip joining one (a batch opened,
    // drawn or dropped) and when told to (Invalidate): while it stays, the newest batch is the
    // one it was, of the state it had. Never 0, and never the same for two batchers.
    uint64_t Generation() const { return generation_; }
    void Invalidate() { generation_ = NextGeneration(); }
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
    static bool Fits(const DrawBatch& batch, int count) {
        return batch.vertices.size() + size_t(count) <= kMaxVertices &&
               batch.indices.size() + size_t(count - 2) * 3 <= kMaxIndices;
    }
    // Place past the newest batch: the latest open batch of `state` with room for `count` more
    // vertices that no later batch's strips overlap, or -1.
    int PlaceBehind(const BatchState& state, int count, const StripBounds& bounds) const;
    // A quad strip's triangles (0, 1, 2) and (1, 2, 3) from vertex `base` on; culling is off, so
    // the turn of the second does not matter.
    PLATFORM_ALWAYS_INLINE static void QuadIndices(uint16_t* out, uint16_t base) {
        out[0] = base;
        out[1] = uint16_t(base + 1);
        out[2] = uint16_t(base + 2);
        out[3] = uint16_t(base + 1);
        out[4] = uint16_t(base + 2);
        out[5] = uint16_t(base + 3);
    }
    // A quad's four vertices, two triangles and bounds, appended to `batch`.
    PLATFORM_ALWAYS_INLINE static void AppendQuad(DrawBatch& batch, const StripBounds& bounds,
                                                  const BatchVertex* vertices) {
        // Place keeps every batch within kMaxVertices, so its indices fit 16 bits.
        const uint16_t base = uint16_t(batch.vertices.size());
        std::memcpy(batch.vertices.Extend(4), vertices, 4 * sizeof(BatchVertex));
        QuadIndices(batch.indices.Extend(6), base);
        if (batch.stripBounds.size() < kMaxStripBounds + 1) *batch.stripBounds.Extend(1) = bounds;
        batch.bounds.Add(bounds);
        ++batch.strips;
    }
    // AppendToNewest for more than one quad.
    static size_t AppendRun(DrawBatch& batch, const PlacedQuad* quads, size_t count);
    static uint64_t NextGeneration() { return issued_.fetch_add(1, std::memory_order_relaxed) + 1; }
    // AppendMoved for any strip, to batch `at` or (at -1) a new one.
    void AppendToNew(int at, const StripBounds& bounds, const BatchState& state, const ProgramState& uniforms,
                     double pixels, const BatchVertex* vertices, int count);

    std::vector<std::unique_ptr<DrawBatch>> open_;
    // Emptied batches, reused with their arrays.
    std::vector<std::unique_ptr<DrawBatch>> spare_;
    // The strip being queued, moved by its model-view.
    std::vector<BatchVertex> staged_;
    uint64_t generation_ = NextGeneration();
    // Generations handed out in this process.
    static std::atomic<uint64_t> issued_;
};

}  // namespace platform
