#pragma once

namespace platform {

// Puts made-up events into SDL's queue, as a window system would, so tests can drive the sdl
// backend's event translation. Window coordinates: pixels from the top-left; finger positions 0..1.
class SdlSyntheticInput {
public:
    static void MouseButton(bool down, int x, int y);
    // Motion with the left button held.
    static void MouseMotion(int x, int y);
    // kind: 0 down, 1 motion, 2 up; `finger` is SDL's finger id.
    static void Finger(int kind, long long finger, float x, float y);
    static void Key(bool down, int keyCode);
    // SDL's code of the Escape key.
    static int EscapeKeyCode();
};

}  // namespace platform
