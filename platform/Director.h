#pragma once

#include "platform/GLView.h"
#include "platform/Scene.h"
#include "platform/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Renderer;

// The one director: owns the view and the running scene, and knows the surface, the dpi and the
// frame clock. Game-thread only. The frame loop itself is Engine's.
class Director {
public:
    // The director of this run.
    static Director& Get();

    // The view set last, or null (the case on first launch).
    GLView* GetView() const { return view_.get(); }
    // Takes ownership of `view` (replacing and deleting an earlier one).
    void SetView(GLView* view);
    // The drawable size in points: the view's design resolution, or (0, 0) without a view.
    Size VisibleSize() const;
    // Origin of the visible area: always (0, 0) here.
    Vec2 VisibleOrigin() const { return Vec2{}; }

    // Orthographic projection over (0..w, 0..h) points, origin bottom-left, y up, z not clipped.
    void SetProjection2D();
    // Depth testing stays off: call order alone decides what covers what.
    void SetDepthTest(bool enabled);
    bool IsProjection2D() const { return projection2D_; }
    bool IsDepthTestEnabled() const { return depthTest_; }

    // Dots per inch of the screen: 240 on desktop unless set; a value <= 0 counts as 240.
    int Dpi() const;
    void SetDpi(int dpi) { dpi_ = dpi; }

    // Stops the Update and Draw callbacks until StartAnimation; input still arrives.
    void StopAnimation() { animating_ = false; }
    // Restarts the callbacks; the frame after a restart does not count the stopped time.
    void StartAnimation();
    bool IsAnimating() const { return animating_; }

    // Runs `scene` from now on: deletes the earlier scene, then calls the new layer's Init.
    void RunWithScene(std::unique_ptr<Scene> scene);
    // The running scene, or null.
    Scene* RunningScene() const { return scene_.get(); }
    // Deletes the running scene (and so its layer).
    void EndScene();

    // The dt given to the last Update, in seconds.
    float FrameTime() const { return frameTime_; }
    // Frames run since start-up.
    long FrameCount() const { return frameCount_; }

    // The renderer of this run.
    Renderer& GetRenderer();

    // Calls `callback` whenever the custom event `name` is dispatched ("event_renderer_recreated"
    // after a GL context was re-made). Lower priorities are called first, equal ones in order of
    // registration. Returns the listener's id (> 0).
    int AddCustomEventListener(const std::string& name, int priority, std::function<void()> callback);
    // Removes a listener; unknown ids are ignored. Safe inside a callback.
    void RemoveCustomEventListener(int id);
    // Calls the listeners of `name` now.
    void DispatchCustomEvent(const std::string& name);

    // Asks the frame loop to end after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool IsQuitRequested() const { return quitRequested_; }

    // Back to the state of a fresh run (no view, no scene, dpi 240, no listeners). Used by the
    // engine at start-up and shut-down.
    void Reset();
    // Advances the clock by one frame of `dt` seconds (the engine's frame loop calls it).
    void BeginFrame(float dt);

private:
    Director() = default;

    struct Listener {
        int id = 0;
        std::string name;
        int priority = 0;
        std::function<void()> callback;
    };

    std::unique_ptr<GLView> view_;
    std::unique_ptr<Scene> scene_;
    bool projection2D_ = false;
    bool depthTest_ = false;
    int dpi_ = 240;
    bool animating_ = true;
    bool clockRestarted_ = false;
    float frameTime_ = 0.0f;
    long frameCount_ = 0;
    bool quitRequested_ = false;
    int nextListenerId_ = 1;
    std::vector<Listener> listeners_;

    friend class Engine;
};

}  // namespace platform
