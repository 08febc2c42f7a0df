#pragma once

#include "app/ui/ActionItemDelegate.h"

#include <box2d/b2_math.h>
#include <memory>

class GameActionManager;
class GameGraphic;
class GameSprite;

// The tutorial's looping hints. Each owns its sprites and a manager for its tweens and timers
// (none of them follows the game speed, so hints keep their pace in slow motion). The owner
// hides a hint by clearing `visible` and shows it again by setting it; the cycle keeps running
// meanwhile and starts over at the next Animation.

// What the two finger hints share: a finger (frame 0 open, frame 1 pressing) and the ring
// it leaves, and the end of their cycle, where the finger lifts, fades, waits and comes back
// to its start.
class TipFingerEffect : public ActionItemDelegate {
public:
    TipFingerEffect(std::unique_ptr<GameSprite> finger, std::unique_ptr<GameSprite> point);
    ~TipFingerEffect() override;
    TipFingerEffect(TipFingerEffect const&) = delete;
    TipFingerEffect& operator=(TipFingerEffect const&) = delete;

    // The ring, then the finger, while visible.
    void Draw(GameGraphic* graphic);

    std::unique_ptr<GameActionManager> actionManager;
    std::unique_ptr<GameSprite> finger;
    std::unique_ptr<GameSprite> point;
    int approachTween = 0;
    int fingerFadeTween = 0;
    int restartTimer = 0;
    bool visible = false;
    b2Vec2 startPoint{0.0f, 0.0f};

protected:
    // Stops the cycle and puts the open finger at `from`, the ring hidden there, then pauses
    // on the way down to `to` (the two are the same point in every use).
    void Start(b2Vec2 from, b2Vec2 to);
    // The finger lifts and fades out.
    void FadeFinger();
    // Handles the fade and the wait; true when `id` was one of them.
    bool FinishCycle(int id, b2Vec2 approachTo);
};

// A finger that taps a point, with a ring spreading from the tap.
class TipTouchEffect : public TipFingerEffect {
public:
    using TipFingerEffect::TipFingerEffect;

    // Starts the cycle over at `point` and shows the hint.
    void Animation(b2Vec2 point);
    void DidFinishAction(int id) override;

    int rippleTween = 0;
    b2Vec2 tipPoint{0.0f, 0.0f};
};

// A finger that presses at one point and slides to another, resting there before it lifts.
class TipDragEffect : public TipFingerEffect {
public:
    using TipFingerEffect::TipFingerEffect;

    // Starts the cycle over: a press at `from`, a slide to `to`, a rest of `hold` frame units.
    void Animation(b2Vec2 from, b2Vec2 to, float hold);
    // The press: the finger at the start with a ring under it, then the slide.
    void TouchUp();
    void DidFinishAction(int id) override;

    int slideTween = 0;
    int holdTimer = 0;
    b2Vec2 fromPoint{0.0f, 0.0f};
    b2Vec2 toPoint{0.0f, 0.0f};
    float hold = 0.0f;
};

// An arrow bouncing between two points, pointing from the first toward the second.
class TipArrowEffect : public ActionItemDelegate {
public:
    explicit TipArrowEffect(std::unique_ptr<GameSprite> sprite);
    ~TipArrowEffect() override;
    TipArrowEffect(TipArrowEffect const&) = delete;
    TipArrowEffect& operator=(TipArrowEffect const&) = delete;

    void Animation(b2Vec2 from, b2Vec2 to);
    void Draw(GameGraphic* graphic);

    std::unique_ptr<GameActionManager> actionManager;
    std::unique_ptr<GameSprite> sprite;
    bool visible = false;
    b2Vec2 endPoint{0.0f, 0.0f};
};
