#include "platform/backend/Backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

void Backend::SetStripState(const Mat4& projection, unsigned program, const ProgramState& state,
                            unsigned texture) {
    state_.program = program;
    state_.texture = texture;
    state_.blend = Blend::Premultiplied;
    state_.projection = projection;
    state_.uniformSource = &state;
    state_.uniformVersion = state.Version();
}

void Backend::QueueStrip(const StripDraw& draw, const Mat4& projection, unsigned program,
                         const ProgramState& state, unsigned texture, bool opaqueTexture) {
    SetStripState(projection, program, state, texture);
    if (draw.count < 3) return;
    QueueStagedStrip(batcher_.Stage(draw), projection, state, opaqueTexture);
}

void Backend::QueueQuad(const BatchVertex* vertices, const StripBounds& bounds, const Mat4& projection,
                        unsigned program, const ProgramState& state, unsigned texture, bool opaqueTexture) {
    SetStripState(projection, program, state, texture);
    if (holding_ || countPixels_ || opaqueTexture) {
        // Kept layers, the fill count and opaque covers look at a staged strip.
        batcher_.StageMoved(vertices, 4);
        QueueStagedStrip(bounds, projection, state, opaqueTexture);
        return;
    }
    const int at = batcher_.Place(state_, 4, bounds);
    if (at < 0 && batcher_.Full()) {
        drawnPixels_ += batcher_.Open(0).pixels;
        DrawTriangles(batcher_.Open(0));
        ++drawCalls_;
        batcher_.DropOldest();
    }
    batcher_.AppendMoved(at < 0 ? -1 : at, bounds, state_, state, 0.0, vertices, 4);
    if (!batching_) Flush();
}

void Backend::QueueStagedStrip(const StripBounds& bounds, const Mat4& projection, const ProgramState& state,
                               bool opaqueTexture) {
    const double pixels = countPixels_ ? batcher_.StagedPixels(projection, bounds) : 0.0;
    queuedPixels_ += pixels;
    const bool covers = opaqueTexture && batcher_.StagedCovers(projection);
    if (holding_) {
        HeldStrip strip;
        strip.state = state_;
        strip.uniforms = &state;
        strip.first = held_.vertices.size();
        strip.count = int(batcher_.Staged().size());
        strip.bounds = bounds;
        strip.covers = covers;
        strip.pixels = pixels;
        // Only layers that begin by hiding everything under them can be kept apart from it.
        if (held_.strips.empty() && !covers) {
            ReleaseHeld();
        } else {
            // What a cover hides neither shows nor decides whether the layers changed (a planet
            // drifting behind the opaque sky).
            if (covers) {
                strip.first = 0;
                held_.strips.clear();
                held_.vertices.clear();
            }
            held_.vertices.insert(held_.vertices.end(), batcher_.Staged().begin(), batcher_.Staged().end());
            held_.strips.push_back(strip);
            return;
        }
    }
    QueueStaged(state_, state, bounds, covers, pixels);
}

void Backend::QueueStaged(const BatchState& state, const ProgramState& uniforms, const StripBounds& bounds,
                          bool covers, double pixels) {
    if (covers) batcher_.Clear();
    const int count = int(batcher_.Staged().size());
    const int at = batcher_.Place(state, count, bounds);
    if (at < 0 && batcher_.Full()) {
        drawnPixels_ += batcher_.Open(0).pixels;
        DrawTriangles(batcher_.Open(0));
        ++drawCalls_;
        batcher_.DropOldest();
    }
    batcher_.Append(at < 0 ? -1 : at, bounds, state, uniforms, pixels);
    if (!batching_) Flush();
}

void Backend::Flush() {
    // What flushes may change what the held strips would show (a texture, the target): they go
    // out now, in their place in the queue.
    if (holding_) ReleaseHeld();
    for (size_t i = 0; i < batcher_.OpenCount(); ++i) {
        drawnPixels_ += batcher_.Open(i).pixels;
        DrawTriangles(batcher_.Open(i));
        ++drawCalls_;
    }
    batcher_.Clear();
}

bool Backend::Queued(unsigned texture) const {
    for (size_t i = 0; i < batcher_.OpenCount(); ++i) {
        if (batcher_.Open(i).state.texture == texture) return true;
    }
    if (holding_) {
        for (const HeldStrip& strip : held_.strips) {
            if (strip.state.texture == texture) return true;
        }
    }
    return false;
}

void Backend::SetBatching(bool on) {
    Flush();
    batching_ = on;
}

bool Backend::HeldLayers::Same(const HeldLayers& other) const {
    if (target != other.target || width != other.width || height != other.height ||
        strips.size() != other.strips.size() || vertices.size() != other.vertices.size()) {
        return false;
    }
    for (size_t i = 0; i < strips.size(); ++i) {
        const HeldStrip& a = strips[i];
        const HeldStrip& b = other.strips[i];
        if (a.state != b.state || a.uniforms != b.uniforms || a.first != b.first || a.count != b.count) return false;
    }
    return vertices.empty() ||
           std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(BatchVertex)) == 0;
}

