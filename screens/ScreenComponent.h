#pragma once

#include <vector>

class GameGraphic;
class GameInput;

// One part of the main screen behind a handful of hooks. The screen holds its components in a
// list and only routes: Init once its worlds and menus exist, Update and Draw in the list's
// order, input offered in reverse order (the last one drawn is on top) until one takes it, a
// notification offered in order until one answers. The touches come from the screen's input
// stage, never from the game's input record: a component reads them where they are handed in.
class ScreenComponent {
public:
    virtual ~ScreenComponent() = default;

    virtual void Init() {}
    // One frame. `input` is this frame's touch record as the components before this one left
    // it (a menu takes a touch out of it by clearing the finger's state); null when there is
    // none.
    virtual void Update(GameInput* /*input*/) {}
    virtual void Draw(GameGraphic* /*graphic*/) {}
    // True when the component took this frame's touches: the components under it see none.
    virtual bool TakeInput(GameInput* /*input*/) { return false; }
    // The notification ids the component answers; the screen observes them on its behalf.
    virtual std::vector<int> Notifications() const { return {}; }
    // True when `id` was the component's.
    virtual bool Notify(int /*id*/, void* /*data*/) { return false; }
};
