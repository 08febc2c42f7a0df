#include "app/data/GameLoader.h"
#include "app/data/Setting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/support/TestFiles.h"
#include "save_test_support.h"

namespace {

using savetest::PlainText;
using savetest::ReadFile;
using savetest::Scrambled;
using savetest::WriteFile;

// Parses a plain (unscrambled) text the way Load does after unscrambling.
void ParseText(Setting& s, std::string text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    std::vector<char*> lines;
    GameLoader::ParseLines(buffer.data(), lines);
    s.ParseSaveData(lines);
}

// A setting with a value in every field, each different from the initial one.
Setting FilledSetting() {
    Setting s;
    s.idfaCode = 2;
    s.rateCode = -3;
    s.soundOn = true;
    s.musicOn = true;
    s.speed = 1.125f;
    s.zoom = 1.33333f;
    s.shakingEffect = true;
    s.backgrounds = {0, 1, 2, 1, 0, 2, 1, 1};
    s.level = 17;
    s.score = 123456;
    s.targetScore = 2000000000;
    s.coin = 98765;
    s.gem = 42;
    s.weapons = {3, 1, 7, 12};
    s.equipWeapons = {3, 0, 7};
    s.selectedSpeedMode = 1;
    s.selectedGame = 4;
    s.selectedMap = 6;
    s.selectedSkin = 25;
    s.selectedSkinExt = 3;
    s.selectedBodyColor = 11;
    s.selectedFaceColor = 12;
    s.selectedEyeColor = 13;
    s.selectedClothes = 9;
    s.customSkins = {1, 2, 3};
    s.customBots = {{3, 0, true}, {25, 2, false}};
    s.storyModeScores = {3, 2, 1};
    s.waveModeScores = {10, 20};
    s.waveModeScore = 31;
    s.gunModeScore = 32;
    s.meteorModeScore = 33;
    s.storyModeScoresNormal = {1};
    s.waveModeScoresNormal = {5, 6};
    s.waveModeScoreNormal = 34;
    s.gunModeScoreNormal = 35;
    s.meteorModeScoreNormal = 36;
    s.storyModeScoresHardcore = {-1, 0};
    s.waveModeScoresHardcore = {7};
    s.waveModeScoreHardcore = 37;
    s.gunModeScoreHardcore = 38;
    s.meteorModeScoreHardcore = INT_MIN;
    return s;
}

bool SameBots(std::vector<CustomBot> const& a, std::vector<CustomBot> const& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].skinType != b[i].skinType || a[i].skinNumber != b[i].skinNumber || a[i].flag != b[i].flag)
            return false;
    }
    return true;
}

void ExpectSameSaved(Setting const& a, Setting const& b) {
    EXPECT_EQ(a.idfaCode, b.idfaCode);
    EXPECT_EQ(a.rateCode, b.rateCode);
    EXPECT_EQ(a.soundOn, b.soundOn);
    EXPECT_EQ(a.musicOn, b.musicOn);
    EXPECT_FLOAT_EQ(a.speed, b.speed);
    EXPECT_FLOAT_EQ(a.zoom, b.zoom);
    EXPECT_EQ(a.shakingEffect, b.shakingEffect);
    EXPECT_EQ(a.backgrounds, b.backgrounds);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.targetScore, b.targetScore);
    EXPECT_EQ(a.coin, b.coin);
    EXPECT_EQ(a.gem, b.gem);
    EXPECT_EQ(a.weapons, b.weapons);
    EXPECT_EQ(a.equipWeapons, b.equipWeapons);
    EXPECT_EQ(a.selectedSpeedMode, b.selectedSpeedMode);
    EXPECT_EQ(a.selectedGame, b.selectedGame);
    EXPECT_EQ(a.selectedMap, b.selectedMap);
    EXPECT_EQ(a.selectedSkin, b.selectedSkin);
    EXPECT_EQ(a.selectedSkinExt, b.selectedSkinExt);
    EXPECT_EQ(a.selectedBodyColor, b.selectedBodyColor);
    EXPECT_EQ(a.selectedFaceColor, b.selectedFaceColor);
    EXPECT_EQ(a.selectedEyeColor, b.selectedEyeColor);
    EXPECT_EQ(a.selectedClothes, b.selectedClothes);
    EXPECT_EQ(a.customSkins, b.customSkins);
    EXPECT_TRUE(SameBots(a.customBots, b.customBots));
    EXPECT_EQ(a.storyModeScores, b.storyModeScores);
    EXPECT_EQ(a.waveModeScores, b.waveModeScores);
    EXPECT_EQ(a.waveModeScore, b.waveModeScore);
    EXPECT_EQ(a.gunModeScore, b.gunModeScore);
    EXPECT_EQ(a.meteorModeScore, b.meteorModeScore);
    EXPECT_EQ(a.storyModeScoresNormal, b.storyModeScoresNormal);
    EXPECT_EQ(a.waveModeScoresNormal, b.waveModeScoresNormal);
    EXPECT_EQ(a.waveModeScoreNormal, b.waveModeScoreNormal);
    EXPECT_EQ(a.gunModeScoreNormal, b.gunModeScoreNormal);
    EXPECT_EQ(a.meteorModeScoreNormal, b.meteorModeScoreNormal);
    EXPECT_EQ(a.storyModeScoresHardcore, b.storyModeScoresHardcore);
    EXPECT_EQ(a.waveModeScoresHardcore, b.waveModeScoresHardcore);
    EXPECT_EQ(a.waveModeScoreHardcore, b.waveModeScoreHardcore);
    EXPECT_EQ(a.gunModeScoreHardcore, b.gunModeScoreHardcore);
    EXPECT_EQ(a.meteorModeScoreHardcore, b.meteorModeScoreHardcore);
}

