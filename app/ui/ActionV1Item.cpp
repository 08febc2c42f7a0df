#include "app/ui/ActionV1Item.h"

#include "app/ui/ActionClock.h"
#include "app/ui/ActionItemDelegate.h"

namespace {

// Exponent of the eased curves by the power field: 0 square, 1 cube, 2 fourth power.
int EaseExponent(int power) {
    switch (power) {
        case 1: return 3;
        case 2: return 4;
        default: return 2;
    }
}

float Pow(float x, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= x;
    return r;
}

}  // namespace

ActionV1Item::ActionV1Item(float* target, ActionItemDef const& def)
    : ActionItem(KIND_FLOAT), def(def), target(target) {
    const float d = def.duration;
    const float span = def.endValue - def.startValue;
    // A run of no length has no curve; Update then goes straight to the end value.
    if (d > 0.0f) coefficient = def.curve == 0 ? span / d : span / Pow(d, EaseExponent(def.power));
}

float ActionV1Item::ValueAt(float t) const {
    const int n = EaseExponent(def.power);
    switch (def.curve) {
        case 0: return def.startValue + coefficient * t;
        case 1: return def.endValue - coefficient * Pow(def.duration - t, n);
        case 2: return def.startValue + coefficient * Pow(t, n);
        default: return 0.0f;
    }
}

void ActionV1Item::Update(float speed) {
    if (!running) return;
    const float advance = ActionClock::FrameFactor() * (def.followSpeed ? speed : 1.0f);
    if (def.delay > 0.0f) {
        def.delay -= advance;
        return;
    }

    bool done = false;
    float value;
    if (def.duration <= 0.0f) {
        done = true;
        value = def.endValue;
    } else {
        const float d = def.duration;
        elapsed += advance * static_cast<float>(direction);
        // The first tick after the delay only starts the run and shows the start value.
        if (direction == 0) direction = 1;
        if (elapsed < 0.0f) elapsed = 0.0f;
        if (elapsed > d) elapsed = d;

        // repeat 0 or below never ends, so it is never counted down (no overflow either).
        if (direction < 0) {
            if (elapsed <= 0.0f) {
                if (def.repeat > 0 && --def.repeat == 0) done = true;
                else direction = 1;
            }
        } else if (elapsed >= d) {
            if (def.pingPong) {
                direction = -1;
            } else if (def.repeat > 0 && --def.repeat == 0) {
                done = true;
            } else {
                elapsed = 0.0f;
            }
        }
        value = ValueAt(elapsed);
    }

    if (done) {
        running = false;
        finishing = true;
    }
    if (target != nullptr) *target = value;
    if (delegate == nullptr) return;
    delegate->ActionStateChange(actionId, value);
    // The delegate may have stopped this tween while it was told the last value.
    if (done && !stopped) {
        if (target != nullptr) *target = def.endValue;
        // Last use of this object: the delegate may delete the manager that owns it.
        delegate->DidFinishAction(actionId);
    }
}
