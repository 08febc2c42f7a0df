/*
 * Saves render targets and screenshots as PNG files, then reads them back to check size and
 * pixels. Two tests work from a layer's draw hook, which clears a target, asks for a save and
 * drops its reference before the frame ends; files and completions are therefore checked after the
 * host's step returns. Another runs a whole engine for a fixed number of frames and reads the
 * picture it leaves behind.
 */
#include "platform/Director.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/GLView.h"
#include "platform/RenderTexture.h"
#include "platform/Renderer.h"
#include "platform/TestHost.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lets a test supply its drawing as a lambda; with an empty hook the layer draws nothing.
class SaveLayer : public platform::Layer {
public:
    std::function<void()> draw;
    void Draw(platform::Renderer&) override {
        if (draw) draw();
    }
};

TEST(RenderTextureSave, WritesStraightAlphaRgbaIntoMissingFoldersBeforeTheTargetGoes) {
    platform::TestHost host(64, 64);
    SaveLayer* layer = host.RunLayer(std::make_unique<SaveLayer>());
    std::vector<std::string> done;
    bool existedInCallback = false;
    bool returned = false;
    layer->draw = [&] {
        std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(5, 3);
        ASSERT_NE(target, nullptr);
        target->BeginWithClear(1.0f, 0.5f, 0.0f, 0.5f);
        target->End();
        // The callback runs after the hook has returned, so what it captures by reference must
        // live in the test body, as done and existedInCallback do. Capturing target here would
        // leave a dangling reference.
        returned = target->SaveToFile("screenshots/deep/screen_shot_1.png", [&](bool ok, const std::string& path) {
            done.push_back((ok ? "ok " : "failed ") + path);
            existedInCallback = platform::FileSystem::Exists(path);
        });
        EXPECT_TRUE(done.empty()) << "the completion waits for the end of the frame";
        // Released at once: the file must already be complete.
    };
    host.Step(1);
    // The hook refers to locals that are destroyed before the host, which was declared first, so
    // it is emptied as soon as its one frame is over.
    layer->draw = nullptr;
    EXPECT_TRUE(returned);
    const std::string full = host.DataDir() + "screenshots/deep/screen_shot_1.png";
    ASSERT_EQ(done, (std::vector<std::string>{"ok " + full}));
    EXPECT_TRUE(existedInCallback);

    int w = 0, h = 0, type = -1;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(testsupport::ReadPngFile(full, w, h, rgba, &type));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(type, 6) << "8-bit RGBA";
    // Stored premultiplied (128, 64, 0, 128); the file holds the straight colour again.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // Green shows the division by alpha: 64 stored over alpha 128 gives 64 * 255 / 128 =
        // 127.5, so rounding alone needs some tolerance.
        EXPECT_NEAR(rgba[i + 0], 255, 2);
        EXPECT_NEAR(rgba[i + 1], 128, 2);
        EXPECT_EQ(rgba[i + 2], 0);
        EXPECT_NEAR(rgba[i + 3], 128, 1);
    }
    // Without this flag the loop would pass on a frame that recorded no save at all.
    bool sawSave = false;
    for (const platform::DrawRecord& r : host.LastFrame()) {
        if (r.kind == platform::DrawRecord::Kind::TargetSave) {
            sawSave = true;
            EXPECT_EQ(r.path, full);
            EXPECT_TRUE(r.ok);
        }
    }
    EXPECT_TRUE(sawSave);
}

TEST(RenderTextureSave, UnwritablePlaceReportsFailureThroughTheCallback) {
    platform::TestHost host;
    // A file standing where a folder is needed.
    ASSERT_TRUE(testsupport::WriteBytes(host.DataDir() + "blocker", {1, 2, 3}));
    std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(4, 4);
    std::vector<bool> results;
    // Return value and callback must both report the failure, for a path below a plain file and
    // for an empty path. The results are read after a step, so the test leaves open when each
    // callback runs.
    EXPECT_FALSE(target->SaveToFile("blocker/shot.png", [&](bool ok, const std::string&) { results.push_back(ok); }));
    EXPECT_FALSE(target->SaveToFile("", [&](bool ok, const std::string&) { results.push_back(ok); }));
    host.Step(1);
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
}

