#pragma once

// The frame factor of the running game as the fighters read it: frame units (1/60 s)
// that the current tick advances.
class FrameClock {
public:
    // The context's frame factor; 1 while no context exists.
    static float FrameFactor();
};
