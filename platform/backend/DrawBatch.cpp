#include "platform/backend/DrawBatch.h"

#include "platform/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {

std::atomic<uint64_t> StripBatcher::issued_{0};

StripBounds StripBounds::Everything() {
    const float far = std::numeric_limits<float>::max();
    return StripBounds{-far, -far, far, far};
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

}  // namespace

int StripBatcher::PlaceBehind(const BatchState& state, int count, const StripBounds& bounds) const {
    for (size_t i = open_.size(); i-- > 0;) {
        const DrawBatch& batch = *open_[i];
        if (batch.state == state && Fits(batch, count)) return int(i);
        // Points of another projection cannot be compared with these.
        if (!batch.state.SameProjection(state.projection)) break;
        if (Overlaps(batch, bounds)) break;
    }
    return -1;
}

namespace {

// 0..1 in 16-bit steps; below 0 and not a number give 0, above 1 gives 65535, as GL clamps. Written
// with comparisons the compiler turns into min and max, not branches.
inline uint16_t ColourStep(float value) {
    const float low = value > 0.0f ? value : 0.0f;  // also takes not a number to 0
    const float clamped = low < 1.0f ? low : 1.0f;
    return uint16_t(clamped * 65535.0f + 0.5f);
}

}  // namespace

StripBounds StripBatcher::Stage(const StripDraw& draw) {
    staged_.resize(size_t(std::max(draw.count, 0)));
    if (draw.count <= 0) return StripBounds::Everything();
    const float* m = draw.transform.m;
    // With perspective the divide by w happens here; texture coordinates then interpolate without
    // it, which no drawing of the game needs (its transforms are all affine).
    const bool affine = m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f;
    BatchVertex* out = staged_.data();
    const int count = draw.count;
    if (count == 4 && affine && draw.texCoords && draw.colours) return StageQuad(draw, out);
    for (int i = 0; i < count; ++i) {
        const float* p = draw.positions + 3 * i;
        float x = m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12];
        float y = m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13];
        if (!affine) {
            const float w = m[3] * p[0] + m[7] * p[1] + m[11] * p[2] + m[15];
            x /= w;
            y /= w;
        }
        out[i].position[0] = x;
        out[i].position[1] = y;
    }
    if (draw.texCoords) {
        for (int i = 0; i < count; ++i) {
            out[i].texCoord[0] = draw.texCoords[2 * i];
            out[i].texCoord[1] = draw.texCoords[2 * i + 1];
        }
    } else {
        for (int i = 0; i < count; ++i) out[i].texCoord[0] = out[i].texCoord[1] = 0.0f;
    }
    if (draw.colours) {
        // Most strips have one colour on every vertex: converted once and copied.
        const float* c = draw.colours;
        bool same = true;
        for (int i = 1; i < count && same; ++i) {
            same = std::memcmp(c, c + 4 * i, 4 * sizeof(float)) == 0;
        }
        const int converted = same ? 1 : count;
        for (int i = 0; i < converted; ++i) {
            for (int k = 0; k < 4; ++k) out[i].colour[k] = ColourStep(c[4 * i + k]);
        }
        for (int i = converted; i < count; ++i) std::memcpy(out[i].colour, out[0].colour, sizeof out[0].colour);
    } else {
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < 4; ++k) out[i].colour[k] = 65535;
        }
    }
    // A strip with perspective may cross w = 0, where its projected points say nothing about where
    // it lands.
    if (!affine) return StripBounds::Everything();
    StripBounds bounds{out[0].position[0], out[0].position[1], out[0].position[0], out[0].position[1]};
    // Not a number would compare false everywhere and pass as no overlap.
    bool numbers = bounds.left == bounds.left && bounds.bottom == bounds.bottom;
    for (int i = 1; i < count; ++i) {
        const float x = out[i].position[0];
        const float y = out[i].position[1];
        numbers = numbers && x == x && y == y;
        bounds.left = x < bounds.left ? x : bounds.left;
        bounds.right = x > bounds.right ? x : bounds.right;
        bounds.bottom = y < bounds.bottom ? y : bounds.bottom;
        bounds.top = y > bounds.top ? y : bounds.top;
    }
    if (!numbers) return StripBounds::Everything();
    return bounds;
}

