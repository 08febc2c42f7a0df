/*
 * Runs the parts of a match that its derived modes share, while they supply the saved record, the
 * run's score and the length of the revive slow motion. InitArcade has to come first: InitLostView
 * writes to the HUD it makes, and timers and tweens need its action manager. Points reach
 * DidScore, which raises the saved level and sends a bolt; the matching grant callback then
 * refills the player. Timers and tweens are recognised by their ids when they report back, with 0
 * meaning that none is running.
 */
#include "modes/ArcadeGame.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/data/Config.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/graphics/TextFont.h"
#include "app/ui/ActionItemDef.h"
#include "app/ui/ActionScheduleItem.h"
#include "app/ui/BlinkEffect.h"
#include "app/ui/GameActionManager.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/control/RDControlEasy.h"
#include "modes/GameProcessDelegate.h"
#include "modes/shared/ActionBarSupport.h"
#include "modes/shared/ArcadeSupport.h"
#include "modes/shared/AvatarInfo.h"
#include "modes/shared/BotPointer.h"
#include "modes/shared/InfoDisplayer.h"
#include "modes/shared/PlayerInfo.h"
#include "modes/shared/PowerPotion.h"
#include "scene/BattleScene.h"
#include "scene/SceneMessage.h"
#include "scene/SpaceMessage.h"
#include "scene/space/ShipController.h"
#include "scene/space/SpaceShip.h"
#include "widgets/HudSupport.h"
#include "world_plugins/hit/RDWPRagdollMessage.h"
#include "world_plugins/pickups/MagicBolt.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr float kShowTime = 180.0f;  // frame units a speech bubble shows
constexpr int kRevivePrice = 3;      // gems
constexpr float kMostMana = 1000000.0f;

// Null without a game context, so callers test the result or fall back to level 0.
Setting* Saved() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr; }

void Save(Setting* setting)
{
    if (setting != nullptr)
        setting->Save("setting.dat");
}

// Takes the pointer by reference so that the caller's member itself becomes null, even when there
// is no world to remove the plug-in from. A second call then does nothing.
template <class T>
void TakeOut(RagdollWorld* world, T*& plugin)
{
    if (plugin != nullptr && world != nullptr)
        world->RemovePlugin(plugin);
    plugin = nullptr;
}

}  // namespace

ArcadeGame::ArcadeGame() = default;

ArcadeGame::~ArcadeGame()
{
    // The views go first, while the mode is whole: the lost view calls back into it as it
    // goes. The potion undoes its changes to the player's fighter before the plug-ins leave.
    actionManager.reset();
    botPointer.reset();
    infoDisplayer.reset();
    lostView.reset();
    highScoreBlink.reset();
    powerPotion.reset();
    // The plug-ins leave in the reverse of the order InstallArcadePlugins added them.
    TakeOut(ragdollWorld, magicBolt);
    TakeOut(ragdollWorld, levelScore);
    TakeOut(ragdollWorld, ragdollMessage);
}

void ArcadeGame::InitArcade()
{
    // The qualified call takes the base class's speed and bypasses this class's override, which
    // returns 1.
    gameSpeed = GameProcess::GetGameSpeed();
    viewZoom = kViewZoom;
    soundManager = GAME_CONTEXT != nullptr ? GAME_CONTEXT->soundManager : nullptr;
    actionManager = std::make_unique<GameActionManager>();
    botPointer = std::make_unique<BotPointer>();
    infoDisplayer = std::make_unique<InfoDisplayer>(playerRagdoll);
    lifeCount = 3;
}

void ArcadeGame::InitLostView()
{
    lostView = std::make_unique<LostView>(this, playerRagdoll);
    lostView->SetCost(kRevivePrice);
    // The HUD panel holds its own copy of the lives, so it must be written again whenever the
    // offer's count changes, as GrantLife does.
    infoDisplayer->playerInfo->lifeCount = lostView->lifeCount;
}

