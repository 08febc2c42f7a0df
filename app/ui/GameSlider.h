#pragma once

#include <box2d/b2_math.h>

class GameInput;
class GameSliderDelegate;
class GameSprite;

// A knob on a track, polled once per frame on finger 0 in the current camera's space. The owner
// creates it, sets the fields (sprites, sizes, track position and angle, range, step, limits)
// and draws the three sprites itself. A touch-down on it is taken (finger 0's state cleared).
class GameSlider {
public:
    // Idle, no sprites, every number 0: the owner fills in the rest.
    GameSlider();
    // Deletes track, knob and fill.
    ~GameSlider();
    GameSlider(const GameSlider&) = delete;
    GameSlider& operator=(const GameSlider&) = delete;

    // Puts the knob at `v` (its fraction clamped to [lowLimit, highLimit]; a range of
    // maxValue = minValue gives fraction 0) and places knob and fill; reports nothing.
    void SetValue(float v);

    // Polls finger 0: a touch-down on the slider grabs it, moving drags it, the release of a
    // grab reports event 1. A release the slider never grabbed reports nothing. The delegate
    // may delete the slider from its callbacks.
    void ProcessInput(GameInput* input);

    // Whether p grabs the slider: the knob's turned rectangle with grabKnobOnly, else the
    // track's rectangle lengthened by the knob's width and as thick as the thicker of the two.
    bool CheckPoint(b2Vec2 const& p) const;

    // Moves the knob to the point of the track nearest to p (snapped to `step`, kept within the
    // limits) and reports event 0 when the value changed.
    void ProcessDragging(b2Vec2 p);

    // Not owned; may be null.
    GameSliderDelegate* delegate = nullptr;
    // Owned: the filled part of the track, the thumb and the bar.
    GameSprite* fill = nullptr;
    GameSprite* knob = nullptr;
    GameSprite* track = nullptr;
    // Not being dragged.
    bool idle = true;
    // Knob position along the track: 0 at its left end, 1 at its right end.
    float fraction = 0.0f;
    // minValue + fraction * (maxValue - minValue).
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    // Above 0: dragging snaps the fraction to multiples of it.
    float step = 0.0f;
    // The part of the track the knob may use, as fractions.
    float lowLimit = 0.0f;
    float highLimit = 0.0f;
    // Only the knob grabs, keeping its offset to the finger; otherwise the whole track grabs and
    // the knob jumps to the finger.
    bool grabKnobOnly = false;
    // Knob position - finger position at the grab.
    b2Vec2 grabOffset{0.0f, 0.0f};

private:
    // Knob and fill for the fraction t.
    void PlaceKnob(float t);
    float ValueAt(float t) const { return minValue + t * (maxValue - minValue); }
};
