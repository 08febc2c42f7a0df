/*
 * Checks how the loading screen paces, draws and finishes its work, and then how a screenshot is
 * taken. A loading test writes its pictures and preload lists first, calls Start to build a
 * context and a screen over them, and then drives Update by hand with a chosen frame time. The
 * screen's delegate is a recorder, so a finished load shows up as a stored screen id and no switch
 * takes place. GAME_CONTEXT points at the test's own context meanwhile and is put back afterwards.
 * The screenshot test uses the same fixture without Start and reads the order of target changes
 * from the renderer's records.
 */
#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/ScreenLoading.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/DrawingCommand.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/graphics/ScreenShot.h"
#include "graphics_test_support.h"
#include "platform/RenderTexture.h"
#include "platform/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using graphics_test::GraphicsWorld;
using graphics_test::Solid;
using Audio = platform::AudioEngine;
using Kind = platform::DrawRecord::Kind;

// Records what the screen asks of its manager.
class ScreenRecorder : public GameScreenDelegate {
public:
    // Storing the id without switching keeps the screen alive, so a test can go on calling Update
    // after the request and see whether it asks again.
    void ChangeScreen(int screenId, void*) override { requests.push_back(screenId); }
    std::vector<int> requests;
};

class LoadingTest : public GraphicsWorld {
protected:
    // The global is saved before Start replaces it. Audio runs on the Null backend, whose call log
    // PreloadCalls reads.
    LoadingTest() : savedContext(GAME_CONTEXT) { Audio::Init(Audio::Backend::Null); }
    ~LoadingTest() override {
        // The screen goes first because its sprites can point at images the context's manager
        // owns. The global is restored last, so it still names the test's context while both are
        // torn down.
        screen.reset();
        context.reset();
        GAME_CONTEXT = savedContext;
    }

    void WriteText(const std::string& relative, const std::string& text) {
        // An ofstream does not create folders, so the directory has to exist before the file is
        // opened.
        platform::FileSystem::MakeDirectories(platform::FileSystem::DirectoryOf(assets.Path() + relative));
        // Binary mode keeps "\n" as one byte on every platform. The temporary stream closes at the
        // end of the statement, so the text is on disk before Start runs.
        std::ofstream(assets.Path() + relative, std::ios::binary) << text;
    }
    // Writes `images` listed pictures (all preloaded) and `sounds` names in the sound preload
    // list (without files: preloading a missing sound is harmless).
    void WriteAssets(int images, int sounds, bool logoAndDoor = true) {
        std::string list;
        std::string preload;
        for (int i = 0; i < images; ++i) {
            const std::string name = "pre/p" + std::to_string(i);
            // The logo and door pictures below are in neither list, so they do not count as assets
            // in the plans.
            WritePicture(name, 2, 2, Solid(2, 2, 1, 1, 1, 255));
            list += name + " 2 2\n";
            preload += name + "\n";
        }
        WriteText("GameData/Graphic/image_data.dat", list);
        WriteText("GameData/Graphic/preload.dat", preload);
        std::string soundList;
        for (int i = 0; i < sounds; ++i) soundList += "s" + std::to_string(i) + "\n";
        WriteText("GameData/Sound/preload.dat", soundList);
        if (logoAndDoor) {
            WritePicture("game_images/logo", 60, 20, Solid(60, 20, 250, 200, 0, 255));
            WritePicture("game_images/door_bg", 32, 32, Solid(32, 32, 90, 60, 30, 255));
        }
    }
    void Start() {
        context = std::make_unique<GameContext>();
        // The global is set before InitContext and before the screen is built, so both already
        // find this context through it. Asset files must have been written by now.
        GAME_CONTEXT = context.get();
        context->InitContext();
        screen = std::make_unique<ScreenLoading>();
        screen->delegate = &recorder;
        screen->StartScreen();
    }
    // Runs ticks of `dt` seconds until the main screen is asked for; the number of ticks run.
    int RunUntilFinished(float dt, int limit = 1000) {
        // Counts from 1 and only the ticks of this call, so a test that has already ticked by hand
        // gets the remainder. A limit that runs out gives -1, which matches no expected count.
        for (int tick = 1; tick <= limit; ++tick) {
            context->frameTime = dt;
            screen->Update();
            if (!recorder.requests.empty()) return tick;
        }
        return -1;
    }
    int PreloadCalls() {
        int count = 0;
        for (const Audio::Call& call : Audio::Calls()) count += call.kind == Audio::Call::Kind::Preload ? 1 : 0;
        return count;
    }

