// What a start makes of the save file it finds: first-run values for none, each older layout
// upgraded to the current one, and damaged lists and selections brought into shape.
#include "app/data/Config.h"
#include "app/data/DefaultSetting.h"
#include "app/data/Setting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/support/TestFiles.h"
#include "save_test_support.h"

namespace {

// Each pair is a length and the value repeated that often: {{8, 4}, {16, 0}} gives eight 4s and
// then sixteen 0s, 24 entries.
std::vector<int> Repeat(std::vector<std::pair<int, int>> const& runs)
{
    std::vector<int> out;
    for (auto const& run : runs)
        out.insert(out.end(), static_cast<size_t>(run.first), run.second);
    return out;
}

const std::vector<int> kBackgrounds = {0, 1, 2, 3, 4, 5, 6, 7};
const std::vector<int> kNoStory = Repeat({{40, 0}});
const std::vector<int> kFirstWaves = Repeat({{8, 1}});

class SaveDefaultsTest : public ::testing::Test {
protected:
    // The writable path belongs to the whole process, so the old one is kept here and given back
    // in the destructor, whose body runs before dir is destroyed.
    SaveDefaultsTest() : savedWritable(platform::FileSystem::WritablePath())
    {
        platform::FileSystem::SetWritablePath(dir.Path());
    }
    ~SaveDefaultsTest() override { platform::FileSystem::SetWritablePath(savedWritable); }

    // The setting a start makes of a save file with this plain text ("" for no file).
    Setting Start(std::string const& text)
    {
        // An empty text writes nothing and leaves whatever file is there, which matters to a test
        // that calls this more than once.
        if (!text.empty())
            savetest::WriteFile(dir.Path() + "setting.dat", savetest::Scrambled(text));
        Setting s;
        // The order matters: Load reads what the file holds, and InitDefaultSetting then fills in,
        // upgrades or repairs according to it.
        s.Load("setting.dat");
        InitDefaultSetting(s, Config());
        return s;
    }