void ArcadeGame::InitHighScore()
{
    std::unique_ptr<GameSprite> sprite = arcade::MakeSprite("game_images/info/high_score");
    hud::FitWidth(sprite.get(), 15.0f);
    // Works from the centre of the screen: half the world less half the sprite puts its edge on
    // the border, and the extra 1 and 0.5 are the margins. A 15 wide sprite is centred 8.5 from
    // the right border.
    sprite->position.Set(WORLD_WIDTH / 2.0f - sprite->size.x / 2.0f - 1.0f,
                         WORLD_HEIGHT / 2.0f - sprite->size.y / 2.0f - 0.5f);
    highScoreBlink = std::make_unique<BlinkEffect>(std::move(sprite), 1.5f);
}

void ArcadeGame::InstallArcadePlugins()
{
    // Without a world the three plug-in pointers stay null.
    if (ragdollWorld == nullptr)
        return;
    // The world takes ownership; the members keep plain pointers that are valid until the plug-in
    // is removed.
    ragdollMessage = ragdollWorld->AddPlugin(std::make_unique<RDWPRagdollMessage>());
    auto score = std::make_unique<RDWPLevelScore>(playerRagdoll, this);
    score->spotsPerFighter = CONFIG != nullptr && CONFIG->x2Score ? 2 : 1;
    levelScore = ragdollWorld->AddPlugin(std::move(score));
    const b2Vec2 source = battleScene != nullptr ? battleScene->GetSpawLocation(1.0f) : b2Vec2(0.0f, 0.0f);
    magicBolt = ragdollWorld->AddPlugin(std::make_unique<RDWPMagicBolt>(this, source));
}

void ArcadeGame::ReadyPlayer(float energy)
{
    RDBone* body = playerRagdoll->bone;
    body->DisableAllAction();
    playerRagdoll->SetControl(std::make_unique<RDControlEasy>(GAME_CONTEXT));
    playerRagdoll->controlEnabled = true;
    playerRagdoll->SetPickupItemAbility(true, true, false);
    // A player still riding in on a ship gets its control when it jumps off.
    if (shipController != nullptr && playerRagdoll->controlEnabled) {
        for (SpaceShip* ship : shipController->ships) {
            if (ship->ragdoll != playerRagdoll)
                continue;
            // The control stays installed but is switched off, and its state and the running
            // actions are cleared so that no input carries over into the ride.
            playerRagdoll->controlEnabled = false;
            if (playerRagdoll->control != nullptr) {
                body->DisableAllAction();
                playerRagdoll->control->Reset();
            }
            break;
        }
    }
    Setting* setting = Saved();
    body->EndPain();
    body->ResetEnergy(energy);
    // Each saved level adds 10 to a base of 990: level 0 gives 990 and level 5 gives 1040.
    body->ResetMana(990.0f + 10.0f * static_cast<float>(setting != nullptr ? setting->level : 0));
    RestorePlayer();
    infoDisplayer->playerInfo->avatar->barColour.a = 0.0f;
}

// Touches health and strength only; callers that want the mana back set it themselves.
void ArcadeGame::RestorePlayer()
{
    RDBone* body = playerRagdoll->bone;
    body->ResetHealth(1.0f);
    body->SetStrength(0.0f);
}

// Needs `powerPotion` to be set. The delegate hears of it last, after both the boost and the blast
// have been started.
void ArcadeGame::PowerUp()
{
    powerPotion->DoPowerBoost();
    powerPotion->DoBlast();
    if (powerPotion->delegate != nullptr)
        powerPotion->delegate->DidPowerBoost();
}

void ArcadeGame::StartRun(char const* title)
{
    if (battleScene != nullptr) {
        battleScene->ClearAllMessage(0.0f);
        battleScene->AddMessage(title, 5.0f, GameColor(0.0f, 0.0f, 0.5f, 1.0f), MessageX(), 0.0f, 60.0f, 180.0f);
    }
    if (processDelegate != nullptr)
        processDelegate->ChangeGameSpeed(gameSpeed);
    if (battleScene != nullptr)
        battleScene->StopFloating();
    // The id is kept so that DidFinishAction can tell this timer from others and play the sound
    // when it ends.
    beginSoundTimer = actionManager->AddItem(std::make_unique<ActionScheduleItem>(kBeginSoundDelay, false), this);
}