    GameContext* savedContext;
    std::unique_ptr<GameContext> context;
    std::unique_ptr<ScreenLoading> screen;
    ScreenRecorder recorder;
};

// One row of the pacing table. In these rows batchSize is the asset count divided by 90 and
// rounded up (300 / 90 gives 4, 91 / 90 gives 2), and stepInterval is 1.5 s shared among the
// steps, so 300 assets make 75 steps of 0.02 s.
struct PlanCase {
    const char* label;
    int images;
    int sounds;
    int batchSize;
    float stepInterval;
    int fps;
    int ticksToFinish;
};

class LoadingPlanTest : public LoadingTest, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(LoadingPlanTest, StepsAreBatchedSpreadOverOneAndAHalfSecondsAndAtMostOnePerTick) {
    const PlanCase c = GetParam();
    WriteAssets(c.images, c.sounds, false);
    Start();
    EXPECT_EQ(screen->batchSize, c.batchSize);
    EXPECT_NEAR(screen->stepInterval, c.stepInterval, 1e-6f);
    // Progress counts assets, not steps: with 200 images and 100 sounds each asset is worth 1/300,
    // and a batch of 4 moves the bar by 4/300.
    EXPECT_NEAR(screen->progressStep, 1.0f / (c.images + c.sounds), 1e-7f);
    EXPECT_EQ(RunUntilFinished(1.0f / c.fps), c.ticksToFinish);
    EXPECT_EQ(recorder.requests, std::vector<int>{SCREEN_ID_MAIN});
    EXPECT_FLOAT_EQ(screen->progress, 1.0f);
    EXPECT_EQ(context->imageManager->preloadIndex, c.images);
    EXPECT_EQ(context->soundManager->preloadIndex, c.sounds);
    // The sound names have no files behind them, yet each one still leaves a Preload call in the
    // log.
    EXPECT_EQ(PreloadCalls(), c.sounds);
    // Asked once; later ticks before the switch change nothing.
    screen->Update();
    EXPECT_EQ(recorder.requests.size(), 1u);
}

// A step runs on the first tick that reaches its time. For 91 assets tick 88 is at 1.4667 s, just
// short of 1.4674 s, so tick 89 finishes. For 90 assets the interval is a hair over 1/60 s, which
// pushes the last step from tick 89 to 90. For the single sound 1.5 s is 67.5 ticks at 45 a
// second, hence 68.
INSTANTIATE_TEST_SUITE_P(
    Plans, LoadingPlanTest,
    ::testing::Values(
        // 300 assets: batches of 4, 50 image steps then 25 sound steps, one every 0.02 s; at
        // 30 frames a second one step a frame (2.5 s), at 60 the last comes at 1.48 s.
        PlanCase{"300at60", 200, 100, 4, 0.02f, 60, 89}, PlanCase{"300at30", 200, 100, 4, 0.02f, 30, 75},
        // 90 assets: 90 single steps of 1/60 s.
        PlanCase{"90at60", 45, 45, 1, 1.5000001f / 90, 60, 90},
        // 91 assets: batches of 2, 46 steps (11 for the images, the last loading one, then 35);
        // the last at 45 * 1.5 / 46 = 1.467 s.
        PlanCase{"91at60", 21, 70, 2, 1.5000001f / 46, 60, 89},
        // One asset: the empty image list ends at once, the sound comes after 1.5 s.
        PlanCase{"oneSound", 0, 1, 1, 1.5000001f, 45, 68}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.label); });

TEST_F(LoadingTest, ImagesComeFirstAndAStepNeverMixesTheLists) {
    WriteAssets(3, 2);
    Start();
    // 5 assets, one a step.
    for (int tick = 0; tick < 3; ++tick) {
        // The interval is 1.5 / 5 = 0.3 s, so a tick of 0.4 s has a step due each time, and still
        // runs just one.
        context->frameTime = 0.4f;
        screen->Update();
    }
    // The step that loads the third image also ends the image phase, so no sound has been touched
    // yet and progress stands at 3/5.
    EXPECT_EQ(screen->phase, 1);
    EXPECT_EQ(PreloadCalls(), 0);
    for (GameImage* image : context->imageManager->images) EXPECT_TRUE(image->HasTexture()) << image->name;
    EXPECT_NEAR(screen->progress, 0.6f, 1e-6f);
    EXPECT_EQ(RunUntilFinished(0.4f), 2);
    EXPECT_EQ(PreloadCalls(), 2);
}

