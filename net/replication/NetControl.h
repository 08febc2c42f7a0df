#pragma once

#include "app/ui/GameInput.h"
#include "fighters/control/RDControlEasy.h"

class GameContext;

// The touch control of a joiner's fighter on the host. The joiner sends, every frame of a
// touch, its camera and its first two finger slots as a ControlInput text; each one is
// replayed here for that moment inside the joiner's camera view, so a swipe or a tap means on
// the host what it meant on the joiner's screen. Between texts the control does nothing: the
// fighter's own per-frame control update finds it switched off.
class NetControl : public RDControlEasy {
public:
    // The eleven fields of a ControlInput text, in order.
    struct ControlInput {
        float cameraX, cameraY, zoom;
        struct Slot {
            int32_t state;  // 0 none, 1 down, 2 up
            float x, y;     // in the joiner's camera space, world units
            int32_t moved;  // 1 when the finger moved this frame
        } slots[2];
    };

    // What the joiner's camera and fingers may say; anything outside is no touch of a real
    // screen and would only carry NaNs or huge numbers into the physics.
    static constexpr float kMinZoom = 0.05f;
    static constexpr float kMaxZoom = 20.0f;
    static constexpr float kMaxCoordinate = 10000.0f;

    // Builds the easy control for context's camera (switched off), with a zeroed private
    // input record rolled over once. context is not owned and must outlive the control.
    explicit NetControl(GameContext* context);

    // Reads a ControlInput text, cutting it in place. False unless there are exactly eleven
    // fields (empty ones are skipped), every one a finite number of its type, the zoom within
    // its range, the states 0 to 2, the moved flags 0 or 1 and the positions within range.
    static bool ParseControlInput(char* text, ControlInput& out);
    // Replays one ControlInput text on the fighter, cutting it in place. A text that does not
    // parse is dropped whole (false) and changes nothing. The replay reads the joiner's record
    // alone; the context's camera and input record are exactly what they were before.
    bool ApplyNetData(char* text);

    // The record the joiner's touches are written into.
    GameInput input;

private:
    GameContext* context_;  // not owned
};
