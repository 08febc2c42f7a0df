/*
 * Passes strips, quads and target changes to the backend at once, in call order, and while
 * recording keeps a DrawRecord of them as well. DrawTriangleStrip queues a single strip; DrawQuads
 * first tries to join its quads to the last run and hands what is left to StartRun, which looks
 * the state up afresh. The two share run_, whose ticket is set to 0 wherever the projection or the
 * recording changes, so that the next quads start over. Begun targets are stacked over the screen,
 * and the top one receives the drawing. Work and callbacks queued meanwhile wait in two lists for
 * RunQueuedCallbacks.
 */
#include "platform/Renderer.h"

#include "platform/Engine.h"
#include "platform/Program.h"
#include "platform/RenderTexture.h"
#include "platform/Texture.h"
#include "platform/backend/Backend.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Maps (0..w, 0..h) onto clip space. z is dropped (scale 0) so that no depth value is ever clipped:
// call order alone decides what covers what.
Mat4 Ortho(float width, float height) {
    Mat4 m;
    // An empty size gives the default matrix instead of a division by zero. Otherwise 0 lands on
    // -1 and the full width on 1: with a width of 1280, x = 320 gives 320 * 2 / 1280 - 1 = -0.5.
    if (width <= 0.0f || height <= 0.0f) return m;
    m.m[0] = 2.0f / width;
    m.m[5] = 2.0f / height;
    m.m[10] = 0.0f;
    m.m[12] = -1.0f;
    m.m[13] = -1.0f;
    return m;
}

// The matrix is column-major, with the translation in m[12] and m[13]. The bottom row is not
// applied, so there is no perspective divide.
Vec2 Apply(const Mat4& m, float x, float y, float z) {
    return Vec2{m.m[0] * x + m.m[4] * y + m.m[8] * z + m.m[12],
                m.m[1] * x + m.m[5] * y + m.m[9] * z + m.m[13]};
}

// Null while no engine is current. Callers then skip the backend, but still keep the target stack
// and the records up to date.
Backend* CurrentBackend() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetBackend() : nullptr;
}

}  // namespace

void Renderer::AddCommand(const RenderCommand& command) { command.Run(); }

void Renderer::DrawTriangleStrip(const StripDraw& draw) {
    if (!draw.positions || draw.count < 3 || draw.count > kMaxStripVertices) return;
    // Fetched even when the strip brings its own program, because the opacity test further down
    // compares against it.
    const Program* standard = Program::Standard();
    const Program* program = draw.program ? draw.program : standard;
    if (!program || !program->IsValid()) return;
    if (recording_) {
        DrawRecord record;
        record.kind = DrawRecord::Kind::Strip;
        record.texture = draw.texture ? draw.texture->Name() : 0;
        // The program as given: null in a record means the standard one.
        record.program = draw.program;
        for (int i = 0; i < draw.count; ++i) {
            const float* p = draw.positions + 3 * i;
            // Recorded with the strip's transform but without the projection, so records hold
            // points of the target, not clip space.
            record.vertices.push_back(Apply(draw.transform, p[0], p[1], p[2]));
            for (int c = 0; c < 4; ++c) record.colours.push_back(draw.colours ? draw.colours[4 * i + c] : 1.0f);
            record.texCoords.push_back(draw.texCoords ? Vec2{draw.texCoords[2 * i], draw.texCoords[2 * i + 1]} : Vec2{});
        }
        records_.push_back(std::move(record));
    }
    if (Backend* backend = CurrentBackend()) {
        // The standard program shows the texture times the vertex colour, nothing else.
        const bool opaqueTexture = program == standard && draw.texture && draw.texture->Opaque();
        backend->QueueStrip(draw, Projection(), program->Handle(), program->State(),
                            draw.texture ? draw.texture->Name() : 0, opaqueTexture);
    }
}

bool Renderer::PlaceQuad(const StripDraw& draw, PlacedQuad& quad) {
    if (draw.count != 4 || !draw.positions || !draw.texCoords || !draw.colours) return false;
    const float* m = draw.transform.m;
    // The bottom row must be exactly 0, 0, 0, 1: w then stays 1 for every vertex and a plain
    // position is enough.
    if (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f) return false;
    const float* c = draw.colours;
    for (int i = 1; i < 4; ++i) {
        // Compared as bytes, since one colour must stand for all four to the bit: 0.0 and -0.0 are
        // equal as numbers but are refused here.
        if (std::memcmp(c, c + 4 * i, 4 * sizeof(float)) != 0) return false;
    }
    // The staging of the strip path itself: the same vertices to the bit.
    quad.bounds = StripBatcher::StageQuad(draw, quad.vertices);
    std::memcpy(quad.colour, c, sizeof quad.colour);
    return true;
}