// The save file in a fresh writable directory of its own.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override { platform::FileSystem::SetWritablePath(dir.Path()); }
    std::string FilePath() const { return dir.Path() + "setting.dat"; }
    // The temporary file this process writes a save through.
    std::string TempPath() const { return FilePath() + ".tmp." + std::to_string(getpid()); }

    testsupport::ScopedTempDir dir;
};

// ---- format -------------------------------------------------------------------------

TEST(SaveFormat, FreshSettingWritesEveryKeyInOrder) {
    Setting s;
    const std::string expected =
        "_version:9\n_idfaCode:0\n_rateCode:0\n_soundOn:0\n_musicOn:0\n_speed:0\n_zoom:0\n"
        "_shakingEffect:0\n_backgrounds:\n_level:0\n_score:0\n_targetScore:0\n_coin:0\n_gem:0\n"
        "_weapons:\n_equipWeapons:\n_selectedSpeedMode:0\n_selectedGame:0\n_selectedMap:0\n"
        "_selectedSkin:0\n_selectedSkinExt:0\n_selectedBodyColor:0\n_selectedFaceColor:0\n"
        "_selectedEyeColor:0\n_selectedClothes:0\n_customSkins:\n_customBots:\n_storyModeScores:\n"
        "_waveModeScores:\n_waveModeScore:0\n_gunModeScore:0\n_meteorModeScore:0\n"
        "_storyModeScores_normal:\n_waveModeScores_normal:\n_waveModeScore_normal:0\n"
        "_gunModeScore_normal:0\n_meteorModeScore_normal:0\n_storyModeScores_hardcore:\n"
        "_waveModeScores_hardcore:\n_waveModeScore_hardcore:0\n_gunModeScore_hardcore:0\n"
        "_meteorModeScore_hardcore:0\n";
    EXPECT_EQ(PlainText(s), expected);
}

