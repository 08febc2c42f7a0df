#pragma once

#include <vector>

class GameGraphic;
class GameInput;

// One part of the main screen behind a handful of hooks. The screen holds its components in a
// list and only routes: Init once its worlds and menus exist, Update and Draw in the list's
// order, input offered in reverse order (the last one drawn is on top) until one takes it, a
// notification offered in order until one answers.
class ScreenComponent {
public:
    virtual ~ScreenComponent() = default;

    virtual void Init() {}
    virtual void Update() {}
    virtual void Draw(GameGraphic* /*graphic*/) {}
    // True when the component took this frame's touches: the components under it see none.
    virtual bool TakeInput(GameInput* /*input*/) { return false; }
    // The notification ids the component answers; the screen observes them on its behalf.
    virtual std::vector<int> Notifications() const { return {}; }
    // True when `id` was the component's.
    virtual bool Notify(int /*id*/, void* /*data*/) { return false; }
};
