#pragma once

// The owner of a slider, told about the knob's value. Does nothing unless overridden.
class GameSliderDelegate {
public:
    virtual ~GameSliderDelegate() = default;

    // event 0: the value changed while dragging; 1: the slider was let go at `value`.
    // `slider` is the GameSlider that reports.
    virtual void SliderEventHandler(void* slider, int event, float value) {
        (void)slider;
        (void)event;
        (void)value;
    }
};