StripBounds StripBatcher::StageQuad(const StripDraw& draw, BatchVertex* out) {
    // The common case, a picture's quad, without the loops of the general path: same arithmetic,
    // same results.
    const float* m = draw.transform.m;
    const float* p = draw.positions;
    const float* t = draw.texCoords;
    const float* c = draw.colours;
    for (int i = 0; i < 4; ++i) {
        out[i].position[0] = m[0] * p[3 * i] + m[4] * p[3 * i + 1] + m[8] * p[3 * i + 2] + m[12];
        out[i].position[1] = m[1] * p[3 * i] + m[5] * p[3 * i + 1] + m[9] * p[3 * i + 2] + m[13];
        out[i].texCoord[0] = t[2 * i];
        out[i].texCoord[1] = t[2 * i + 1];
    }
    if (std::memcmp(c, c + 4, 4 * sizeof(float)) == 0 && std::memcmp(c, c + 8, 4 * sizeof(float)) == 0 &&
        std::memcmp(c, c + 12, 4 * sizeof(float)) == 0) {
        uint16_t one[4];
        for (int k = 0; k < 4; ++k) one[k] = ColourStep(c[k]);
        for (int i = 0; i < 4; ++i) std::memcpy(out[i].colour, one, sizeof one);
    } else {
        for (int i = 0; i < 4; ++i) {
            for (int k = 0; k < 4; ++k) out[i].colour[k] = ColourStep(c[4 * i + k]);
        }
    }
    const float x0 = out[0].position[0], x1 = out[1].position[0], x2 = out[2].position[0], x3 = out[3].position[0];
    const float y0 = out[0].position[1], y1 = out[1].position[1], y2 = out[2].position[1], y3 = out[3].position[1];
    // Not a number would compare false everywhere and pass as no overlap.
    if (x0 != x0 || x1 != x1 || x2 != x2 || x3 != x3 || y0 != y0 || y1 != y1 || y2 != y2 || y3 != y3) {
        return StripBounds::Everything();
    }
    return StripBounds{std::min(std::min(x0, x1), std::min(x2, x3)), std::min(std::min(y0, y1), std::min(y2, y3)),
                       std::max(std::max(x0, x1), std::max(x2, x3)), std::max(std::max(y0, y1), std::max(y2, y3))};
}

double StripBatcher::StagedPixels(const Mat4& projection, const StripBounds& bounds) const {
    double area = 0.0;
    for (size_t i = 0; i + 2 < staged_.size(); ++i) {
        const float* a = staged_[i].position;
        const float* b = staged_[i + 1].position;
        const float* c = staged_[i + 2].position;
        area += std::fabs(double(b[0] - a[0]) * double(c[1] - a[1]) - double(b[1] - a[1]) * double(c[0] - a[0])) * 0.5;
    }
    const float* p = projection.m;
    if (area <= 0.0 || p[0] == 0.0f || p[5] == 0.0f || p[1] != 0.0f || p[4] != 0.0f || p[3] != 0.0f ||
        p[7] != 0.0f || p[15] != 1.0f) {
        return area;
    }
    // The target in points: where the projection lands inside the clip square.
    const double x0 = (-1.0 - p[12]) / p[0], x1 = (1.0 - p[12]) / p[0];
    const double y0 = (-1.0 - p[13]) / p[5], y1 = (1.0 - p[13]) / p[5];
    const double width = double(bounds.right) - bounds.left;
    const double height = double(bounds.top) - bounds.bottom;
    if (!(width > 0.0 && height > 0.0) || width > 1e9 || height > 1e9) return area;
    const double left = std::max<double>(bounds.left, std::min(x0, x1));
    const double right = std::min<double>(bounds.right, std::max(x0, x1));
    const double bottom = std::max<double>(bounds.bottom, std::min(y0, y1));
    const double top = std::min<double>(bounds.top, std::max(y0, y1));
    if (right <= left || top <= bottom) return 0.0;
    return area * ((right - left) * (top - bottom)) / (width * height);
}

