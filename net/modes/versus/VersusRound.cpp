/*
 * Shows the opening message of a fight and runs its ending. Begin arms two separate timers, one
 * for the slow motion and one for the wait before the winner's message, and Update must then be
 * called once a frame to advance both. The slow motion reports its speeds to the delegate; the
 * wait ends in a single check of the own fighter's health.
 */
#include "net/modes/versus/VersusRound.h"

#include "app/data/GameSoundManager.h"
#include "app/graphics/GameColor.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "modes/GameProcessDelegate.h"
#include "scene/BattleScene.h"
#include "scene/SceneMessage.h"

#include <algorithm>

namespace versus {

float MessageX(BattleScene const* scene)
{
    if (scene == nullptr || !scene->IsSpaceMap())
        return 0.0f;
    return scene->playableWidth > 150.0f ? scene->cameraCenter.x : scene->fixedPoint.x;
}

void AnnounceStart(BattleScene* scene, GameSoundManager* sounds)
{
    if (scene != nullptr) {
        scene->ClearAllMessage(0.0f);
        scene->AddMessage("Be The Strongest", 5.0f, GameColor(0.0f, 0.0f, 0.5f, 1.0f), MessageX(scene), 3.0f, 60.0f,
                          180.0f);
        scene->StopFloating();
    }
    if (sounds != nullptr)
        sounds->PlaySound("begin", 1.0f, false);
}

void GameOverSequence::Begin()
{
    ++begun;
    if (!slowing_) {
        slowing_ = true;
        slowTime_ = 0.0f;
    }
    // A second game over 60 units after the first moves the winner's message to unit 180, while
    // the running slow motion goes on undisturbed.
    waiting_ = true;
    waitTime_ = 0.0f;
}

void GameOverSequence::Update(float frameFactor, float modeSpeed, GameProcessDelegate* delegate, BattleScene* scene,
                              Ragdoll* own)
{
    if (slowing_) {
        // Taken before the time is advanced, so the first frame gets exactly 0.025 and the last
        // exactly modeSpeed. Halfway, t = 0.5 eases to 0.0625, which for a mode speed of 1 gives
        // about 0.086.
        float const t = std::min(slowTime_ / kDuration, 1.0f);
        float const eased = t * t * t * t;
        if (delegate != nullptr)
            delegate->ChangeGameSpeed(kSlowest + (modeSpeed - kSlowest) * eased);
        slowTime_ += frameFactor;
        if (t >= 1.0f)
            slowing_ = false;
    }
    if (!waiting_)
        return;
    waitTime_ += frameFactor;
    if (waitTime_ < kDuration)
        return;
    // Cleared before the checks below, so a fallen fighter ends the sequence as well.
    waiting_ = false;
    if (own == nullptr || own->bone == nullptr || own->bone->Health() <= 0.0f)
        return;
    ++winnerMessages;
    if (scene == nullptr)
        return;
    scene->ClearAllMessage(300.0f);
    scene->AddMessage("You Are The Strongest", 6.0f, GameColor(0.7f, 0.5f, 0.0f, 1.0f), MessageX(scene), 4.0f, 120.0f,
                      180.0f);
    if (scene->sceneMessages != nullptr && !scene->sceneMessages->items.empty() &&
        scene->sceneMessages->items.back() != nullptr)
        scene->sceneMessages->items.back()->KeepShowing();
    scene->SpawFirework(true);
}

}  // namespace versus
