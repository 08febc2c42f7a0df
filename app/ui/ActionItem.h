#pragma once

class ActionItemDelegate;

// Base of every action a GameActionManager runs: a timer, a float tween or a point tween.
class ActionItem {
public:
    enum Kind { KIND_TIMER = 0, KIND_FLOAT = 1, KIND_POINT = 2 };

    explicit ActionItem(int kind) : kind(kind) {}
    virtual ~ActionItem() = default;

    // One tick. speed is the game speed of this tick; only actions that follow the game
    // speed use it. Does nothing once the action is no longer running.
    virtual void Update(float speed) = 0;

    // Ends the action without any further callback, not even DidFinishAction; its manager
    // deletes it at the end of its next update.
    void Stop();

    int kind;
    // Who is told; not owned, may be null.
    ActionItemDelegate* delegate = nullptr;
    // Number from the global action counter; -1 until the action is added to a manager.
    int actionId = -1;
    // True until the action finishes or is stopped.
    bool running = true;
    // Set by Stop, so that a callback in progress does not lead to a finishing report.
    bool stopped = false;
};
