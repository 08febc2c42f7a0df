#pragma once

#include "app/ui/ActionItemDelegate.h"

#include <box2d/box2d.h>
#include <memory>

class GameActionManager;
class GameGraphic;
class GameSprite;
class PhysicWorld;

// One gold coin spilled by a departing fighter: a small ball that bounces on the map's ground
// (it meets nothing else), lies 300 frame units of game time, then fades over 100. Once
// collected it loses its body and swells and fades out over 20 frame units.
class RDCoin : public ActionItemDelegate {
public:
    static constexpr float kSize = 2.2f;        // world units, drawn square
    static constexpr float kLieTime = 300.0f;   // frame units of game time
    static constexpr float kTakeAfter = 60.0f;  // it cannot be picked up this soon

    // A coin of `value` at `position` thrown at `velocity`, in `physics` (not owned).
    RDCoin(PhysicWorld* physics, b2Vec2 position, b2Vec2 velocity, int value);
    // Destroys the body, if any, then the sprite and the tween manager.
    ~RDCoin() override;
    RDCoin(const RDCoin&) = delete;
    RDCoin& operator=(const RDCoin&) = delete;

    // Collects the coin: false (nothing changes) during its first 60 frame units, else the
    // body goes, the swell starts and true is returned.
    bool TakeCoin();
    // Gold while lying, a growing white square once collected; nothing while inactive.
    void Draw(GameGraphic* graphic);
    // The swell's end makes the coin inactive.
    void DidFinishAction(int actionId) override;

    std::unique_ptr<GameSprite> sprite;
    PhysicWorld* physicWorld = nullptr;         // not owned
    b2Body* body = nullptr;                     // owned; null once collected
    float alpha = 1.0f;
    bool active = true;                         // false: the plug-in deletes it
    int collectActionId = 0;                    // the swell tween, 0 until collected
    int value = 1;
    float lieTimer = kLieTime;
    bool collected = false;
    std::unique_ptr<GameActionManager> actionManager;  // freezes while paused
};
