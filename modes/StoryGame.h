#pragma once

#include "modes/CampaignGame.h"

#include <vector>

// A story level: one fixed set of bots on a campaign map at a stage, normal bots first and
// the boss set last. Killing them all wins; the revive offer's lives left are the stars, and
// the best result is saved per map item. Once the level is won the player cannot die, and
// once the player is dead the bots cannot.
class StoryGame : public CampaignGame {
public:
    // Stages 1 to the configuration's stages per map (a stage outside is held to them).
    explicit StoryGame(int stage);

    void InitProcess() override;
    // Health for 5 gems, mana for 3.
    std::vector<GemInfo> GetGems() override;
    void GameOver() override;
    // The custom bots and the wave skip mean nothing here.
    void UseGem(GemType type) override;
    // The result saved, the congratulation with a star per life left, the Next button.
    void WinTheGame() override;
    // Keeps the better of the saved and this clear's result and saves; asks for a rating at
    // an item's first clear.
    void UpdateModeScore();

    // The map item of this map at this stage in the saved story list: stage-major.
    int MapItem() const;
    // The bot level of a stage, normal and hardcore.
    static int StageBotLevel(int stage, bool hardcore);

    int stage = 1;
    bool won = false;

    // The roster of this wave or level, levelled.
    void GenerateBots() override;

protected:
    void ShowOpening() override;
    void PlayerFell() override;
    void EnemyFell(Ragdoll* victim) override;
    void RosterCleared() override { WinTheGame(); }
    void DrawProcess(GameGraphic* graphic) override;
    float KillCounterY() const override;
    bool PulsesInBossPhase() const override { return !won; }

private:
    // The saved list padded to every map at every stage.
    std::vector<int>& ScoreList();
};
