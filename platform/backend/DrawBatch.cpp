#include "platform/backend/DrawBatch.h"

#include "platform/Renderer.h"

#include <cstring>

namespace platform {

bool BatchState::operator==(const BatchState& other) const {
    return program == other.program && texture == other.texture && blend == other.blend &&
           uniformSource == other.uniformSource && uniformVersion == other.uniformVersion &&
           std::memcmp(projection.m, other.projection.m, sizeof projection.m) == 0;
}

bool StripBatcher::Fits(const BatchState& state, int count) const {
    if (Empty()) return true;
    return batch_.vertices.size() + size_t(count) <= kMaxVertices &&
           batch_.indices.size() + size_t(count - 2) * 3 <= kMaxIndices && batch_.state == state;
}

void StripBatcher::Append(const StripDraw& draw, const BatchState& state, const ProgramState& uniforms) {
    if (Empty()) {
        batch_.state = state;
        if (copiedSource_ != &uniforms || copiedVersion_ != uniforms.Version()) {
            batch_.uniforms = uniforms.Values();
            copiedSource_ = &uniforms;
            copiedVersion_ = uniforms.Version();
        }
    }
    const float* m = draw.transform.m;
    const size_t first = batch_.vertices.size();
    batch_.vertices.resize(first + size_t(draw.count));
    BatchVertex* out = batch_.vertices.data() + first;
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
        batch_.indices.push_back(uint16_t(base + i));
        batch_.indices.push_back(uint16_t(base + i + 1));
        batch_.indices.push_back(uint16_t(base + i + 2));
    }
    ++batch_.strips;
}

void StripBatcher::Clear() {
    batch_.vertices.clear();
    batch_.indices.clear();
    batch_.strips = 0;
}

}  // namespace platform
