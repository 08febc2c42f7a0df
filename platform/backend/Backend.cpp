#include "platform/backend/Backend.h"

namespace platform {

void Backend::QueueStrip(const StripDraw& draw, const Mat4& projection, unsigned program,
                         const ProgramState& state, unsigned texture) {
    state_.program = program;
    state_.texture = texture;
    state_.blend = Blend::Premultiplied;
    state_.projection = projection;
    state_.uniformSource = &state;
    state_.uniformVersion = state.Version();
    if (!batcher_.Fits(state_, draw.count)) Flush();
    batcher_.Append(draw, state_, state);
    if (!batching_) Flush();
}

void Backend::Flush() {
    if (batcher_.Empty()) return;
    DrawTriangles(batcher_.Pending());
    ++drawCalls_;
    batcher_.Clear();
}

void Backend::SetBatching(bool on) {
    Flush();
    batching_ = on;
}

}  // namespace platform
