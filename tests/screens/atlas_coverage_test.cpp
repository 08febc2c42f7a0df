// Every small picture a fighter, the HUD and the menus draw comes from an atlas page, so that they
// go to the GPU in a few draw calls: the title menu over the demo fight, a waves fight with its
// HUD, and the character screen, drawn with real GL on SDL's offscreen driver.

#include "main_screen_shot.h"

#include "app/GameContext.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameImageManager.h"
#include "platform/Director.h"
#include "platform/Renderer.h"
#include "screens/character/CharacterScreenHost.h"
#include "store/CharacterInfo.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Larger pictures (backgrounds, skies) keep a texture of their own, as the asset generator packs.
constexpr int kLargestPacked = 512;

class AtlasCoverage : public screentest::MainScreenShot {
protected:
    // Draws the screen once with the strips recorded and names every listed picture that was drawn
    // from a texture of its own although an atlas could hold it. `pages` gets how many atlas pages
    // the frame used.
    std::set<std::string> PicturesOutsideAtlases(int& pages)
    {
        platform::Renderer& renderer = platform::Director::Get().GetRenderer();
        renderer.SetRecording(true);
        platform::Image shot;
        EXPECT_TRUE(Shot("atlas_coverage.png", shot));
        renderer.SetRecording(false);
        std::set<unsigned> drawn;
        for (const platform::DrawRecord& record : renderer.Records()) {
            if (record.kind == platform::DrawRecord::Kind::Strip && record.texture != 0)
                drawn.insert(record.texture);
        }
        std::set<std::string> outside;
        std::set<const GameAtlasPage*> used;
        for (GameImage* image : context->imageManager->images) {
            if (!image->HasTexture() || drawn.count(static_cast<unsigned>(image->textureName)) == 0)
                continue;
            if (image->DrawnFromAtlas()) {
                used.insert(image->atlasPage.get());
                continue;
            }
            // Repeated pictures need a texture of their own.
            if (!image->repeat && image->pixelWidth <= kLargestPacked && image->pixelHeight <= kLargestPacked)
                outside.insert(image->name);
        }
        pages = static_cast<int>(used.size());
        return outside;
    }
};

TEST_F(AtlasCoverage, TheTitleMenuOverTheDemoFight)
{
    context->setting = new Setting();
    screen = std::make_unique<ScreenMain>();
    screen->StartScreen();
    Ticks(120);
    int pages = 0;
    EXPECT_EQ(PicturesOutsideAtlases(pages), std::set<std::string>{});
    EXPECT_GE(pages, 1);
}

TEST_F(AtlasCoverage, AWavesFightWithItsHud)
{
    StartIn(PROCESS_WAVES, 6);
    Ticks(300);
    int pages = 0;
    EXPECT_EQ(PicturesOutsideAtlases(pages), std::set<std::string>{});
    EXPECT_GE(pages, 2) << "the fighters with the HUD, and the map's props";
}

TEST_F(AtlasCoverage, TheCharacterScreen)
{
    context->setting = new Setting();
    screen = std::make_unique<ScreenMain>();
    screen->StartScreen();
    Ticks(30);
    screen->InfoAction(screen->GetGameMenu());
    Ticks(60);
    ASSERT_TRUE(static_cast<CharacterInfo*>(screen->GetCharacterHost()->GetScreen())->CoversView());
    int pages = 0;
    EXPECT_EQ(PicturesOutsideAtlases(pages), std::set<std::string>{});
    EXPECT_GE(pages, 1);
}

}  // namespace
