#pragma once

// The owner of a button, told what the finger did on it. Both slots do nothing unless
// overridden; `button` is the GameButton that reports.
class GameButtonDelegate {
public:
    virtual ~GameButtonDelegate() = default;

    // A press that was released on the button. Comes right after ButtonEventHandler(button, 2).
    virtual void ButtonClickEventHandler(void* button) { (void)button; }
    // 1 pressed, 2 released inside. Owners also pass 3 themselves while the button is held.
    virtual void ButtonEventHandler(void* button, int event) {
        (void)button;
        (void)event;
    }
};
