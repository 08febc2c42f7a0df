/*
 * Turns the list of level scores into the counts that the belt, the bar and the stars are drawn
 * from. The functions change no records; missing save data gives an empty list, and a missing
 * CONFIG a default one.
 */
#include "screens/title/StoryRecords.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Config.h"
#include "app/data/Setting.h"

std::vector<int> const& StoryRecords::Scores()
{
    static const std::vector<int> none;
    return GAME_CONTEXT != nullptr && GAME_CONTEXT->setting != nullptr ? GAME_CONTEXT->setting->storyModeScores : none;
}

int StoryRecords::Score(std::vector<int> const& scores, int i)
{
    return i >= 0 && i < static_cast<int>(scores.size()) ? scores[static_cast<size_t>(i)] : 0;
}

float StoryRecords::Ratio(std::vector<int> const& scores)
{
    if (scores.empty())
        return 0.0f;
    size_t won = 0;
    // The first level not won ends the count: {3, 1, 0, 2} gives 2 / 4 = 0.5, and the later win
    // adds nothing.
    while (won < scores.size() && scores[won] > 0)
        ++won;
    return static_cast<float>(won) / static_cast<float>(scores.size());
}

int StoryRecords::StarsSum(std::vector<int> const& scores)
{
    int sum = 0;
    for (int score : scores) {
        if (score == 0)
            break;
        sum += score - 1;
    }
    return sum;
}

bool StoryRecords::IsOpen(std::vector<int> const& scores, int i) { return i == 0 || Score(scores, i - 1) >= 1; }

int StoryRecords::Rank(std::vector<int> const& scores, Config const& config)
{
    const int maps = static_cast<int>(config.maps.size());
    // Only the last level of a cycle is tested: with 8 maps, entries 7, 15 and so on. Entry 7 won
    // and entry 15 at 0 give rank 1.
    for (int cycle = 0; cycle < config.stepsPerMap; ++cycle)
        if (Score(scores, cycle * maps + maps - 1) == 0)
            return cycle;
    return config.stepsPerMap;
}

int StoryRecords::AllStars(Config const& config)
{
    return config.stepsPerMap * static_cast<int>(config.maps.size()) * config.starsPerMap;
}

Config const& StoryRecords::CurrentConfig()
{
    static const Config stock;
    return CONFIG != nullptr ? *CONFIG : stock;
}
