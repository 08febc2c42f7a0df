/*
 * Holds the view, scene, clock and listeners that the engine's frame loop reads each frame.
 * Changing the view or projection passes the visible size on to the renderer. Custom events run
 * their listeners synchronously, inside the dispatch call.
 */
#include "platform/Director.h"

#include "platform/Renderer.h"

#include <algorithm>

namespace platform {

namespace {
constexpr int kDesktopDpi = 240;
}

Director& Director::Get() {
    static Director director;
    return director;
}

void Director::SetView(GLView* view) {
    // Resetting the pointer to the view it already owns would delete that view and keep a dangling
    // pointer.
    if (view == view_.get()) return;
    view_.reset(view);
    GetRenderer().SetScreenSize(VisibleSize());
}

Size Director::VisibleSize() const { return view_ ? view_->DesignResolution() : Size{}; }

void Director::SetProjection2D() {
    projection2D_ = true;
    GetRenderer().SetScreenSize(VisibleSize());
}

void Director::SetDepthTest(bool enabled) { depthTest_ = enabled; }

int Director::Dpi() const { return dpi_ > 0 ? dpi_ : kDesktopDpi; }

void Director::StartAnimation() {
    // Only a real stop marks the clock, so a repeated call while running leaves the frame time
    // alone.
    if (!animating_) clockRestarted_ = true;
    animating_ = true;
}

void Director::RunWithScene(std::unique_ptr<Scene> scene) {
    // The old scene goes first, so its layer's teardown never overlaps the new layer's start-up.
    scene_.reset();
    scene_ = std::move(scene);
    // When Init returns false the scene stays owned here but does not count as running, so the
    // engine gives it no input, Update or Draw.
    if (scene_ && scene_->GetLayer()) scene_->running_ = scene_->GetLayer()->Init();
}

void Director::EndScene() { scene_.reset(); }

Renderer& Director::GetRenderer() {
    static Renderer renderer;
    return renderer;
}

int Director::AddCustomEventListener(const std::string& name, int priority,
                                     std::function<void()> callback) {
    Listener listener;
    listener.id = nextListenerId_++;
    listener.name = name;
    listener.priority = priority;
    listener.callback = std::move(callback);
    listeners_.push_back(std::move(listener));
    return listeners_.back().id;
}

void Director::RemoveCustomEventListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const Listener& l) { return l.id == id; }),
                     listeners_.end());
}

void Director::DispatchCustomEvent(const std::string& name) {
    // Ids are collected rather than iterators, because a callback may add or remove listeners and
    // so move the vector's elements. Listeners added meanwhile wait for the next dispatch.
    // Priorities 5, 0, 5 with ids 1, 2, 3 run as 2, 1, 3.
    std::vector<std::pair<int, int>> order;  // (priority, id); ids grow with registration
    for (const Listener& l : listeners_) {
        if (l.name == name) order.emplace_back(l.priority, l.id);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : order) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [&](const Listener& l) { return l.id == entry.second; });
        if (it == listeners_.end()) continue;  // removed by an earlier callback
        // Called through a copy, so a callback that removes its own listener does not destroy the
        // function being run.
        std::function<void()> callback = it->callback;
        if (callback) callback();
    }
}

void Director::Reset() {
    scene_.reset();
    view_.reset();
    projection2D_ = false;
    depthTest_ = false;
    dpi_ = kDesktopDpi;
    animating_ = true;
    clockRestarted_ = false;
    frameTime_ = 0.0f;
    frameCount_ = 0;
    quitRequested_ = false;
    // The id counter is not reset, so an id kept from before cannot remove a listener added later.
    listeners_.clear();
    GetRenderer().Reset();
}

void Director::BeginFrame(float dt) {
    frameTime_ = dt;
    ++frameCount_;
}

}  // namespace platform
