#pragma once

#include "app/ui/ActionItemDelegate.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>

class GameActionManager;
class GameGraphic;
class GameSprite;

// The ki ball's look: a ball that flickers while it lies or is held, swells to 8 in eight
// frame units when cast (its own tweens) and, once it bursts, swells toward 80 as it fades.
class KiBall : public ActionItemDelegate {
public:
    std::unique_ptr<GameActionManager> actions;  // ticked with every live manager
    std::unique_ptr<GameSprite> sprite;  // "ki_ball"
    bool alive = true;                     // false once the burst has faded
    float noiseTime = 0.0f;
    float size = 0.0f;
    int32_t chargeAction = 0;              // the running charge tween, or 0
    bool fired = false;
    float alpha = 0.6f;
    bool exploding = false;

    // A ball `ballSize` wide at `position`.
    KiBall(b2Vec2 position, float ballSize);
    ~KiBall() override;
    KiBall(const KiBall&) = delete;
    KiBall& operator=(const KiBall&) = delete;

    // Starts the charge: the size grows to 8 over 8 frame units, ease-out.
    void Charge();
    // One update at the item's point.
    void Update(b2Vec2 const& point);
    // The ball in white times the current alpha.
    void Draw(GameGraphic* graphic);
    // Clears chargeAction when the charge tween ends.
    void DidFinishAction(int actionId) override;
    void ActionStateChange(int actionId, float value) override;
};
