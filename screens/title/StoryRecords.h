#pragma once

#include <vector>

class Config;

// The rules over the story records ("_storyModeScores": one entry per level, 5 cycles of the
// 8 campaign maps; 0 not won, n >= 1 won with n - 1 stars) that the title menu, its map strip
// and its progress bar share. Every reader takes a list of any length: a short list only
// shortens the counts.
class StoryRecords {
public:
    // The player's records of the running difficulty; an empty list without save data.
    static std::vector<int> const& Scores();
    // Entry i, or 0 outside the list.
    static int Score(std::vector<int> const& scores, int i);

    // The share of levels won in a row from the first: leading entries above 0 over all
    // entries, 0 for an empty list.
    static float Ratio(std::vector<int> const& scores);
    // The stars of the levels won in a row from the first.
    static int StarsSum(std::vector<int> const& scores);
    // Whether level i is open: the first level always, any other once the one before it is won.
    static bool IsOpen(std::vector<int> const& scores, int i);
    // The completed cycles: the first cycle whose last level is not won, or the number of
    // cycles when every one is complete.
    static int Rank(std::vector<int> const& scores, Config const& config);
    // Every star of every level: cycles x maps x stars per map.
    static int AllStars(Config const& config);
    // CONFIG, or the stock configuration before the main screen made it.
    static Config const& CurrentConfig();
};