void Renderer::DrawQuads(const PlacedQuad* quads, size_t count, const Program* program, const Texture* texture) {
    // The run of the last quads goes on while the program, its uniforms, the texture and the
    // target are what they were (the backend's ticket holds while its batches did not change, and
    // the setup count while nothing else the run was set up with did).
    if (run_.ticket != 0 && program == run_.program && texture == run_.texture && run_.setup == DrawSetupChanges()) {
        // The backend may take only some of the quads. If 6 of 10 join, the pointer moves on by 6
        // and StartRun gets the last 4. A ticket other than 0 also means that run_.backend is set,
        // as StartRun stores both.
        const size_t joined = run_.backend->ContinueQuads(run_.ticket, quads, count);
        if (joined == count) return;
        quads += joined;
        count -= joined;
    }
    StartRun(quads, count, program, texture);
}

void Renderer::StartRun(const PlacedQuad* quads, size_t count, const Program* program, const Texture* texture) {
    // Dropped before the checks, so that an early return leaves no older run for the next quads to
    // join.
    run_.ticket = 0;
    if (count == 0) return;
    const Program* standard = Program::Standard();
    const Program* used = program ? program : standard;
    if (!used || !used->IsValid()) return;
    if (recording_) {
        for (size_t i = 0; i < count; ++i) RecordQuad(quads[i], program, texture);
    }
    Backend* backend = CurrentBackend();
    if (!backend) return;
    const bool opaqueTexture = used == standard && texture && texture->Opaque();
    run_.ticket = backend->QueueQuads(quads, count, Projection(), used->Handle(), used->State(),
                                      texture ? texture->Name() : 0, opaqueTexture);
    run_.backend = backend;
    // The caller's pointer, not `used`: DrawQuads compares with what it is given, so null has to
    // match null.
    run_.program = program;
    run_.texture = texture;
    run_.setup = DrawSetupChanges();
    // A recorded quad is recorded here; an opaque texture's quads may cover what lies under them,
    // which only placing each of them can tell.
    if (recording_ || (texture && texture->Opaque())) run_.ticket = 0;
}

// Gives a quad the same kind of record as a strip, one for each quad, with its single colour
// repeated for every vertex.
void Renderer::RecordQuad(const PlacedQuad& quad, const Program* program, const Texture* texture) {
    DrawRecord record;
    record.kind = DrawRecord::Kind::Strip;
    record.texture = texture ? texture->Name() : 0;
    record.program = program;
    for (const BatchVertex& v : quad.vertices) {
        record.vertices.push_back(Vec2{v.position[0], v.position[1]});
        record.colours.insert(record.colours.end(), quad.colour, quad.colour + 4);
        record.texCoords.push_back(Vec2{v.texCoord[0], v.texCoord[1]});
    }
    records_.push_back(std::move(record));
}

void Renderer::BeginCachedLayers() {
    if (Backend* backend = CurrentBackend()) backend->BeginCachedLayers();
}

void Renderer::EndCachedLayers() {
    if (Backend* backend = CurrentBackend()) backend->EndCachedLayers();
}

// The reference may point into projections_, which PushTarget, PopTarget and Reset change, so use
// it at once rather than keep it.
const Mat4& Renderer::Projection() const {
    return projections_.empty() ? screenProjection_ : projections_.back();
}

Size Renderer::TargetSize() const {
    if (targets_.empty()) return screenSize_;
    return Size{float(targets_.back()->Width()), float(targets_.back()->Height())};
}

RenderTexture* Renderer::CurrentTarget() const { return targets_.empty() ? nullptr : targets_.back(); }

// Only the records go: begun targets and queued work carry over into the new frame.
void Renderer::BeginFrame() { records_.clear(); }

void Renderer::PushTarget(RenderTexture* target, bool clear, const float clearColour[4]) {
    if (!target) return;
    run_.ticket = 0;  // another projection
    // A target begun twice moves to the top instead of being stacked twice.
    targets_.erase(std::remove(targets_.begin(), targets_.end(), target), targets_.end());
    // The stack does not own its targets, so each has to stay alive until it is popped.
    targets_.push_back(target);
    // Rebuilt as a whole, because moving a target up shifts the others. With A and B begun,
    // beginning A again gives B, A, and the projections have to follow that order.
    projections_.assign(targets_.size(), Mat4{});
    for (size_t i = 0; i < targets_.size(); ++i) {
        projections_[i] = Ortho(float(targets_[i]->Width()), float(targets_[i]->Height()));
    }
    if (Backend* backend = CurrentBackend()) {
        backend->BindTarget(target->target_, target->Width(), target->Height());
        if (clear) {
            // The clear colour comes in straight, while the target holds premultiplied colour: (1,
            // 0, 0, 0.5) clears to (0.5, 0, 0, 0.5). The record below keeps the straight values.
            const float a = clearColour[3];
            backend->Clear(clearColour[0] * a, clearColour[1] * a, clearColour[2] * a, a);
        }
    }
    if (recording_) {
        DrawRecord record;
        record.kind = DrawRecord::Kind::TargetBegin;
        record.target = target->Id();
        record.targetSize = Size{float(target->Width()), float(target->Height())};
        record.cleared = clear;
        // clearColour is read only when clearing, so it may be null otherwise.
        for (int i = 0; i < 4; ++i) record.clearColour[i] = clear ? clearColour[i] : 0.0f;
        records_.push_back(std::move(record));
    }
}

