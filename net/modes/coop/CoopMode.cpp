/*
 * Holds the show that both sides of a co-op fight share: opening the mode, putting plugins into
 * the world and taking them out, announcements, sounds and timed effects. The Show methods post
 * messages and start tweens on the action manager, which reports back by id to ActionStateChange
 * and DidFinishAction; these compare the id with the stored ones, where 0 stands for none running.
 * OpenShow has to come before any Show method that starts a tween, and InstallPlugins needs the
 * world to be set.
 */
#include "net/modes/coop/CoopMode.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/ui/GameActionManager.h"
#include "fighters/RagdollWorld.h"
#include "modes/GameProcessDelegate.h"
#include "modes/shared/BossMusic.h"
#include "modes/shared/SimpleInfoDisplayer.h"
#include "net/modes/LanModeSupport.h"
#include "scene/BattleScene.h"
#include "widgets/HudSupport.h"
#include "world_plugins/dismemberment/RDWPBoneBrokenEffect.h"
#include "world_plugins/hit/RDWPRagdollMessage.h"
#include "world_plugins/pickups/MagicBolt.h"

#include <string>

namespace {

constexpr float kBubbleTime = 180.0f;

}  // namespace

std::vector<GemInfo> CoopMode::GetGems() { return {{GEM_HEALTH_POTION, 3}, {GEM_MANA_POTION, 2}}; }

void CoopMode::Refresh()
{
    if (weaponBag != nullptr)
        weaponBag->Refresh();
}

void CoopMode::OpenShow()
{
    Setting const* saved = lan::Saved();
    // Missing settings or a saved speed of 0 or less give the normal speed 1, so the fight cannot
    // open at a standstill.
    gameSpeed = saved != nullptr && saved->speed > 0.0f ? saved->speed : 1.0f;
    soundManager = GAME_CONTEXT != nullptr ? GAME_CONTEXT->soundManager : nullptr;
    actionManager = new GameActionManager();
    wave = 1;
}

void CoopMode::InstallPlugins(std::vector<std::unique_ptr<RDWorldPlugin>> middle)
{
    ragdollMessage = ragdollWorld->AddPlugin(std::make_unique<RDWPRagdollMessage>());
    // Each pointer is moved into the world, so a caller that needs one of these plugins later, for
    // instance to name it to RemovePlugins, has to keep a raw pointer beforehand.
    for (std::unique_ptr<RDWorldPlugin>& plugin : middle)
        ragdollWorld->AddPlugin(std::move(plugin));
    b2Vec2 const boltSource = battleScene != nullptr ? battleScene->GetSpawLocation(1.0f) : b2Vec2(0.0f, 20.0f);
    magicBolt = ragdollWorld->AddPlugin(std::make_unique<RDWPMagicBolt>(this, boltSource));
    boneBrokenEffect = ragdollWorld->AddPlugin(std::make_unique<RDWPBoneBrokenEffect>());
}

void CoopMode::RemovePlugins(std::initializer_list<RDWorldPlugin*> middle)
{
    lan::RemovePlugins(ragdollWorld, {ragdollMessage});
    lan::RemovePlugins(ragdollWorld, middle);
    lan::RemovePlugins(ragdollWorld, {magicBolt, boneBrokenEffect});
    // The plugins are deleted by now. Say and PreDrawLayer test these pointers and do nothing on
    // null, so late calls stay harmless.
    ragdollMessage = nullptr;
    magicBolt = nullptr;
    boneBrokenEffect = nullptr;
    boss_music::Stop(soundManager, bossLoopSound);
}

void CoopMode::Message(char const* text, float size, GameColor colour, float y, float delay, float shown)
{
    if (battleScene != nullptr)
        battleScene->AddMessage(text, size, colour, coop::MessageX(battleScene), y, delay, shown);
}

void CoopMode::Play(char const* sound)
{
    if (soundManager != nullptr)
        soundManager->PlaySound(sound, 1.0f, false);
}

void CoopMode::Say(Ragdoll* fighter, char const* text)
{
    if (ragdollMessage != nullptr && fighter != nullptr)
        ragdollMessage->ShowRagdollMessage(fighter, text, kBubbleTime, 0.0f);
}

float CoopMode::HorizonX() const { return infoDisplayer != nullptr ? infoDisplayer->GetHorizonSpace().x : 0.0f; }

