#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "scene/SceneMapEnum.h"

#include <memory>

class BattleScene;
class GameActionManager;
class GameEffect;
class Ragdoll;
class SpeedForce;

// What slow motion asks of the main screen.
class SlowMotionDelegate {
public:
    virtual ~SlowMotionDelegate() = default;
    // Makes `speed` the world speed: the global ratio and the battle world's step.
    virtual void ChangeSpeed(float speed) = 0;
    // The speed to return to: the mode's, or the player's setting when the mode's is negative.
    virtual float GetResumeSpeed() = 0;
};

// Slow motion: the battle eases down to 0.025 of its speed for a number of frames, drawn
// through the speed-blur shader with the game's sounds faded out, while the player moves on
// at full speed in its speed-force copy; then everything eases back. Its tweens stop while
// the game is paused.
class SlowMotion : public ActionItemDelegate {
public:
    static constexpr float kSlowSpeed = 0.025f;
    static constexpr float kSlowDownTime = 30.0f;
    static constexpr float kResumeTime = 60.0f;
    static constexpr float kVolumeTime = 60.0f;
    // The end timer runs this much shorter than asked: the resume fills the rest.
    static constexpr float kEndLead = 60.0f;

    // The delegate, scene and player are not owned. Builds the speed force on the scene's
    // current map and the blur effect.
    SlowMotion(SlowMotionDelegate* delegate, BattleScene* scene, Ragdoll* player);
    // Deletes the action manager, the effect and the speed force (the player back in its
    // own body first).
    ~SlowMotion() override;
    SlowMotion(SlowMotion const&) = delete;
    SlowMotion& operator=(SlowMotion const&) = delete;

    // Slow motion for `frames` frames of plain time, the blur ramped in when `animated`. Once
    // running, a new call only sets a new end; after a map change the copy world is rebuilt
    // for the new map first.
    void Action(float frames, bool animated);
    // The slowing part of Action; nothing while already slow.
    void DoSlowMotion(bool animated);
    // Back to normal speed over 60 frames. Ends the pending end timer and slow-down; nothing
    // when slow motion is not running or is already ending.
    void Stop();

    // The scene has built a new map: the player leaves the speed force (it goes on slowed in
    // its own body) and the copy world is built anew for the new map.
    void DidChangeMap();

    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;

    SlowMotionDelegate* slowMotionDelegate = nullptr;  // not owned
    std::unique_ptr<SpeedForce> speedForce;
    Ragdoll* ragdoll = nullptr;                        // not owned
    BattleScene* scene = nullptr;                      // not owned
    std::unique_ptr<GameActionManager> actionManager;  // stops while paused
    std::unique_ptr<GameEffect> effect;
    SceneMapEnum cloneMapId = SCENE_MAP_FLAT_SHIP;     // the map the copy world was built for
    int slowDownAction = 0;
    int resumeAction = 0;
    int volumeDownAction = 0;
    int volumeUpAction = 0;
    int endTimer = 0;
    bool isSlow = false;

private:
    // A linear (or eased) value tween on the manager, reported through ActionStateChange.
    int Ramp(float from, float to, float frames, int curve, int power);
    void CancelAction(int& id);
    static void SetVolumeFactor(float factor);
    static void PlayOnce(char const* sound);
};
