/*
 * Create opens the backend's window unless one is open already, and returns null when there is no
 * engine or the opening fails; the view then keeps the sizes for others to read.
 */
#include "platform/GLView.h"

#include "platform/Engine.h"
#include "platform/backend/Backend.h"

namespace platform {

GLView* GLView::Create(const std::string& name) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    const EngineOptions& options = engine->Options();
    Backend& backend = engine->GetBackend();
    if (!backend.HasWindow() &&
        !backend.OpenWindow(name, options.width, options.height, engine->Attributes())) {
        return nullptr;
    }
    return new GLView(name, Size{float(options.width), float(options.height)});
}

GLView::GLView(const std::string& name, Size frameSize)
    : name_(name), frameSize_(frameSize), design_(frameSize) {}

GLView::~GLView() = default;

Rect GLView::SafeAreaRect() const { return Rect{0.0f, 0.0f, frameSize_.width, frameSize_.height}; }

void GLView::SetDesignResolution(float width, float height, int policy) {
    // A width or height of zero or less leaves the earlier design size, yet the policy is stored.
    if (width > 0.0f && height > 0.0f) design_ = Size{width, height};
    policy_ = policy;
}

}  // namespace platform
