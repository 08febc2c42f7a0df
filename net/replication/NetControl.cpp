#include "net/replication/NetControl.h"

#include "app/GameContext.h"
#include "app/graphics/GameCamera.h"
#include "app/ui/GameUtility.h"
#include "net/transport/NetNumber.h"

#include <cmath>
#include <vector>

namespace {

bool Coordinate(char const* field, float& value)
{
    return NetNumber::ParseFloat(field, value) && std::fabs(value) <= NetControl::kMaxCoordinate;
}

bool Within(char const* field, int32_t low, int32_t high, int32_t& value)
{
    return NetNumber::ParseInt(field, value) && value >= low && value <= high;
}

}  // namespace

NetControl::NetControl(GameContext* context) : RDControlEasy(context), context_(context)
{
    input.ResetInput();
    enabled = false;
}

bool NetControl::ParseControlInput(char* text, ControlInput& out)
{
    if (text == nullptr)
        return false;
    std::vector<char*> fields;
    for (char* field : GameUtility::SplitString(text, ',', -1)) {
        if (field[0] != '\0')
            fields.push_back(field);
    }
    if (fields.size() != 11)
        return false;
    ControlInput read{};
    if (!Coordinate(fields[0], read.cameraX) || !Coordinate(fields[1], read.cameraY) ||
        !NetNumber::ParseFloat(fields[2], read.zoom) || !(read.zoom >= kMinZoom && read.zoom <= kMaxZoom))
        return false;
    for (int i = 0; i < 2; ++i) {
        char* const* slot = &fields[3 + 4 * i];
        ControlInput::Slot& to = read.slots[i];
        if (!Within(slot[0], 0, 2, to.state) || !Coordinate(slot[1], to.x) || !Coordinate(slot[2], to.y) ||
            !Within(slot[3], 0, 1, to.moved))
            return false;
    }
    out = read;
    return true;
}

bool NetControl::ApplyNetData(char* text)
{
    ControlInput read;
    if (context_ == nullptr || camera == nullptr || !ParseControlInput(text, read))
        return false;
    for (int i = 0; i < 2; ++i) {
        Finger& finger = input.fingers[i];
        ControlInput::Slot const& slot = read.slots[i];
        finger.state = slot.state;
        finger.camX = slot.x;
        finger.camY = slot.y;
        // The previous position stays as it is, so the control sees a move exactly when the
        // joiner's finger moved.
        float const step = slot.moved == 1 ? 1.0f : 0.0f;
        finger.x = finger.prevX + step;
        finger.y = finger.prevY + step;
    }

    // The joiner's view, for this one update only. The camera's own input record is left out
    // of the re-projection and its slots are put back as they were, so the host's fingers
    // read the same after the replay as before it.
    GameInput* const hostInput = camera->input;
    Finger saved[GameInput::kFingerCount] = {};
    if (hostInput != nullptr) {
        for (int i = 0; i < GameInput::kFingerCount; ++i)
            saved[i] = hostInput->fingers[i];
    }
    camera->BackupCamera();
    camera->input = nullptr;
    camera->centre.Set(read.cameraX, read.cameraY);
    camera->zoom = read.zoom;
    camera->UpdateCamera();

    GameInput* const handed = touches;
    touches = &input;
    enabled = true;
    Update(context_);
    enabled = false;
    touches = handed;

    camera->input = hostInput;
    camera->RestoreCamera();
    if (hostInput != nullptr) {
        for (int i = 0; i < GameInput::kFingerCount; ++i)
            hostInput->fingers[i] = saved[i];
    }
    return true;
}
