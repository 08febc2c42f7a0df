#pragma once

#include "app/ui/ActionItem.h"
#include "app/ui/ActionItemDef.h"
#include "app/ui/ActionItemDelegate.h"

class ActionV1Item;

// A one-shot timer of duration frame units. Each tick it reports the elapsed frame units
// through ActionStateChange; it reports DidFinishAction on its (duration + 1)-th update at
// a frame factor of 1, since the first update only starts it.
class ActionScheduleItem : public ActionItem, public ActionItemDelegate {
public:
    // followSpeed: the timer also advances by the game speed.
    ActionScheduleItem(float duration, bool followSpeed);
    ~ActionScheduleItem() override;

    void Update(float speed) override;

    // Answers of the inner linear tween.
    void DidFinishAction(int actionId) override;
    void ActionStateChange(int actionId, float value) override;
    using ActionItemDelegate::ActionStateChange;

    // Owned linear tween from 0 to duration.
    ActionV1Item* inner;
    ActionItemDef def;
    float duration;
};
