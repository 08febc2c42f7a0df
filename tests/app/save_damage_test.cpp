// A damaged save file never loads as valid: it is moved aside and the game goes on from the
// previous generation, or from the first-run values; and saves of two games never mix.
#include "app/data/Setting.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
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

using testsupport::FilesStartingWith;

// Two generations that differ in every kind of value.
Setting Earlier() {
    // Each value asserted after a fallback differs from Later's: level 17 against 23, coin 500
    // against 900, two weapons against four. That is how a test tells which generation was loaded.
    Setting s;
    s.level = 17;
    s.coin = 500;
    s.zoom = 1.2f;
    s.speed = 1.0f;
    s.weapons = {3, 1};
    s.customBots = {{3, 0, true}};
    return s;
}

// Rows of kDamages and other tests search for pieces of this setting's text, such as _level:23,
// _coin:900 and _customBots:3,0,1,25,2,0, so a change here must be carried over there. A bot is
// written as three numbers, its flag as 1 or 0.
Setting Later() {
    Setting s;
    s.level = 23;
    s.coin = 900;
    s.gem = 4;
    s.zoom = 1.3f;
    s.speed = 1.125f;
    s.weapons = {3, 1, 7, 2};
    s.customBots = {{3, 0, true}, {25, 2, false}};
    s.storyModeScores = {3, 2, 1};
    return s;
}

// Each test gets a folder of its own as the writable path, so the setting.dat it spoils is not
// shared with another test.
class SaveDamageTest : public ::testing::Test {
protected:
    void SetUp() override { platform::FileSystem::SetWritablePath(dir.Path()); }
    std::string FilePath() const { return dir.Path() + "setting.dat"; }
    // Saves the earlier and then the later generation: the file holds the later, ".bak" the
    // earlier one.
    void SaveTwoGenerations() {
        Setting earlier = Earlier();
        Setting later = Later();
        ASSERT_TRUE(earlier.Save("setting.dat"));
        ASSERT_TRUE(later.Save("setting.dat"));
    }

    testsupport::ScopedTempDir dir;
};

// make works on readable text; the tests scramble its result before writing it, so the damage lies
// in the contents and not in the scrambling. name also becomes part of the test's name and has to
// be unique.
struct Damage {
    const char* name;
    const char* reason;  // part of the message
    // The damaged plain text made from the later generation's text.
    std::string (*make)(std::string const& plain);
};

// Replaces the first match only. A missing piece gives npos, for which std::string::replace throws
// std::out_of_range, so a row that no longer fits the text fails loudly and does not pass an
// undamaged file on.
std::string Replace(std::string text, std::string const& from, std::string const& to) {
    return text.replace(text.find(from), from.size(), to);
}

// The flipped_bit rows each change exactly one bit: o 0x6f to O 0x4f, colon 0x3a to semicolon
// 0x3b, 3 0x33 to s 0x73, and a line break 0x0a to 0x0e. Cuts differ by where they fall: inside a
// line the file is cut short, at a line end the form is intact and only the next key is found
// missing.
const Damage kDamages[] = {
    {"cut_after_the_version_line", "lacks the key _idfaCode",
     [](std::string const& p) { return p.substr(0, p.find('\n') + 1); }},
    {"cut_mid_line", "is cut short", [](std::string const& p) { return p.substr(0, p.find("_coin:") + 3); }},
    {"cut_at_a_line_end", "lacks the key _coin", [](std::string const& p) { return p.substr(0, p.find("_coin:")); }},
    {"flipped_bit_in_a_key", "unknown key", [](std::string const& p) { return Replace(p, "_coin:", "_cOin:"); }},
    {"flipped_bit_in_a_colon", "not a key and a value", [](std::string const& p) { return Replace(p, "_gem:", "_gem;"); }},
    {"flipped_bit_in_a_number", "wrong type for _level",
     [](std::string const& p) { return Replace(p, "_level:23", "_level:2s"); }},
    {"flipped_bit_in_a_line_break", "not a key and a value",
     [](std::string const& p) { return Replace(p, "_soundOn:0\n", "_soundOn:0\x0e"); }},
    {"inserted_byte", "wrong type for _coin", [](std::string const& p) { return Replace(p, "_coin:900", "_coin:9 00"); }},
    {"inserted_line_break", "not a key and a value",
     [](std::string const& p) { return Replace(p, "_weapons:", "_weap\nons:"); }},
    {"emptied", "is empty", [](std::string const&) { return std::string(); }},
    {"left_unscrambled", "edited by hand",
     [](std::string const& p) {
         // The caller scrambles whatever comes back. Unscrambling first cancels that out, so the
         // file on disk holds the plain text.
         std::string text = p;
         GameSetting::Unscramble(&text[0], text.size());
         return text;
     }},
    {"nul_byte", "bytes the game never writes", [](std::string const& p) { return Replace(p, "_gem:4", std::string("_gem:\0", 6)); }},
    {"bool_out_of_its_type", "wrong type for _musicOn",
     [](std::string const& p) { return Replace(p, "_musicOn:0", "_musicOn:7"); }},
    {"incomplete_bot_triple", "wrong type for _customBots",
     [](std::string const& p) { return Replace(p, "_customBots:3,0,1,25,2,0", "_customBots:3,0,1,25,2"); }},
    {"repeated_rows", "repeats the key", [](std::string const& p) { return p + "_weapons:3,1\n"; }},
    {"garbage_after_the_end", "cut short or has bytes after", [](std::string const& p) { return p + "xx"; }},
    {"newer_version", "newer version of the game (10)",
     [](std::string const& p) { return Replace(p, "_version:9", "_version:10"); }},
    {"no_version_line", "does not begin with its version line",
     [](std::string const& p) { return Replace(p, "_version:9", "_versiom:9"); }},
    {"version_too_old", "too old", [](std::string const& p) { return Replace(p, "_version:9", "_version:1"); }},
    // Fifty million custom skins once kept the game from drawing its first frame for minutes.
    {"larger_than_any_save", "larger than any save",
     [](std::string const& p) {
         // 400000 times 3 characters is 1.2 million bytes. The closing 1 ends the list with a
         // number, so size is the only thing wrong with it.
         std::string many;
         for (int i = 0; i < 400000; ++i) many += "12,";
         return Replace(p, "_customSkins:", "_customSkins:" + many + "1");
     }},
};

