#pragma once

#include "app/ui/ActionItemDelegate.h"

#include <box2d/b2_math.h>

class GameActionManager;
class GameGraphic;
class GameSprite;

// The tutorial's looping hints. Each owns its sprites and a manager for its tweens and timers
// (none of them follows the game speed, so hints keep their pace in slow motion). The owner
// hides a hint by clearing `visible` and shows it again by setting it; the cycle keeps running
// meanwhile and starts over at the next Animation.

// A finger that taps a point, with a ring spreading from the tap.
class TipTouchEffect : public ActionItemDelegate {
public:
    // `finger` (frame 0 open, frame 1 pressing) and `point` are owned from now on.
    TipTouchEffect(GameSprite* finger, GameSprite* point);
    ~TipTouchEffect() override;
    TipTouchEffect(TipTouchEffect const&) = delete;
    TipTouchEffect& operator=(TipTouchEffect const&) = delete;

    // Starts the cycle over at `point` and shows the hint.
    void Animation(b2Vec2 point);
    void DidFinishAction(int id) override;
    // The ring, then the finger, while visible.
    void Draw(GameGraphic* graphic);

    GameActionManager* actionManager = nullptr;  // owned
    GameSprite* finger = nullptr;                // owned
    GameSprite* point = nullptr;                 // owned
    int approachTween = 0;
    int rippleTween = 0;
    int fingerFadeTween = 0;
    int restartTimer = 0;
    bool visible = false;
    b2Vec2 startPoint{0.0f, 0.0f};
    b2Vec2 tipPoint{0.0f, 0.0f};
};

// A finger that presses at one point and slides to another, resting there before it lifts.
class TipDragEffect : public ActionItemDelegate {
public:
    TipDragEffect(GameSprite* finger, GameSprite* point);
    ~TipDragEffect() override;
    TipDragEffect(TipDragEffect const&) = delete;
    TipDragEffect& operator=(TipDragEffect const&) = delete;

    // Starts the cycle over: a press at `from`, a slide to `to`, a rest of `hold` frame units.
    void Animation(b2Vec2 from, b2Vec2 to, float hold);
    // The press: the finger at the start with a ring under it, then the slide.
    void TouchUp();
    void DidFinishAction(int id) override;
    void Draw(GameGraphic* graphic);

    GameActionManager* actionManager = nullptr;  // owned
    GameSprite* finger = nullptr;                // owned
    GameSprite* point = nullptr;                 // owned
    int approachTween = 0;
    int slideTween = 0;
    int holdTimer = 0;
    int fingerFadeTween = 0;
    int restartTimer = 0;
    bool visible = false;
    b2Vec2 startPoint{0.0f, 0.0f};
    b2Vec2 fromPoint{0.0f, 0.0f};
    b2Vec2 toPoint{0.0f, 0.0f};
    float hold = 0.0f;
};

// An arrow bouncing between two points, pointing from the first toward the second.
class TipArrowEffect : public ActionItemDelegate {
public:
    // `sprite` is owned from now on.
    explicit TipArrowEffect(GameSprite* sprite);
    ~TipArrowEffect() override;
    TipArrowEffect(TipArrowEffect const&) = delete;
    TipArrowEffect& operator=(TipArrowEffect const&) = delete;

    void Animation(b2Vec2 from, b2Vec2 to);
    void Draw(GameGraphic* graphic);

    GameActionManager* actionManager = nullptr;  // owned
    GameSprite* sprite = nullptr;                // owned
    bool visible = false;
    b2Vec2 endPoint{0.0f, 0.0f};
};
