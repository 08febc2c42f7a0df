/*
 * Plays one stage of a story map, built on the campaign mode's hooks. GenerateBots fills the
 * roster for the stage and difficulty, and EnemyFell counts kills until they equal the wave size,
 * which marks the level as won. WinTheGame records the result and then shows one star for each
 * life left. Scores sit in the saved settings in a flat list indexed by MapItem, stored as stars
 * plus one so that 0 means never cleared.
 */
#include "modes/StoryGame.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/data/Config.h"
#include "app/data/Setting.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "modes/GameProcessDelegate.h"
#include "modes/shared/LostView.h"
#include "modes/shared/WeaponBag.h"
#include "scene/BattleScene.h"
#include "scene/SceneMessage.h"
#include "scene/SpaceMessage.h"
#include "widgets/HudSupport.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr int kDefaultStages = 5;
constexpr int kDefaultMaps = 8;
// Bot levels by stage 1 to 5, normal and hardcore.
constexpr int kStageLevels[kDefaultStages][2] = {{0, 20}, {10, 30}, {20, 40}, {30, 50}, {50, 70}};
// Rate requests come at a first clear for a player who never answered one, or who asked to
// be asked again on the last map.
constexpr int kNeverAsked = 0;
constexpr int kAskOnLastMap = 2;
constexpr int kLastMap = 11;
constexpr float kStarWidth = 5.0f;
constexpr float kStarGap = 7.0f;

int Stages() { return CONFIG != nullptr && CONFIG->stepsPerMap > 0 ? CONFIG->stepsPerMap : kDefaultStages; }
int Maps() { return CONFIG != nullptr && !CONFIG->maps.empty() ? static_cast<int>(CONFIG->maps.size()) : kDefaultMaps; }

}  // namespace

// An out-of-range level is pulled in: 0 becomes stage 1, and one beyond the last becomes the last.
StoryGame::StoryGame(int level) : stage(std::max(1, std::min(Stages(), level))) {}

// Clamps to the table's five rows, whatever number of stages is configured: stage 3 on hardcore
// gives 40, and a stage 7 would use the last row.
int StoryGame::StageBotLevel(int stage, bool hardcore)
{
    const int i = std::max(1, std::min(kDefaultStages, stage)) - 1;
    return kStageLevels[i][hardcore ? 1 : 0];
}

// Stages are laid out one after another: with 8 maps, stage 2 and campaign index 3 give 8 + 3 =
// 11.
int StoryGame::MapItem() const { return (stage - 1) * Maps() + CampaignIndex(); }

std::vector<int>& StoryGame::ScoreList()
{
    // Stands in when there is no setting, so callers always get a list they can write to; what
    // lands in it is not saved.
    static std::vector<int> none;
    Setting* setting = Saved();
    std::vector<int>& list = setting != nullptr ? setting->storyModeScores : none;
    // A damaged or old save may hold fewer entries than there are map items.
    const size_t items = static_cast<size_t>(Stages() * Maps());
    // Only ever grows the list, so existing scores keep their places and the new entries read as
    // not cleared.
    if (list.size() < items)
        list.resize(items, 0);
    return list;
}

void StoryGame::InitProcess()
{
    CampaignGame::InitProcess();
    Refresh();
}

std::vector<GemInfo> StoryGame::GetGems() { return {{GEM_HEALTH_POTION, 5}, {GEM_MANA_POTION, 3}}; }

void StoryGame::UseGem(GemType type)
{
    if (type != GEM_SKIP && type != GEM_CUSTOM)
        CampaignGame::UseGem(type);
}

void StoryGame::GenerateBots()
{
    Setting* setting = Saved();
    const bool hardcore = setting != nullptr && setting->selectedSpeedMode == 1;
    FillRoster(MapRoster(true, stage), StageBotLevel(stage, hardcore));
    // Must restart with the roster, since winning depends on this count meeting the wave size
    // exactly.
    killCount = 0;
}

void StoryGame::ShowOpening()
{
    const float x = MessageX();
    battleScene->AddMessage("On The Warrior Path", 5.0f, GameColor(0.0f, 0.0f, 0.5f, 1.0f), x, 3.0f, 60.0f, 120.0f);
    battleScene->AddMessage("FIGHT", 6.0f, GameColor(0.1f, 0.5f, 0.5f, 1.0f), x, 3.0f, 150.0f, 180.0f);
}

void StoryGame::PlayerFell()
{
    // Skips the campaign's handling of a fall, so a late blow cannot turn a finished win into a
    // loss.
    if (killCount == waveSize) {
        // The level is won: the player stays on its feet.
        RDBone* body = playerRagdoll->bone;
        body->RestoreHealth(1.0f);
        return;
    }
    CampaignGame::PlayerFell();
}