class SaveDamageTable : public SaveDamageTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SaveDamageTable, GoesOnFromThePreviousSaveAndSaysSo) {
    SaveTwoGenerations();
    Setting later = Later();
    // Damage is applied to the later generation, so level 17 can only come from the .bak file.
    const std::string damaged = Scrambled(GetParam().make(PlainText(later)));
    WriteFile(FilePath(), damaged);

    testing::internal::CaptureStderr();
    Setting s;
    s.Load("setting.dat");
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(s.invalid);
    EXPECT_EQ(s.level, 17) << "the earlier generation";
    EXPECT_EQ(s.coin, 500);
    EXPECT_EQ(s.weapons, (std::vector<int>{3, 1}));
    EXPECT_NE(s.loadProblem.find(GetParam().reason), std::string::npos) << s.loadProblem;
    EXPECT_NE(s.loadProblem.find("the save before it"), std::string::npos) << s.loadProblem;
    EXPECT_NE(err.find(s.loadProblem), std::string::npos) << "told on stderr: " << err;

    // The damaged file is kept aside, and the sound generation is back in place.
    const std::vector<std::string> aside = FilesStartingWith(dir.Path(), "setting.dat.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(dir.Path() + aside[0]), damaged);
    // A second load finds nothing to report, which shows that the first one put the recovered
    // generation under the original name.
    Setting again;
    again.Load("setting.dat");
    EXPECT_EQ(again.loadProblem, "");
    EXPECT_EQ(again.level, 17);
}

TEST_P(SaveDamageTable, WithoutAPreviousSaveStartsAfresh) {
    Setting later = Later();
    WriteFile(FilePath(), Scrambled(GetParam().make(PlainText(later))));
    testing::internal::CaptureStderr();
    Setting s;
    s.Load("setting.dat");
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(s.invalid) << "first-run values follow";
    EXPECT_EQ(s.level, 0);
    EXPECT_TRUE(s.weapons.empty());
    EXPECT_NE(s.loadProblem.find(GetParam().reason), std::string::npos) << s.loadProblem;
    EXPECT_NE(s.loadProblem.find("first-run values"), std::string::npos) << s.loadProblem;
    EXPECT_FALSE(platform::FileSystem::Exists(FilePath())) << "moved aside, not saved over later";
}

INSTANTIATE_TEST_SUITE_P(Files, SaveDamageTable, ::testing::ValuesIn(kDamages),
                         [](testing::TestParamInfo<Damage> const& info) { return std::string(info.param.name); });

// Flips one bit at a time in the scrambled file, and each load must end in one of two ways: a
// reported problem and the earlier generation, or a valid setting that differs in one line at
// most.
TEST_F(SaveDamageTest, ABitFlipAnywhereIsCaughtOrChangesOneValueOnly) {
    SaveTwoGenerations();
    const std::string good = ReadFile(FilePath());
    Setting later = Later();
    const std::string plain = PlainText(later);
    int caught = 0;
    // One bit of every byte, a different one from byte to byte.
    for (size_t bit = 0; bit < good.size() * 8; bit += 9) {
        std::string damaged = good;
        // bit / 8 picks the byte and bit % 8 the bit in it: 9 is bit 1 of byte 1, 18 is bit 2 of
        // byte 2. The flip hits the scrambled bytes, as it would on a disk.
        damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
        WriteFile(FilePath(), damaged);
        testing::internal::CaptureStderr();
        Setting s;
        s.Load("setting.dat");
        testing::internal::GetCapturedStderr();
        if (!s.loadProblem.empty()) {
            ++caught;
            // The .bak file has to outlast each recovery, or the next caught flip would find no
            // level 17.
            ASSERT_EQ(s.level, 17) << "bit " << bit;
            // Put the later generation back for the next flip.
            WriteFile(FilePath(), good);
            for (std::string const& name : FilesStartingWith(dir.Path(), "setting.dat.damaged-"))
                std::remove((dir.Path() + name).c_str());
            continue;
        }
        // Accepted: a well-formed file whose one value (a digit of a number) changed.
        ASSERT_FALSE(s.invalid) << "bit " << bit;
        // The text has one setting a line, so writing the loaded setting out again and comparing
        // line by line counts the settings that changed.
        std::istringstream a(plain);
        std::istringstream b(PlainText(s));
        std::string la;
        std::string lb;
        int differing = 0;
        while (std::getline(a, la) && std::getline(b, lb)) differing += la != lb;
        EXPECT_LE(differing, 1) << "bit " << bit;
    }
    EXPECT_GT(caught, static_cast<int>(good.size()) / 2) << "most flips break the form of the file";
}

// This file is well formed, so nothing is reported and no fallback happens; only the single values
// are put right. A zoom of 0 becomes the first-run zoom, a speed of 7 the maximum, and a coin
// count of -5 becomes 0.
TEST_F(SaveDamageTest, OutOfRangeValuesAreRepairedWhereTheyAreRead) {
    Setting s = Later();
    std::string plain = PlainText(s);
    plain = Replace(plain, "_zoom:1.3", "_zoom:0");
    plain = Replace(plain, "_speed:1.125", "_speed:7");
    plain = Replace(plain, "_coin:900", "_coin:-5");
    WriteFile(FilePath(), Scrambled(plain));
    Setting loaded;
    loaded.Load("setting.dat");
    EXPECT_EQ(loaded.loadProblem, "");
    EXPECT_EQ(loaded.zoom, Setting::kFirstRunZoom) << "nothing stands for a lost value";
    EXPECT_EQ(loaded.speed, Setting::kMaxSpeed) << "beyond the slider: clamped";
    EXPECT_EQ(loaded.coin, 0);
    EXPECT_EQ(loaded.level, 23);
}

struct HostileList {
    const char* name;
    // Fills the list of a valid save.
    void (*fill)(Setting& s);
    // What is left of it after a load.
    size_t (*kept)(Setting const& s);
    // Compared for equality, so a list cut shorter than the limit fails as well.
    size_t most;
};

const HostileList kHostileLists[] = {
    {"custom_skins_repeated",
     [](Setting& s) {
         // i % 3 gives just 0, 1 and 2, so dropping repeats leaves 3 of the 60000.
         for (int i = 0; i < 60000; ++i) s.customSkins.push_back(i % 3);
     },
     [](Setting const& s) { return s.customSkins.size(); }, 3},
    {"custom_skins_beyond_the_store",
     [](Setting& s) {
         // All numbers differ here, so dropping repeats does not help and the cap has to.
         for (int i = 0; i < 60000; ++i) s.customSkins.push_back(i);
     },
     [](Setting const& s) { return s.customSkins.size(); }, Setting::kMaxCustomSkins},
    {"custom_bots",
     [](Setting& s) { s.customBots.assign(20000, CustomBot{25, 1, true}); },
     [](Setting const& s) { return s.customBots.size(); }, Setting::kMaxCustomBots},
    {"weapons", [](Setting& s) { s.weapons.assign(80000, 3); },
     [](Setting const& s) { return s.weapons.size(); }, Setting::kMaxListLength},
    {"story_scores", [](Setting& s) { s.storyModeScoresHardcore.assign(80000, 1); },
     [](Setting const& s) { return s.storyModeScoresHardcore.size(); }, Setting::kMaxListLength},
};

class HostileListTable : public SaveDamageTest, public ::testing::WithParamInterface<HostileList> {};

// A valid save may list anything: what is kept is what the game can use, so that no save takes
// long to load or to show.
TEST_P(HostileListTable, IsCutToWhatTheGameCanUse) {
    Setting s = Later();
    GetParam().fill(s);
    const std::string plain = PlainText(s);
    // Beyond this size Load would refuse the whole file, and the trimming of lists would not be
    // tested.
    ASSERT_LT(plain.size(), GameSetting::kMaxFileBytes);
    WriteFile(FilePath(), Scrambled(plain));
    Setting loaded;
    loaded.Load("setting.dat");
    EXPECT_EQ(loaded.loadProblem, "");
    EXPECT_EQ(GetParam().kept(loaded), GetParam().most);
    EXPECT_EQ(loaded.level, 23);
}

INSTANTIATE_TEST_SUITE_P(Saves, HostileListTable, ::testing::ValuesIn(kHostileLists),
                         [](testing::TestParamInfo<HostileList> const& info) { return std::string(info.param.name); });

TEST_F(SaveDamageTest, RepeatedCustomSkinsKeepTheirFirstOrder) {
    Setting s = Later();
    s.customSkins = {5, 2, 5, 9, 2, 1};
    WriteFile(FilePath(), Scrambled(PlainText(s)));
    Setting loaded;
    loaded.Load("setting.dat");
    EXPECT_EQ(loaded.customSkins, (std::vector<int>{5, 2, 9, 1}));
}

TEST_F(SaveDamageTest, TheBackupIsThePreviousSoundGeneration) {
    SaveTwoGenerations();
    Setting fromBackup;
    platform::FileSystem::SetWritablePath(dir.Path());
    // Loaded under a name with no .bak of its own, so an unsound backup cannot be hidden by a
    // further fallback.
    WriteFile(dir.Path() + "copy.dat", ReadFile(FilePath() + ".bak"));
    fromBackup.Load("copy.dat");
    EXPECT_EQ(fromBackup.level, 17);

    // A damaged file in place is not made the backup by the next save.
    WriteFile(FilePath(), "garbage");
    // The save finds garbage in place. Had that been made the backup, the last sound generation,
    // level 17, would be lost.
    Setting third = Later();
    third.level = 30;
    ASSERT_TRUE(third.Save("setting.dat"));
    WriteFile(dir.Path() + "copy.dat", ReadFile(FilePath() + ".bak"));
    Setting backup;
    backup.Load("copy.dat");
    EXPECT_EQ(backup.level, 17);
}

// Two processes save different data into one folder as fast as they can, while this one
// reads: every file seen is one whole save of one of them.
TEST_F(SaveDamageTest, TwoProcessesSavingAtOnceNeverLeaveAMixedFile) {
    Setting first = Earlier();
    Setting second = Later();
    // Save writes the same bytes for the same values, so a reader can compare whole files with
    // these two.
    const std::string files[2] = {Scrambled(PlainText(first)), Scrambled(PlainText(second))};
    constexpr int kSaves = 150;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            Setting mine = c == 0 ? Earlier() : Later();
            bool ok = true;
            // Save stands before && ok so that it still runs after a failed one.
            for (int i = 0; i < kSaves; ++i) ok = mine.Save("setting.dat") && ok;
            // _exit ends the child without running the destructors, test teardown and stdio
            // flushing it inherited from the parent; its code carries the result.
            _exit(ok ? 0 : 1);
        }
    }
    int reads = 0;
    int running = 2;
    while (running > 0) {
        for (pid_t& child : children) {
            int status = 0;
            // WNOHANG keeps the reading going while the children save. A reaped child is set to 0
            // and skipped, as waitpid with 0 would wait for any child of the process group.
            if (child > 0 && waitpid(child, &status, WNOHANG) == child) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every save succeeded";
                child = 0;
                --running;
            }
        }
        for (const char* name : {"setting.dat", "setting.dat.bak"}) {
            const std::string bytes = ReadFile(dir.Path() + name);
            // The folder starts without either file, so early reads can come up empty; they say
            // nothing about mixing.
            if (bytes.empty()) continue;
            ++reads;
            ASSERT_TRUE(bytes == files[0] || bytes == files[1]) << name << " is mixed after " << reads << " reads";
        }
    }
    Setting loaded;
    loaded.Load("setting.dat");
    EXPECT_EQ(loaded.loadProblem, "");
    EXPECT_TRUE(loaded.level == 17 || loaded.level == 23);
    EXPECT_TRUE(FilesStartingWith(dir.Path(), "setting.dat.tmp").empty()) << "no temporary file left";
}

}  // namespace
