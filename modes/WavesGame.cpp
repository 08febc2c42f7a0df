/*
 * Plays waves without end. InitProcess restores the saved wave, GenerateBots fills the roster from
 * waveNumber, and a cleared roster leads to NewWave, which counts up, saves and fills the roster
 * again. The skip gem takes a longer path to the same place: GoToWave empties the field and starts
 * a timer, and when that runs out DidFinishAction steps waveNumber back by one and calls NewWave.
 * The saved list is reached through WaveList, which also works without a setting.
 */
#include "modes/WavesGame.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Config.h"
#include "app/data/SceneryMapTable.h"
#include "app/data/Setting.h"
#include "app/ui/GameActionManager.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/RDControl.h"
#include "scene/BattleScene.h"
#include "scene/space/ShipController.h"
#include "widgets/BotFace.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// A wave not played yet on a campaign map.
constexpr int kFirstRunWave = 1;
constexpr int kHardcoreBonus = 20;
// The skip gem goes at least this far.
constexpr int kLowestSkip = 3;
constexpr float kVanishGap = 12.0f;

}  // namespace

// Gives back a usable list in every case, so callers index it without a check. With no setting it
// is a static one-entry list, reset on each call, so a wave written there is forgotten by the next
// call.
std::vector<int>& WavesGame::WaveList(size_t& index)
{
    static std::vector<int> none;
    Setting* setting = Saved();
    if (setting == nullptr) {
        none.assign(1, kFirstRunWave);
        index = 0;
        return none;
    }
    // A damaged or old save may hold fewer entries than there are campaign maps.
    const size_t maps =
        CONFIG != nullptr ? std::max<size_t>(1, CONFIG->maps.size()) : static_cast<size_t>(kSceneryMapCount);
    // The list only grows: entries already saved keep their wave and the added ones start at 1.
    if (setting->waveModeScores.size() < maps)
        setting->waveModeScores.resize(maps, kFirstRunWave);
    // An index past the end is held to the last entry instead of reading outside the list.
    index = std::min(static_cast<size_t>(CampaignIndex()), setting->waveModeScores.size() - 1);
    return setting->waveModeScores;
}

int WavesGame::SavedWave()
{
    size_t index = 0;
    std::vector<int>& list = WaveList(index);
    return std::max(kFirstRunWave, list[index]);
}

// Wave 1 gives level 0 and wave 5 gives 12, or 32 in hardcore.
int WavesGame::WaveBotLevel(int wave, bool hardcore) { return 3 * wave - 3 + (hardcore ? kHardcoreBonus : 0); }

void WavesGame::InitProcess()
{
    // GenerateBots and ShowOpening read waveNumber, so it is set ahead of the common start.
    waveNumber = SavedWave();
    CampaignGame::InitProcess();
}

std::vector<GemInfo> WavesGame::GetGems()
{
    return {{GEM_HEALTH_POTION, 5}, {GEM_MANA_POTION, 3}, {GEM_CUSTOM, 0}};
}

void WavesGame::GenerateBots()
{
    Setting* setting = Saved();
    const bool hardcore = setting != nullptr && setting->selectedSpeedMode == 1;
    FillRoster(MapRoster(false, 0), WaveBotLevel(waveNumber, hardcore));
}

void WavesGame::ShowOpening()
{
    const float x = MessageX();
    battleScene->AddMessage("Be Ready", 5.0f, GameColor(0.0f, 0.0f, 0.5f, 1.0f), x, 3.0f, 60.0f, 120.0f);
    const std::string wave = "Wave " + std::to_string(waveNumber);
    battleScene->AddMessage(wave.c_str(), 6.0f, GameColor(0.1f, 0.5f, 0.5f, 1.0f), x, 3.0f, 150.0f, 180.0f);
}

void WavesGame::NewWave()
{
    killCount = 0;
    waveNumber += 1;
    size_t index = 0;
    // The call on the left fills in the index used between the brackets; C++17 evaluates it first.
    WaveList(index)[index] = waveNumber;
    if (Setting* setting = Saved())
        setting->Save("setting.dat");
    GenerateBots();
    if (battleScene != nullptr) {
        battleScene->ClearAllMessage(0.0f);
        const std::string wave = "Wave " + std::to_string(waveNumber);
        battleScene->AddMessage(wave.c_str(), 6.0f, GameColor(0.1f, 0.5f, 0.5f, 1.0f), MessageX(), 3.0f, 180.0f,
                                240.0f);
        battleScene->StopFloating();
    }
    RestartSpawnTimer(kNewWaveSpawnDelay);
}

