#include "app/ui/ActionV2Item.h"

#include "app/ui/ActionV1Item.h"

namespace {
// Below this length the line has no direction and the point stays at the start.
constexpr float kMinLength = 1.1920929e-7f;
}  // namespace

ActionV2Item::ActionV2Item(b2Vec2* target, ActionItemDef const& def)
    : ActionItem(KIND_POINT), inner(nullptr), def(def), target(target) {
    b2Vec2 line = def.endPoint - def.startPoint;
    const float length = line.Length();
    ActionItemDef distanceDef = def;
    distanceDef.startValue = 0.0f;
    distanceDef.endValue = 0.0f;
    if (length >= kMinLength) {
        direction = (1.0f / length) * line;
        distanceDef.endValue = length;
    }
    inner = new ActionV1Item(nullptr, distanceDef);
    inner->delegate = this;
    if (target != nullptr) *target = def.startPoint;
}

ActionV2Item::~ActionV2Item() { delete inner; }

void ActionV2Item::Update(float speed) {
    if (!running) return;
    // The inner tween's callbacks take over its running flag; nothing may touch this
    // object afterwards, since DidFinishAction may delete it.
    inner->Update(speed);
}

void ActionV2Item::ActionStateChange(int, float value) {
    if (stopped) return;
    distance = value;
    b2Vec2 point = def.startPoint + distance * direction;
    if (inner->IsFinishing()) {
        running = false;
        point = def.endPoint;
    }
    if (target != nullptr) *target = point;
    if (delegate != nullptr) delegate->ActionStateChange(actionId, point);
}

void ActionV2Item::DidFinishAction(int) {
    running = false;
    if (stopped || delegate == nullptr) return;
    delegate->DidFinishAction(actionId);
}
