#pragma once

#include "platform/Types.h"

#include <string>

namespace platform {

// The window (or offscreen surface) the game draws into. Made by Create and handed to the Director.
class GLView {
public:
    // Makes the window named `name` at the size chosen at start-up, with the context attributes the
    // application asked for. Null when no window can be made (the run then ends).
    static GLView* Create(const std::string& name);
    ~GLView();
    GLView(const GLView&) = delete;
    GLView& operator=(const GLView&) = delete;

    // The window title given to Create.
    const std::string& Name() const { return name_; }
    // The surface size in points (= pixels).
    Size FrameSize() const { return frameSize_; }
    // The part of the surface not covered by notches or bars: the whole surface on desktop.
    Rect SafeAreaRect() const;
    // The design resolution; with the visible size as design (the game's case) points map 1:1.
    // `policy` is kept only for reading back.
    void SetDesignResolution(float width, float height, int policy);
    // The design resolution set last (the frame size until then).
    Size DesignResolution() const { return design_; }
    // The policy given with the design resolution (0 until set).
    int DesignPolicy() const { return policy_; }

private:
    GLView(const std::string& name, Size frameSize);

    std::string name_;
    Size frameSize_;
    Size design_;
    int policy_ = 0;
};

}  // namespace platform