void Backend::HeldLayers::Clear() {
    strips.clear();
    vertices.clear();
    target = 0;
    width = 0;
    height = 0;
}

void Backend::BeginCachedLayers() {
    if (holding_) ReleaseHeld();
    if (!layerCaching_) return;
    held_.Clear();
    if (!CopyableTarget(held_.target, held_.width, held_.height)) return;
    holding_ = true;
    // From one frame's layers to the next: what the frame drew besides them is what the next one
    // may draw besides them, and decides how many passes the kept picture can afford.
    if (frameStartCalls_ >= 0) otherCalls_ = std::max(0L, drawCalls_ - frameStartCalls_ - layerCalls_);
    frameStartCalls_ = drawCalls_;
    layerCalls_ = 0;
}

size_t Backend::HeldRuns(const PixelRect* rect) const {
    size_t runs = 0;
    const BatchState* last = nullptr;
    for (const HeldStrip& strip : held_.strips) {
        PixelRect at;
        if (rect && StripPixels(strip, at) &&
            (at.x1 <= rect->x0 || rect->x1 <= at.x0 || at.y1 <= rect->y0 || rect->y1 <= at.y0)) {
            continue;
        }
        if (!last || *last != strip.state) ++runs;
        last = &strip.state;
    }
    return runs;
}

size_t Backend::HeldStates() const {
    std::vector<const BatchState*> seen;
    for (const HeldStrip& strip : held_.strips) {
        if (std::none_of(seen.begin(), seen.end(), [&](const BatchState* s) { return *s == strip.state; })) {
            seen.push_back(&strip.state);
        }
    }
    return seen.size();
}

void Backend::EndCachedLayers() {
    if (!holding_) return;
    holding_ = false;
    if (held_.strips.empty()) return;
    const bool same = held_.Same(previous_);
    if (same && cacheValid_) {
        QueueCachedCopy();
        layerCalls_ = 1;
        return;
    }
    // Drawing into the kept picture costs its passes' draw calls, the copy, and the batch the
    // switch of target cuts in two; the frame must stay within its calls, taking what it drew
    // besides the layers last time again, and one more (a frame may draw a little more than the
    // one before).
    const long spare = long(kMaxFrameCalls) - otherCalls_ - 3;
    // Only some strips moved (props swaying in the wind): the kept picture is drawn again where
    // they were and are, unless that is most of it.
    std::vector<PixelRect> rects;
    bool dirty = !same && DirtyRects(rects);
    const auto passCalls = [&] {
        size_t calls = 0;
        for (const PixelRect& r : rects) calls += HeldRuns(&r);
        return long(calls);
    };
    if (dirty && rects.size() > 1 && passCalls() > spare) {
        // One pass over both rectangles instead.
        for (size_t i = 1; i < rects.size(); ++i) {
            rects[0].x0 = std::min(rects[0].x0, rects[i].x0);
            rects[0].y0 = std::min(rects[0].y0, rects[i].y0);
            rects[0].x1 = std::max(rects[0].x1, rects[i].x1);
            rects[0].y1 = std::max(rects[0].y1, rects[i].y1);
        }
        rects.resize(1);
    }
    if (dirty) {
        double area = 0.0;
        for (const PixelRect& r : rects) area += double(r.x1 - r.x0) * double(r.y1 - r.y0);
        dirty = area <= 0.5 * double(held_.width) * held_.height && passCalls() <= spare;
    }
    const long before = drawCalls_;
    if (cacheValid_ && dirty && DrawHeldIntoCache(&rects)) {
        QueueCachedCopy();
        layerCalls_ = drawCalls_ - before + 1;
        return;
    }
    // The same as the frame before (or nearly): kept from now on.
    if ((same || dirty) && long(HeldRuns(nullptr)) <= spare && DrawHeldIntoCache(nullptr)) {
        QueueCachedCopy();
        layerCalls_ = drawCalls_ - before + 1;
        return;
    }
    // Changed since the frame before (the camera moved), or no calls to spare: drawn as usual,
    // and remembered.
    ReleaseHeld();
}

namespace {

// Whether a projection maps points onto the target without turning: x by x, y by y.
bool Upright(const Mat4& p) {
    return p.m[1] == 0.0f && p.m[4] == 0.0f && p.m[3] == 0.0f && p.m[7] == 0.0f && p.m[15] == 1.0f &&
           p.m[0] != 0.0f && p.m[5] != 0.0f;
}

}  // namespace

