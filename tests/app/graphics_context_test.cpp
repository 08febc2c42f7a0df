/*
 * Runs a whole GameContext on small asset files and checks how its parts are wired and what its
 * hooks reset. Each test points GAME_CONTEXT at a local context before InitContext, which reads
 * the lists from disk and ties the drawing parts to one camera. The hooks differ in reach:
 * BeginDrawingFrame rewinds the command queue, ResetView restores view and colour and empties both
 * stacks, and PrepareScreenDraw resets the colour but keeps the saved ones.
 */
#include "app/GameContext.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameImageManager.h"
#include "app/ui/GameInput.h"
#include "graphics_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

using graphics_test::GraphicsWorld;
using graphics_test::Solid;

class ContextDrawingTest : public GraphicsWorld {
protected:
    // The tests aim GAME_CONTEXT at an object on their own stack, so the fixture puts the earlier
    // pointer back; otherwise it would go on pointing at a destroyed context after the test.
    ContextDrawingTest() : savedContext(GAME_CONTEXT) {}
    ~ContextDrawingTest() override { GAME_CONTEXT = savedContext; }
    void WriteText(const std::string& relative, const std::string& text) {
        // An output stream does not create missing directories, so they are made first. The stream
        // is a temporary, closed at the end of its statement, so the text is written out before
        // InitContext reads it.
        platform::FileSystem::MakeDirectories(platform::FileSystem::DirectoryOf(assets.Path() + relative));
        std::ofstream(assets.Path() + relative, std::ios::binary) << text;
    }
    GameContext* savedContext;
};

TEST_F(ContextDrawingTest, InitContextReadsTheListsAndBindsOneCameraEverywhere) {
    WritePicture("first", 4, 4, Solid(4, 4, 1, 1, 1, 255));
    WritePicture("second", 4, 4, Solid(4, 4, 1, 1, 1, 255));
    WriteText("GameData/Graphic/image_data.dat", "first 4 4\nsecond 8 8\n");
    WriteText("GameData/Graphic/preload.dat", "second\n");
    WriteText("GameData/Sound/preload.dat", "button\nhit1\n");
    GameContext context;
    GAME_CONTEXT = &context;
    context.InitContext();

    ASSERT_EQ(context.imageManager->images.size(), 2u);
    EXPECT_EQ(context.imageManager->defaultImage, context.imageManager->images[0]);
    EXPECT_EQ(context.imageManager->preloadNames, std::vector<std::string>{"second"});
    EXPECT_EQ(context.soundManager->preloadNames.size(), 2u);
    EXPECT_EQ(context.graphic->camera, context.camera);
    EXPECT_EQ(context.graphic->drawing.camera, context.camera);
    EXPECT_EQ(context.graphic->text.camera, context.camera);
    EXPECT_EQ(context.camera->input, context.input);
    EXPECT_EQ(context.camera->screenWidth, 800);
    EXPECT_FLOAT_EQ(context.camera->scale, 10.0f);
    EXPECT_FLOAT_EQ(context.camera->viewSize.x, 80.0f);
}

TEST_F(ContextDrawingTest, TickHooksResetCommandsViewAndColours) {
    GameContext context;
    GAME_CONTEXT = &context;
    context.InitContext();
    GameGraphic* g = context.graphic;
    // 16 is 2 * 2 pixels of 4 bytes. The pixel vector is a temporary that lives only until this
    // statement ends.
    GameImage* image = GameImage::FromPixels(reinterpret_cast<const char*>(Solid(2, 2, 9, 9, 9, 255).data()), 16, 2, 2);
    std::unique_ptr<GameImage> owned(image);
    g->drawing.Draw(image, b2Vec2(0, 0), 1, 1, 0, b2Vec2(0, 0), 0, FLIP_NONE);
    ASSERT_EQ(g->drawing.commandIndex, 0);

    context.BeginDrawingFrame();
    EXPECT_EQ(g->drawing.commandIndex, -1);

    g->SetColor(GameColor(1, 0, 0, 0.5f));
    g->PushColor();
    context.camera->zoom = 3.0f;
    context.camera->BackupCamera();
    context.ResetView();
    EXPECT_TRUE(g->colorStack.empty());
    // Green was 0 under the red set above, so 1 shows that the current colour was reset and not
    // only its stack.
    EXPECT_FLOAT_EQ(g->drawing.drawColor[1], 1.0f);
    EXPECT_FLOAT_EQ(context.camera->zoom, 1.0f);
    EXPECT_TRUE(context.camera->backups.empty());

    g->SetColor(GameColor(0, 0, 1, 0.25f));
    g->PushColor();
    context.PrepareScreenDraw();
    EXPECT_FLOAT_EQ(g->drawing.drawColor[0], 1.0f);
    EXPECT_FLOAT_EQ(g->drawing.drawColor[3], 1.0f);
    // Only the colour: a screen's saved colours stay until the next switch.
    EXPECT_EQ(g->colorStack.size(), 1u);
}

TEST_F(ContextDrawingTest, IdleReleaseRunsOverTheContextsImages) {
    WritePicture("lazy", 4, 4, Solid(4, 4, 1, 1, 1, 255));
    WriteText("GameData/Graphic/image_data.dat", "lazy 4 4\n");
    GameContext context;
    GAME_CONTEXT = &context;
    context.InitContext();
    GameImage* lazy = context.imageManager->images.at(0);
    context.graphic->drawing.Draw(lazy, b2Vec2(0, 0), 1, 1, 0, b2Vec2(0, 0), 0, FLIP_NONE);
    // Proves there is a texture to lose. Drawing sets idleFrames to 10, and ten release calls must
    // be enough to drop it.
    ASSERT_TRUE(lazy->HasTexture());
    for (int i = 0; i < 10; ++i) context.ReleaseIdleImages();
    EXPECT_FALSE(lazy->HasTexture());
}

}  // namespace