TEST(RenderTextureSave, ScreenshotOptionWritesTheLastFrame) {
    testsupport::ScopedTempDir dir;
    {
        platform::EngineOptions options;
        options.backend = platform::BackendKind::Null;
        options.width = 8;
        options.height = 6;
        options.fps = 60;
        options.frames = 3;
        options.dataDir = dir.Path();
        options.screenshot = dir.Path() + "out/last.png";
        platform::Engine engine(options);
        ASSERT_TRUE(engine.Start());
        platform::Director::Get().SetView(platform::GLView::Create("TamberkGame"));
        engine.Run();
        EXPECT_EQ(platform::Director::Get().FrameCount(), 3);
        engine.Shutdown();
    }
    // The engine is destroyed by now, so the file has to be complete without it.
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(testsupport::ReadPngFile(dir.Path() + "out/last.png", w, h, rgba));
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(rgba[3], 255) << "screenshots are opaque";
}

// The later save form: the file is written at the end of the frame from what the target holds
// then, the target is kept alive for it, and a cancelled save neither writes nor calls back.
TEST(RenderTextureSave, SaveAfterFrameWritesTheFinalContentAndCanBeCancelled) {
    platform::TestHost host(64, 64);
    SaveLayer* layer = host.RunLayer(std::make_unique<SaveLayer>());
    std::vector<std::string> done;
    // Strips the data folder: with "/tmp/x/" as the folder, "/tmp/x/skin/kept.png" is recorded as
    // "ok skin/kept.png".
    auto record = [&](bool ok, const std::string& path) {
        done.push_back((ok ? "ok " : "failed ") + path.substr(host.DataDir().size()));
    };
    // Starts as true so that the check after the step fails if the hook never ran.
    bool fileBeforeFrameEnd = true;
    layer->draw = [&] {
        std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(4, 2);
        ASSERT_NE(target, nullptr);
        target->BeginWithClear(1.0f, 0.0f, 0.0f, 1.0f);
        target->End();
        EXPECT_NE(target->SaveToFileAfterFrame("skin/kept.png", record), 0);
        const int dropped = target->SaveToFileAfterFrame("skin/dropped.png", record);
        platform::RenderTexture::CancelSave(dropped);
        // Drawn after the request: still in the file.
        target->BeginWithClear(0.0f, 0.0f, 1.0f, 1.0f);
        target->End();
        fileBeforeFrameEnd = platform::FileSystem::Exists(host.DataDir() + "skin/kept.png");
        // The caller lets go at once; the queued save keeps the target.
    };
    host.Step(1);
    layer->draw = nullptr;
    EXPECT_FALSE(fileBeforeFrameEnd);
    EXPECT_EQ(done, (std::vector<std::string>{"ok skin/kept.png"}));
    EXPECT_FALSE(platform::FileSystem::Exists(host.DataDir() + "skin/dropped.png"));
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(testsupport::ReadPngFile(host.DataDir() + "skin/kept.png", w, h, rgba));
    ASSERT_EQ(rgba.size(), 4u * 2u * 4u);
    EXPECT_EQ(rgba[0], 0);
    EXPECT_EQ(rgba[2], 255) << "the colour drawn after the request";

    // A save asked for from a completion waits for the next frame; a failed write says so.
    std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(2, 2);
    ASSERT_TRUE(testsupport::WriteBytes(host.DataDir() + "blocker", {1}));
    done.clear();
    // The test body holds target here, so the nested request can still use it when the completion
    // runs.
    target->SaveToFileAfterFrame("blocker/a.png", [&](bool ok, const std::string& path) {
        record(ok, path);
        target->SaveToFileAfterFrame("again.png", record);
    });
    host.Step(1);
    // A nested save handled in the same frame would already show two entries here.
    EXPECT_EQ(done, (std::vector<std::string>{"failed blocker/a.png"}));
    host.Step(1);
    EXPECT_EQ(done, (std::vector<std::string>{"failed blocker/a.png", "ok again.png"}));
}

}  // namespace