void WavesGame::GoToWave(int wave)
{
    // Set at once, so the bar shows the target wave while the jump is still running.
    waveNumber = wave;
    if (battleScene != nullptr) {
        battleScene->StopFloating();
        battleScene->SpeedUp(4.0f, 60.0f);
    }
    if (actionManager != nullptr) {
        // A second jump replaces the timer of the first, so NewWave runs once and not twice.
        actionManager->StopAction(goToWaveTimer);
        goToWaveTimer = RealTimer(kJumpTime);
    }
    if (ragdollWorld != nullptr) {
        // Everyone but the player vanishes, one after another.
        const OwnedView<Ragdoll> fighters = ragdollWorld->Ragdolls();
        for (size_t i = 0; i < fighters.size(); ++i) {
            Ragdoll* fighter = fighters[i];
            if (fighter == playerRagdoll || fighter == nullptr || fighter->bone == nullptr)
                continue;
            if (fighter->controlEnabled) {
                fighter->controlEnabled = false;
                fighter->bone->DisableAllAction();
                if (fighter->control != nullptr)
                    fighter->control->Reset();
            }
            fighter->bone->Kill();
            fighter->dyingCountdown = true;
            // The vanishing is staggered by place in the list: 0 gets -2, 1 gets 10, 2 gets 22.
            // The skipped player still counts as a place.
            fighter->dyingTime = kVanishGap * static_cast<float>(i) - 2.0f;
        }
    }
    if (shipController != nullptr)
        shipController->RagdollJumpOut();
    // Stays empty until NewWave fills it at the end of the jump.
    roster.clear();
    StopBossMusic();
}

void WavesGame::RosterCleared()
{
    if (battleScene != nullptr)
        battleScene->SpawFirework(true);
    NewWave();
}

void WavesGame::DidFinishAction(int id)
{
    // goToWaveTimer is 0 while no jump runs, so an id of 0 must not count as a match.
    if (id != 0 && id == goToWaveTimer) {
        // IgnoresRemovals reads this, so the jump has to be over before the new wave is set up.
        goToWaveTimer = 0;
        // NewWave counts it up again and saves it.
        waveNumber -= 1;
        if (battleScene != nullptr)
            battleScene->SpawFirework(true);
        NewWave();
        return;
    }
    CampaignGame::DidFinishAction(id);
}

void WavesGame::GameOver()
{
    CampaignGame::GameOver();
    ShowGameOver(5.0f);
}

void WavesGame::UseGem(GemType type)
{
    if (type == GEM_SKIP) {
        const int wave = SavedWave();
        // Saved waves 1 to 3 lead to wave 3; from 4 on the jump goes to the saved wave itself, 9
        // to 9.
        GoToWave(wave < 4 ? kLowestSkip : wave);
    } else if (type == GEM_CUSTOM) {
        // Rebuilt from nothing, so using the gem again adds no duplicates. If no saved bot is
        // flagged the list stays empty and ApplyCustomSkin leaves the faces alone.
        customBots.clear();
        if (Setting* setting = Saved()) {
            for (auto it = setting->customBots.rbegin(); it != setting->customBots.rend(); ++it) {
                if (it->flag)
                    customBots.push_back(*it);
            }
        }
    } else {
        CampaignGame::UseGem(type);
    }
}

void WavesGame::ApplyCustomSkin(Ragdoll* fighter)
{
    if (customBots.empty() || fighter == nullptr)
        return;
    // A random pick for each fighter, so a face may come up more than once. The empty check above
    // also keeps the remainder from dividing by zero.
    CustomBot const& bot = customBots[static_cast<size_t>(std::rand()) % customBots.size()];
    BotFace::ApplyFace(fighter->skin.get(), bot);
}

void WavesGame::DrawProcess(GameGraphic* graphic)
{
    const std::string label = "wave - " + std::to_string(waveNumber);
    DrawBar(graphic, WORLD_HEIGHT / 2.0f - 3.2f, 1.0f, label.c_str());
}
