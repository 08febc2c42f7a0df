#pragma once

#include "app/ui/ActionItemDelegate.h"

#include <box2d/b2_math.h>

#include <memory>

class GameActionManager;
class GameGraphic;
class GameSprite;

// An attention pulse around a sprite: a fading ghost grows from the sprite to maxScale times
// its size while the sprite itself swells a little and settles, once every 90 frame units
// (30 of pulse, 60 of rest), also while the game is paused. To stop it the owner stops
// `pulseAction` on `actions` and sets it to 0.
class BlinkEffect : public ActionItemDelegate {
public:
    // Takes `sprite` and remembers its size as the base size; stopped.
    BlinkEffect(std::unique_ptr<GameSprite> sprite, float maxScale);
    // Frees the manager (no callbacks follow) and the sprite.
    ~BlinkEffect() override;
    BlinkEffect(const BlinkEffect&) = delete;
    BlinkEffect& operator=(const BlinkEffect&) = delete;

    // Starts the first pulse; nothing while a pulse runs or rests.
    void StartBlink();

    // A pulse ended: the next one starts after a rest of 60 frame units.
    void DidFinishAction(int actionId) override;
    using ActionItemDelegate::ActionStateChange;

    // While pulsing, the ghost in the current colour at a falling share of its alpha; then,
    // unless pulseOnly, the sprite itself. The colour is left as it was.
    void Draw(GameGraphic* graphic, bool pulseOnly);

    // Owned; runs while paused.
    GameActionManager* actions = nullptr;
    std::unique_ptr<GameSprite> sprite;
    // The sprite's size when the effect was made.
    b2Vec2 baseSize{0.0f, 0.0f};
    // The ghost's largest scale.
    float maxScale = 1.0f;
    // Current pulse scale.
    float scale = 1.0f;
    // The running scale tween; 0 when stopped.
    int pulseAction = 0;

private:
    void StartPulse(float delay);
};
