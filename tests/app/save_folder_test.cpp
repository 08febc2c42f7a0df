// The save is read back from the folder it was written to, whatever name the player gave the
// folder; a file the game could not have written never replaces a good previous generation; a
// save that fails is told, once, and the next one tries again.
#include "app/data/Setting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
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
    WriteFile(dir.Path() + "setting.dat.bak.tmp.777", "half a backup");
    WriteFile(dir.Path() + "other.dat.tmp.7", "not ours");
    Setting loaded;
    loaded.Load("setting.dat");
    EXPECT_EQ(loaded.level, 4);
    EXPECT_TRUE(FilesStartingWith(dir.Path(), "setting.dat.tmp.").empty());
    EXPECT_TRUE(FilesStartingWith(dir.Path(), "setting.dat.bak.tmp.").empty());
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

// Runs `check` as a user that cannot read the folder's files of this one: root reads every
// file, so root runs it in a child process of the user nobody. "" when every expectation held,
// else what failed; "skip" when no other user can be taken.
std::string AsAnotherUser(std::string const& folder, std::function<std::string()> const& check) {
    if (geteuid() != 0) return check();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    // The other user must reach the folder and write in it; the files stay root's own.
    chmod(folder.c_str(), 0777);
    chmod(platform::FileSystem::DirectoryOf(folder.substr(0, folder.size() - 1)).c_str(), 0755);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const bool switched = setgid(65534) == 0 && setuid(65534) == 0;
        const std::string failures = switched ? check() : "skip";
        const ssize_t written = write(pipeEnds[1], failures.data(), failures.size());
        _exit(written == static_cast<ssize_t>(failures.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string failures;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) failures.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        failures += " (the other user's process failed)";
    return failures;
}

struct UnreadableCase {
    const char* name;
    bool withBackup;
    int coinAfterLoad;  // what the game plays on with
};

class UnreadableSaveTable : public SaveFolderTest, public ::testing::WithParamInterface<UnreadableCase> {};

// A file left with no read right (mode 000, or root's own from a run with sudo and umask 077)
// once read as a first run, and the first save replaced the player's progress.
TEST_P(UnreadableSaveTable, IsToldAndNeverWrittenOver) {
    const std::string data = dir.Path() + "data/";
    ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
    platform::FileSystem::SetWritablePath(data);
    const std::string path = data + "setting.dat";
    Setting older = Progress(2);
    older.coin = 700;
    ASSERT_TRUE(older.Save("setting.dat"));
    Setting rich = Progress(40);
    rich.coin = 12345;
    ASSERT_TRUE(rich.Save("setting.dat"));
    if (!GetParam().withBackup) std::remove((path + ".bak").c_str());
    const std::string kept = ReadFile(path);
    const std::string keptBackup = ReadFile(path + ".bak");
    ASSERT_EQ(chmod(path.c_str(), geteuid() == 0 ? 0600 : 0000), 0);
    chmod((path + ".bak").c_str(), 0644);

    const int coin = GetParam().coinAfterLoad;
    const std::string failures = AsAnotherUser(data, [&] {
        std::string failed;
        auto expect = [&](bool ok, std::string const& what) {
            if (!ok) failed += what + "; ";
        };
        Setting loaded;
        loaded.Load("setting.dat");
        expect(loaded.coin == coin, "played on with " + std::to_string(loaded.coin) + " coins");
        expect(loaded.loadProblem.find("cannot be read") != std::string::npos, "load problem: " + loaded.loadProblem);
        expect(loaded.loadProblem.find("chmod") != std::string::npos || loaded.loadProblem.find("chown") != std::string::npos,
               "no way to mend it: " + loaded.loadProblem);
        expect(loaded.TakeNotice() != "", "no toast");
        loaded.coin += 1;
        expect(!loaded.Save("setting.dat"), "the save was written over the file");
        expect(loaded.saveProblem.find("cannot be read") != std::string::npos, "save problem: " + loaded.saveProblem);
        expect(loaded.TakeNotice() == "", "told twice");
        expect(FilesStartingWith(data, "setting.dat.damaged").empty(), "moved aside");
        return failed;
    });
    if (failures == "skip") GTEST_SKIP() << "no other user can be taken";
    EXPECT_EQ(failures, "");
    EXPECT_EQ(ReadFile(path), kept) << "the unreadable file is kept";
    EXPECT_EQ(ReadFile(path + ".bak"), keptBackup);

    // Readable again, the progress is there.
    chmod(path.c_str(), 0600);
    Setting mended;
    mended.Load("setting.dat");
    EXPECT_EQ(mended.coin, 12345);
    EXPECT_EQ(mended.loadProblem, "");
}

INSTANTIATE_TEST_SUITE_P(Saves, UnreadableSaveTable,
                         ::testing::Values(UnreadableCase{"no_backup", false, 0}, UnreadableCase{"with_backup", true, 700}),
                         [](testing::TestParamInfo<UnreadableCase> const& info) { return std::string(info.param.name); });

// Renaming over a link replaced it with a plain file: the file it pointed to stopped being saved.
TEST_F(SaveFolderTest, ALinkedSaveIsWrittenThroughTheLink) {
    const std::string data = dir.Path() + "data/";
    const std::string elsewhere = dir.Path() + "synced/";
    ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    platform::FileSystem::SetWritablePath(data);
    ASSERT_EQ(symlink("../synced/real.dat", (data + "setting.dat").c_str()), 0);
    for (int level : {3, 6}) {
        Setting s = Progress(level);
        ASSERT_TRUE(s.Save("setting.dat")) << s.saveProblem;
    }
    struct stat st;
    ASSERT_EQ(lstat((data + "setting.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is kept";
    Setting loaded;
    loaded.Load("setting.dat");
    EXPECT_EQ(loaded.level, 6);
    WriteFile(dir.Path() + "copy.dat", ReadFile(elsewhere + "real.dat.bak"));
    platform::FileSystem::SetWritablePath(dir.Path());
    Setting backup;
    backup.Load("copy.dat");
    EXPECT_EQ(backup.level, 3) << "the previous generation beside the target";
    EXPECT_TRUE(FilesStartingWith(data, "setting.dat.").empty());
}

INSTANTIATE_TEST_SUITE_P(Folders, SaveFailureTable, ::testing::ValuesIn(kObstacles),
                         [](testing::TestParamInfo<Obstacle> const& info) { return std::string(info.param.name); });

}  // namespace
