/*
 * Runs the battle's slow motion as a set of tweens and one end timer on a single action manager.
 * Action starts the slowing, sets the timer and moves the player into the speed force; the timer's
 * end calls Stop, which eases speed and volume back. Each running tween is known by its stored id,
 * 0 meaning none, and the callbacks use these ids to tell speed from volume. The state counts as
 * slow until the resume tween ends, and only then does the player leave the copy.
 */
#include "scene/SlowMotion.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameEffect.h"
#include "app/ui/ActionScheduleItem.h"
#include "app/ui/GameActionManager.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/PhysicWorld.h"
#include "platform/ProgramState.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"
#include "scene/SpeedForce.h"

#include <cmath>

namespace {

constexpr float kResolutionWidth = 800.0f;

// Null without a scene or map. The speed force then makes no copy body and entering it does
// nothing, while the slowing itself still works.
std::unique_ptr<PhysicWorld> CloneWorldOf(BattleScene* scene)
{
    if (scene == nullptr || scene->sceneMap == nullptr)
        return nullptr;
    return scene->sceneMap->CreateClonePhysicWorld();
}

}  // namespace

SlowMotion::SlowMotion(SlowMotionDelegate* delegate, BattleScene* battle, Ragdoll* player)
    : slowMotionDelegate(delegate), ragdoll(player), scene(battle)
{
    cloneMapId = scene != nullptr ? scene->nextMap : SCENE_MAP_FLAT_SHIP;
    speedForce = std::make_unique<SpeedForce>(CloneWorldOf(scene), player);
    actionManager = std::make_unique<GameActionManager>();
    effect = std::make_unique<GameEffect>("GameData/Shaders/scene_speed_filter.fsh");
    // The height keeps the world's proportions at a width of 800: a world of 16 by 9 gives 450. A
    // width of zero would divide by zero, hence the test.
    const float height = WORLD_WIDTH > 0.0f ? std::trunc(WORLD_HEIGHT * kResolutionWidth / WORLD_WIDTH) : 0.0f;
    effect->programState->SetUniformVec2("resolution", kResolutionWidth, height);
}

// The manager goes first, so no tween can report back during the teardown. The player must be out
// of the copy before the speed force frees that body.
SlowMotion::~SlowMotion()
{
    actionManager.reset();
    effect.reset();
    speedForce->OutSpeedForce();
    speedForce.reset();
}

int SlowMotion::Ramp(float from, float to, float frames, int curve, int power)
{
    ActionItemDef def;
    def.curve = curve;
    def.power = power;
    def.startValue = from;
    def.endValue = to;
    def.duration = frames;
    return actionManager->InterpolateValue(def, this);
}

void SlowMotion::CancelAction(int& id)
{
    actionManager->StopAction(id);
    id = 0;
}

void SlowMotion::Action(float frames, bool animated)
{
    DoSlowMotion(animated);
    // The end counts plain frames: the world's slowness must not stretch it.
    CancelAction(endTimer);
    // The lead leaves room for the resume: for 300 frames the timer fires at 240 and the 60 frames
    // of easing back end at 300.
    endTimer = actionManager->AddItem(std::make_unique<ActionScheduleItem>(frames - kEndLead, false), this);
    // Must come before entering, so that the player goes into a copy of the current map.
    DidChangeMap();
    speedForce->EnterSpeedForce();
}

void SlowMotion::DidChangeMap()
{
    if (scene == nullptr || scene->nextMap == cloneMapId)
        return;
    // The fighter leaves the old copy before it goes, so that no pending hit or bot target
    // keeps pointing at a freed body.
    speedForce->Rebuild(CloneWorldOf(scene));
    cloneMapId = scene->nextMap;
}

void SlowMotion::DoSlowMotion(bool animated)
{
    // The flag stays set until the resume tween has ended, so a call during the easing back starts
    // no second slow-down.
    if (isSlow)
        return;
    isSlow = true;
    if (scene != nullptr)
        scene->StartEffect(effect.get(), animated);
    slowDownAction = Ramp(WORLD_SPEED_RATIO, kSlowSpeed, kSlowDownTime, 1, 2);
    volumeDownAction = Ramp(1.0f, 0.0f, kVolumeTime, 0, 0);
    PlayOnce("sound_slowing");
}

void SlowMotion::Stop()
{
    // Stopped early, the end timer must not stop it a second time later, perhaps in another
    // mode; and the slow-down must not fight the resume.
    if (!isSlow || resumeAction != 0)
        return;
    CancelAction(endTimer);
    CancelAction(slowDownAction);
    CancelAction(volumeDownAction);
    // Speed and volume both start from their current values, since Stop may cut the way down
    // short. Stopped with the volume at 0.5, the sounds rise from there instead of jumping to
    // silence first.
    const float resume = slowMotionDelegate != nullptr ? slowMotionDelegate->GetResumeSpeed() : 1.0f;
    resumeAction = Ramp(WORLD_SPEED_RATIO, resume, kResumeTime, 0, 0);
    const float volume = GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr
                             ? GAME_CONTEXT->soundManager->masterVolume
                             : 0.0f;
    volumeUpAction = Ramp(volume, 1.0f, kVolumeTime, 0, 0);
    PlayOnce("sound_fasting");
    if (scene != nullptr)
        scene->StopEffect(0.0f, true);
}

void SlowMotion::DidFinishAction(int id)
{
    if (id == slowDownAction) {
        slowDownAction = 0;
    } else if (id == volumeDownAction) {
        volumeDownAction = 0;
    } else if (id == volumeUpAction) {
        volumeUpAction = 0;
    } else if (id == resumeAction) {
        resumeAction = 0;
        isSlow = false;
        // A map change may already have put the player back in its own body.
        if (speedForce->IsInside())
            speedForce->OutSpeedForce();
    } else if (id == endTimer) {
        // Cleared before Stop, which would otherwise cancel the very item that is just finishing.
        endTimer = 0;
        Stop();
    }
}

// The world speed is changed only through the delegate; the volume goes straight to the sound
// manager.
void SlowMotion::ActionStateChange(int id, float value)
{
    if (id == slowDownAction || id == resumeAction) {
        if (slowMotionDelegate != nullptr)
            slowMotionDelegate->ChangeSpeed(value);
    } else if (id == volumeDownAction || id == volumeUpAction) {
        SetVolumeFactor(value);
    }
}

void SlowMotion::SetVolumeFactor(float factor)
{
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->SetMasterVolume(factor);
}

void SlowMotion::PlayOnce(char const* sound)
{
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->PlaySound(sound, 1.0f, false);
}