int ArcadeGame::Timer(float duration) { return actionManager->WorldSchedule(duration, this); }

float ArcadeGame::MessageX() const
{
    if (battleScene == nullptr || !battleScene->IsSpaceMap())
        return 0.0f;
    // On a space map wider than 150 the messages follow the camera's centre; on a narrower one
    // they stay at the map's fixed point.
    return battleScene->playableWidth > 150.0f ? battleScene->cameraCenter.x : battleScene->fixedPoint.x;
}

float ArcadeGame::GetViewOffset()
{
    if (battleScene == nullptr)
        return 0.0f;
    float h = WORLD_HEIGHT / viewZoom;
    // The zoom is set only to measure the view's height at it; backup and restore leave the camera
    // as it was. Without a camera the height is estimated from the world's height and the zoom.
    if (GameCamera* camera = GAME_CONTEXT != nullptr ? GAME_CONTEXT->camera : nullptr) {
        camera->BackupCamera();
        camera->zoom = viewZoom;
        camera->UpdateCamera();
        h = camera->viewSize.y;
        camera->RestoreCamera();
    }
    // With a view 100 high, a map 80 high and the fixed point at 20, this gives 20 + 20 - 10 = 30.
    // Negative results become 0.
    return std::max(0.0f, battleScene->fixedPoint.y + 0.2f * h - (h - battleScene->mapSize.y) / 2.0f);
}

void ArcadeGame::KeepRecord()
{
    Setting* setting = Saved();
    if (setting == nullptr)
        return;
    // A reference into the saved settings, so the assignment below changes what Save writes.
    // Keeping the larger value makes repeated calls harmless: a record of 40 survives a run of 25.
    int& record = SavedRecord();
    record = std::max(record, RunScore());
    Save(setting);
}

void ArcadeGame::GameOver()
{
    // The record is stored before the process delegate is told that the game is over.
    KeepRecord();
    ShowGameOver(false);
}

void ArcadeGame::ShowGameOver(bool /*won*/)
{
    if (battleScene != nullptr) {
        battleScene->ClearAllMessage(300.0f);
        battleScene->AddMessage("GAME OVER", 5.0f, GameColor(0.0f, 0.0f, 0.0f, 1.0f), MessageX(), 0.0f, 60.0f, 180.0f);
        // Calling back() needs a list that isn't empty, so both message lists are tested before
        // their last entry is used.
        if (battleScene->spaceMessages != nullptr && !battleScene->spaceMessages->items.empty()) {
            battleScene->StopFloating();
            battleScene->floatingTrigger = battleScene->spaceMessages->items.back()->GetBottom() - 20.0f;
            battleScene->floatingDuration = -1.0f;
        }
        if (battleScene->sceneMessages != nullptr && !battleScene->sceneMessages->items.empty())
            battleScene->sceneMessages->items.back()->KeepShowing();
    }
    if (processDelegate != nullptr)
        processDelegate->GameOver();
}

void ArcadeGame::DoRevenge()
{
    --lifeCount;
    RestorePlayer();
    // RestorePlayer leaves mana alone, so the gauge is filled here.
    if (powerPotion != nullptr && powerPotion->ragdoll != nullptr)
        powerPotion->ragdoll->bone->SetMana(powerPotion->ragdoll->bone->MaxMana());
}

