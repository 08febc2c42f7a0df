/*
 * Keeps a slider's value, its fraction along the track and the placing of knob and fill in step.
 * SetValue starts from a value and ProcessDragging from a point, and both end in PlaceKnob; only
 * the second reports to the delegate. ProcessInput decides between grab, drag and release, with
 * `idle` telling whether a grab is under way. The track's position is taken as its middle
 * throughout.
 */
#include "app/ui/GameSlider.h"

#include "app/graphics/GameSprite.h"
#include "app/ui/GameInput.h"
#include "app/ui/GameSliderDelegate.h"
#include "app/ui/WidgetSupport.h"

#include <cmath>

namespace {

// Smaller changes of the value are not reported.
constexpr float kValueChange = 0.00001f;

// The upper bound is applied last and wins if the bounds cross. With both limits at their initial
// 0, the knob stays at the left end until the owner raises highLimit.
float Clamp(float t, float low, float high) {
    return std::fmin(std::fmax(t, low), high);
}

// (x, 0) turned by `angle`.
b2Vec2 AlongTrack(float x, float angle) {
    return b2Vec2(x * std::cos(angle), x * std::sin(angle));
}

}  // namespace

GameSlider::GameSlider() = default;

GameSlider::~GameSlider() {
    delete track;
    delete knob;
    delete fill;
}

void GameSlider::PlaceKnob(float t) {
    if (track == nullptr) {
        return;
    }
    const float width = track->size.x;
    const float angle = track->angle;
    if (knob != nullptr) {
        // On a track 200 wide, t = 0.75 puts the knob 50 right of the middle. The fill is then 150
        // wide and centred 25 left of it, so it spans -100 to 50.
        knob->position = track->position + AlongTrack((t - 0.5f) * width, angle);
    }
    if (fill != nullptr) {
        // The fill covers the track from its left end to the knob.
        fill->size.x = t * width;
        fill->position = track->position + AlongTrack(-(1.0f - t) * width * 0.5f, angle);
    }
}

void GameSlider::SetValue(float v) {
    const float range = maxValue - minValue;
    // An empty range has no position along it: the knob rests at the left end.
    float t = range != 0.0f ? (v - minValue) / range : 0.0f;
    t = Clamp(t, lowLimit, highLimit);
    fraction = t;
    // Worked out from the clamped fraction, so it can differ from v: in a range of 10 to 20 with
    // highLimit 0.4, asking for 15 gives 14.
    value = ValueAt(t);
    PlaceKnob(t);
}

bool GameSlider::CheckPoint(b2Vec2 const& p) const {
    if (track == nullptr || knob == nullptr) {
        return false;
    }
    if (grabKnobOnly) {
        const b2Vec2 centre(knob->position.x - knob->anchor.x * knob->size.x,
                            knob->position.y - knob->anchor.y * knob->size.y);
        return WidgetSupport::InsideTurnedRectangle(p, centre, knob->size, knob->angle);
    }
    // The added knob width leaves half a knob beyond each end, so a knob resting at 0 or 1 can be
    // grabbed over its whole length.
    const b2Vec2 area(std::fabs(track->size.x) + std::fabs(knob->size.x),
                      std::fmax(std::fabs(track->size.y), std::fabs(knob->size.y)));
    return WidgetSupport::InsideTurnedRectangle(p, track->position, area, track->angle);
}

void GameSlider::ProcessDragging(b2Vec2 p) {
    if (track == nullptr || track->size.x == 0.0f) {
        return;
    }
    const float angle = track->angle;
    const b2Vec2 d = p - track->position;
    // Only the distance along the track counts, so a finger that drifts off sideways keeps
    // dragging. On an unturned track 200 wide, 30 right of the middle gives 0.65, which a step of
    // 0.25 snaps to 0.75.
    float t = (d.x * std::cos(angle) + d.y * std::sin(angle)) / track->size.x + 0.5f;
    if (step > 0.0f) {
        // The nearest multiple of the step, halves upward; nothing below the first half step.
        t = t < step * 0.5f ? 0.0f : std::floor(t / step + 0.5f) * step;
    }
    // Clamped after snapping, so a limit that is no multiple of the step can still be reached.
    t = Clamp(t, lowLimit, highLimit);
    t = Clamp(t, 0.0f, 1.0f);
    fraction = t;
    PlaceKnob(t);
    const float v = ValueAt(t);
    // `value` changes only along with a report, so tiny moves add up against the last reported
    // value instead of being lost.
    if (std::fabs(v - value) > kValueChange) {
        value = v;
        if (delegate != nullptr) {
            // Must stay the last use of the slider here, as the delegate may delete it;
            // ProcessInput likewise touches nothing after ProcessDragging.
            delegate->SliderEventHandler(this, 0, v);
        }
    }
}

void GameSlider::ProcessInput(GameInput* input) {
    if (input == nullptr) {
        return;
    }
    Finger& finger = input->fingers[0];
    const b2Vec2 p(finger.camX, finger.camY);
    if (finger.state == 2) {
        if (idle) {
            return;
        }
        // Picks up changes too small to have been reported while dragging. The fraction is that of
        // the last drag; the lift position isn't applied.
        value = ValueAt(fraction);
        // Let go before the report, which may delete the slider.
        idle = true;
        if (delegate != nullptr) {
            delegate->SliderEventHandler(this, 1, value);
        }
        return;
    }
    if (finger.state == 1) {
        if (!CheckPoint(p)) {
            return;
        }
        idle = false;
        finger.state = 0;
        if (grabKnobOnly) {
            // The knob doesn't move or report on the grab itself. CheckPoint has already made sure
            // that it exists.
            grabOffset = knob->position - p;
        } else {
            grabOffset.SetZero();
            ProcessDragging(p);
        }
        return;
    }
    if (!idle && (finger.prevX != finger.x || finger.prevY != finger.y)) {
        ProcessDragging(p + grabOffset);
    }
}