TEST_F(LoadingTest, EmptyListsFinishOnTheSecondTick) {
    WriteAssets(0, 0);
    Start();
    EXPECT_FLOAT_EQ(screen->progress, 0.0f);
    context->frameTime = 1.0f / 60;
    // An empty list still costs one step: the first tick closes the image phase, the second the
    // sound phase. Progress then ends at 1 although no asset added to it.
    screen->Update();
    EXPECT_TRUE(recorder.requests.empty());
    EXPECT_EQ(screen->phase, 1);
    screen->Update();
    EXPECT_EQ(recorder.requests, std::vector<int>{SCREEN_ID_MAIN});
    EXPECT_FLOAT_EQ(screen->progress, 1.0f);
}

TEST_F(LoadingTest, UnlistedPreloadNamesAreSkipped) {
    WriteAssets(1, 0);
    WriteText("GameData/Graphic/preload.dat", "not/listed\npre/p0\n");
    Start();
    // The unlisted name keeps its place in the queue: one tick for each of the two names and one
    // for the empty sound list, with preloadIndex ending at 2.
    EXPECT_EQ(RunUntilFinished(1.0f), 3);
    EXPECT_EQ(context->imageManager->preloadIndex, 2);
    EXPECT_TRUE(context->imageManager->FindImage("pre/p0")->HasTexture());
}

TEST_F(LoadingTest, DoorTilesTheViewAndTheLogoFillsFromTheLeft) {
    WriteAssets(0, 1);
    Start();
    ASSERT_NE(screen->background, nullptr);
    ASSERT_NE(screen->logo, nullptr);
    EXPECT_TRUE(screen->background->tiling);
    EXPECT_FLOAT_EQ(screen->background->size.x, 80.0f);
    // The 32 pixel door makes a tile of 3.2 units, so the 80 unit view takes 25 repeats. Texture
    // coordinates then run past 1, which is why the image must have repeat set.
    EXPECT_FLOAT_EQ(screen->background->tileSize.x, 3.2f);
    EXPECT_TRUE(screen->background->frames[0]->repeat);
    EXPECT_FLOAT_EQ(screen->logo->size.x, 30.0f);
    EXPECT_FLOAT_EQ(screen->logo->size.y, 10.0f);

    // Progress is set by hand, so the logo's fill can be checked without running any loading step.
    screen->progress = 0.25f;
    screen->Draw(&graphic);
    // commandIndex is the index of the last command, -1 when nothing was drawn, so 1 means two
    // commands: the door first and the logo over it.
    ASSERT_EQ(graphic.drawing.commandIndex, 1);
    const DrawingCommand& tile = *graphic.drawing.commandPool[0];
    EXPECT_FLOAT_EQ(tile.texCoords[4], 80.0f / 3.2f);
    const DrawingCommand& logo = *graphic.drawing.commandPool[1];
    ASSERT_EQ(logo.vertexCount, 4);
    // Corners (-w/2, -h/2), (-w/2, h/2), (w p - w/2, h/2), (w p - w/2, -h/2) in the logo's
    // 60 x 20 pixels: the right edge at 0.25 * 60 - 30 = -15.
    float maxX = -1e9f;
    // Positions hold three floats per corner, x first, hence the stride of 3.
    for (int slot = 0; slot < 4; ++slot) maxX = std::max(maxX, logo.positions[slot * 3]);
    EXPECT_FLOAT_EQ(maxX, -15.0f);
    EXPECT_FLOAT_EQ(logo.positions[0], -30.0f);
}

TEST_F(LoadingTest, MissingPicturesFallBackToTheDefaultImageWhichTheScreenDoesNotDelete) {
    WriteAssets(1, 0, false);
    // Only the logo and door files are absent here. In the next test there are no asset files at
    // all, and both sprites stay null.
    Start();
    GameImage* fallback = context->imageManager->defaultImage;
    ASSERT_NE(fallback, nullptr);
    ASSERT_NE(screen->logo, nullptr);
    EXPECT_EQ(screen->logo->frames[0], fallback);
    EXPECT_EQ(screen->background->frames[0], fallback);
    screen->Draw(&graphic);
    screen.reset();
    // Still owned by the manager (ASan reports a double release otherwise).
    EXPECT_EQ(context->imageManager->images[0], fallback);
    EXPECT_EQ(fallback->refCount, 0);
}