void ArcadeGame::UseGem(GemType type)
{
    RDBone* body = playerRagdoll->bone;
    if (type == GEM_MANA_POTION) {
        body->SetMana(body->Mana() + kMostMana);
        ragdollMessage->ShowRagdollMessage(playerRagdoll, "My power is back", kShowTime, 0.0f);
        arcade::PlaySound("potiondrink");
    } else if (type == GEM_X2_SCORE) {
        levelScore->spotsPerFighter = 2;
        ragdollMessage->ShowRagdollMessage(playerRagdoll, "I will level up faster", kShowTime, 0.0f);
        // Counts down from the last gem and removes just one match, so further gems of the same
        // kind remain. With an empty list the test fails at once and the unsigned index is never
        // used.
        for (size_t i = gems.size(); i-- > 0;) {
            if (gems[i].type == GEM_X2_SCORE) {
                gems.erase(gems.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
}

void ArcadeGame::UpdatePotion()
{
    powerPotion->PowerPotionUpdate(Touches());
    if (powerPotion->blastValue > 0.0f)
        powerPotion->DecayBlast();
    powerPotion->TeleportUpdate(Touches());
}

void ArcadeGame::StartSlowMotion(float from, float duration)
{
    // A non-zero id means an easing is still running; a second one would send competing speeds
    // through ActionStateChange. DidFinishAction clears the id, which allows the next.
    if (slowMotionTween != 0)
        return;
    ActionItemDef def;
    def.curve = hud::kEaseIn;
    def.power = hud::kFourth;
    def.startValue = from;
    def.endValue = gameSpeed;
    def.duration = duration;
    slowMotionTween = actionManager->InterpolateValue(def, this);
}

void ArcadeGame::DidFinishAction(int id)
{
    // Idle timers hold 0, so an id of 0 would otherwise match one that isn't running.
    if (id == 0)
        return;
    if (id == slowMotionTween) {
        slowMotionTween = 0;
    } else if (id == beginSoundTimer) {
        beginSoundTimer = 0;
        arcade::PlaySound("begin");
    }
}

void ArcadeGame::ActionStateChange(int id, float value)
{
    if (id != 0 && id == slowMotionTween && processDelegate != nullptr)
        processDelegate->ChangeGameSpeed(value);
}

// Changes the settings in memory only; the coins reach the file when something else saves them.
void ArcadeGame::TakeCoin(int value)
{
    if (Setting* setting = Saved())
        setting->coin += value;
}

void ArcadeGame::DidScore(int value)
{
    Setting* setting = Saved();
    if (setting == nullptr)
        return;
    setting->score += value;
    // Reaching the target exactly isn't enough; it has to be passed. One call raises the level at
    // most once, and any surplus stays for the next call.
    if (setting->score <= setting->targetScore)
        return;
    const int level = setting->level;
    setting->level = level + 1;
    // Must come before the new target is set, since the old one is what was paid. At level 3 with
    // a target of 6000, a score of 6500 leaves 500 toward level 4.
    setting->score -= setting->targetScore;
    // `level` is still the old level: 3 gives 4 * 5 / 2 = 10, a target of 10000. From an old level
    // of 23 the cap of 300 holds it at 300000.
    setting->targetScore = std::min((level + 1) * (level + 2) / 2, 300) * 1000;
    Save(setting);
    // Sent after saving; the refill, the boost and the speech bubble wait for GrantLevel.
    magicBolt->LevelBolt(playerRagdoll);
}

void ArcadeGame::LostViewDidShow()
{
    // Saving already here keeps the record even if the player never takes the offer.
    KeepRecord();
    // No gems while the revive offer is up.
    hud::SetGemButtonEnabled(processDelegate, false);
    if (processDelegate != nullptr)
        processDelegate->GameLost();
}

void ArcadeGame::LostViewDidHide() { hud::SetGemButtonEnabled(processDelegate, true); }

void ArcadeGame::DidRevive() { magicBolt->LifeBolt(playerRagdoll); }

void ArcadeGame::GrantLife(Ragdoll* /*fighter*/)
{
    RestorePlayer();
    powerPotion->ragdoll->bone->SetMana(powerPotion->ragdoll->bone->MaxMana());
    PowerUp();
    ragdollMessage->ShowRagdollMessage(playerRagdoll, "I'm back", kShowTime, 0.0f);
    // Copies the lives of the revive offer, not this class's own `lifeCount`.
    infoDisplayer->playerInfo->lifeCount = lostView->lifeCount;
    float length = ReviveSlowMotion();
    // The length is passed as the address of a local variable, so receivers may read it only while
    // the call lasts.
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr)
        GAME_CONTEXT->notification->PostNotification(NOTIFICATION_SLOW_MOTION, &length);
}

void ArcadeGame::GrantLevel(Ragdoll* /*fighter*/)
{
    Setting* setting = Saved();
    const int level = setting != nullptr ? setting->level : 0;
    RDBone* body = playerRagdoll->bone;
    RestorePlayer();
    body->ResetMana(990.0f + 10.0f * static_cast<float>(level));
    powerPotion->ragdoll->bone->SetMana(powerPotion->ragdoll->bone->MaxMana());
    PowerUp();
    const std::string line = "I reach level " + std::to_string(level);
    ragdollMessage->ShowRagdollMessage(playerRagdoll, line.c_str(), kShowTime, 0.0f);
    arcade::PlaySound("level_up");
}

float ArcadeGame::ActionBarOpacity() const { return hud::ActionBarOpacity(processDelegate); }

void ArcadeGame::DrawBolts(GameGraphic* graphic)
{
    if (magicBolt == nullptr)
        return;
    for (size_t i = magicBolt->bolts.size(); i-- > 0;)
        magicBolt->bolts[i]->PreDraw(graphic);
}

void ArcadeGame::DrawPlayerHud(GameGraphic* graphic)
{
    infoDisplayer->Draw(graphic);
    botPointer->Draw(graphic, ragdollWorld->Ragdolls().ToVector());
}

void ArcadeGame::CoverWhileLost()
{
    // The stronger of two values wins: a fade of 0.3 with the action bar at 0.5 gives a cover of
    // 0.5. While the offer is hidden the cover is left untouched.
    if (lostView->isShown && battleScene != nullptr && battleScene->filmCover != nullptr)
        battleScene->filmCover->opacity = std::max(lostView->fadeValue, 1.0f - ActionBarOpacity());
}

void ArcadeGame::Draw(GameGraphic* graphic)
{
    if (lostView == nullptr)
        return;
    const float opacity = ActionBarOpacity();
    graphic->PushColor();
    if (opacity > 0.00001f) {
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, opacity));
        lostView->Draw(graphic);
    }
    graphic->PopColor();
}

void ArcadeGame::DrawHighScore(GameGraphic* graphic, char const* text, float height, float gap)
{
    hud::ScreenSpace screen;
    // Half of the caller's opacity, so the record fades along with whatever is set outside. The
    // push and pop keep the colours used here from leaking out.
    const float a = 0.5f * graphic->color.a;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a));
    highScoreBlink->Draw(graphic, false);
    GameSprite* sprite = highScoreBlink->sprite.get();
    // Sprite positions are centres, so half the height leads to the lower edge: a sprite at 40
    // that is 6 high, with a gap of 2, puts the text at 35.
    const b2Vec2 at(sprite->position.x, sprite->position.y - (sprite->size.y / 2.0f + gap));
    graphic->text.SetFont("comic_sans.ttf");
    graphic->text.SetFontSize(height);
    // The white copy goes first and slightly down and left, so the red text drawn over it gets a
    // light edge.
    graphic->DrawString(text, b2Vec2(at.x - 0.2f, at.y - 0.1f), 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER,
                        false, false, false);
    graphic->SetColor(GameColor(0.8f, 0.0f, 0.0f, a));
    graphic->DrawString(text, at, 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, false, false, false);
    graphic->PopColor();
}

void ArcadeGame::CelebrateRecord()
{
    // The blinking starts even without a scene; only the firework and the message need one.
    highScoreBlink->StartBlink();
    if (battleScene != nullptr) {
        battleScene->SpawFirework(true);
        battleScene->AddMessage("New Record", 6.0f, GameColor(0.7f, 0.5f, 0.0f, 1.0f), MessageX(), 0.0f, 60.0f, 180.0f);
    }
}
