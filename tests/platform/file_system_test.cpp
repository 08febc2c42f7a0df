#include "platform/FileSystem.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::FileSystem;

// Points the writable directory and the asset root at temporary folders for one test.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        savedAssets = FileSystem::AssetRoot();
        FileSystem::SetAssetRoot(assets.Path());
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
    const Case cases[] = {{"GameData/Font/x.ttf", assets.Path() + "GameData/Font/x.ttf"},
                          {"/abs/file.png", "/abs/file.png"},
                          {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(FileSystem::FullPath(c.name), c.full) << c.name;
    EXPECT_EQ(FileSystem::DirectoryOf("/a/b/c.png"), "/a/b");
    EXPECT_EQ(FileSystem::DirectoryOf("c.png"), "");
}

TEST_F(Files, ReadWriteExistRemove) {
    const std::string save = FileSystem::WritablePath() + "setting.dat";
    EXPECT_FALSE(FileSystem::Exists(save));
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(FileSystem::ReadAll(save, bytes));
    EXPECT_EQ(FileSystem::ReadString(save), "");

    const std::vector<uint8_t> content = {'a', 0, 'b', 255};
    ASSERT_TRUE(FileSystem::WriteAll(save, content));
    EXPECT_TRUE(FileSystem::Exists(save));
    EXPECT_FALSE(FileSystem::Exists(save + ".part")) << "no temporary left behind";
    ASSERT_TRUE(FileSystem::ReadAll(save, bytes));
    EXPECT_EQ(bytes, content);
    EXPECT_EQ(FileSystem::ReadString(save).size(), 4u) << "zero bytes are kept";

    ASSERT_TRUE(FileSystem::WriteAll(save, {'z'}));
    EXPECT_EQ(FileSystem::ReadString(save), "z") << "replaced, not appended";

    EXPECT_TRUE(FileSystem::Remove(save));
    EXPECT_FALSE(FileSystem::Exists(save));
    EXPECT_FALSE(FileSystem::Remove(save)) << "already gone";

    // Relative names are asset files.
    ASSERT_TRUE(FileSystem::WriteAll(assets.Path() + "GameData/Graphic/preload.dat", {'x'}));
    EXPECT_TRUE(FileSystem::Exists("GameData/Graphic/preload.dat"));
    EXPECT_FALSE(FileSystem::Exists("GameData/Graphic")) << "a folder is not a file";
    EXPECT_FALSE(FileSystem::Exists(""));
}

TEST_F(Files, WritingWhereAFileBlocksTheFolderFails) {
    const std::string base = FileSystem::WritablePath();
    ASSERT_TRUE(FileSystem::WriteAll(base + "blocker", {'1'}));
    EXPECT_FALSE(FileSystem::WriteAll(base + "blocker/inner.dat", {'2'}));
    EXPECT_FALSE(FileSystem::MakeDirectories(base + "blocker/sub"));
    EXPECT_TRUE(FileSystem::MakeDirectories(base + "screenshots/a/b"));
    EXPECT_TRUE(FileSystem::MakeDirectories(base + "screenshots/a/b")) << "existing is fine";
}

}  // namespace
