#pragma once

#include "app/ui/ActionItem.h"
#include "app/ui/ActionItemDef.h"
#include "app/ui/ActionItemDelegate.h"

class ActionV1Item;

// A point tween along the straight line from def.startPoint to def.endPoint; the distance
// covered follows the curve, duration, delay, repeat, ping-pong and speed flag of def.
// Built by the caller and handed to GameActionManager::AddItem.
class ActionV2Item : public ActionItem, public ActionItemDelegate {
public:
    // target is not owned and may be null; when given it is set to the start point at once.
    ActionV2Item(b2Vec2* target, ActionItemDef const& def);
    ~ActionV2Item() override;

    void Update(float speed) override;

    // Answers of the inner distance tween.
    void DidFinishAction(int actionId) override;
    void ActionStateChange(int actionId, float value) override;
    using ActionItemDelegate::ActionStateChange;

    // Owned distance tween from 0 to the length of the line.
    ActionV1Item* inner;
    ActionItemDef def;
    // Unit vector from the start point to the end point (zero when they coincide).
    b2Vec2 direction{0.0f, 0.0f};
    // The inner tween's current value.
    float distance = 0.0f;
    b2Vec2* target;
};
