#pragma once

#include "app/graphics/GameColor.h"
#include "app/ui/ActionItemDelegate.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class GameActionManager;
class GameGraphic;

// One floating number.
struct ScoreItem {
    int actionId = 0;  // the tween that fades it
    b2Vec2 position{0.0f, 0.0f};  // the text's centre
    int value = 0;
    float size = 0.0f;  // text height, world units
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float alpha = 1.0f;  // what the tween animates
};

// Numbers that rise 2.5 world units and fade out over 50 frame units: collected ki, damage,
// prices and rewards. Runs on its own tween manager, which keeps going while the game is
// paused. The owner draws it in whatever camera the numbers belong to.
class ScoreEffect : public ActionItemDelegate {
public:
    static constexpr float kLife = 50.0f;  // frame units
    static constexpr float kRise = 0.05f;  // world units per frame unit

    // An own tween manager that runs while paused; no numbers.
    ScoreEffect();
    // Deletes the manager (its tweens stop) and the numbers.
    ~ScoreEffect() override;
    ScoreEffect(const ScoreEffect&) = delete;
    ScoreEffect& operator=(const ScoreEffect&) = delete;

    // Shows `value` centred at `position`, `size` tall, in `colour`; its alpha fades to 0.
    void AddScore(b2Vec2 const& position, int value, GameColor colour, float size);
    // Every number: "+N" above 0, otherwise the plain decimal ("0", "-45").
    void Draw(GameGraphic* graphic);

    // The text shown for a value.
    static const char* Text(int value, char (&buffer)[16]);

    void DidFinishAction(int actionId) override;
    void ActionStateChange(int actionId, float value) override;
    using ActionItemDelegate::ActionStateChange;

    std::unique_ptr<GameActionManager> actionManager;
    std::vector<std::unique_ptr<ScoreItem>> items;
};
