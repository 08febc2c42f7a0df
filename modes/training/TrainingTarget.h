#pragma once

#include "app/ui/ActionItemDelegate.h"

#include <box2d/b2_math.h>
#include <memory>

class BrokenEffect;
class GameActionManager;
class GameGraphic;
class GameSprite;
class PhysicWorld;
class b2Body;

// Told when the tutorial's target is struck.
class TrainingTargetDelegate {
public:
    virtual ~TrainingTargetDelegate() = default;
    virtual void DidHitTarget(void* target) = 0;
};

// The tutorial's round target: it rises out of the ground fading in, stands as a static circle
// that only strikes and thrown weapons touch, shatters when hit and fades away.
class TrainingTarget : public ActionItemDelegate {
public:
    // Frame units of the rise and of the fade.
    static constexpr float kRiseTime = 30.0f;
    static constexpr float kFadeTime = 40.0f;

    TrainingTarget(PhysicWorld* world, TrainingTargetDelegate* delegate);
    // Destroys the body and the shatter.
    ~TrainingTarget() override;
    TrainingTarget(TrainingTarget const&) = delete;
    TrainingTarget& operator=(TrainingTarget const&) = delete;

    // Rises to `at` from the rise start below it, with a fresh body (an old one is replaced).
    void Show(b2Vec2 const& at);
    // Fades out where it stands.
    void Hide();
    // Shatters the picture into flying pieces.
    void BreakTarger();
    // Breaks the standing target on the first touching contact of its body and tells the
    // delegate once.
    void CheckHit();
    void Draw(GameGraphic* graphic);
    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    void ActionStateChange(int id, b2Vec2 const& point) override;

    bool IsRising() const { return showTween != 0; }
    bool IsFading() const { return hideTween != 0; }

    TrainingTargetDelegate* delegate = nullptr;  // not owned
    std::unique_ptr<GameActionManager> actionManager;
    std::unique_ptr<GameSprite> sprite;
    PhysicWorld* world = nullptr;                // not owned
    int showTween = 0;
    int hideTween = 0;
    bool shown = false;
    float opacity = 1.0f;
    b2Vec2 riseStart{0.0f, 0.0f};  // its y is set by the owner
    b2Vec2 position{0.0f, 0.0f};
    b2Vec2 current{0.0f, 0.0f};
    b2Body* body = nullptr;
    bool broken = false;
    std::unique_ptr<BrokenEffect> brokenEffect;

private:
    void DestroyBody();
};