TEST_F(LoadingTest, NoPicturesAtAllStillLoadsAndOpensTheMainScreen) {
    Start();
    EXPECT_EQ(screen->logo, nullptr);
    EXPECT_EQ(screen->background, nullptr);
    screen->Draw(&graphic);
    EXPECT_EQ(graphic.drawing.commandIndex, -1);
    // Without any lists the load takes the same two ticks as with empty ones.
    EXPECT_EQ(RunUntilFinished(1.0f / 60), 2);
}

class ScreenShotTest : public LoadingTest {};

// Draws one picture wherever it is asked to.
class PictureScreen : public GameScreen {
public:
    explicit PictureScreen(GameImage* picture) : picture(picture) {}
    void StartScreen() override {}
    void Update() override {}
    void Draw(GameGraphic* graphic) override {
        graphic->drawing.Draw(picture, b2Vec2(0, 0), 10, 10, 0, b2Vec2(0, 0), 0, FLIP_NONE);
        ++draws;
    }
    // Not owned: the test keeps the image alive for as long as the screen draws it.
    GameImage* picture;
    int draws = 0;
};

TEST_F(ScreenShotTest, WritesNumberedFilesIntoANewFolderAndResumesTheActiveTarget) {
    const std::vector<uint8_t> pixels = Solid(4, 4, 255, 0, 0, 255);
    std::unique_ptr<GameImage> red(GameImage::FromPixels(reinterpret_cast<const char*>(pixels.data()), pixels.size(), 4, 4));
    PictureScreen shown(red.get());
    // The counter is static and may have been moved by earlier tests, so the file numbers are
    // checked relative to its present value.
    const int before = ScreenShot::counter;

    GameCustomImage outer(16, 16);
    graphic.PushTarget(&outer);
    // Drops the records made by pushing the outer target, so the list starts with what Take itself
    // does.
    ClearRecords();
    ASSERT_TRUE(ScreenShot::Take(&shown, &graphic));
    EXPECT_EQ(ScreenShot::counter, before + 1);
    EXPECT_EQ(shown.draws, 1);
    ASSERT_EQ(graphic.targetStack.size(), 1u);
    EXPECT_EQ(graphic.targetStack[0], &outer);

    const std::vector<platform::DrawRecord>& records = Renderer().Records();
    std::vector<Kind> kinds;
    for (const platform::DrawRecord& record : records) kinds.push_back(record.kind);
    // The outer target is ended before the screenshot's own begins, and it is resumed before the
    // picture is saved.
    const std::vector<Kind> expected = {Kind::TargetEnd, Kind::TargetBegin, Kind::Strip, Kind::TargetEnd,
                                        Kind::TargetBegin, Kind::TargetSave};
    ASSERT_EQ(kinds, expected);
    EXPECT_EQ(records[0].target, outer.renderTarget->Id());
    EXPECT_TRUE(records[1].cleared);
    // The shot has the full 800 x 600 size, not the 16 x 16 of the target that was active.
    EXPECT_FLOAT_EQ(records[1].targetSize.width, 800.0f);
    EXPECT_FLOAT_EQ(records[1].targetSize.height, 600.0f);
    EXPECT_EQ(records[4].target, outer.renderTarget->Id());
    // Resuming without a clear keeps what had already been drawn into the outer target.
    EXPECT_FALSE(records[4].cleared);
    EXPECT_TRUE(records[5].ok);

    const std::string file = platform::FileSystem::WritablePath() + ScreenShot::FileName(before + 1);
    EXPECT_EQ(ScreenShot::FileName(3), "screenshots/screen_shot_3.png");
    int width = 0;
    int height = 0;
    std::vector<uint8_t> read;
    ASSERT_TRUE(testsupport::ReadPngFile(file, width, height, read));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    // The second shot goes into a folder that now exists and takes the next number.
    ASSERT_TRUE(ScreenShot::Take(&shown, &graphic));
    EXPECT_TRUE(platform::FileSystem::Exists(platform::FileSystem::WritablePath() + ScreenShot::FileName(before + 2)));
    // The outer image is local to this test while the graphic belongs to the fixture, so it must
    // leave the stack before it is destroyed.
    graphic.PopTarget();
}

}  // namespace
