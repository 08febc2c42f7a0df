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
    if (AnyHolding() || countPixels_ || opaqueTexture) {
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

uint64_t Backend::QueueQuads(const PlacedQuad* quads, size_t count, const Mat4& projection, unsigned program,
                             const ProgramState& state, unsigned texture, bool opaqueTexture) {
    if (AnyHolding() || countPixels_ || opaqueTexture || !batching_) {
        for (size_t i = 0; i < count; ++i) {
            QueueQuad(quads[i].vertices, quads[i].bounds, projection, program, state, texture, opaqueTexture);
        }
        return 0;
    }
    SetStripState(projection, program, state, texture);
    bool newest = false;
    for (size_t i = 0; i < count;) {
        const int at = batcher_.Place(state_, 4, quads[i].bounds);
        if (at < 0 && batcher_.Full()) {
            drawnPixels_ += batcher_.Open(0).pixels;
            DrawTriangles(batcher_.Open(0));
            ++drawCalls_;
            batcher_.DropOldest();
        }
        batcher_.AppendMoved(at < 0 ? -1 : at, quads[i].bounds, state_, state, 0.0, quads[i].vertices, 4);
        ++i;
        // In the newest batch the quads after it go where Place would put them, while it has room;
        // behind it each is placed past the batches after it.
        newest = at < 0 || size_t(at) + 1 == batcher_.OpenCount();
        if (newest) i += batcher_.AppendToNewest(quads + i, count - i);
    }
    return newest ? batcher_.Generation() : 0;
}

void Backend::QueueStagedStrip(const StripBounds& bounds, const Mat4& projection, const ProgramState& state,
                               bool opaqueTexture) {
    const double pixels = countPixels_ ? batcher_.StagedPixels(projection, bounds) : 0.0;
    queuedPixels_ += pixels;
    const bool covers = opaqueTexture && batcher_.StagedCovers(projection);
    if (!AnyHolding()) {
        QueueStaged(state_, state, bounds, covers, pixels);
        return;
    }
    HeldStrip strip;
    strip.state = state_;
    strip.uniforms = &state;
    strip.bounds = bounds;
    strip.covers = covers;
    strip.pixels = pixels;
    PassStaged(kLevels, strip, state);
}

int Backend::HoldingLevel(size_t below) const {
    // The frame's level holds whenever it was begun; the game's pairs only while they are open.
    for (size_t k = std::min(below, std::min(depth_ + 1, kLevels)); k-- > 0;) {
        if (kept_[k].holding) return int(k);
    }
    return -1;
}

void Backend::PassStaged(size_t from, const HeldStrip& strip, const ProgramState& uniforms) {
    const int level = HoldingLevel(from);
    if (level < 0) {
        QueueStaged(strip.state, uniforms, strip.bounds, strip.covers, strip.pixels);
        return;
    }
    HoldStaged(size_t(level), strip, uniforms);
}

void Backend::HoldStaged(size_t level, const HeldStrip& staged, const ProgramState& uniforms) {
    Kept& kept = kept_[level];
    // Only layers that begin by hiding everything under them can be kept apart from it.
    if (kept.held.strips.empty() && !staged.covers) {
        ReleaseHeld(level);
        PassStaged(level, staged, uniforms);
        return;
    }
    // What a cover hides neither shows nor decides whether the layers changed (a planet drifting
    // behind the opaque sky).
    if (staged.covers) {
        kept.held.strips.clear();
        kept.held.vertices.clear();
    }
    HeldStrip strip = staged;
    strip.uniforms = &uniforms;
    strip.first = kept.held.vertices.size();
    strip.count = int(batcher_.Staged().size());
    kept.held.vertices.insert(kept.held.vertices.end(), batcher_.Staged().begin(), batcher_.Staged().end());
    kept.held.strips.push_back(strip);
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
    // out now, in their place in the queue. A kept picture being drawn flushes its own passes only.
    if (!drawingKept_) {
        for (Kept& kept : kept_) kept.flushedNow = kept.flushedNow || kept.holding;
        ReleaseAll();
    }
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
    for (const Kept& kept : kept_) {
        if (!kept.holding) continue;
        for (const HeldStrip& strip : kept.held.strips) {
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
        // An inner kept picture drawn again this frame shows other pixels through the same strip.
        if (a.redrawnAll || a.redrawnCount > 0) return false;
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
    batcher_.Invalidate();  // held strips take the staged road
    const size_t level = ++depth_;
    if (level >= kLevels) return;
    kept_[level - 1].heldInner = true;
    Kept& kept = kept_[level];
    kept.heldInner = false;
    kept.flushedBefore = kept.flushedNow;
    kept.flushedNow = false;
    if (kept.holding) ReleaseHeld(level);
    if (!layerCaching_) return;
    kept.held.Clear();
    // Inside a held frame that the screen kept, the scene's picture would only be copied into the
    // frame's rectangles again: the frame holds the scene's strips itself and draws its rectangles
    // from the still layers' copy straight onto the screen. (Its picture is dropped: the frames
    // it did not hold are not the ones it shows.)
    if (level == kFrameLevel + 1 && kept_[kFrameLevel].holding && kept_[kFrameLevel].cacheValid) {
        kept.cacheValid = false;
        kept.previous.Clear();
        return;
    }
    if (!CopyableTarget(kept.held.target, kept.held.width, kept.held.height)) return;
    kept.holding = true;
    // From one frame's layers to the next: what the frame drew besides them is what the next one
    // may draw besides them, and decides how many passes the kept picture can afford.
    // Around a held frame, what it drew besides them counts as what it would have drawn whole:
    // one that drew only its changed rectangles, or nothing, may be drawn whole in the next, and
    // its passes are taken only where they fit in what is left, so the pairs inside judge their own
    // passes as they would without it.
    if (kept.frameStartCalls >= 0) {
        kept.otherCalls = std::max(0L, drawCalls_ + kept.frameSpared - kept.frameStartCalls - kept.layerCalls);
    }
    kept.frameSpared = 0;
    kept.frameStartCalls = drawCalls_;
    kept.regionStartCalls = drawCalls_;
    kept.layerCalls = 0;
}

size_t Backend::HeldCalls(const HeldLayers& layers, const PixelRect* rect) const {
    // The batches the strips would be queued in, as StripBatcher joins them: a strip goes into the
    // latest batch of its state unless it overlaps a later batch of another. The batches are kept
    // from one judgement to the next, so that judging a frame allocates nothing once warm.
    std::vector<HeldBatch>& open = heldBatches_;
    open.clear();
    size_t calls = 0;
    for (const HeldStrip& strip : layers.strips) {
        PixelRect at;
        if (rect && StripPixels(layers, strip, at) &&
            (at.x1 <= rect->x0 || rect->x1 <= at.x0 || at.y1 <= rect->y0 || rect->y1 <= at.y0)) {
            continue;
        }
        HeldBatch* into = nullptr;
        for (size_t i = open.size(); i-- > 0;) {
            HeldBatch& batch = open[i];
            if (*batch.state == strip.state && batch.vertices + size_t(strip.count) <= StripBatcher::kMaxVertices) {
                into = &batch;
                break;
            }
            if (!batch.state->SameProjection(strip.state.projection)) break;
            if (!batch.bounds.Overlaps(strip.bounds)) continue;
            if (batch.strips > StripBatcher::kMaxStripBounds ||
                std::any_of(batch.stripBounds, batch.stripBounds + batch.strips,
                            [&](const StripBounds& b) { return b.Overlaps(strip.bounds); })) {
                break;
            }
        }
        if (into == nullptr) {
            ++calls;
            if (open.size() >= StripBatcher::kMaxOpen) open.erase(open.begin());
            open.emplace_back();
            into = &open.back();
            into->state = &strip.state;
            into->bounds = strip.bounds;
        } else {
            into->bounds.Add(strip.bounds);
        }
        // Past the most bounds a batch looks at one by one, only its whole bounds count.
        if (into->strips <= StripBatcher::kMaxStripBounds) into->stripBounds[into->strips] = strip.bounds;
        ++into->strips;
        into->vertices += size_t(strip.count);
    }
    return calls;
}

size_t Backend::HeldStates(const HeldLayers& layers) {
    std::vector<const BatchState*> seen;
    for (const HeldStrip& strip : layers.strips) {
        if (std::none_of(seen.begin(), seen.end(), [&](const BatchState* s) { return *s == strip.state; })) {
            seen.push_back(&strip.state);
        }
    }
    return seen.size();
}

void Backend::EndCachedLayers() {
    if (depth_ == 0) return;
    const size_t level = depth_--;
    if (level >= kLevels) return;
    Kept& kept = kept_[level];
    if (!kept.holding) return;
    if (kept.held.strips.empty()) {
        kept.holding = false;
        return;
    }
    // Pictures drawn into since the frame before: the strips that sample them changed though
    // they did not move (a face drawn again into its own picture).
    judgedDrawn_.clear();
    judgedDrawn_.swap(kept.drawnTextures);
    const bool same = kept.held.Same(kept.previous) &&
                      std::none_of(kept.held.strips.begin(), kept.held.strips.end(),
                                   [&](const HeldStrip& strip) { return Drawn(strip.state.texture); });
    if (same && kept.cacheValid) {
        kept.holding = false;
        kept.redrawnForChange = false;
        QueueCachedCopy(level, false, nullptr);
        kept.layerCalls = drawCalls_ - kept.regionStartCalls + 1;
        kept.ownCalls = 1;
        return;
    }
    // Drawing into the kept picture costs its passes' draw calls, the copy, and the batch the
    // switch of target cuts in two; the frame must stay within its calls, taking what it drew
    // besides the layers last time again, and one more (a frame may draw a little more than the
    // one before). Calls drawn while these were held (an inner kept picture's passes) are this
    // frame's too. Inside another kept picture, that one may be drawn as usual this time where it
    // was kept the frame before: the calls that would cost beyond what it drew then, and one more,
    // are kept in hand.
    // Inside a scene that something flushed in the middle of the frame before (a translucent
    // fighter drawn through a picture of its own), that scene is drawn as usual around these
    // layers, its strips batched with whatever follows them, and a frame tells less well what the
    // next one draws: a call more is kept in hand (the meteors and the panel that comes over them
    // took a frame from 17 calls to 20).
    long around = 0;
    const int outer = HoldingLevel(level);
    if (outer > int(kFrameLevel) && kept_[size_t(outer)].cacheValid) {
        around = std::max(0L, kept_[size_t(outer)].asUsualCalls - kept_[size_t(outer)].ownCalls);
    }
    // (What the held frame may cost beyond what it drew is in otherCalls; a flush there batches
    // nothing differently.)
    if (outer > int(kFrameLevel) && kept_[size_t(outer)].flushedBefore) around += 1;
    const long spare =
        long(kMaxFrameCalls) - kept.otherCalls - 3 - around - (drawCalls_ - kept.regionStartCalls);
    const long before = drawCalls_;
    const long asUsual = long(HeldCalls(kept.held, nullptr));
    kept.asUsualCalls = asUsual;
    kept.ownCalls = asUsual;
    // Only some strips moved (props swaying in the wind, fighters over still layers): the kept
    // picture is drawn again where they were and are, unless that is most of it.
    std::vector<PixelRect> rects;
    bool dirty = !same && DirtyRects(kept, rects);
    const auto area = [&] {
        double pixels = 0.0;
        for (const PixelRect& r : rects) pixels += double(r.x1 - r.x0) * double(r.y1 - r.y0);
        return pixels / (double(kept.held.width) * kept.held.height);
    };
    // Nearly the same as the frame before, before the rectangles are joined to save calls.
    const bool nearlySame = dirty && area() <= 0.5;
    if (dirty) FitPasses(kept.held, rects, spare);
    dirty = dirty && area() <= 0.5 && PassCalls(kept.held, rects) <= spare;
    kept.holding = false;
    if (kept.starvedFrames > 0) --kept.starvedFrames;
    if (kept.cacheValid && dirty && DrawHeldIntoCache(level, &rects)) {
        kept.redrawnForChange = false;
        QueueCachedCopy(level, false, &rects);
        kept.layerCalls = drawCalls_ - kept.regionStartCalls + 1;
        kept.ownCalls = drawCalls_ - before + 1;
        return;
    }
    // Nearly the same, but the passes would take the frame past its calls: drawing the whole
    // picture again every frame would cost more than drawing the layers as usual, so they are,
    // for a while or until a frame is the same as the one before.
    if (kept.cacheValid && nearlySame) kept.starvedFrames = kStarvedFrames;
    // The same as the frame before (or nearly): kept from now on. Or a change while the picture
    // was kept (the film's next frame, a camera that starts moving): drawn into it whole, as the
    // frames after may rest again; a change after a change is drawn as usual, so a moving camera
    // does not pay for the copy too.
    // Around an inner picture, what the frame before drew besides these is known less well (those
    // strips were batched with what followed them): starting takes two calls more in hand.
    const long startSpare = spare - (kept.heldInner ? 2 : 0);
    const bool start = !kept.cacheValid && (same || (nearlySame && kept.starvedFrames == 0)) &&
                       asUsual <= startSpare;
    const bool changeAfterRest = kept.cacheValid && !nearlySame && !kept.redrawnForChange;
    if ((start || changeAfterRest) && asUsual <= spare &&
        DrawHeldIntoCache(level, nullptr)) {
        kept.redrawnForChange = changeAfterRest;
        if (same) kept.starvedFrames = 0;
        QueueCachedCopy(level, true, nullptr);
        kept.layerCalls = drawCalls_ - kept.regionStartCalls + 1;
        kept.ownCalls = drawCalls_ - before + 1;
        return;
    }
    // Changed since the frame before (the camera moved), or no calls to spare: drawn as usual,
    // and remembered.
    kept.holding = true;
    ReleaseHeld(level);
}

namespace {

// Whether a projection maps points onto the target without turning: x by x, y by y.
bool Upright(const Mat4& p) {
    return p.m[1] == 0.0f && p.m[4] == 0.0f && p.m[3] == 0.0f && p.m[7] == 0.0f && p.m[15] == 1.0f &&
           p.m[0] != 0.0f && p.m[5] != 0.0f;
}

}  // namespace

bool Backend::StripPixels(const HeldLayers& layers, const HeldStrip& strip, PixelRect& out) {
    const Mat4& p = strip.state.projection;
    const StripBounds& b = strip.bounds;
    // Bounds of points already moved; everything for a strip with perspective.
    if (!Upright(p) || b.right - b.left > 1e6f || b.top - b.bottom > 1e6f) return false;
    const double x0 = (p.m[0] * b.left + p.m[12] + 1.0) * 0.5 * layers.width;
    const double x1 = (p.m[0] * b.right + p.m[12] + 1.0) * 0.5 * layers.width;
    const double y0 = (p.m[5] * b.bottom + p.m[13] + 1.0) * 0.5 * layers.height;
    const double y1 = (p.m[5] * b.top + p.m[13] + 1.0) * 0.5 * layers.height;
    out.x0 = int(std::max(0.0, std::floor(std::min(x0, x1)) - 1.0));
    out.y0 = int(std::max(0.0, std::floor(std::min(y0, y1)) - 1.0));
    out.x1 = int(std::min(double(layers.width), std::ceil(std::max(x0, x1)) + 1.0));
    out.y1 = int(std::min(double(layers.height), std::ceil(std::max(y0, y1)) + 1.0));
    return true;
}

bool Backend::DirtyRects(const Kept& kept, std::vector<PixelRect>& rects) const {
    rects.clear();
    const HeldLayers& now = kept.held;
    const HeldLayers& before = kept.previous;
    if (now.target != before.target || now.width != before.width || now.height != before.height ||
        now.strips.empty() || before.strips.empty() || !Upright(now.strips.front().state.projection)) {
        return false;
    }
    const auto alike = [](const HeldStrip& a, const HeldStrip& b) {
        return a.state == b.state && a.uniforms == b.uniforms && a.count == b.count && a.covers == b.covers;
    };
    const auto mark = [&](const HeldLayers& layers, const HeldStrip& strip) {
        PixelRect r;
        if (!StripPixels(layers, strip, r)) return false;
        if (r.x1 > r.x0 && r.y1 > r.y0) rects.push_back(r);  // else off the target
        return true;
    };
    // Strips of the same kind pair up from the front and from the back; those between (a fighter
    // who came or went, a film frame of more or fewer parts) changed where they are. A pixel
    // outside every changed strip is then drawn by the same strips in the same order.
    const size_t n = now.strips.size(), m = before.strips.size();
    size_t front = 0;
    while (front < n && front < m && alike(now.strips[front], before.strips[front])) ++front;
    size_t back = 0;
    while (back < n - front && back < m - front && alike(now.strips[n - 1 - back], before.strips[m - 1 - back])) {
        ++back;
    }
    for (size_t i = 0; i < n; ++i) {
        const HeldStrip& a = now.strips[i];
        if (i >= front && i < n - back) {
            if (!mark(now, a)) return false;
            continue;
        }
        const HeldStrip& b = before.strips[i < front ? i : i - n + m];
        if (a.redrawnAll) return false;
        for (size_t k = 0; k < a.redrawnCount; ++k) rects.push_back(a.redrawn[k]);
        if (!Drawn(a.state.texture) && std::memcmp(now.vertices.data() + a.first, before.vertices.data() + b.first,
                                                   size_t(a.count) * sizeof(BatchVertex)) == 0) {
            continue;
        }
        // Where the strip was and where it is now.
        HeldStrip both = a;
        both.bounds.Add(b.bounds);
        if (!mark(now, both)) return false;
    }
    for (size_t i = front; i < m - back; ++i) {
        if (!mark(before, before.strips[i])) return false;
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

void Backend::ReleaseHeld(size_t level) {
    Kept& kept = kept_[level];
    kept.holding = false;
    // The frame's strips go out as usual: the screen is cleared under them first, as it would
    // have been when the frame began.
    if (level == kFrameLevel && frameClearPending_) {
        frameClearPending_ = false;
        ClearBound(frameClear_[0], frameClear_[1], frameClear_[2], frameClear_[3]);
    }
    // Strips of one state may all join one batch: the fewest calls they can take; and whatever
    // inner pictures drew while these were held.
    kept.layerCalls = long(HeldStates(kept.held)) + (drawCalls_ - kept.regionStartCalls);
    // The frame before is now these strips, which the kept picture does not show.
    kept.cacheValid = false;
    kept.drawnTextures.clear();
    for (const HeldStrip& strip : kept.held.strips) {
        batcher_.StageMoved(kept.held.vertices.data() + strip.first, strip.count);
        PassStaged(level, strip, *strip.uniforms);
    }
    std::swap(kept.previous, kept.held);
    kept.held.Clear();
}

void Backend::ReleaseAll() {
    for (size_t k = kLevels; k-- > 0;) {
        if (kept_[k].holding) ReleaseHeld(k);
    }
}

long Backend::PassCalls(const HeldLayers& held, const std::vector<PixelRect>& rects) const {
    size_t calls = 0;
    for (const PixelRect& r : rects) calls += HeldCalls(held, &r);
    return long(calls);
}

void Backend::FitPasses(const HeldLayers& held, std::vector<PixelRect>& rects, long spare) const {
    if (rects.size() <= 1 || PassCalls(held, rects) <= spare) return;
    // One pass over all the rectangles instead.
    for (size_t i = 1; i < rects.size(); ++i) {
        rects[0].x0 = std::min(rects[0].x0, rects[i].x0);
        rects[0].y0 = std::min(rects[0].y0, rects[i].y0);
        rects[0].x1 = std::max(rects[0].x1, rects[i].x1);
        rects[0].y1 = std::max(rects[0].y1, rects[i].y1);
    }
    rects.resize(1);
}

void Backend::DrawHeldStrips(Kept& kept, const std::vector<PixelRect>* dirty) {
    const HeldLayers& held = kept.held;
    kept.cacheTextures.clear();
    for (const HeldStrip& strip : held.strips) {
        if (std::find(kept.cacheTextures.begin(), kept.cacheTextures.end(), strip.state.texture) ==
            kept.cacheTextures.end()) {
            kept.cacheTextures.push_back(strip.state.texture);
        }
    }
    const size_t passes = dirty ? dirty->size() : 1;
    for (size_t k = 0; k < passes; ++k) {
        const double counted = drawnPixels_;
        if (dirty) Scissor(true, (*dirty)[k].x0, (*dirty)[k].y0, (*dirty)[k].x1, (*dirty)[k].y1);
        for (const HeldStrip& strip : held.strips) {
            // A strip that does not reach into the rectangle draws nothing there: left out, it
            // costs no draw call.
            PixelRect at;
            if (dirty && StripPixels(held, strip, at)) {
                const PixelRect& r = (*dirty)[k];
                if (at.x1 <= r.x0 || r.x1 <= at.x0 || at.y1 <= r.y0 || r.y1 <= at.y0) continue;
            }
            batcher_.StageMoved(held.vertices.data() + strip.first, strip.count);
            QueueStaged(strip.state, *strip.uniforms, strip.bounds, strip.covers, strip.pixels);
        }
        Flush();
        if (dirty) {
            Scissor(false, 0, 0, 0, 0);
            // Only the rectangle was filled: the strips counted by its share of the target, roughly.
            const PixelRect& r = (*dirty)[k];
            const double share = double(r.x1 - r.x0) * double(r.y1 - r.y0) / (double(held.width) * held.height);
            drawnPixels_ = counted + (drawnPixels_ - counted) * share;
        }
    }
}

bool Backend::DrawHeldIntoCache(size_t level, const std::vector<PixelRect>* dirty) {
    Kept& kept = kept_[level];
    const HeldLayers& held = kept.held;
    // The pairs around this one still hold their strips: the flushes below draw this picture's
    // passes (and what was queued before any of them) and leave those be.
    const bool wasDrawing = drawingKept_;
    drawingKept_ = true;
    if (kept.cacheTarget != 0 && (kept.cacheWidth != held.width || kept.cacheHeight != held.height)) {
        DropCache(kept);
    }
    if (kept.cacheTarget == 0) {
        if (dirty) {
            drawingKept_ = wasDrawing;
            return false;
        }
        const bool made = CreateTarget(held.width, held.height, kept.cacheTarget, kept.cacheTexture);
        if (!made) {
            kept.cacheTarget = kept.cacheTexture = 0;
            drawingKept_ = wasDrawing;
            return false;
        }
        // Copied texel for texel: no filtering may mix neighbours.
        SetTextureParameters(kept.cacheTexture, TextureFilter::Nearest, TextureWrap::Clamp);
        kept.cacheWidth = held.width;
        kept.cacheHeight = held.height;
    }
    Flush();
    BindTarget(kept.cacheTarget, kept.cacheWidth, kept.cacheHeight);
    DrawHeldStrips(kept, dirty);
    BindTarget(held.target, held.width, held.height);
    drawingKept_ = wasDrawing;
    kept.cacheValid = true;
    std::swap(kept.previous, kept.held);
    kept.held.Clear();
    return true;
}

void Backend::QueueCachedCopy(size_t level, bool redrawnAll, const std::vector<PixelRect>* redrawn) {
    const Kept& kept = kept_[level];
    // The first held strip is an opaque cover drawn with the standard program: the copy takes
    // its program and projection, and lands on the target's pixels exactly.
    const HeldStrip& first = kept.previous.strips.front();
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
    HeldStrip copy;
    copy.state.program = first.state.program;
    copy.state.texture = kept.cacheTexture;
    copy.state.blend = Blend::Replace;
    copy.state.projection = p;
    copy.state.uniformSource = &copyUniforms_;
    copy.state.uniformVersion = copyUniforms_.Version();
    copy.bounds = StripBounds{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    copy.covers = true;
    if (countPixels_) copy.pixels = double(kept.previous.width) * double(kept.previous.height);
    copy.redrawnAll = redrawnAll;
    if (redrawn) {
        copy.redrawnCount = std::min(redrawn->size(), kMaxDirtyRects);
        std::copy(redrawn->begin(), redrawn->begin() + long(copy.redrawnCount), copy.redrawn);
        copy.redrawnAll = redrawn->size() > kMaxDirtyRects;
    }
    batcher_.StageMoved(corners, 4);
    PassStaged(level, copy, copyUniforms_);
}

bool Backend::BeginHeldFrame(float r, float g, float b, float a) {
    Kept& kept = kept_[kFrameLevel];
    if (kept.holding) ReleaseHeld(kFrameLevel);
    frameClearPending_ = false;
    batcher_.Invalidate();  // held strips take the staged road
    kept.held.Clear();
    kept.heldInner = false;
    kept.flushedBefore = kept.flushedNow;
    kept.flushedNow = false;
    if (!layerCaching_ || !frameHolding_ || depth_ != 0 || !KeepsScreen() ||
        !CopyableTarget(kept.held.target, kept.held.width, kept.held.height) || kept.held.target != 0) {
        kept.held.Clear();
        kept.cacheValid = false;
        return false;
    }
    kept.holding = true;
    frameClearPending_ = true;
    frameClear_[0] = r;
    frameClear_[1] = g;
    frameClear_[2] = b;
    frameClear_[3] = a;
    kept.frameStartCalls = drawCalls_;
    kept.regionStartCalls = drawCalls_;
    kept.layerCalls = 0;
    return true;
}

void Backend::EndHeldFrame() {
    Kept& kept = kept_[kFrameLevel];
    if (!kept.holding) return;
    // Read in the middle of a pair: the strips go out as they are.
    if (depth_ != 0) {
        Flush();
        return;
    }
    kept.holding = false;
    // Nothing but the clear: nothing is kept to draw again over.
    if (kept.held.strips.empty()) {
        ReleaseHeld(kFrameLevel);
        return;
    }
    judgedDrawn_.clear();
    judgedDrawn_.swap(kept.drawnTextures);
    const long before = drawCalls_;
    kept.asUsualCalls = long(HeldCalls(kept.held, nullptr));
    const bool same = kept.cacheValid && kept.held.Same(kept.previous) &&
                      std::none_of(kept.held.strips.begin(), kept.held.strips.end(),
                                   [&](const HeldStrip& strip) { return Drawn(strip.state.texture); });
    if (same) {
        // The screen shows this frame already.
        frameClearPending_ = false;
        kept.ownCalls = 0;
        SpareFrameCalls();
        std::swap(kept.previous, kept.held);
        kept.held.Clear();
        return;
    }
    // What the frame drew already (the kept pictures' passes) counts against its calls; where the
    // passes over the changed rectangles would take it past them, the frame is drawn whole, which
    // is what it would have drawn without being held.
    const long spare = long(kMaxFrameCalls) - (drawCalls_ - kept.regionStartCalls);
    std::vector<PixelRect> rects;
    bool dirty = kept.cacheValid && DirtyRects(kept, rects);
    if (dirty) FitPasses(kept.held, rects, spare);
    dirty = dirty && PassCalls(kept.held, rects) <= spare;
    if (dirty) {
        frameClearPending_ = false;
    } else if (frameClearPending_) {
        frameClearPending_ = false;
        ClearBound(frameClear_[0], frameClear_[1], frameClear_[2], frameClear_[3]);
    }
    DrawHeldFrame(dirty ? &rects : nullptr);
    kept.ownCalls = drawCalls_ - before;
    SpareFrameCalls();
}

void Backend::SpareFrameCalls() {
    const Kept& frame = kept_[kFrameLevel];
    for (size_t k = kFrameLevel + 1; k < kLevels; ++k) {
        kept_[k].frameSpared = frame.asUsualCalls - frame.ownCalls;
    }
}

void Backend::DrawHeldFrame(const std::vector<PixelRect>* dirty) {
    Kept& kept = kept_[kFrameLevel];
    const bool wasDrawing = drawingKept_;
    drawingKept_ = true;
    DrawHeldStrips(kept, dirty);
    drawingKept_ = wasDrawing;
    // The screen shows these strips now, and keeps them into the next frame.
    kept.cacheValid = true;
    std::swap(kept.previous, kept.held);
    kept.held.Clear();
}

void Backend::DropCache(Kept& kept) {
    kept.cacheValid = false;
    kept.cacheTextures.clear();
    if (kept.cacheTarget != 0) DeleteTarget(kept.cacheTarget);
    kept.cacheTarget = kept.cacheTexture = 0;
    kept.cacheWidth = kept.cacheHeight = 0;
}

void Backend::SetFrameHolding(bool on) {
    if (!on) {
        ReleaseAll();
        kept_[kFrameLevel].cacheValid = false;
        kept_[kFrameLevel].previous.Clear();
    }
    frameHolding_ = on;
}

void Backend::SetLayerCaching(bool on) {
    ReleaseAll();
    layerCaching_ = on;
    if (!on) {
        for (Kept& kept : kept_) {
            DropCache(kept);
            kept.previous.Clear();
        }
    }
}

void Backend::TargetDrawn(unsigned texture) {
    if (drawingKept_ || texture == 0) return;
    for (Kept& kept : kept_) {
        if (!kept.cacheValid ||
            std::find(kept.cacheTextures.begin(), kept.cacheTextures.end(), texture) == kept.cacheTextures.end() ||
            std::find(kept.drawnTextures.begin(), kept.drawnTextures.end(), texture) != kept.drawnTextures.end()) {
            continue;
        }
        kept.drawnTextures.push_back(texture);
    }
}

bool Backend::Drawn(unsigned texture) const {
    return texture != 0 && std::find(judgedDrawn_.begin(), judgedDrawn_.end(), texture) != judgedDrawn_.end();
}

void Backend::TextureChanged(unsigned texture) {
    for (Kept& kept : kept_) {
        if (!kept.cacheValid) continue;
        if (texture == kept.cacheTexture ||
            std::find(kept.cacheTextures.begin(), kept.cacheTextures.end(), texture) != kept.cacheTextures.end()) {
            kept.cacheValid = false;
            kept.previous.Clear();
            kept.cacheTextures.clear();
        }
    }
}

void Backend::ForgetKeptLayers(bool targetGone) {
    for (Kept& kept : kept_) {
        kept.cacheValid = false;
        kept.previous.Clear();
        kept.cacheTextures.clear();
        if (targetGone) {
            kept.cacheTarget = kept.cacheTexture = 0;
            kept.cacheWidth = kept.cacheHeight = 0;
        }
    }
}

}  // namespace platform