TEST(SaveFormat, ValuesAreWrittenAsTheFileExpects) {
    Setting s = FilledSetting();
    const std::string text = PlainText(s);
    const char* lines[] = {
        "\n_soundOn:1\n", "\n_speed:1.125\n", "\n_zoom:1.33333\n", "\n_backgrounds:0,1,2,1,0,2,1,1\n",
        "\n_customBots:3,0,1,25,2,0\n", "\n_rateCode:-3\n", "\n_meteorModeScore_hardcore:-2147483648\n",
        "\n_targetScore:2000000000\n",
    };
    for (const char* line : lines) EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(SaveFormat, FloatsHaveSixSignificantDigitsWithoutTrailingZeros) {
    const std::pair<float, const char*> cases[] = {
        {1.0f, "1"},          {1.5f, "1.5"},   {0.0f, "0"},         {-2.25f, "-2.25"},
        {123456.7f, "123457"}, {1e7f, "1e+07"}, {0.0001f, "0.0001"}, {3.14159265f, "3.14159"},
    };
    for (auto const& c : cases) {
        std::ostringstream out;
        GameSetting::AppendDataIs(out, "_speed", c.first);
        EXPECT_EQ(out.str(), std::string("_speed:") + c.second + "\n");
    }
}

TEST(SaveFormat, ScrambleNeverMakesAZeroByteAndUndoesExactly) {
    std::string all;
    for (int c = 1; c < 128; ++c) all += static_cast<char>(c);
    all += all;  // every ASCII byte at an even and at an odd position
    std::string s = Scrambled(all);
    for (size_t i = 0; i < s.size(); ++i) ASSERT_NE(s[i], '\0') << i;
    EXPECT_NE(s, all);
    GameSetting::Unscramble(&s[0], s.size());
    EXPECT_EQ(s, all);
}

// ---- parsing --------------------------------------------------------------------------

// A plain text parsed into a setting that held level 1, coin 50 and weapons {4} before.
struct ParseCase {
    const char* name;
    const char* text;
    std::function<void(Setting const&)> check;
};

Setting Prepared() {
    Setting s;
    s.level = 1;
    s.coin = 50;
    s.weapons = {4};
    s.speed = 2.0f;
    return s;
}

void ExpectUntouched(Setting const& s) {
    EXPECT_TRUE(s.invalid);
    EXPECT_FALSE(s.upgraded);
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.coin, 50);
    EXPECT_EQ(s.weapons, (std::vector<int>{4}));
    EXPECT_EQ(s.speed, 2.0f);
    EXPECT_EQ(s.version, 9);
}

