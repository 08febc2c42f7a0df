/*
 * Checks how file names are resolved and how files and folders are read, written, made and
 * removed. The Files fixture points the process-wide asset root and writable directory at
 * temporary folders, so its tests never touch real game data. The remaining tests use a temporary
 * folder of their own to check which fallback folder is chosen, by looking at its mode bits, and
 * which reason is given when a folder cannot be written to.
 */
#include "platform/FileSystem.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using platform::FileSystem;

// Points the writable directory and the asset root at temporary folders for one test.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        // The asset root is shared by the whole process, so the old value is kept for TearDown to
        // put back before the next test.
        savedAssets = FileSystem::AssetRoot();
        FileSystem::SetAssetRoot(assets.Path());
        // Given without a final slash and two levels below what exists, so that the tests can see
        // the slash being added and the folders being made.
        FileSystem::SetWritablePath(writable.Path() + "nested/data");
    }
    void TearDown() override { FileSystem::SetAssetRoot(savedAssets); }

    testsupport::ScopedTempDir assets;
    testsupport::ScopedTempDir writable;
    std::string savedAssets;
};

TEST_F(Files, PathsResolveUnderTheAssetRootAndTheWritableDirEndsInASlash) {
    EXPECT_EQ(FileSystem::WritablePath(), writable.Path() + "nested/data/");
    EXPECT_TRUE(FileSystem::MakeDirectories(FileSystem::WritablePath())) << "made when set";
    struct Case {
        std::string name, full;
    };
    // Relative names are joined to the asset root and absolute ones pass unchanged. An empty name
    // stays empty and does not become the asset root itself.
    const Case cases[] = {{"GameData/Font/x.ttf", assets.Path() + "GameData/Font/x.ttf"},
                          {"/abs/file.png", "/abs/file.png"},
                          {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(FileSystem::FullPath(c.name), c.full) << c.name;
    // The result has no final slash, unlike WritablePath(), so a caller must add one before
    // appending a name. A bare file name has no directory part and gives an empty string.
    EXPECT_EQ(FileSystem::DirectoryOf("/a/b/c.png"), "/a/b");
    EXPECT_EQ(FileSystem::DirectoryOf("c.png"), "");
}

TEST_F(Files, ReadWriteExistRemove) {
    const std::string save = FileSystem::WritablePath() + "setting.dat";
    EXPECT_FALSE(FileSystem::Exists(save));
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(FileSystem::ReadAll(save, bytes));
    // A missing file reads as an empty string, the same as an empty file would. Code that must
    // tell them apart has to use Exists or ReadAll.
    EXPECT_EQ(FileSystem::ReadString(save), "");

    // The zero byte would cut the data short if it were handled as a C string, leaving a length of
    // 1 instead of 4, and 255 shows that high byte values survive.
    const std::vector<uint8_t> content = {'a', 0, 'b', 255};
    ASSERT_TRUE(FileSystem::WriteAll(save, content));
    EXPECT_TRUE(FileSystem::Exists(save));
    EXPECT_TRUE(testsupport::FilesStartingWith(FileSystem::WritablePath(), "setting.dat.part").empty())
        << "no temporary left behind";
    ASSERT_TRUE(FileSystem::ReadAll(save, bytes));
    EXPECT_EQ(bytes, content);
    EXPECT_EQ(FileSystem::ReadString(save).size(), 4u) << "zero bytes are kept";

    // One byte over four: appending would leave five bytes, and writing without shortening the
    // file would leave four.
    ASSERT_TRUE(FileSystem::WriteAll(save, {'z'}));
    EXPECT_EQ(FileSystem::ReadString(save), "z") << "replaced, not appended";

    EXPECT_TRUE(FileSystem::Remove(save));
    EXPECT_FALSE(FileSystem::Exists(save));
    EXPECT_FALSE(FileSystem::Remove(save)) << "already gone";

    // Relative names are asset files.
    ASSERT_TRUE(FileSystem::WriteAll(assets.Path() + "GameData/Graphic/preload.dat", {'x'}));
    // The asset folder started out empty, so the write above also had to make GameData/Graphic on
    // its way.
    EXPECT_TRUE(FileSystem::Exists("GameData/Graphic/preload.dat"));
    EXPECT_FALSE(FileSystem::Exists("GameData/Graphic")) << "a folder is not a file";
    EXPECT_FALSE(FileSystem::Exists(""));
}

// A regular file stands where a folder is needed, so nothing can be made below it. Both calls must
// report that instead of replacing the file.
TEST_F(Files, WritingWhereAFileBlocksTheFolderFails) {
    const std::string base = FileSystem::WritablePath();
    ASSERT_TRUE(FileSystem::WriteAll(base + "blocker", {'1'}));
    EXPECT_FALSE(FileSystem::WriteAll(base + "blocker/inner.dat", {'2'}));
    EXPECT_FALSE(FileSystem::MakeDirectories(base + "blocker/sub"));
    EXPECT_TRUE(FileSystem::MakeDirectories(base + "screenshots/a/b"));
    EXPECT_TRUE(FileSystem::MakeDirectories(base + "screenshots/a/b")) << "existing is fine";
}

}  // namespace

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st;
    // lstat describes a link itself and not what it points to, so a link to a folder does not pass
    // for a folder. A missing path gives 0, which matches no file type.
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

TEST(FallbackFolder, IsTheUsersOwnAndNeverOneSomeoneElsePrepared) {
    testsupport::ScopedTempDir temp;
    const std::string own = platform::FileSystem::PrivateFallbackFolder(temp.Path());
    // The user id is part of the name, so users who share one temporary folder do not compete for
    // the same name.
    EXPECT_EQ(own, temp.Path() + "TamberkGame-" + std::to_string(getuid()) + "/");
    EXPECT_TRUE(S_ISDIR(ModeOf(own)));
    // The mask leaves the permission bits alone, and 0700 gives access to the owner only.
    EXPECT_EQ(ModeOf(own) & 0777, 0700u);
    EXPECT_EQ(platform::FileSystem::PrivateFallbackFolder(temp.Path()), own) << "the same folder next time";

    // The name taken by a folder others may enter, or by a link: a fresh private folder instead.
    ASSERT_EQ(chmod(own.c_str(), 0777), 0);
    // The folder is still there and still belongs to this user, but its mode is now 0777, and that
    // alone must be enough to pass it over.
    const std::string instead = platform::FileSystem::PrivateFallbackFolder(temp.Path());
    EXPECT_NE(instead, own);
    EXPECT_EQ(ModeOf(instead) & 0777, 0700u);
    ASSERT_EQ(rmdir(own.c_str()), 0);
    // The final slash is cut off because the link itself has to take the name. It points to a
    // folder that is private and the user's own, so being a link is the only ground for refusing
    // it.
    ASSERT_EQ(symlink(instead.c_str(), own.substr(0, own.size() - 1).c_str()), 0);
    const std::string third = platform::FileSystem::PrivateFallbackFolder(temp.Path());
    EXPECT_NE(third, own);
    EXPECT_TRUE(S_ISDIR(ModeOf(third)));
}

TEST(WritableCheck, NamesTheReason) {
    testsupport::ScopedTempDir temp;
    std::string reason;
    // The folder does not exist yet, so the check has to accept a path that can still be made.
    EXPECT_TRUE(platform::FileSystem::CheckWritable(temp.Path() + "new/folder", reason)) << reason;
    ASSERT_TRUE(testsupport::WriteBytes(temp.Path() + "file", {'x'}));
    EXPECT_FALSE(platform::FileSystem::CheckWritable(temp.Path() + "file", reason));
    EXPECT_EQ(reason, "it is a file, not a folder");
    EXPECT_FALSE(platform::FileSystem::CheckWritable(temp.Path() + "file/sub", reason));
    // Here the reason is the system's own text for ENOTDIR, while a path that is itself a file
    // gets the more specific sentence above.
    EXPECT_EQ(reason, "Not a directory");
}

}  // namespace