bool Backend::StripPixels(const HeldStrip& strip, PixelRect& out) const {
    const Mat4& p = strip.state.projection;
    const StripBounds& b = strip.bounds;
    // Bounds of points already moved; everything for a strip with perspective.
    if (!Upright(p) || b.right - b.left > 1e6f || b.top - b.bottom > 1e6f) return false;
    const double x0 = (p.m[0] * b.left + p.m[12] + 1.0) * 0.5 * held_.width;
    const double x1 = (p.m[0] * b.right + p.m[12] + 1.0) * 0.5 * held_.width;
    const double y0 = (p.m[5] * b.bottom + p.m[13] + 1.0) * 0.5 * held_.height;
    const double y1 = (p.m[5] * b.top + p.m[13] + 1.0) * 0.5 * held_.height;
    out.x0 = int(std::max(0.0, std::floor(std::min(x0, x1)) - 1.0));
    out.y0 = int(std::max(0.0, std::floor(std::min(y0, y1)) - 1.0));
    out.x1 = int(std::min(double(held_.width), std::ceil(std::max(x0, x1)) + 1.0));
    out.y1 = int(std::min(double(held_.height), std::ceil(std::max(y0, y1)) + 1.0));
    return true;
}

bool Backend::DirtyRects(std::vector<PixelRect>& rects) const {
    rects.clear();
    if (held_.target != previous_.target || held_.width != previous_.width || held_.height != previous_.height ||
        held_.strips.size() != previous_.strips.size() || held_.strips.empty() ||
        !Upright(held_.strips.front().state.projection)) {
        return false;
    }
    for (size_t i = 0; i < held_.strips.size(); ++i) {
        const HeldStrip& a = held_.strips[i];
        const HeldStrip& b = previous_.strips[i];
        if (a.state != b.state || a.uniforms != b.uniforms || a.count != b.count || a.covers != b.covers) return false;
        if (std::memcmp(held_.vertices.data() + a.first, previous_.vertices.data() + b.first,
                        size_t(a.count) * sizeof(BatchVertex)) == 0) {
            continue;
        }
        // Where the strip was and where it is now.
        HeldStrip both = a;
        both.bounds.Add(b.bounds);
        PixelRect r;
        if (!StripPixels(both, r)) return false;
        if (r.x1 <= r.x0 || r.y1 <= r.y0) continue;  // off the target
        rects.push_back(r);
    }
    const auto area = [](const PixelRect& r) { return double(r.x1 - r.x0) * double(r.y1 - r.y0); };
    const auto join = [](const PixelRect& a, const PixelRect& b) {
        return PixelRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    };
    // Overlapping rectangles become one, so that no pixel is drawn twice; past the most passes,
    // the two whose union adds the fewest pixels are joined (scattered small props cost a larger
    // rectangle rather than a pass each), until both hold.
    for (;;) {
        size_t bestI = 0, bestK = 0;
        double bestGrowth = -1.0;
        bool overlap = false;
        for (size_t i = 0; i < rects.size() && !overlap; ++i) {
            for (size_t k = i + 1; k < rects.size(); ++k) {
                const PixelRect& a = rects[i];
                const PixelRect& b = rects[k];
                if (a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) {
                    bestI = i;
                    bestK = k;
                    overlap = true;
                    break;
                }
                const double growth = area(join(a, b)) - area(a) - area(b);
                if (bestGrowth < 0.0 || growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestK = k;
                }
            }
        }
        if (!overlap && rects.size() <= kMaxDirtyRects) break;
        rects[bestI] = join(rects[bestI], rects[bestK]);
        rects.erase(rects.begin() + long(bestK));
    }
    return true;
}

void Backend::ReleaseHeld() {
    holding_ = false;
    // Strips of one state may all join one batch: the fewest calls they can take.
    layerCalls_ = long(HeldStates());
    // The frame before is now these strips, which the kept picture does not show.
    cacheValid_ = false;
    for (const HeldStrip& strip : held_.strips) {
        batcher_.StageMoved(held_.vertices.data() + strip.first, strip.count);
        QueueStaged(strip.state, *strip.uniforms, strip.bounds, strip.covers, strip.pixels);
    }
    std::swap(previous_, held_);
    held_.Clear();
}

