#pragma once

#include <cstdint>

// One touch slot of the input record. Positions are in engine points with the origin at
// the bottom left of the screen; camX/camY are written by the camera, not by the callbacks.
struct Finger {
    float prevX;
    float prevY;
    float x;
    float y;
    float camX;
    float camY;
    // 0 nothing this frame, 1 went down this frame, 2 went up this frame.
    int32_t state;
};

// The polled input record. The engine layer's touch and key callbacks only write into
// it; widgets and controls read it during the game tick; ResetInput rolls it over at the
// end of the tick. A down and an up of one finger within one frame are kept apart by a
// queued twin, so the down is seen in one frame and the up in the next.
class GameInput {
public:
    static constexpr int kFingerCount = 3;
    static constexpr int kKeyCount = 256;

    // Creates a zeroed record.
    GameInput();

    // A finger went down at (x, y) points. Touch ids outside 0..2 are ignored.
    void TouchBegan(int id, float x, float y);
    // A finger moved to (x, y); its state is not changed. Ids outside 0..2 are ignored.
    void TouchMoved(int id, float x, float y);
    // A finger went up (or was cancelled) at (x, y). Ids outside 0..2 are ignored.
    void TouchEnded(int id, float x, float y);
    // A key went down; the code is taken modulo 256.
    void KeyPressed(int keyCode);
    // A key went up; the code is taken modulo 256.
    void KeyReleased(int keyCode);

    // End-of-frame roll-over: queued events move into their slots, other slots go quiet.
    void ResetInput();

    Finger fingers[kFingerCount];
    Finger queuedFingers[kFingerCount];
    // 0 none, 1 pressed this frame, 2 released this frame, 3 pressed in the previous frame.
    int32_t keys[kKeyCount];
    int32_t queuedKeys[kKeyCount];
    // No accelerometer listener is registered, so these stay 0.
    float accelX;
    float accelY;
    float accelZ;
};