const ParseCase kParseCases[] = {
    {"last_occurrence_wins", "_version:9\n_level:3\n_level:7\n",
     [](Setting const& s) {
         EXPECT_FALSE(s.invalid);
         EXPECT_EQ(s.level, 7);
     }},
    {"missing_scalar_becomes_zero", "_version:9\n_level:3\n",
     [](Setting const& s) {
         EXPECT_EQ(s.coin, 0);
         EXPECT_EQ(s.speed, 0.0f);
     }},
    {"empty_list_value_keeps_the_list", "_version:9\n_weapons:\n",
     [](Setting const& s) { EXPECT_EQ(s.weapons, (std::vector<int>{4})); }},
    {"list_values_are_appended", "_version:9\n_weapons:1,5,9\n",
     [](Setting const& s) { EXPECT_EQ(s.weapons, (std::vector<int>{4, 1, 5, 9})); }},
    {"duplicated_list_adds_the_later_line_first", "_version:9\n_weapons:1,2\n_weapons:3\n",
     [](Setting const& s) { EXPECT_EQ(s.weapons, (std::vector<int>{4, 3, 1, 2})); }},
    {"empty_lines_are_skipped", "_version:9\n\n\n_level:5\n\n_coin:6\n",
     [](Setting const& s) {
         EXPECT_EQ(s.level, 5);
         EXPECT_EQ(s.coin, 6);
     }},
    {"windows_line_ends", "_version:9\r\n_level:5\r\n_weapons:2\r\n",
     [](Setting const& s) {
         EXPECT_EQ(s.level, 5);
         EXPECT_EQ(s.weapons, (std::vector<int>{4, 2}));
     }},
    {"version_3_is_rejected", "_version:3\n_level:8\n", ExpectUntouched},
    {"version_without_value_is_rejected", "_version\n_level:8\n", ExpectUntouched},
    {"version_empty_value_is_rejected", "_version:\n_level:8\n", ExpectUntouched},
    {"first_line_not_version", "_level:8\n_version:9\n", ExpectUntouched},
    {"only_line_breaks", "\n\n\r\n", ExpectUntouched},
    {"garbage_first_line", "\x01\x7f garbage ::: \n_level:8\n", ExpectUntouched},
    {"version_4_is_read_and_marked_upgraded", "_version:4\n_level:8\n",
     [](Setting const& s) {
         EXPECT_FALSE(s.invalid);
         EXPECT_TRUE(s.upgraded);
         EXPECT_EQ(s.oldVersion, 4);
         EXPECT_EQ(s.level, 8);
         EXPECT_EQ(s.version, 9);
     }},
    {"newer_version_is_read_without_upgrade", "_version:12\n_level:8\n",
     [](Setting const& s) {
         EXPECT_FALSE(s.invalid);
         EXPECT_FALSE(s.upgraded);
         EXPECT_EQ(s.version, 9);
     }},
    {"version_row_later_in_the_file_is_not_taken", "_version:9\n_version:0\n_level:2\n",
     [](Setting const& s) {
         EXPECT_EQ(s.version, 9);
         EXPECT_EQ(s.level, 2);
     }},
    {"line_without_colon_reads_as_zero", "_version:9\n_level\n_soundOn\n",
     [](Setting const& s) {
         EXPECT_EQ(s.level, 0);
         EXPECT_FALSE(s.soundOn);
     }},
    {"value_ends_at_the_next_colon", "_version:9\n_level:5:7\n_weapons:1,2:3\n",
     [](Setting const& s) {
         EXPECT_EQ(s.level, 5);
         EXPECT_EQ(s.weapons, (std::vector<int>{4, 1, 2}));
     }},
    {"bool_is_true_only_for_1", "_version:9\n_soundOn:2\n_musicOn:1\n_shakingEffect:-1\n",
     [](Setting const& s) {
         EXPECT_FALSE(s.soundOn);
         EXPECT_TRUE(s.musicOn);
         EXPECT_FALSE(s.shakingEffect);
     }},
    {"numbers_out_of_range_are_clamped",
     "_version:9\n_coin:99999999999999999999\n_gem:-99999999999\n_speed:1e999\n_zoom:-1e60\n",
     [](Setting const& s) {
         EXPECT_EQ(s.coin, INT_MAX);
         EXPECT_EQ(s.gem, INT_MIN);
         EXPECT_EQ(s.speed, FLT_MAX);
         EXPECT_EQ(s.zoom, -FLT_MAX);
     }},
    {"numbers_read_their_leading_part", "_version:9\n_coin:12abc\n_gem: +7\n_speed:2.5x\n_zoom:abc\n",
     [](Setting const& s) {
         EXPECT_EQ(s.coin, 12);
         EXPECT_EQ(s.gem, 7);
         EXPECT_EQ(s.speed, 2.5f);
         EXPECT_EQ(s.zoom, 0.0f);
     }},
    {"non_numbers_for_floats_become_zero_or_clamped", "_version:9\n_speed:nan\n_zoom:inf\n",
     [](Setting const& s) {
         EXPECT_EQ(s.speed, 0.0f);
         EXPECT_EQ(s.zoom, FLT_MAX);
     }},
    {"tiny_float_becomes_zero", "_version:9\n_speed:1e-999\n",
     [](Setting const& s) { EXPECT_EQ(s.speed, 0.0f); }},
    {"custom_bots_read_as_triples", "_version:9\n_customBots:3,0,1,25,2,0\n",
     [](Setting const& s) {
         EXPECT_TRUE(SameBots(s.customBots, {{3, 0, true}, {25, 2, false}}));
     }},
    {"custom_bots_drop_an_incomplete_triple", "_version:9\n_customBots:3,0,1,25,2\n",
     [](Setting const& s) { EXPECT_TRUE(SameBots(s.customBots, {{3, 0, true}})); }},
    {"custom_bots_of_two_rows_later_first", "_version:9\n_customBots:1,0,1,2\n_customBots:5,6,0\n",
     [](Setting const& s) { EXPECT_TRUE(SameBots(s.customBots, {{5, 6, false}, {1, 0, true}})); }},
    {"unknown_keys_are_ignored", "_version:9\n_nothing:5\n_level:3\n",
     [](Setting const& s) { EXPECT_EQ(s.level, 3); }},
};

class SaveParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SaveParseTest, Parse) {
    Setting s = Prepared();
    ParseText(s, GetParam().text);
    GetParam().check(s);
}

INSTANTIATE_TEST_SUITE_P(Rules, SaveParseTest, ::testing::ValuesIn(kParseCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(SaveParse, ParseLinesSplitsInPlace) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"\n\n\na\n\n\nb\n\n", {"a", "b"}},
        {"\r\n", {}},
        {"", {}},
        {"a\r\r\nb", {"a\r", "b"}},  // only one "\r" ending a line is cut
    };
    for (auto const& c : cases) {
        std::string copy = c.first;
        std::vector<char> buffer(copy.begin(), copy.end());
        buffer.push_back('\0');
        std::vector<char*> lines;
        GameLoader::ParseLines(buffer.data(), lines);
        std::vector<std::string> got(lines.begin(), lines.end());
        EXPECT_EQ(got, c.second) << '"' << c.first << '"';
    }
}

