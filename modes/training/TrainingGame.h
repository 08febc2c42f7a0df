#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "fighters/body/AttackTypeEnum.h"
#include "modes/GameProcess.h"
#include "modes/training/TrainingTarget.h"

#include <box2d/b2_math.h>

#include <cstdint>
#include <memory>

class GameActionManager;
class GameInput;
class GameSoundManager;
class RDItem;
class RDWPRagdollMessage;
class TipArrowEffect;
class TipDragEffect;
class TipTouchEffect;

// The tutorial. The player's fighter cannot be hurt and has no control of its own: the mode
// reads finger 0 itself, shows a tapping or dragging finger and arrows, raises a target, and
// when the gesture is right makes the fighter walk, jump, strike, pick up or throw. Speech
// bubbles give the instructions. Lessons 0 to 4 (steps 0 to 8) run in turn; the last asks for
// the demo mode, which completes the tutorial.
class TrainingGame : public GameProcess, public TrainingTargetDelegate, public ActionItemDelegate {
public:
    // What a tick of the gesture check found.
    enum CheckResult { kNothing = 0, kAccept = 1, kReject = 2 };
    enum Phase { kRest = 0, kBegin = 1, kWait = 2, kAct = 3 };

    TrainingGame();
    ~TrainingGame() override;

    int GetTimeTick() override { return 0; }
    float GetViewZoom() override { return 1.1f; }
    void InitProcess() override;
    // Keeps the hints' size on screen and zooms the scene.
    void SetGameZoom(float zoom) override;
    void RagdollBeAttacked(Ragdoll*, b2Body*, float, b2Vec2 const&, HitType, void*) override {}
    void GoodbyeRagdoll(Ragdoll*) override {}
    // One tick of the script (also while paused), the freeze of the slow-motion strike and the
    // target's hit check.
    void Update() override;
    void PreDrawLayer(GameGraphic* graphic) override;
    void SufDrawLayer(GameGraphic* graphic) override;

    void DidHitTarget(void* target) override;
    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;

    // The striking part for a target at `point`: a knee, a hand or a foot among the three
    // parts farthest from it, the kind drawn at random.
    AttackTypeEnum FindAttackType(b2Vec2 point);
    // The gesture on finger 0 for the current step.
    CheckResult CheckPlayerAction(GameInput* input);

    // Starts `lesson` at `step` at once, waiting for the player's gesture (a test's way in).
    void BeginLesson(int32_t lesson, int32_t step);

    int32_t GetLesson() const { return lesson; }
    int32_t GetStep() const { return step; }
    int32_t GetPhase() const { return phase; }
    b2Vec2 GetTipPoint() const { return tipPoint; }
    float GetTouchRadius() const { return touchRadius; }
    float GetGroundY() const { return groundY; }
    TrainingTarget* GetTarget() const { return target.get(); }
    TipTouchEffect* GetTouchTip() const { return touchTip.get(); }
    // The kunai of lesson 4 while it is in the battle (lying, flying or held), else null.
    RDItem* GetKunai() const;

private:
    void NextTraining();
    void BeginTraining();
    void DoAction();
    bool ActionDone();
    void TakeRest();
    bool RestDone();
    void Say(char const* text, float frames = 180.0f, float delay = 0.0f);
    // The highest y of the player's body, hand and foot blocks left out.
    float HighestY() const;
    bool PlayerMoving() const;
    // The kunai of lesson 4, made again above the player when none is left within reach.
    RDItem* EnsureKunai();
    // Lesson 4 step 7: the kunai is there to be picked up and the tap hint is on it.
    void KeepKunaiInReach();
    void MakeKunai(b2Vec2 at);
    bool HoldsKunai() const;
    // Below this the fallen fighter or item is out of the map.
    float FallLimit() const;
    // The hint in screen space for walking in lesson 1.
    void ShowWalkHints(float px);

    GameSoundManager* soundManager = nullptr;    // not owned
    std::unique_ptr<GameActionManager> actionManager;  // runs while paused
    float gameSpeed = 1.0f;
    float slowSpeed = 0.01f;
    float viewZoom = 1.1f;
    float savedDeadZoneX = 0.0f;
    RDWPRagdollMessage* ragdollMessage = nullptr;  // in the world's plug-ins
    std::unique_ptr<TrainingTarget> target;
    int32_t lesson = 0;
    int32_t step = 0;
    int32_t phase = kRest;
    float touchRadius = 6.0f;
    b2Vec2 tipPoint{0.0f, 0.0f};
    b2Vec2 touchStart{0.0f, 0.0f};
    bool touching = false;
    std::unique_ptr<TipTouchEffect> touchTip;
    std::unique_ptr<TipDragEffect> dragTip;
    std::unique_ptr<TipArrowEffect> arrowTip;
    std::unique_ptr<TipArrowEffect> screenArrowTip;
    int zoomTween = 0;
    float groundY = 0.0f;
    b2Vec2 startPoint{0.0f, 0.0f};
    b2Vec2 restPoint{0.0f, 0.0f};
    float idleClock = 0.0f;
    float restTimer = 0.0f;
    AttackTypeEnum attackType = ATTACK_NONE;
    bool wasMoving = false;
    // By id, not pointer: whoever holds an item deletes it. -1 while none was made.
    int32_t kunaiId = -1;
};
