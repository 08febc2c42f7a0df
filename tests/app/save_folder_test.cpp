// The save is read back from the folder it was written to, whatever name the player gave the
// folder; a file the game could not have written never replaces a good previous generation; a
// save that fails is told, once, and the next one tries again.
#include "app/data/Setting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/FileSystem.h"
#include "save_test_support.h"
#include "tests/support/TestFiles.h"

namespace {

using savetest::ReadFile;
using savetest::WriteFile;
using testsupport::FilesStartingWith;

Setting Progress(int level) {
    Setting s;
    s.invalid = false;
    s.level = level;
    s.coin = 10 * level;
    s.weapons = {3, 1};
    return s;
}

// Runs the body with the working directory moved to `dir`, and puts it back.
class InFolder {
public:
    explicit InFolder(std::string const& dir) {
        char buffer[4096];
        saved = getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
        EXPECT_EQ(chdir(dir.c_str()), 0);
    }
    ~InFolder() { EXPECT_EQ(chdir(saved.c_str()), 0); }

private:
    std::string saved;
};

class SaveFolderTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::FileSystem::SetWritablePath(dir.Path());
    }
    testsupport::ScopedTempDir dir;
};

// The asset root is elsewhere: a relative name once read under it and wrote under the working
// directory, so the first save replaced the player's progress with first-run values.
TEST_F(SaveFolderTest, ARelativeFolderIsReadWhereItWasWritten) {
    const std::string assetRoot = platform::FileSystem::AssetRoot();
    platform::FileSystem::SetAssetRoot("/nonexistent-asset-root/");
    ASSERT_EQ(mkdir((dir.Path() + "saves").c_str(), 0700), 0);
    {
        InFolder here(dir.Path());
        for (char const* name : {"saves", "./saves/"}) {
            SCOPED_TRACE(name);
            platform::FileSystem::SetWritablePath(name);
            EXPECT_EQ(platform::FileSystem::WritablePath(), dir.Path() + "saves/");
        }
        Setting earlier = Progress(12);
        ASSERT_TRUE(earlier.Save("setting.dat"));
        Setting loaded;
        loaded.Load("setting.dat");
        EXPECT_FALSE(loaded.invalid);
        EXPECT_EQ(loaded.level, 12);
    }
    // Taken against the working directory of the start, not of later calls.
    EXPECT_EQ(platform::FileSystem::WritablePath(), dir.Path() + "saves/");
    EXPECT_TRUE(platform::FileSystem::Exists(dir.Path() + "saves/setting.dat"));
    platform::FileSystem::SetAssetRoot(assetRoot);
}

// A file this game wrote is never empty, and it is never missing beside its previous generation.
TEST_F(SaveFolderTest, AnEmptyOrMissingFileFallsBackToTheBackup) {
    platform::FileSystem::SetWritablePath(dir.Path());
    const std::string path = dir.Path() + "setting.dat";
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty" : "missing");
        Setting first = Progress(5);
        Setting second = Progress(8);
        ASSERT_TRUE(first.Save("setting.dat"));
        ASSERT_TRUE(second.Save("setting.dat"));
        if (empty) {
            WriteFile(path, "");
        } else {
            std::remove(path.c_str());
        }
        testing::internal::CaptureStderr();
        Setting loaded;
        loaded.Load("setting.dat");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(loaded.invalid);
        EXPECT_EQ(loaded.level, 5) << "the previous generation";
        EXPECT_NE(loaded.loadProblem.find(empty ? "is empty" : "is missing"), std::string::npos) << loaded.loadProblem;
        EXPECT_NE(err.find(loaded.loadProblem), std::string::npos) << err;
        EXPECT_NE(loaded.TakeNotice(), "");
        EXPECT_EQ(loaded.TakeNotice(), "") << "told once";

        // The next save keeps the good generation as the backup instead of an empty one.
        Setting third = Progress(9);
        ASSERT_TRUE(third.Save("setting.dat"));
        WriteFile(dir.Path() + "copy.dat", ReadFile(path + ".bak"));
        Setting backup;
        backup.Load("copy.dat");
        EXPECT_EQ(backup.level, 5);
        for (std::string const& name : FilesStartingWith(dir.Path(), "setting.dat"))
            std::remove((dir.Path() + name).c_str());
    }
    // A first run has neither file and nothing to say.
    Setting fresh;
    fresh.Load("setting.dat");
    EXPECT_TRUE(fresh.invalid);
    EXPECT_EQ(fresh.loadProblem, "");
    EXPECT_EQ(fresh.TakeNotice(), "");
}