// ---- files ----------------------------------------------------------------------------

TEST_F(SaveFileTest, RoundTripKeepsEveryKey) {
    Setting saved = FilledSetting();
    ASSERT_TRUE(saved.Save("setting.dat"));
    Setting loaded;
    loaded.Load("setting.dat");
    EXPECT_FALSE(loaded.invalid);
    EXPECT_FALSE(loaded.upgraded);
    ExpectSameSaved(saved, loaded);
    EXPECT_FALSE(platform::FileSystem::Exists(TempPath()));
}

TEST_F(SaveFileTest, TheFileHoldsTheScrambledText) {
    Setting s = FilledSetting();
    ASSERT_TRUE(s.Save("setting.dat"));
    const std::string bytes = ReadFile(FilePath());
    const std::string plain = PlainText(s);
    EXPECT_EQ(bytes, Scrambled(plain));
    EXPECT_EQ(bytes.find("_version"), std::string::npos);
    EXPECT_EQ(bytes.find('\0'), std::string::npos);
}

TEST_F(SaveFileTest, HandMadeFileWithLineBreakBytesInItsScrambledFormLoads) {
    // Plain bytes 0xDD and 0xB7 scramble to 0x0A at even and odd positions, 0xE0 and 0xBA to
    // 0x0D: the raw file is full of line-break bytes that are not line breaks of the text.
    // (An older version, whose files are read without the current version's strict check.)
    std::string plain = "_version:8\n_junk:";
    for (int i = 0; i < 8; ++i) plain += (plain.size() % 2 == 0) ? "\xdd" : "\xb7";
    for (int i = 0; i < 8; ++i) plain += (plain.size() % 2 == 0) ? "\xe0" : "\xba";
    plain += "\n_level:12\n_speed:0.875\n_weapons:2,3\n";
    const std::string file = Scrambled(plain);
    ASSERT_NE(file.find('\n'), std::string::npos);
    ASSERT_NE(file.find('\r'), std::string::npos);
    WriteFile(FilePath(), file);
    Setting s;
    s.Load("setting.dat");
    EXPECT_FALSE(s.invalid);
    EXPECT_EQ(s.level, 12);
    EXPECT_EQ(s.speed, 0.875f);
    EXPECT_EQ(s.weapons, (std::vector<int>{2, 3}));
}

TEST_F(SaveFileTest, MissingOrEmptyFileChangesNothing) {
    Setting s = Prepared();
    s.Load("setting.dat");
    ExpectUntouched(s);
    WriteFile(FilePath(), "");
    s.Load("setting.dat");
    ExpectUntouched(s);
}

TEST_F(SaveFileTest, DamagedFilesLoadWithoutHarmAndTheNextSaveIsGood) {
    Setting good = FilledSetting();
    const std::string full = Scrambled(PlainText(good));
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919 + 13) & 0xff);
    const std::pair<const char*, std::string> files[] = {
        {"truncated_mid_line", full.substr(0, full.size() / 2)},
        {"truncated_in_version", full.substr(0, 5)},
        {"garbage", garbage},
        {"unscrambled_text", PlainText(good)},
        {"old_version", Scrambled("_version:3\n_level:40\n")},
        {"zero_byte_early", Scrambled("_version:9\n_level:4") + std::string(1, '\0') + "junk"},
    };
    for (auto const& f : files) {
        WriteFile(FilePath(), f.second);
        Setting s;
        s.Load("setting.dat");
        EXPECT_EQ(s.version, 9) << f.first;
        if (s.invalid) {
            EXPECT_EQ(s.level, 0) << f.first;
        }
        ASSERT_TRUE(s.Save("setting.dat")) << f.first;
        Setting again;
        again.Load("setting.dat");
        EXPECT_FALSE(again.invalid) << f.first << ": the save after a damaged load is readable";
        EXPECT_EQ(again.level, s.level) << f.first;
    }
}

