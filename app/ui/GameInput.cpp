#include "app/ui/GameInput.h"

#include <cstring>

namespace {

constexpr int32_t kNone = 0;
constexpr int32_t kDown = 1;
constexpr int32_t kUp = 2;
constexpr int32_t kHeld = 3;

bool IsTrackedTouch(int id)
{
    return id >= 0 && id < GameInput::kFingerCount;
}

// Key codes are taken modulo 256 as a true modulo: a negative code must not index
// before the table.
int KeyIndex(int keyCode)
{
    return keyCode & (GameInput::kKeyCount - 1);
}

void Place(Finger& finger, float x, float y)
{
    finger.x = x;
    finger.y = y;
}

}  // namespace

GameInput::GameInput()
{
    std::memset(fingers, 0, sizeof(fingers));
    std::memset(queuedFingers, 0, sizeof(queuedFingers));
    std::memset(keys, 0, sizeof(keys));
    std::memset(queuedKeys, 0, sizeof(queuedKeys));
    accelX = 0.0f;
    accelY = 0.0f;
    accelZ = 0.0f;
}

void GameInput::TouchBegan(int id, float x, float y)
{
    if (!IsTrackedTouch(id))
        return;
    Finger& slot = fingers[id];
    Finger& twin = queuedFingers[id];
    if (slot.state == kUp) {
        // The finger was lifted earlier in this frame: the new press waits a frame.
        Place(twin, x, y);
        twin.state = kDown;
    } else {
        twin.state = kNone;
        Place(slot, x, y);
        slot.state = kDown;
    }
}

void GameInput::TouchMoved(int id, float x, float y)
{
    if (!IsTrackedTouch(id))
        return;
    // After an up in this frame the slot keeps the up position; the move belongs to the
    // twin that carries the next event.
    Place(fingers[id].state == kUp ? queuedFingers[id] : fingers[id], x, y);
}

void GameInput::TouchEnded(int id, float x, float y)
{
    if (!IsTrackedTouch(id))
        return;
    Finger& slot = fingers[id];
    Finger& twin = queuedFingers[id];
    if (slot.state == kDown) {
        // Down and up within one frame: the down is seen now, the up in the next frame.
        Place(twin, x, y);
        twin.state = kUp;
    } else {
        twin.state = kNone;
        Place(slot, x, y);
        slot.state = kUp;
    }
}

void GameInput::KeyPressed(int keyCode)
{
    const int k = KeyIndex(keyCode);
    if (keys[k] == kUp) {
        queuedKeys[k] = kDown;
    } else {
        keys[k] = kDown;
        queuedKeys[k] = kNone;
    }
}

void GameInput::KeyReleased(int keyCode)
{
    const int k = KeyIndex(keyCode);
    if (keys[k] == kDown) {
        queuedKeys[k] = kUp;
    } else {
        keys[k] = kUp;
        queuedKeys[k] = kNone;
    }
}

void GameInput::ResetInput()
{
    for (int i = 0; i < kFingerCount; ++i) {
        Finger& slot = fingers[i];
        Finger& twin = queuedFingers[i];
        if (twin.state != kNone) {
            // prevX/prevY keep the position of the frame before the queued event.
            slot.x = twin.x;
            slot.y = twin.y;
            slot.state = twin.state;
            twin.state = kNone;
        } else {
            slot.prevX = slot.x;
            slot.prevY = slot.y;
            slot.state = kNone;
        }
    }
    for (int k = 0; k < kKeyCount; ++k) {
        int32_t& s = keys[k];
        if (s == kDown)
            s = queuedKeys[k] == kUp ? kUp : kHeld;
        else
            s = queuedKeys[k];
        queuedKeys[k] = kNone;
    }
}
