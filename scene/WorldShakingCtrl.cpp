/*
 * Turns posted shake and push notifications into typed calls on the delegate. The constructor
 * subscribes to both ids, NotificationCallback unpacks the untyped floats, and the destructor
 * unsubscribes.
 */
#include "scene/WorldShakingCtrl.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"

WorldShakingCtrl::WorldShakingCtrl(WorldShakingCtrlDelegate* owner) : delegate(owner)
{
    if (GAME_CONTEXT == nullptr || GAME_CONTEXT->notification == nullptr)
        return;
    // The centre skips a pair it already holds.
    GAME_CONTEXT->notification->AddObserver(this, NOTIFICATION_IMPACT_SHAKING);
    GAME_CONTEXT->notification->AddObserver(this, NOTIFICATION_IMPACT_PUSHING);
}

WorldShakingCtrl::~WorldShakingCtrl()
{
    // The centre was given this object's address, so the entries must go before the object does.
    // Either pointer may be null at shutdown.
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr)
        GAME_CONTEXT->notification->RemoveAllObservers(this);
}

void WorldShakingCtrl::NotificationCallback(int id, void* data)
{
    if (data == nullptr || delegate == nullptr)
        return;
    const float* values = static_cast<const float*>(data);
    if (id == NOTIFICATION_IMPACT_SHAKING)
        delegate->DidImpactShaking(values[0]);
    else if (id == NOTIFICATION_IMPACT_PUSHING)
        delegate->DidImpactPushing(values[0], b2Vec2(values[1], values[2]));
}
