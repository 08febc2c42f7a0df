#pragma once

#include "app/GameNotification.h"

#include <box2d/b2_math.h>

// Who turns impacts into a moving view: the battle scene.
class WorldShakingCtrlDelegate {
public:
    virtual ~WorldShakingCtrlDelegate() = default;
    // A blast or strong hit of `strength` world units shakes the view.
    virtual void DidImpactShaking(float strength) = 0;
    // A push of `strength` along `direction` moves the view away from it.
    virtual void DidImpactPushing(float strength, b2Vec2 const& direction) = 0;
};

// Listens for the shake and push notifications posted anywhere in the game. A notification
// reaches only its newest observer, so this must be the last one registered for both ids.
class WorldShakingCtrl : public NotificationDelegate {
public:
    // Registers with the game's notification centre for both ids (once each).
    explicit WorldShakingCtrl(WorldShakingCtrlDelegate* delegate);
    // Leaves every list of the notification centre.
    ~WorldShakingCtrl() override;
    WorldShakingCtrl(WorldShakingCtrl const&) = delete;
    WorldShakingCtrl& operator=(WorldShakingCtrl const&) = delete;

    // Shaking: data is one float. Pushing: three floats, strength, direction x, direction y.
    // Null data and other ids are ignored.
    void NotificationCallback(int id, void* data) override;

    // Not owned.
    WorldShakingCtrlDelegate* delegate = nullptr;
};
