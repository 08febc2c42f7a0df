#pragma once

#include "app/data/CustomBot.h"
#include "modes/CampaignGame.h"

#include <vector>

// The endless waves mode: on the selected map one wave of bots after another, each closed
// by its boss set; a cleared wave starts the next, and the wave reached is saved per
// campaign map. The player fights at the stats of the saved level and goes on until it falls
// for good.
class WavesGame : public CampaignGame {
public:
    static constexpr float kNewWaveSpawnDelay = 300.0f;
    static constexpr float kJumpTime = 35.0f;

    // Reads the wave to fight, then the common start.
    void InitProcess() override;
    // Health for 5 gems, mana for 3, custom bots for free.
    std::vector<GemInfo> GetGems() override;
    // Saves and shows "GAME OVER".
    void GameOver() override;
    void UseGem(GemType type) override;
    void DidFinishAction(int id) override;

    // The next wave: counted, saved at once, generated and announced; its first bot after
    // kNewWaveSpawnDelay.
    void NewWave();
    // Clears the battle and starts wave `wave` after kJumpTime.
    void GoToWave(int wave);
    // The saved wave of this campaign map (the list padded to one entry per map first),
    // never below 1.
    int SavedWave();
    // The bot level of wave `wave`: 3 per wave from 0, 20 more in hardcore.
    static int WaveBotLevel(int wave, bool hardcore);

    int waveNumber = 1;
    int goToWaveTimer = 0;
    // Faces for spawned enemies, chosen by the custom-bot gem.
    std::vector<CustomBot> customBots;

    // The roster of this wave or level, levelled.
    void GenerateBots() override;

protected:
    void ShowOpening() override;
    // A cleared wave is celebrated before the next one comes.
    void RosterCleared() override;
    bool IgnoresRemovals() const override { return goToWaveTimer != 0; }
    void ApplyCustomSkin(Ragdoll* fighter) override;
    void DrawProcess(GameGraphic* graphic) override;

private:
    // The saved list padded to its length; the index of this map in it.
    std::vector<int>& WaveList(size_t& index);
};