bool StripBatcher::StagedCovers(const Mat4& projection) const {
    if (staged_.size() != 4) return false;
    for (const BatchVertex& v : staged_) {
        if (v.colour[3] != 65535) return false;
    }
    // The strip's triangles (0, 1, 2) and (1, 2, 3) fill the rectangle when 0 and 3 are opposite
    // corners and 1 and 2 the other two.
    const float* a = staged_[0].position;
    const float* b = staged_[1].position;
    const float* c = staged_[2].position;
    const float* d = staged_[3].position;
    if (a[0] == d[0] || a[1] == d[1]) return false;
    const bool crossed = (b[0] == a[0] && b[1] == d[1] && c[0] == d[0] && c[1] == a[1]) ||
                         (b[0] == d[0] && b[1] == a[1] && c[0] == a[0] && c[1] == d[1]);
    if (!crossed) return false;
    // An orthographic projection without turning: its corners land on the clip square's corners.
    const float* p = projection.m;
    if (p[1] != 0.0f || p[4] != 0.0f || p[3] != 0.0f || p[7] != 0.0f || p[15] != 1.0f) return false;
    const float x0 = p[0] * a[0] + p[12];
    const float x1 = p[0] * d[0] + p[12];
    const float y0 = p[5] * a[1] + p[13];
    const float y1 = p[5] * d[1] + p[13];
    return std::min(x0, x1) <= -1.0f && std::max(x0, x1) >= 1.0f && std::min(y0, y1) <= -1.0f &&
           std::max(y0, y1) >= 1.0f;
}

void StripBatcher::AppendToNew(int at, const StripBounds& bounds, const BatchState& state,
                               const ProgramState& uniforms, double pixels, const BatchVertex* vertices, int count) {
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
        generation_ = NextGeneration();
    }
    DrawBatch& batch = *open_[size_t(at)];
    batch.pixels += pixels;
    if (count == 4) {
        AppendQuad(batch, bounds, vertices);
        return;
    }
    // Place keeps every batch within kMaxVertices, so its indices fit 16 bits.
    const uint16_t base = uint16_t(batch.vertices.size());
    batch.vertices.Append(vertices, size_t(std::max(count, 0)));
    // A strip of n vertices is the n - 2 triangles (i, i + 1, i + 2); culling is off, so the turn
    // of every second one does not matter.
    if (count > 2) {
        uint16_t* out = batch.indices.Extend(size_t(count - 2) * 3);
        for (int i = 0; i + 2 < count; ++i) {
            out[3 * i] = uint16_t(base + i);
            out[3 * i + 1] = uint16_t(base + i + 1);
            out[3 * i + 2] = uint16_t(base + i + 2);
        }
    }
    if (batch.stripBounds.size() < kMaxStripBounds + 1) *batch.stripBounds.Extend(1) = bounds;
    batch.bounds.Add(bounds);
    ++batch.strips;
}

size_t StripBatcher::AppendRun(DrawBatch& batch, const PlacedQuad* quads, size_t count) {
    const size_t room = std::min((kMaxVertices - std::min(kMaxVertices, batch.vertices.size())) / 4,
                                 (kMaxIndices - std::min(kMaxIndices, batch.indices.size())) / 6);
    const size_t n = std::min(count, room);
    if (n == 0) return 0;
    // Place keeps every batch within kMaxVertices, so its indices fit 16 bits.
    uint16_t base = uint16_t(batch.vertices.size());
    BatchVertex* vertices = batch.vertices.Extend(4 * n);
    uint16_t* indices = batch.indices.Extend(6 * n);
    // Each quad's bounds while the batch looks at its strips one by one.
    const size_t kept = std::min(n, kMaxStripBounds + 1 - std::min(kMaxStripBounds + 1, batch.stripBounds.size()));
    StripBounds* bounds = kept > 0 ? batch.stripBounds.Extend(kept) : nullptr;
    StripBounds all = batch.bounds;
    for (size_t i = 0; i < n; ++i) {
        const PlacedQuad& quad = quads[i];
        std::memcpy(vertices + 4 * i, quad.vertices, sizeof quad.vertices);
        QuadIndices(indices + 6 * i, base);
        base = uint16_t(base + 4);
        if (i < kept) bounds[i] = quad.bounds;
        all.Add(quad.bounds);
    }
    batch.bounds = all;
    batch.strips += int(n);
    return n;
}

void StripBatcher::DropOldest() {
    if (open_.empty()) return;
    generation_ = NextGeneration();
    std::unique_ptr<DrawBatch> done = std::move(open_.front());
    open_.erase(open_.begin());
    done->vertices.clear();
    done->indices.clear();
    done->stripBounds.clear();
    done->strips = 0;
    done->pixels = 0.0;
    spare_.push_back(std::move(done));
}

void StripBatcher::Clear() {
    while (!open_.empty()) DropOldest();
    generation_ = NextGeneration();
}

}  // namespace platform