bool Backend::DrawHeldIntoCache(const std::vector<PixelRect>* dirty) {
    if (cacheTarget_ != 0 && (cacheWidth_ != held_.width || cacheHeight_ != held_.height)) DropCache();
    if (cacheTarget_ == 0) {
        if (dirty) return false;
        const bool made = CreateTarget(held_.width, held_.height, cacheTarget_, cacheTexture_);
        if (!made) {
            cacheTarget_ = cacheTexture_ = 0;
            return false;
        }
        // Copied texel for texel: no filtering may mix neighbours.
        SetTextureParameters(cacheTexture_, TextureFilter::Nearest, TextureWrap::Clamp);
        cacheWidth_ = held_.width;
        cacheHeight_ = held_.height;
    }
    Flush();
    BindTarget(cacheTarget_, cacheWidth_, cacheHeight_);
    cacheTextures_.clear();
    for (const HeldStrip& strip : held_.strips) {
        if (std::find(cacheTextures_.begin(), cacheTextures_.end(), strip.state.texture) == cacheTextures_.end()) {
            cacheTextures_.push_back(strip.state.texture);
        }
    }
    const size_t passes = dirty ? dirty->size() : 1;
    for (size_t k = 0; k < passes; ++k) {
        const double counted = drawnPixels_;
        if (dirty) Scissor(true, (*dirty)[k].x0, (*dirty)[k].y0, (*dirty)[k].x1, (*dirty)[k].y1);
        for (const HeldStrip& strip : held_.strips) {
            // A strip that does not reach into the rectangle draws nothing there: left out, it
            // costs no draw call.
            PixelRect at;
            if (dirty && StripPixels(strip, at)) {
                const PixelRect& r = (*dirty)[k];
                if (at.x1 <= r.x0 || r.x1 <= at.x0 || at.y1 <= r.y0 || r.y1 <= at.y0) continue;
            }
            batcher_.StageMoved(held_.vertices.data() + strip.first, strip.count);
            QueueStaged(strip.state, *strip.uniforms, strip.bounds, strip.covers, strip.pixels);
        }
        Flush();
        if (dirty) {
            Scissor(false, 0, 0, 0, 0);
            // Only the rectangle was filled: the strips counted by its share of the target, roughly.
            const PixelRect& r = (*dirty)[k];
            const double share = double(r.x1 - r.x0) * double(r.y1 - r.y0) / (double(held_.width) * held_.height);
            drawnPixels_ = counted + (drawnPixels_ - counted) * share;
        }
    }
    BindTarget(held_.target, held_.width, held_.height);
    cacheValid_ = true;
    std::swap(previous_, held_);
    held_.Clear();
    return true;
}

void Backend::QueueCachedCopy() {
    // The first held strip is an opaque cover drawn with the standard program: the copy takes
    // its program and projection, and lands on the target's pixels exactly.
    const HeldStrip& first = previous_.strips.front();
    const Mat4& p = first.state.projection;
    const float x0 = (-1.0f - p.m[12]) / p.m[0], x1 = (1.0f - p.m[12]) / p.m[0];
    const float y0 = (-1.0f - p.m[13]) / p.m[5], y1 = (1.0f - p.m[13]) / p.m[5];
    // Strip order: (x0, y0), (x0, y1), (x1, y0), (x1, y1); the target's row 0 is at clip y -1.
    BatchVertex corners[4];
    const float xs[4] = {x0, x0, x1, x1};
    const float ys[4] = {y0, y1, y0, y1};
    const float us[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const float vs[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        corners[i].position[0] = xs[i];
        corners[i].position[1] = ys[i];
        corners[i].texCoord[0] = us[i];
        corners[i].texCoord[1] = vs[i];
        for (uint16_t& c : corners[i].colour) c = 65535;
    }
    BatchState state;
    state.program = first.state.program;
    state.texture = cacheTexture_;
    state.blend = Blend::Replace;
    state.projection = p;
    state.uniformSource = &copyUniforms_;
    state.uniformVersion = copyUniforms_.Version();
    batcher_.StageMoved(corners, 4);
    const StripBounds bounds{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    double pixels = 0.0;
    if (countPixels_) pixels = double(previous_.width) * double(previous_.height);
    QueueStaged(state, copyUniforms_, bounds, true, pixels);
}

void Backend::DropCache() {
    cacheValid_ = false;
    cacheTextures_.clear();
    if (cacheTarget_ != 0) DeleteTarget(cacheTarget_);
    cacheTarget_ = cacheTexture_ = 0;
    cacheWidth_ = cacheHeight_ = 0;
}

void Backend::SetLayerCaching(bool on) {
    if (holding_) ReleaseHeld();
    layerCaching_ = on;
    if (!on) {
        DropCache();
        previous_.Clear();
    }
}

void Backend::TextureChanged(unsigned texture) {
    if (!cacheValid_) return;
    if (texture == cacheTexture_ ||
        std::find(cacheTextures_.begin(), cacheTextures_.end(), texture) != cacheTextures_.end()) {
        ForgetKeptLayers(false);
    }
}

void Backend::ForgetKeptLayers(bool targetGone) {
    cacheValid_ = false;
    previous_.Clear();
    cacheTextures_.clear();
    if (targetGone) {
        cacheTarget_ = cacheTexture_ = 0;
        cacheWidth_ = cacheHeight_ = 0;
    }
}

}  // namespace platform