void CoopMode::ShowWavesStart()
{
    if (battleScene == nullptr)
        return;
    battleScene->ClearAllMessage(0.0f);
    // The two announcements are staggered by their delays, 60 for the first and 150 for the
    // second.
    Message("Be Ready", 5.0f, GameColor(0.0f, 0.0f, 0.5f, 1.0f), 3.0f, 60.0f, 120.0f);
    Message(("Wave " + std::to_string(wave)).c_str(), 6.0f, GameColor(0.1f, 0.5f, 0.5f, 1.0f), 3.0f, 150.0f, 180.0f);
    battleScene->StopFloating();
}

void CoopMode::ShowFightStart()
{
    if (battleScene == nullptr)
        return;
    battleScene->ClearAllMessage(0.0f);
    Message("Are You Ready !!!", 5.0f, GameColor(0.0f, 0.0f, 0.5f, 1.0f), 3.0f, 60.0f, 120.0f);
    Message("FIGHT", 6.0f, GameColor(0.1f, 0.5f, 0.5f, 1.0f), 3.0f, 150.0f, 180.0f);
    battleScene->StopFloating();
}

void CoopMode::ShowBossTime()
{
    if (battleScene != nullptr) {
        battleScene->ClearAllMessage(300.0f);
        Message("Boss Time", 8.0f, GameColor(0.5f, 0.0f, 0.0f, 1.0f), 3.0f, 60.0f, 180.0f);
        coop::HaltUnderSpaceMessage(battleScene);
    }
    // Outside the scene test, so the music starts even with no scene to write on. bossVolumeTween
    // is the id by which the two callbacks recognise the fade.
    boss_music::Start(soundManager, actionManager, this, bossLoopSound, bossVolumeTween);
}

void CoopMode::ShowBossDown()
{
    boss_music::Stop(soundManager, bossLoopSound);
    Play("boss_death");
    // One slow motion at a time. A second fall while it runs still plays the sound, but a new
    // tween would overwrite the id, and the callbacks of the first would no longer be recognised.
    if (slowMotionTween != 0)
        return;
    ActionItemDef slow;
    slow.curve = hud::kEaseIn;
    slow.power = hud::kFourth;
    slow.startValue = 0.025f;
    // Fixed when the tween is made: the fight returns to the gameSpeed held at this moment.
    slow.endValue = gameSpeed;
    slow.duration = 120.0f;
    slowMotionTween = actionManager->InterpolateValue(slow, this);
}

void CoopMode::ShowWin()
{
    if (battleScene == nullptr)
        return;
    battleScene->ClearAllMessage(300.0f);
    Message("CONGRATULATIONS", 6.0f, GameColor(0.7f, 0.5f, 0.0f, 1.0f), 4.0f, 120.0f, 180.0f);
    // Both calls act on the newest message, so they have to follow the Message call above.
    coop::HaltUnderSpaceMessage(battleScene);
    coop::KeepLastSceneMessage(battleScene);
    battleScene->SpawFirework(true);
}

void CoopMode::DidFinishAction(int id)
{
    // An idle id field holds 0, so without this test an id of 0 would match the first idle field
    // and run its branch.
    if (id == 0)
        return;
    if (id == slowMotionTween) {
        // Cleared so that the next ShowBossDown may start a tween again.
        slowMotionTween = 0;
    } else if (id == beginTimer) {
        beginTimer = 0;
        Play("begin");
    } else if (id == bossVolumeTween) {
        boss_music::FadeEnded(soundManager, actionManager, this, bossLoopSound, bossVolumeTween);
    }
}

void CoopMode::ActionStateChange(int id, float value)
{
    if (id == 0)
        return;
    // The passing values go to the delegate alone. gameSpeed is left as it is, because it is the
    // speed to come back to.
    if (id == slowMotionTween) {
        if (processDelegate != nullptr)
            processDelegate->ChangeGameSpeed(value);
    } else if (id == bossVolumeTween) {
        boss_music::Fade(soundManager, bossLoopSound, value);
    }
}

void CoopMode::LostViewDidShow() { lan::LostViewShown(processDelegate); }

void CoopMode::LostViewDidHide() { lan::LostViewHidden(processDelegate); }

void CoopMode::PreDrawLayer(GameGraphic* graphic)
{
    if (magicBolt == nullptr)
        return;
    // Counts down without letting the unsigned index pass below 0: three bolts are visited as 2,
    // 1, 0, and an empty list is skipped.
    for (size_t i = magicBolt->bolts.size(); i-- > 0;)
        magicBolt->bolts[i]->PreDraw(graphic);
}

void CoopMode::Draw(GameGraphic* graphic) { lan::DrawLostView(graphic, lostView, processDelegate); }