    testsupport::ScopedTempDir dir;
    std::string savedWritable;
};

// Also expected of files too old or without a leading version line, so any value from such a file,
// like its level 12 or coin 9, must be gone.
void ExpectFirstRun(Setting const& s)
{
    EXPECT_TRUE(s.soundOn);
    EXPECT_TRUE(s.musicOn);
    EXPECT_FLOAT_EQ(s.speed, 1.0f);
    EXPECT_FLOAT_EQ(s.zoom, 1.1f);
    EXPECT_TRUE(s.shakingEffect);
    EXPECT_EQ(s.backgrounds, kBackgrounds);
    EXPECT_EQ(s.level, 0);
    EXPECT_EQ(s.score, 1);
    EXPECT_EQ(s.targetScore, 1000);
    EXPECT_EQ(s.coin, 500);
    EXPECT_EQ(s.gem, 50);
    EXPECT_TRUE(s.weapons.empty());
    EXPECT_EQ(s.equipWeapons, (std::vector<int>{15, 24, 0}));
    EXPECT_EQ(s.selectedGame, 0);
    EXPECT_EQ(s.selectedMap, 4);
    EXPECT_EQ(s.selectedBodyColor, 8);
    EXPECT_EQ(s.selectedFaceColor, 8);
    EXPECT_EQ(s.selectedEyeColor, 24);
    ASSERT_EQ(s.customBots.size(), 1u);
    EXPECT_EQ(s.customBots[0].skinType, 0);
    EXPECT_EQ(s.customBots[0].skinNumber, 0);
    EXPECT_TRUE(s.customBots[0].flag);
    for (auto* list : {&s.storyModeScores, &s.storyModeScoresNormal, &s.storyModeScoresHardcore})
        EXPECT_EQ(*list, kNoStory);
    for (auto* list : {&s.waveModeScores, &s.waveModeScoresNormal, &s.waveModeScoresHardcore})
        EXPECT_EQ(*list, kFirstWaves);
    for (int v : {s.waveModeScore, s.waveModeScoreNormal, s.waveModeScoreHardcore})
        EXPECT_EQ(v, 1);
    for (int v : {s.gunModeScore, s.gunModeScoreNormal, s.gunModeScoreHardcore})
        EXPECT_EQ(v, 10);
    for (int v : {s.meteorModeScore, s.meteorModeScoreNormal, s.meteorModeScoreHardcore})
        EXPECT_EQ(v, 30);
}

// After any upgrade the hardcore records are a new player's and the active ones the normal.
void ExpectUpgradedRecords(Setting const& s)
{
    EXPECT_EQ(s.storyModeScoresHardcore, kNoStory);
    EXPECT_EQ(s.waveModeScoresHardcore, kFirstWaves);
    // The active lists and scores mirror the normal difficulty, so a file's own active value gives
    // way where the two differ.
    EXPECT_EQ(s.storyModeScores, s.storyModeScoresNormal);
    EXPECT_EQ(s.waveModeScores, s.waveModeScoresNormal);
    EXPECT_EQ(s.waveModeScore, s.waveModeScoreNormal);
    EXPECT_EQ(s.gunModeScore, s.gunModeScoreNormal);
    EXPECT_EQ(s.meteorModeScore, s.meteorModeScoreNormal);
    EXPECT_EQ(s.waveModeScoreHardcore, 1);
    EXPECT_EQ(s.gunModeScoreHardcore, 10);
    EXPECT_EQ(s.meteorModeScoreHardcore, 30);
    // Versions 6 and 8 below carry 1 for this, and version 6 also a speed of 1.2 and shaking off,
    // to show that the reset overrides the file.
    EXPECT_EQ(s.selectedSpeedMode, 0);
    EXPECT_EQ(s.backgrounds, kBackgrounds);
    EXPECT_TRUE(s.shakingEffect);
    EXPECT_FLOAT_EQ(s.speed, 1.0f);
}

struct SaveCase {
    const char* name;
    std::string text;  // the file's plain text; "" for no file
    std::function<void(Setting const&)> expect;
};

TEST_F(SaveDefaultsTest, EachSaveFileGivesItsSettings)
{
    // The rows name only the keys they are about: an older layout loads with keys missing, while a
    // file of the current version would count as damaged.
    const std::vector<SaveCase> cases = {
        {"no file", "", ExpectFirstRun},
        {"version 3 counts as new", "_version:3\n_level:12\n_coin:9\n", ExpectFirstRun},
        {"no version line counts as new", "_level:12\n_version:9\n", ExpectFirstRun},
        {"version 4: a fresh story at level 1",
         "_version:4\n_level:7\n_score:80\n_coin:320\n_zoom:1.2\n_storyModeScores:3,3,3\n_equipWeapons:15,0\n",
         [](Setting const& s) {
             // Level 7, score 80 and the three story scores of the file are dropped, while its
             // coins and zoom survive.
             EXPECT_EQ(s.level, 1);
             EXPECT_EQ(s.score, 1);
             EXPECT_EQ(s.targetScore, 1000);
             EXPECT_EQ(s.storyModeScores, kNoStory);
             EXPECT_EQ(s.selectedGame, 5);
             EXPECT_EQ(s.selectedMap, 4);
             EXPECT_TRUE(s.equipWeapons.empty());
             // The file has no rate code; the upgrade sets 2 here and in place of the 1 of version
             // 6, but version 7 keeps its 1.
             EXPECT_EQ(s.rateCode, 2);
             EXPECT_EQ(s.coin, 320);
             EXPECT_FLOAT_EQ(s.zoom, 1.2f);
             EXPECT_EQ(s.waveModeScores, kFirstWaves);
             EXPECT_EQ(s.gunModeScore, 10);
             EXPECT_EQ(s.meteorModeScore, 30);
             ExpectUpgradedRecords(s);
         }},
        {"version 5 at level 23: the story rebuilt from the level",
         "_version:5\n_level:23\n_targetScore:5\n_selectedGame:2\n_selectedMap:9\n_waveModeScore:7\n",
         [](Setting const& s) {
             EXPECT_EQ(s.level, 23);
             // 276000 is 500 x 23 x 24; the same product gives 1000 at level 1. The 5 in the file
             // is not used.
             EXPECT_EQ(s.targetScore, 276000);
             // Scores go by blocks of eight levels. 23 / 8 is 2, so block 2, counted from 0, gets
             // 2, the block before it 3, the first one 4 and the two after it 0.
             EXPECT_EQ(s.storyModeScores, Repeat({{8, 4}, {8, 3}, {8, 2}, {16, 0}}));
             EXPECT_EQ(s.selectedGame, 5);
             EXPECT_EQ(s.selectedMap, 4);
             // The old single wave record does not survive: every map starts at wave 1.
             EXPECT_EQ(s.waveModeScores, kFirstWaves);
             ExpectUpgradedRecords(s);
         }},
        {"version 5 at a huge level: capped, no overflow", "_version:5\n_level:2147483647\n",
         [](Setting const& s) {
             // 2147483647 is the largest 32 bit int, so adding to it or multiplying it would
             // overflow unless it is capped first. 300000 is 500 x 24 x 25, the value of level 24.
             EXPECT_EQ(s.targetScore, 300000);
             EXPECT_EQ(s.storyModeScores, Repeat({{8, 4}, {8, 4}, {8, 3}, {8, 2}, {8, 0}}));
         }},
        {"version 6: its records become the normal difficulty's",
         "_version:6\n_level:3\n_rateCode:1\n_speed:1.2\n_shakingEffect:0\n_selectedSpeedMode:1\n"
         "_storyModeScores:2,2,1\n_waveModeScore:6\n_gunModeScore:44\n_meteorModeScore:95\n",
         [](Setting const& s) {
             EXPECT_EQ(s.rateCode, 2);
             std::vector<int> story = {2, 2, 1};
             story.resize(40, 0);
             EXPECT_EQ(s.storyModeScoresNormal, story);
             EXPECT_EQ(s.waveModeScoresNormal, Repeat({{8, 6}}));
             EXPECT_EQ(s.waveModeScoreNormal, 6);
             EXPECT_EQ(s.gunModeScoreNormal, 44);
             EXPECT_EQ(s.meteorModeScoreNormal, 95);
             ExpectUpgradedRecords(s);
         }},
        {"version 7 without a hardcore wave record: exactly 8 waves of 1",
         "_version:7\n_rateCode:1\n_waveModeScore_normal:5\n_storyModeScores_normal:4,4\n_backgrounds:3,3\n",
         [](Setting const& s) {
             EXPECT_EQ(s.rateCode, 1);
             EXPECT_EQ(s.waveModeScoresNormal, Repeat({{8, 5}}));
             EXPECT_EQ(s.waveModeScores, Repeat({{8, 5}}));
             EXPECT_EQ(s.storyModeScores[0], 4);
             ExpectUpgradedRecords(s);
         }},
        {"version 8: hardcore records added, the normal ones active",
         "_version:8\n_storyModeScores:1,1\n_storyModeScores_normal:3,2\n_waveModeScores:9,9,9,9,9,9,9,9\n"
         "_waveModeScores_normal:4,4,4,4,4,4,4,4\n_gunModeScore:1\n_gunModeScore_normal:60\n"
         "_backgrounds:7,7,7,7,7,7,7,7\n_selectedSpeedMode:1\n_coin:42\n",
         [](Setting const& s) {
             // The file's active scores are 1 and 1; the normal ones, 3 and 2, replace them, as 4
             // replaces 9 in the wave records and 60 replaces 1 in the gun score.
             EXPECT_EQ(s.storyModeScores[0], 3);
             EXPECT_EQ(s.storyModeScores[1], 2);
             EXPECT_EQ(s.waveModeScores, Repeat({{8, 4}}));
             EXPECT_EQ(s.gunModeScore, 60);
             EXPECT_EQ(s.coin, 42);
             ExpectUpgradedRecords(s);
         }},
    };
    for (SaveCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the row before left, since Start writes nothing for an empty text.
        savetest::WriteFile(dir.Path() + "setting.dat", "");
        c.expect(Start(c.text));
    }
}

// A current file is kept as it stands, except for the speed and shaking every start resets.
TEST_F(SaveDefaultsTest, ACurrentSaveOnlyHasItsSpeedAndShakingReset)
{
    Setting before;
    // Gives every list its full length first, so that the start has nothing to pad or cut.
    InitDefaultSetting(before, Config());
    before.speed = 1.25f;
    before.shakingEffect = false;
    before.level = 14;
    before.coin = 1234;
    before.rateCode = 3;
    before.selectedMap = 9;
    before.storyModeScores[17] = 3;
    before.customSkins = {3, 7};
    const Setting after = Start(savetest::PlainText(before));
    EXPECT_FLOAT_EQ(after.speed, 1.0f);
    EXPECT_TRUE(after.shakingEffect);
    // With the two reset values carried over, the texts must match in full, so any other written
    // setting that a start alters shows up, including ones not set above.
    before.speed = after.speed;
    before.shakingEffect = after.shakingEffect;
    Setting copy = after;
    EXPECT_EQ(savetest::PlainText(copy), savetest::PlainText(before));
}

// A file of the current version with lists of any length and selections no menu offers: every
// list gets the length its readers index, every selection a value the menus know.
TEST_F(SaveDefaultsTest, DamagedListsAndSelectionsAreBroughtIntoShape)
{
    Setting damaged;
    damaged.invalid = false;
    // Too short and too long lists side by side: 3 story scores grow to 40 and 80 shrink to 40, 2
    // wave records grow to 8 and 16 shrink to 8.
    damaged.storyModeScores = {2, 3, 4};
    damaged.storyModeScoresNormal = Repeat({{80, 1}});
    damaged.waveModeScores = {6, 9};
    damaged.waveModeScoresHardcore = Repeat({{16, 2}});
    damaged.backgrounds = {5};
    damaged.selectedGame = 6;
    damaged.selectedMap = 2;
    damaged.selectedSpeedMode = -1;
    Setting s = Start(savetest::PlainText(damaged));
    ASSERT_FALSE(s.invalid);
    std::vector<int> story = {2, 3, 4};
    story.resize(40, 0);
    EXPECT_EQ(s.storyModeScores, story);
    EXPECT_EQ(s.storyModeScoresNormal, Repeat({{40, 1}}));
    EXPECT_EQ(s.storyModeScoresHardcore, kNoStory);
    EXPECT_EQ(s.waveModeScores, (std::vector<int>{6, 9, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(s.waveModeScoresNormal, kFirstWaves);
    EXPECT_EQ(s.waveModeScoresHardcore, Repeat({{8, 2}}));
    // A missing place takes the default of its own index, so the 5 at place 0 stays and a second 5
    // stands at place 5.
    EXPECT_EQ(s.backgrounds, (std::vector<int>{5, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(s.selectedGame, 0);
    EXPECT_EQ(s.selectedMap, 4);
    EXPECT_EQ(s.selectedSpeedMode, 0);

    struct Selection {
        int game, map, speedMode;
        int wantGame, wantMap, wantSpeedMode;
    };
    // The first two rows hold values that are kept, the third has all three out of range. In the
    // last, game 7 and map 0 fall back while speed mode 1 stays: each selection is judged by
    // itself.
    for (Selection const& c : std::vector<Selection>{{5, 11, 1, 5, 11, 1},
                                                     {0, 4, 0, 0, 4, 0},
                                                     {-3, 12, 2, 0, 4, 0},
                                                     {7, 0, 1, 0, 4, 1}}) {
        Setting in;
        InitDefaultSetting(in, Config());
        in.selectedGame = c.game;
        in.selectedMap = c.map;
        in.selectedSpeedMode = c.speedMode;
        const Setting out = Start(savetest::PlainText(in));
        EXPECT_EQ(out.selectedGame, c.wantGame) << c.game;
        EXPECT_EQ(out.selectedMap, c.wantMap) << c.map;
        EXPECT_EQ(out.selectedSpeedMode, c.wantSpeedMode) << c.speedMode;
    }
}

}  // namespace
