/*
 * Runs a timer as a linear tween from 0 to duration, so that the tween's value is the elapsed
 * frame units. Update drives the inner tween, whose callbacks pass on to the timer's delegate
 * under the timer's own actionId.
 */
#include "app/ui/ActionScheduleItem.h"

#include "app/ui/ActionV1Item.h"

namespace {

ActionItemDef TimerDef(float duration, bool followSpeed) {
    ActionItemDef def;
    def.curve = 0;
    def.startValue = 0.0f;
    def.endValue = duration;
    def.duration = duration;
    def.delay = 0.0f;
    def.power = 1;
    def.repeat = 1;
    def.pingPong = false;
    def.followSpeed = followSpeed;
    return def;
}

}  // namespace

ActionScheduleItem::ActionScheduleItem(float duration, bool followSpeed)
    : ActionItem(KIND_TIMER), inner(nullptr), def(TimerDef(duration, followSpeed)), duration(duration) {
    inner = new ActionV1Item(nullptr, def);
    inner->delegate = this;
}

ActionScheduleItem::~ActionScheduleItem() { delete inner; }

void ActionScheduleItem::Update(float speed) {
    if (!running) return;
    // The inner tween's callbacks take over its running flag; nothing may touch this
    // object afterwards, since DidFinishAction may delete it.
    inner->Update(speed);
}

void ActionScheduleItem::ActionStateChange(int, float value) {
    if (stopped) return;
    // Cleared before the delegate hears the last value, so the timer already counts as ended
    // there.
    if (inner->IsFinishing()) running = false;
    if (delegate != nullptr) delegate->ActionStateChange(actionId, value);
}

void ActionScheduleItem::DidFinishAction(int) {
    running = false;
    // Stop marks this object and not the inner tween, which still reports its finish; that report
    // ends here.
    if (stopped || delegate == nullptr) return;
    delegate->DidFinishAction(actionId);
}
