#include "app/data/DefaultSetting.h"

#include "app/data/Config.h"
#include "app/data/SceneryMapTable.h"
#include "app/data/Setting.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kFirstRunCoins = 500;
constexpr int kFirstRunGems = 50;
constexpr int kFirstRunTargetScore = 1000;
constexpr int kFirstRunWave = 1;
constexpr int kFirstRunGunScore = 10;
constexpr int kFirstRunMeteorSeconds = 30;
// Palette indexes: a light grey stickman with black eyes.
constexpr int kFirstRunBodyColor = 8;
constexpr int kFirstRunFaceColor = 8;
constexpr int kFirstRunEyeColor = 24;
// The loadout a new player fights with (weapon types; 0 an empty slot).
const std::vector<int> kFirstRunLoadout = {15, 24, 0};
// Experience for the next level is capped at this many thousands.
constexpr int64_t kTargetScoreCap = 300;
// A story entry is 0 (not won) or 1 + stars, at most 3 stars.
constexpr int kBestStoryEntry = 4;

// The title menu offers the modes 0 to 5; the campaign maps run from the scenery table's first
// row to its last.
constexpr int kLastOfferedGame = 5;
constexpr int kFirstCampaignMap = kSceneryMapRows[0].id;
constexpr int kLastCampaignMap = kSceneryMapRows[kSceneryMapCount - 1].id;
constexpr int kLastSpeedMode = 1;

int StoryLength(Config const& config) { return config.stepsPerMap * static_cast<int>(config.maps.size()); }

void AppendBackgrounds(std::vector<int>& list, Config const& config)
{
    for (int map : config.maps)
        list.push_back(DefaultBackground(map));
}

void FirstRun(Setting& s, Config const& config)
{
    const size_t maps = config.maps.size();
    const size_t story = static_cast<size_t>(StoryLength(config));
    s.soundOn = true;
    s.musicOn = true;
    s.speed = Setting::kFirstRunSpeed;
    s.zoom = Setting::kFirstRunZoom;
    s.shakingEffect = true;
    AppendBackgrounds(s.backgrounds, config);
    s.score = 1;
    s.targetScore = kFirstRunTargetScore;
    s.coin = kFirstRunCoins;
    s.gem = kFirstRunGems;
    s.equipWeapons.insert(s.equipWeapons.end(), kFirstRunLoadout.begin(), kFirstRunLoadout.end());
    s.selectedSpeedMode = 0;
    s.selectedGame = 0;
    s.selectedMap = kFirstCampaignMap;
    s.selectedSkin = 0;
    s.selectedBodyColor = kFirstRunBodyColor;
    s.selectedFaceColor = kFirstRunFaceColor;
    s.selectedEyeColor = kFirstRunEyeColor;
    s.selectedClothes = 0;
    CustomBot bot;
    bot.flag = true;
    s.customBots.push_back(bot);
    for (std::vector<int>* list : {&s.storyModeScores, &s.storyModeScoresNormal, &s.storyModeScoresHardcore})
        list->insert(list->end(), story, 0);
    for (std::vector<int>* list : {&s.waveModeScores, &s.waveModeScoresNormal, &s.waveModeScoresHardcore})
        list->insert(list->end(), maps, kFirstRunWave);
    for (int* wave : {&s.waveModeScore, &s.waveModeScoreNormal, &s.waveModeScoreHardcore})
        *wave = kFirstRunWave;
    for (int* gun : {&s.gunModeScore, &s.gunModeScoreNormal, &s.gunModeScoreHardcore})
        *gun = kFirstRunGunScore;
    for (int* meteor : {&s.meteorModeScore, &s.meteorModeScoreNormal, &s.meteorModeScoreHardcore})
        *meteor = kFirstRunMeteorSeconds;
}

// Versions 4 and 5 knew neither the story cycles nor the backgrounds: the story list is
// rebuilt from the player's level, the selection moves to the story's first map.
void UpgradeFrom5(Setting& s, Config const& config)
{
    int64_t level = 0;
    if (s.oldVersion == 4) {
        s.level = 1;
        s.score = 1;
        s.targetScore = kFirstRunTargetScore;
        level = 1;
    } else {
        level = std::max(0, s.level);
    }
    // 64 bits: a level near the int limit must not overflow the triangle number.
    s.targetScore = static_cast<int>(std::min(level * (level + 1) / 2, kTargetScoreCap) * kFirstRunTargetScore);
    const int64_t cycles = s.oldVersion == 4 ? 0 : std::min<int64_t>((level - 1) / 10 + 1, kBestStoryEntry);
    s.storyModeScores.clear();
    for (int stage = 0; stage < config.stepsPerMap; ++stage) {
        const int64_t left = cycles - stage;
        const int entry = left <= 0 ? 0 : static_cast<int>(std::min<int64_t>(left + 1, kBestStoryEntry));
        s.storyModeScores.insert(s.storyModeScores.end(), config.maps.size(), entry);
    }
    s.selectedGame = kLastOfferedGame;
    s.selectedMap = kFirstCampaignMap;
    AppendBackgrounds(s.backgrounds, config);
    s.equipWeapons.clear();
    s.waveModeScore = kFirstRunWave;
    s.gunModeScore = kFirstRunGunScore;
    s.meteorModeScore = kFirstRunMeteorSeconds;
}

