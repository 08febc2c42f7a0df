#pragma once

#include "platform/Types.h"

#include <vector>

namespace platform {

class Renderer;

// The one layer of a scene: the game subclasses it. All callbacks come on the game thread, in this
// order per frame: input callbacks, then Update, then Draw; never one inside another.
class Layer {
public:
    Layer() = default;
    virtual ~Layer() = default;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Called once when the director starts running the scene. False leaves the scene empty (no
    // further callbacks).
    virtual bool Init() { return true; }
    // Called every frame after ScheduleUpdate, with the frame time in seconds.
    virtual void Update(float dt) { (void)dt; }
    // Called every frame; everything queued on `renderer` here is drawn in call order.
    virtual void Draw(Renderer& renderer) { (void)renderer; }

    // All-at-once touch callbacks, delivered after EnableTouches. Locations in points, origin
    // bottom-left. A cancelled touch arrives as cancelled; the game may treat it as ended.
    virtual void OnTouchesBegan(const std::vector<Touch>& touches) { (void)touches; }
    virtual void OnTouchesMoved(const std::vector<Touch>& touches) { (void)touches; }
    virtual void OnTouchesEnded(const std::vector<Touch>& touches) { (void)touches; }
    virtual void OnTouchesCancelled(const std::vector<Touch>& touches) { (void)touches; }
    // Keyboard callbacks, delivered after EnableKeyboard. Codes may exceed 255 (arrow keys).
    virtual void OnKeyPressed(int keyCode) { (void)keyCode; }
    virtual void OnKeyReleased(int keyCode) { (void)keyCode; }

    // Asks for Update every frame from the next frame on.
    void ScheduleUpdate() { updateScheduled_ = true; }
    // Registers the all-at-once touch listener.
    void EnableTouches() { touchesEnabled_ = true; }
    // Registers the keyboard listener.
    void EnableKeyboard() { keyboardEnabled_ = true; }

    bool IsUpdateScheduled() const { return updateScheduled_; }
    bool AreTouchesEnabled() const { return touchesEnabled_; }
    bool IsKeyboardEnabled() const { return keyboardEnabled_; }

private:
    bool updateScheduled_ = false;
    bool touchesEnabled_ = false;
    bool keyboardEnabled_ = false;
};

}  // namespace platform
