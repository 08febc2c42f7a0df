#include "platform/backend/DrawBatch.h"

#include "platform/Renderer.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace platform {

bool BatchState::operator==(const BatchState& other) const {
    return program == other.program && texture == other.texture && blend == other.blend &&
           uniformSource == other.uniformSource && uniformVersion == other.uniformVersion &&
           std::memcmp(projection.m, other.projection.m, sizeof projection.m) == 0;
}

void StripBounds::Add(const StripBounds& other) {
    left = std::min(left, other.left);
    bottom = std::min(bottom, other.bottom);
    right = std::max(right, other.right);
    top = std::max(top, other.top);
}

StripBounds StripBounds::Of(const StripDraw& draw) {
    const float* m = draw.transform.m;
    if (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f || draw.count <= 0) {
        const float far = std::numeric_limits<float>::max();
        return StripBounds{-far, -far, far, far};
    }
    StripBounds bounds;
    for (int i = 0; i < draw.count; ++i) {
        const float* p = draw.positions + 3 * i;
        const float x = m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12];
        const float y = m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13];
        if (i == 0) {
            bounds = StripBounds{x, y, x, y};
        } else {
            bounds.Add(StripBounds{x, y, x, y});
        }
    }
    // Not a number would compare false everywhere and pass as no overlap.
    if (!(bounds.left <= bounds.right) || !(bounds.bottom <= bounds.top)) {
        const float far = std::numeric_limits<float>::max();
        return StripBounds{-far, -far, far, far};
    }
    return bounds;
}

namespace {

bool Overlaps(const DrawBatch& batch, const StripBounds& bounds) {
    if (!batch.bounds.Overlaps(bounds)) return false;
    if (size_t(batch.strips) > StripBatcher::kMaxStripBounds) return true;
    for (const StripBounds& strip : batch.stripBounds) {
        if (strip.Overlaps(bounds)) return true;
    }
    return false;
}

bool Fits(const DrawBatch& batch, int count) {
    return batch.vertices.size() + size_t(count) <= StripBatcher::kMaxVertices &&
           batch.indices.size() + size_t(count - 2) * 3 <= StripBatcher::kMaxIndices;
}

}  // namespace

int StripBatcher::Place(const BatchState& state, int count, const StripBounds& bounds) const {
    for (size_t i = open_.size(); i-- > 0;) {
        const DrawBatch& batch = *open_[i];
        if (batch.state == state && Fits(batch, count)) return int(i);
        // Points of another projection cannot be compared with these.
        if (std::memcmp(batch.state.projection.m, state.projection.m, sizeof state.projection.m) != 0) break;
        if (Overlaps(batch, bounds)) break;
    }
    return -1;
}

void StripBatcher::Append(int at, const StripDraw& draw, const StripBounds& bounds, const BatchState& state,
                          const ProgramState& uniforms) {
    if (at < 0 || size_t(at) >= open_.size()) {
        std::unique_ptr<DrawBatch> fresh;
        if (!spare_.empty()) {
            fresh = std::move(spare_.back());
            spare_.pop_back();
        } else {
            fresh = std::make_unique<DrawBatch>();
        }
        fresh->state = state;
        if (fresh->copiedSource != &uniforms || fresh->copiedVersion != uniforms.Version()) {
            fresh->uniforms = uniforms.Values();
            fresh->copiedSource = &uniforms;
            fresh->copiedVersion = uniforms.Version();
        }
        fresh->bounds = bounds;
        open_.push_back(std::move(fresh));
        at = int(open_.size() - 1);
    }
    DrawBatch& batch = *open_[size_t(at)];
    const float* m = draw.transform.m;
    const size_t first = batch.vertices.size();
    batch.vertices.resize(first + size_t(draw.count));
    BatchVertex* out = batch.vertices.data() + first;
    for (int i = 0; i < draw.count; ++i) {
        const float* p = draw.positions + 3 * i;
        BatchVertex& v = out[i];
        for (int row = 0; row < 4; ++row) {
            v.position[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
        }
        for (int c = 0; c < 4; ++c) v.colour[c] = draw.colours ? draw.colours[4 * i + c] : 1.0f;
        v.texCoord[0] = draw.texCoords ? draw.texCoords[2 * i] : 0.0f;
        v.texCoord[1] = draw.texCoords ? draw.texCoords[2 * i + 1] : 0.0f;
    }
    // A strip of n vertices is the n - 2 triangles (i, i + 1, i + 2); culling is off, so the turn
    // of every second one does not matter.
    const uint16_t base = uint16_t(first);
    for (int i = 0; i + 2 < draw.count; ++i) {
        batch.indices.push_back(uint16_t(base + i));
        batch.indices.push_back(uint16_t(base + i + 1));
        batch.indices.push_back(uint16_t(base + i + 2));
    }
    if (batch.stripBounds.size() < kMaxStripBounds + 1) batch.stripBounds.push_back(bounds);
    batch.bounds.Add(bounds);
    ++batch.strips;
}

void StripBatcher::DropOldest() {
    if (open_.empty()) return;
    std::unique_ptr<DrawBatch> done = std::move(open_.front());
    open_.erase(open_.begin());
    done->vertices.clear();
    done->indices.clear();
    done->stripBounds.clear();
    done->strips = 0;
    spare_.push_back(std::move(done));
}

void StripBatcher::Clear() {
    while (!open_.empty()) DropOldest();
}

}  // namespace platform