// Version 6 had one difficulty: its records become the normal difficulty's.
void UpgradeFrom6(Setting& s)
{
    s.shakingEffect = true;
    s.selectedSpeedMode = 0;
    s.rateCode = 2;
    s.speed = Setting::kFirstRunSpeed;
    s.storyModeScoresNormal = s.storyModeScores;
    s.waveModeScoreNormal = s.waveModeScore;
    s.gunModeScoreNormal = s.gunModeScore;
    s.meteorModeScoreNormal = s.meteorModeScore;
}

// Version 7 kept one wave record: every map starts from it.
void UpgradeFrom7(Setting& s, Config const& config)
{
    const size_t maps = config.maps.size();
    s.waveModeScores.insert(s.waveModeScores.end(), maps, s.waveModeScore);
    s.waveModeScoresNormal.insert(s.waveModeScoresNormal.end(), maps, s.waveModeScoreNormal);
    s.waveModeScoresHardcore.insert(s.waveModeScoresHardcore.end(), maps, s.waveModeScoreHardcore);
}

// Version 8 had no hardcore records: they start afresh and the normal ones become active.
void UpgradeFrom8(Setting& s, Config const& config)
{
    s.storyModeScoresHardcore.insert(s.storyModeScoresHardcore.end(), static_cast<size_t>(StoryLength(config)), 0);
    // Set, not appended: a version 7 file already got one entry per map from its single
    // hardcore record (0 when the file had none), which a new player never sees.
    s.waveModeScoresHardcore.assign(config.maps.size(), kFirstRunWave);
    s.selectedSpeedMode = 0;
    s.waveModeScoreHardcore = kFirstRunWave;
    s.gunModeScoreHardcore = kFirstRunGunScore;
    s.meteorModeScoreHardcore = kFirstRunMeteorSeconds;
    s.storyModeScores = s.storyModeScoresNormal;
    s.waveModeScores = s.waveModeScoresNormal;
    s.waveModeScore = s.waveModeScoreNormal;
    s.gunModeScore = s.gunModeScoreNormal;
    s.meteorModeScore = s.meteorModeScoreNormal;
    s.backgrounds.clear();
    AppendBackgrounds(s.backgrounds, config);
}

// A list is cut to `length` or padded with `fill(position)`.
template <typename Fill>
void Normalise(std::vector<int>& list, size_t length, Fill fill)
{
    if (list.size() > length)
        list.resize(length);
    while (list.size() < length)
        list.push_back(fill(list.size()));
}

// A valid file may still hold lists of any length (a missing key stays empty, a repeated one
// is read twice) and selections no menu offers; the readers index the lists by level and map.
void Normalise(Setting& s, Config const& config)
{
    const size_t story = static_cast<size_t>(std::max(0, StoryLength(config)));
    const size_t maps = config.maps.size();
    for (std::vector<int>* list : {&s.storyModeScores, &s.storyModeScoresNormal, &s.storyModeScoresHardcore})
        Normalise(*list, story, [](size_t) { return 0; });
    for (std::vector<int>* list : {&s.waveModeScores, &s.waveModeScoresNormal, &s.waveModeScoresHardcore})
        Normalise(*list, maps, [](size_t) { return kFirstRunWave; });
    Normalise(s.backgrounds, maps, [&config](size_t i) { return DefaultBackground(config.maps[i]); });
    if (s.selectedGame < 0 || s.selectedGame > kLastOfferedGame)
        s.selectedGame = 0;
    if (s.selectedMap < kFirstCampaignMap || s.selectedMap > kLastCampaignMap)
        s.selectedMap = kFirstCampaignMap;
    if (s.selectedSpeedMode < 0 || s.selectedSpeedMode > kLastSpeedMode)
        s.selectedSpeedMode = 0;
}

}  // namespace

int DefaultBackground(int map) { return std::max(0, SceneryMapPlace(map)); }

void InitDefaultSetting(Setting& setting, Config const& config)
{
    if (setting.invalid) {
        FirstRun(setting, config);
    } else if (setting.upgraded) {
        // Each step brings one older layout a version further; a file runs every step from
        // the first that applies to it.
        const int v = setting.oldVersion;
        if (v <= 5)
            UpgradeFrom5(setting, config);
        if (v <= 6)
            UpgradeFrom6(setting);
        if (v <= 7)
            UpgradeFrom7(setting, config);
        if (v <= 8)
            UpgradeFrom8(setting, config);
    }
    setting.shakingEffect = true;
    setting.speed = Setting::kFirstRunSpeed;
    Normalise(setting, config);
}
