#pragma once

#include "app/ui/ActionItem.h"
#include "app/ui/ActionItemDef.h"

// A float tween. Each tick it computes the value of its curve, writes it into its target
// (if any) and reports it; at the natural end the target receives the end value and the
// delegate DidFinishAction. Without a delegate the target keeps the last computed value.
class ActionV1Item : public ActionItem {
public:
    // target is not owned and may be null. Nothing is written at creation.
    ActionV1Item(float* target, ActionItemDef const& def);

    void Update(float speed) override;

    // True from the moment the tween computes its last value until it is deleted; lets a
    // composite action that is told the last value know that it is the last.
    bool IsFinishing() const { return finishing; }

    ActionItemDef def;
    float* target;
    // Frame units into the current run.
    float elapsed = 0.0f;
    // 0 before the first run, then +1 forward or -1 back.
    int direction = 0;
    // Scale of the curve, fixed at creation.
    float coefficient = 0.0f;

private:
    float ValueAt(float t) const;

    bool finishing = false;
};
