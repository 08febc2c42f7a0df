#pragma once

#include "platform/Types.h"

#include <functional>

namespace platform {

// A custom render command: a draw callback with the model-view transform it draws with. A command
// is reusable: set a new callback and transform, queue it again.
class RenderCommand {
public:
    // Sets the global order. Commands run in queue order; the game uses order 0 throughout.
    void Init(float globalOrder) { globalOrder_ = globalOrder; }
    // The work to run when the command's turn comes: GL drawing through Renderer::DrawTriangleStrip.
    void SetCallback(std::function<void()> callback) { callback_ = std::move(callback); }
    // The model-view transform (points to points) the callback draws with.
    void SetTransform(const Mat4& transform) { transform_ = transform; }

    float GlobalOrder() const { return globalOrder_; }
    const Mat4& Transform() const { return transform_; }
    // Runs the callback (nothing when none is set).
    void Run() const {
        if (callback_) callback_();
    }

private:
    float globalOrder_ = 0.0f;
    std::function<void()> callback_;
    Mat4 transform_;
};

}  // namespace platform
