#include "platform/backend/Backend.h"

namespace platform {

void Backend::QueueStrip(const StripDraw& draw, const Mat4& projection, unsigned program,
                         const ProgramState& state, unsigned texture, bool opaqueTexture) {
    state_.program = program;
    state_.texture = texture;
    state_.blend = Blend::Premultiplied;
    state_.projection = projection;
    state_.uniformSource = &state;
    state_.uniformVersion = state.Version();
    if (draw.count < 3) return;
    const StripBounds bounds = batcher_.Stage(draw);
    if (countPixels_) queuedPixels_ += batcher_.StagedPixels(projection, bounds);
    if (opaqueTexture && batcher_.StagedCovers(projection)) batcher_.Clear();
    const int at = batcher_.Place(state_, draw.count, bounds);
    if (at < 0 && batcher_.Full()) {
        DrawTriangles(batcher_.Open(0));
        ++drawCalls_;
        batcher_.DropOldest();
    }
    batcher_.Append(at < 0 ? -1 : at, bounds, state_, state);
    if (!batching_) Flush();
}

void Backend::Flush() {
    for (size_t i = 0; i < batcher_.OpenCount(); ++i) {
        DrawTriangles(batcher_.Open(i));
        ++drawCalls_;
    }
    batcher_.Clear();
}

bool Backend::Queued(unsigned texture) const {
    for (size_t i = 0; i < batcher_.OpenCount(); ++i) {
        if (batcher_.Open(i).state.texture == texture) return true;
    }
    return false;
}

void Backend::SetBatching(bool on) {
    Flush();
    batching_ = on;
}

}  // namespace platform