TEST_F(SaveFileTest, TruncatedOlderVersionFileKeepsTheKeysBeforeTheCut) {
    Setting good = FilledSetting();
    std::string plain = PlainText(good);
    plain = "_version:8" + plain.substr(plain.find('\n'), plain.find("_coin:") - plain.find('\n'));
    WriteFile(FilePath(), Scrambled(plain));
    Setting s;
    s.Load("setting.dat");
    EXPECT_FALSE(s.invalid);
    EXPECT_EQ(s.level, 17);
    EXPECT_EQ(s.score, 123456);
    EXPECT_EQ(s.coin, 0);
    EXPECT_TRUE(s.weapons.empty());
}

TEST_F(SaveFileTest, FailedWriteKeepsTheOldFile) {
    Setting first = FilledSetting();
    ASSERT_TRUE(first.Save("setting.dat"));
    const std::string before = ReadFile(FilePath());

    // A folder in the way of the temporary file makes the write fail.
    ASSERT_EQ(mkdir(TempPath().c_str(), 0755), 0);
    Setting second;
    second.level = 99;
    EXPECT_FALSE(second.Save("setting.dat"));
    EXPECT_EQ(ReadFile(FilePath()), before);
    Setting loaded;
    loaded.Load("setting.dat");
    EXPECT_EQ(loaded.level, 17);

    ASSERT_EQ(rmdir(TempPath().c_str()), 0);
    EXPECT_TRUE(second.Save("setting.dat"));
    Setting after;
    after.Load("setting.dat");
    EXPECT_EQ(after.level, 99);
}

TEST_F(SaveFileTest, WriteErrorOnAFullDiskKeepsTheOldFile) {
    // The temporary file leads to a device that is always full: opening works, writing fails.
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP();
    Setting first = FilledSetting();
    ASSERT_TRUE(first.Save("setting.dat"));
    const std::string before = ReadFile(FilePath());
    ASSERT_EQ(symlink("/dev/full", TempPath().c_str()), 0);
    Setting second;
    second.level = 99;
    EXPECT_FALSE(second.Save("setting.dat"));
    struct stat info;
    ASSERT_EQ(lstat(FilePath().c_str(), &info), 0);
    ASSERT_TRUE(S_ISREG(info.st_mode)) << "the old file was replaced";
    EXPECT_EQ(ReadFile(FilePath()), before);
}

TEST_F(SaveFileTest, MissingWritableFolderFailsWithoutWriting) {
    platform::FileSystem::SetWritablePath(dir.Path());
    Setting s = FilledSetting();
    EXPECT_FALSE(s.Save("no_such_folder/setting.dat"));
    struct stat info;
    EXPECT_NE(stat((dir.Path() + "no_such_folder").c_str(), &info), 0) << "nothing was made";
}

TEST_F(SaveFileTest, ReadFullContentEndsAtTheFirstZeroByte) {
    const std::pair<std::string, const char*> cases[] = {
        {"abc\ndef", "abc\ndef"},
        {std::string("ab\0cd", 5), "ab"},
        {std::string("\0abc", 4), nullptr},
        {"", nullptr},
    };
    for (auto const& c : cases) {
        WriteFile(dir.Path() + "file.txt", c.first);
        std::unique_ptr<char[]> text(GameLoader::ReadFullContentOfFile((dir.Path() + "file.txt").c_str()));
        if (c.second == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text.get(), c.second);
        }
    }
    EXPECT_EQ(GameLoader::ReadFullContentOfFile((dir.Path() + "missing.txt").c_str()), nullptr);
    EXPECT_EQ(GameLoader::ReadFullContentOfFile(nullptr), nullptr);
}

// A locale that writes "1,5" for 1.5 and groups thousands with ".".
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(SaveFileTest, ACommaDecimalLocaleDoesNotChangeTheFile) {
    Setting s = FilledSetting();
    const std::string classic = PlainText(s);
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const std::string localised = PlainText(s);
    const bool saved = s.Save("setting.dat");
    Setting loaded;
    loaded.Load("setting.dat");
    std::ostringstream direct;
    GameSetting::AppendDataIs(direct, "_speed", 1.5f);
    std::locale::global(previous);

    EXPECT_EQ(localised, classic);
    EXPECT_TRUE(saved);
    EXPECT_EQ(loaded.speed, 1.125f);
    EXPECT_EQ(loaded.score, 123456);
    EXPECT_EQ(direct.str(), "_speed:1.5\n");
}

}  // namespace