void StoryGame::EnemyFell(Ragdoll* victim)
{
    RDBone* player = playerRagdoll != nullptr ? playerRagdoll->bone : nullptr;
    if (player != nullptr && player->Health() <= 0.0f) {
        // The player is dead: no bot dies until the revive offer decides.
        victim->bone->SetHealth(1.0f);
        return;
    }
    ++killCount;
    // The exact comparison lets the code below run once, on the last kill.
    if (killCount != waveSize)
        return;
    won = true;
    StopBossMusic();
    if (PlayerInBattleWorld()) {
        Play("boss_death");
        StartSlowDown();
    }
}

void StoryGame::WinTheGame()
{
    // Comes before the scene check, so the result is recorded even without a scene to celebrate
    // in.
    UpdateModeScore();
    const int stars = lostView != nullptr ? std::max(0, lostView->lifeCount) : 0;
    if (battleScene == nullptr)
        return;
    const float x = MessageX();
    battleScene->ClearAllMessage(300.0f);
    battleScene->AddMessage("CONGRATULATIONS", 6.0f, GameColor(0.7f, 0.5f, 0.0f, 1.0f), x, stars >= 1 ? 7.0f : 4.0f,
                            120.0f, 180.0f);
    FloatAfterLastSpaceMessage();
    KeepLastSceneMessage();
    // Taken after the title was added, as the stars hang 6 units below it.
    const b2Vec2 bottom = battleScene->GetLastMessageBottom();
    const GameColor gold(0.9f, 0.9f, 0.3f, 1.0f);
    for (int k = 0; k < stars; ++k) {
        std::unique_ptr<GameSprite> star(WidgetSupport::MakeSprite("game_images/map/star"));
        hud::FitWidth(star.get(), kStarWidth);
        // Centres the row under the title; the 2 is the space between stars, 7 minus 5. Three
        // stars land at -7, 0 and 7 from the middle, a single one at 0.
        star->position.Set(bottom.x + kStarWidth / 2.0f - (kStarGap * static_cast<float>(stars) - 2.0f) / 2.0f +
                               kStarGap * static_cast<float>(k),
                           bottom.y - 6.0f);
        if (battleScene->IsSpaceMap()) {
            battleScene->spaceMessages->items.push_back(std::make_unique<SpaceMessageImage>(std::move(star), gold));
        } else {
            battleScene->sceneMessages->items.push_back(std::make_unique<SceneMessageImage>(
                std::move(star), gold, 150.0f + 15.0f * static_cast<float>(k), 300.0f));
        }
        if (!battleScene->sceneMessages->items.empty()) {
            battleScene->sceneMessages->items.back()->Blink();
            battleScene->sceneMessages->items.back()->KeepShowing();
        }
    }
    if (battleScene != nullptr)
        battleScene->SpawFirework(true);
    if (processDelegate != nullptr)
        processDelegate->GameEnd();
}

void StoryGame::UpdateModeScore()
{
    std::vector<int>& scores = ScoreList();
    const size_t item = static_cast<size_t>(MapItem());
    const int before = item < scores.size() ? scores[item] : 0;
    const int stars = lostView != nullptr ? std::max(0, lostView->lifeCount) : 0;
    // Keeps the better result. With 3 stored (two stars), a win with three stars writes 4 and one
    // with a single star changes nothing. A first clear without stars writes 1.
    if (item < scores.size() && stars >= before)
        scores[item] = stars + 1;
    Setting* setting = Saved();
    if (setting == nullptr)
        return;
    const bool ask = setting->rateCode == kNeverAsked ||
                     (setting->rateCode == kAskOnLastMap && battleScene != nullptr && battleScene->nextMap == kLastMap);
    // Uses the score read before the update above; the stored one is no longer 0 after a first
    // clear.
    if (before == 0 && ask && GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr)
        GAME_CONTEXT->notification->PostNotification(NOTIFICATION_RATE_REQUEST, nullptr);
    setting->Save("setting.dat");
}

void StoryGame::GameOver()
{
    CampaignGame::GameOver();
    ShowGameOver(6.0f);
}

void StoryGame::DrawProcess(GameGraphic* graphic)
{
    // Grows with the stage: stage 2 of 5 gives 0.7 and the last one 1.
    const float scale = 0.5f + 0.5f * static_cast<float>(stage) / static_cast<float>(Stages());
    DrawBar(graphic, WORLD_HEIGHT / 2.0f - 2.5f, scale, nullptr);
}

float StoryGame::KillCounterY() const { return WORLD_HEIGHT / 2.0f - 4.5f; }
