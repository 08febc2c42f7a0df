#include "platform/backend/DrawBatch.h"

#include "platform/Renderer.h"

#include <cstring>

namespace platform {

namespace {

bool SameValue(const ProgramState::Value& a, const ProgramState::Value& b) {
    return a.components == b.components && a.v[0] == b.v[0] && (a.components < 2 || a.v[1] == b.v[1]);
}

}  // namespace

bool BatchState::operator==(const BatchState& other) const {
    if (program != other.program || texture != other.texture || blend != other.blend) return false;
    if (std::memcmp(projection.m, other.projection.m, sizeof projection.m) != 0) return false;
    if (uniforms.size() != other.uniforms.size()) return false;
    for (auto a = uniforms.begin(), b = other.uniforms.begin(); a != uniforms.end(); ++a, ++b) {
        if (a->first != b->first || !SameValue(a->second, b->second)) return false;
    }
    return true;
}

bool StripBatcher::Fits(const BatchState& state, int count) const {
    if (Empty()) return true;
    const size_t added = size_t(count - 2) * 3;
    return batch_.vertices.size() + added <= kMaxVertices && batch_.state == state;
}

void StripBatcher::Append(const StripDraw& draw, const BatchState& state) {
    if (Empty()) batch_.state = state;
    const float* m = draw.transform.m;
    BatchVertex strip[Renderer::kMaxStripVertices];
    for (int i = 0; i < draw.count; ++i) {
        const float* p = draw.positions + 3 * i;
        BatchVertex& v = strip[i];
        for (int row = 0; row < 4; ++row) {
            v.position[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
        }
        for (int c = 0; c < 4; ++c) v.colour[c] = draw.colours ? draw.colours[4 * i + c] : 1.0f;
        v.texCoord[0] = draw.texCoords ? draw.texCoords[2 * i] : 0.0f;
        v.texCoord[1] = draw.texCoords ? draw.texCoords[2 * i + 1] : 0.0f;
    }
    // A strip of n vertices is the n - 2 triangles (i, i + 1, i + 2); culling is off, so the turn
    // of every second one does not matter.
    for (int i = 0; i + 2 < draw.count; ++i) {
        batch_.vertices.push_back(strip[i]);
        batch_.vertices.push_back(strip[i + 1]);
        batch_.vertices.push_back(strip[i + 2]);
    }
    ++batch_.strips;
}

void StripBatcher::Clear() {
    batch_.vertices.clear();
    batch_.strips = 0;
}

}  // namespace platform