void Renderer::PopTarget(RenderTexture* target) {
    auto it = std::find(targets_.begin(), targets_.end(), target);
    // A target that is not begun is ignored, so ending one twice changes nothing and records
    // nothing.
    if (it == targets_.end()) return;
    run_.ticket = 0;
    targets_.erase(it);
    projections_.resize(targets_.size());
    if (Backend* backend = CurrentBackend()) {
        if (targets_.empty()) {
            // The screen is bound with its viewport size, which may differ from the size in points
            // behind its projection.
            backend->BindTarget(0, viewportWidth_, viewportHeight_);
        } else {
            backend->BindTarget(targets_.back()->target_, targets_.back()->Width(),
                                targets_.back()->Height());
        }
    }
    if (recording_) {
        DrawRecord record;
        record.kind = DrawRecord::Kind::TargetEnd;
        record.target = target->Id();
        record.targetSize = Size{float(target->Width()), float(target->Height())};
        records_.push_back(std::move(record));
    }
}

void Renderer::Record(DrawRecord record) {
    if (recording_) records_.push_back(std::move(record));
}

void Renderer::QueueCallback(std::function<void()> callback) {
    // Empty functions are left out here, so the loop that runs the callbacks needs no test.
    if (callback) callbacks_.push_back(std::move(callback));
}

int Renderer::QueueAfterFrame(std::function<void()> work) {
    if (++lastTicket_ <= 0) lastTicket_ = 1;
    afterFrame_.emplace_back(lastTicket_, std::move(work));
    return lastTicket_;
}

void Renderer::CancelAfterFrame(int ticket) {
    for (auto it = afterFrame_.begin(); it != afterFrame_.end(); ++it) {
        if (it->first == ticket) {
            afterFrame_.erase(it);
            // The erase made `it` invalid, so the loop must not go on.
            return;
        }
    }
}

void Renderer::RunQueuedCallbacks() {
    // Work and callbacks may queue more (a save from inside a completion): that waits for the
    // next frame. Work may also cancel work still waiting in this pass.
    const int lastOfThisFrame = lastTicket_;
    // Tickets rise in queue order: if the last one is 7 when the pass starts, work queued from
    // inside it gets 8 and stays in the list.
    while (!afterFrame_.empty() && afterFrame_.front().first <= lastOfThisFrame) {
        // Taken out of the list before it runs, because the work may itself queue or cancel and so
        // move or erase the entries.
        std::function<void()> work = std::move(afterFrame_.front().second);
        afterFrame_.erase(afterFrame_.begin());
        work();
    }
    std::vector<std::function<void()>> now;
    // Swapped out only after the work has run, so callbacks queued by that work still run in this
    // pass. Those queued by a callback go into the emptied list and wait.
    now.swap(callbacks_);
    for (auto& callback : now) callback();
}

void Renderer::SetScreenSize(Size size) {
    run_.ticket = 0;  // the screen's projection changes
    screenSize_ = size;
    screenProjection_ = Ortho(size.width, size.height);
    // The size in points serves as the viewport only until one is set; later size changes leave
    // the viewport alone.
    if (viewportWidth_ <= 0 || viewportHeight_ <= 0) SetScreenViewport(int(size.width), int(size.height));
}

void Renderer::SetScreenViewport(int width, int height) {
    viewportWidth_ = width;
    viewportHeight_ = height;
}

// Queued work and callbacks are dropped without running. recording_ and lastTicket_ are kept, so a
// ticket from before the reset does not match work queued soon after it.
void Renderer::Reset() {
    run_ = QuadRun{};
    records_.clear();
    targets_.clear();
    projections_.clear();
    callbacks_.clear();
    afterFrame_.clear();
    screenSize_ = Size{};
    screenProjection_ = Mat4{};
    viewportWidth_ = viewportHeight_ = 0;
}

}  // namespace platform
