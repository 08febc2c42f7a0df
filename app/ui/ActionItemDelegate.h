#pragma once

#include <box2d/b2_math.h>

// The owner of tweens and timers, told about them by the number each action received
// when it was added. Every operation does nothing unless overridden.
class ActionItemDelegate {
public:
    virtual ~ActionItemDelegate() = default;

    // The action has run out; it gets no callback after this one. The owner may delete
    // the action's manager from here.
    virtual void DidFinishAction(int actionId) { (void)actionId; }
    // A float tween's (or a timer's elapsed frame units') value for this tick.
    virtual void ActionStateChange(int actionId, float value) {
        (void)actionId;
        (void)value;
    }
    // A point tween's point for this tick.
    virtual void ActionStateChange(int actionId, b2Vec2 const& point) {
        (void)actionId;
        (void)point;
    }
};