TEST_F(SaveFolderTest, TemporaryFilesOfAnInterruptedSaveAreRemovedAtTheNextStart) {
    platform::FileSystem::SetWritablePath(dir.Path());
    Setting s = Progress(4);
    ASSERT_TRUE(s.Save("setting.dat"));
    WriteFile(dir.Path() + "setting.dat.tmp.12345", "half a save");
    WriteFile(dir.Path() + "setting.dat.tmp.1", "");
    WriteFile(dir.Path() + "other.dat.tmp.7", "not ours");
    Setting loaded;
    loaded.Load("setting.dat");
    EXPECT_EQ(loaded.level, 4);
    EXPECT_TRUE(FilesStartingWith(dir.Path(), "setting.dat.tmp.").empty());
    EXPECT_EQ(FilesStartingWith(dir.Path(), "other.dat.tmp.").size(), 1u);
}

struct Obstacle {
    const char* name;
    const char* reason;  // part of the message
    // Makes the folder `data` unfit for saving; false when this user cannot be stopped that way
    // (root writes into read-only folders).
    bool (*block)(std::string const& data);
};

const Obstacle kObstacles[] = {
    {"folder_in_the_way", "replacing the old file",
     [](std::string const& data) { return mkdir((data + "setting.dat").c_str(), 0700) == 0; }},
    {"read_only_folder", "Permission denied",
     [](std::string const& data) { return geteuid() != 0 && chmod(data.c_str(), 0500) == 0; }},
    {"removed_folder", "No such file or directory",
     [](std::string const& data) { return rmdir(data.c_str()) == 0; }},
};

class SaveFailureTable : public SaveFolderTest, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(SaveFailureTable, IsToldOnceAndTheNextSaveTriesAgain) {
    const std::string data = dir.Path() + "data/";
    ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
    platform::FileSystem::SetWritablePath(data);
    if (!GetParam().block(data)) GTEST_SKIP() << "this user cannot be kept from the folder";

    Setting s = Progress(3);
    testing::internal::CaptureStderr();
    const bool first = s.Save("setting.dat");
    const bool second = s.Save("setting.dat");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_NE(s.saveProblem.find(GetParam().reason), std::string::npos) << s.saveProblem;
    EXPECT_NE(err.find("cannot save the progress"), std::string::npos) << err;
    EXPECT_EQ(err.find("cannot save the progress"), err.rfind("cannot save the progress")) << "once: " << err;
    EXPECT_NE(s.TakeNotice(), "") << "for the toast";
    EXPECT_EQ(s.TakeNotice(), "");
    EXPECT_TRUE(FilesStartingWith(dir.Path(), "setting.dat.tmp.").empty());

    // Mended, the next save works and clears the problem; a later failure is told again.
    chmod(data.c_str(), 0700);
    rmdir((data + "setting.dat").c_str());
    mkdir(data.c_str(), 0700);
    ASSERT_TRUE(s.Save("setting.dat"));
    EXPECT_EQ(s.saveProblem, "");
    EXPECT_EQ(s.TakeNotice(), "");
    Setting loaded;
    loaded.Load("setting.dat");
    EXPECT_EQ(loaded.level, 3);
}

INSTANTIATE_TEST_SUITE_P(Folders, SaveFailureTable, ::testing::ValuesIn(kObstacles),
                         [](testing::TestParamInfo<Obstacle> const& info) { return std::string(info.param.name); });

}  // namespace
