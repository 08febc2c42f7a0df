#pragma once

#include <ostream>
#include <vector>

#include "app/data/CustomBot.h"
#include "app/data/GameSetting.h"

// The whole persistent state of the player, saved as "setting.dat". One exists for the
// run, owned by the GameContext; every part reads and changes the fields in place and
// saves after each confirmed change.
class Setting : public GameSetting {
public:
    // The format this build writes; older files are read and marked as upgraded.
    static constexpr int kSaveVersion = 9;
    // Files below this version are not read at all.
    static constexpr int kOldestReadableVersion = 4;

    Setting() = default;

    // "_version:9" first, then one line per key in the order of the fields below.
    char* GetSaveData() override;
    // Reads a file's lines; a first line that is not "_version:" with at least 4 sets
    // invalid and changes nothing else. Scalars take their last occurrence and become
    // 0 when missing; lists and custom bots append to what they hold.
    void ParseSaveData(std::vector<char*>& lines) override;

    // The "_customBots" line: each bot as skinType,skinNumber,flag, all joined by ",".
    static void AppendDataCustomBots(std::ostream& out, char const* key, std::vector<CustomBot> const& bots);
    // Appends the complete triples of every "_customBots" row, from the last row to the
    // first; an incomplete last triple is dropped.
    static void GetValueCustomBots(char const* key, std::vector<DataRow> const& rows, std::vector<CustomBot>& bots);

    // True until a file with a valid version line was parsed; the main screen then
    // applies its defaults.
    bool invalid = true;
    // The parsed file had an older version (kept in oldVersion).
    bool upgraded = false;
    // Always kSaveVersion: never taken from a file, so a damaged file cannot make the next
    // save unreadable.
    int version = kSaveVersion;
    int oldVersion = 0;
    int idfaCode = 0;
    int rateCode = 0;
    bool soundOn = false;
    bool musicOn = false;
    float speed = 0.0f;
    float zoom = 0.0f;
    bool shakingEffect = false;
    std::vector<int> backgrounds;
    int level = 0;
    int score = 0;
    int targetScore = 0;
    int coin = 0;
    int gem = 0;
    // Pairs of weapon type and owned count.
    std::vector<int> weapons;
    // The loadout's weapon types, 0 an empty slot.
    std::vector<int> equipWeapons;
    int selectedSpeedMode = 0;
    int selectedGame = 0;
    int selectedMap = 0;
    int selectedSkin = 0;
    int selectedSkinExt = 0;
    int selectedBodyColor = 0;
    int selectedFaceColor = 0;
    int selectedEyeColor = 0;
    int selectedClothes = 0;
    std::vector<int> customSkins;
    std::vector<CustomBot> customBots;
    std::vector<int> storyModeScores;
    std::vector<int> waveModeScores;
    int waveModeScore = 0;
    int gunModeScore = 0;
    int meteorModeScore = 0;
    std::vector<int> storyModeScoresNormal;
    std::vector<int> waveModeScoresNormal;
    int waveModeScoreNormal = 0;
    int gunModeScoreNormal = 0;
    int meteorModeScoreNormal = 0;
    std::vector<int> storyModeScoresHardcore;
    std::vector<int> waveModeScoresHardcore;
    int waveModeScoreHardcore = 0;
    int gunModeScoreHardcore = 0;
    int meteorModeScoreHardcore = 0;

    // The ranges the settings menu offers, and what stands for a value outside them.
    static constexpr float kMinZoom = 0.8f;
    static constexpr float kMaxZoom = 1.4f;
    static constexpr float kFirstRunZoom = 1.1f;
    static constexpr float kMinSpeed = 0.75f;
    static constexpr float kMaxSpeed = 1.25f;
    static constexpr float kFirstRunSpeed = 1.0f;

    // What the game can use of each list, the most a load keeps. The store lists every custom
    // head the player made and the bot picker holds kMaxCustomBots bots; no other list has
    // more entries than the game has maps, levels or weapons.
    static constexpr size_t kMaxCustomSkins = 200;
    static constexpr size_t kMaxCustomBots = 8;
    static constexpr size_t kMaxListLength = 256;

protected:
    // A text of the current version must be exactly what GetSaveData writes: every key once,
    // each with a value of its type, and a line break at the end. Older versions wrote other
    // keys and are read as they stand; newer ones are refused rather than saved over.
    std::string FindDamage(std::string const& text) const override;
    // A zoom or speed of 0 or no number becomes its first-run value, one outside the menu's
    // range is clamped to it; negative coins, gems and levels become 0. Lists are cut to what
    // the game can use (kMax...), custom skins listed twice kept once.
    void RepairValues() override;
};
