// A battle drawn by the scene with real GL on SDL's offscreen driver, saved as pictures and
// read back: the hurt flash on the frame decoration, the blur pass of the effect, which must
// leave the picture as it is at blur radius 1, and a level's title under the pause darkening.

#include "app/GameContext.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameEffect.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "platform/Image.h"
#include "platform/Program.h"
#include "platform/ProgramState.h"
#include "platform/RenderTexture.h"
#include "scene/ArenaMap.h"
#include "scene/BattleScene.h"
#include "scene/BattleSceneDelegate.h"
#include "tests/support/OffscreenGameTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Draws a white block where a fighter would stand.
class BlockFighter : public BattleSceneDelegate {
public:
    BlockFighter()
    {
        const uint8_t white[4] = {255, 255, 255, 255};
        sprite = std::make_unique<GameSprite>(
            GameImage::FromPixels(reinterpret_cast<const char*>(white), sizeof(white), 1, 1));
        sprite->size.Set(4.0f, 8.0f);
        sprite->position.Set(0.0f, 4.0f);
    }
    void SufDrawLayer(GameGraphic* graphic) override { sprite->Draw(graphic); }
    std::unique_ptr<GameSprite> sprite;
};

class SceneScreenshot : public testsupport::OffscreenGameTest {
protected:
    void SetUp() override
    {
        testsupport::OffscreenGameTest::SetUp();
        if (HasFatalFailure())
            return;
        std::srand(3);
        // Its texture needs the engine's GL context.
        fighter = std::make_unique<BlockFighter>();
        scene = std::make_unique<BattleScene>(fighter.get(), physics, nullptr);
        // The practice arena: its ground's top runs through the middle of the view.
        scene->ChangeMap(SCENE_MAP_GRASS, false);
        delete scene->sceneMap;
        scene->sceneMap = new ArenaMap(physics, SCENE_MAP_GRASS);
    }
    void TearDown() override
    {
        scene.reset();
        testsupport::OffscreenGameTest::TearDown();
    }

    // The pixel at world point p of the view centred on (0, 0).
    const uint8_t* Pixel(const platform::Image& image, b2Vec2 p) const
    {
        const int px = static_cast<int>(p.x * 10.0f + kWidth * 0.5f);
        const int py = static_cast<int>(kHeight * 0.5f - p.y * 10.0f);
        return image.Data() + (static_cast<size_t>(py) * image.Width() + px) * 4;
    }

    // One frame of the scene into a picture the test reads back (and a person can look at).
    bool Shoot(std::string const& name, platform::Image& shot)
    {
        GameCustomImage target(kWidth, kHeight);
        if (target.renderTarget == nullptr)
            return false;
        GameGraphic* graphic = context->graphic;
        graphic->BeginFrame();
        graphic->PushTarget(&target, GameColor(0.0f, 0.0f, 0.0f, 1.0f));
        scene->Draw(graphic);
        graphic->PopTarget();
        if (!target.renderTarget->SaveToFile(name) || !shot.DecodeFile(dir.Path() + name))
            return false;
        // SCENE_SHOTS names a folder that keeps the pictures for a look.
        if (const char* keep = std::getenv("SCENE_SHOTS"))
            shot.SavePng(std::string(keep) + "/" + name);
        return true;
    }

    std::unique_ptr<BlockFighter> fighter;
    std::unique_ptr<BattleScene> scene;
};

TEST_F(SceneScreenshot, TheHurtFlashReddensTheRimAndLeavesTheFightInTheMiddle)
{
    platform::Image calm;
    platform::Image hurt;
    ASSERT_TRUE(Shoot("scene_calm.png", calm));
    scene->hurtFlash = 1.4f;
    ASSERT_TRUE(Shoot("scene_hurt.png", hurt));
    EXPECT_NEAR(scene->hurtFlash, 0.995f, 1e-4f) << "clamped to 1, then one frame's decay";
    // The fighter shows white in the middle either way.
    for (platform::Image const* shot : {&calm, &hurt}) {
        const uint8_t* body = Pixel(*shot, b2Vec2(0.0f, 4.0f));
        EXPECT_GT(body[0], 230);
        EXPECT_GT(body[1], 230);
        EXPECT_GT(body[2], 230);
    }
    // Near the corners the frame decoration lightens the view; when hurt it lightens only the
    // red, so green and blue fall while red stays.
    for (b2Vec2 corner : {b2Vec2(-19.0f, 14.0f), b2Vec2(19.0f, -14.0f), b2Vec2(-19.0f, -14.0f)}) {
        const uint8_t* before = Pixel(calm, corner);
        const uint8_t* after = Pixel(hurt, corner);
        EXPECT_NEAR(after[0], before[0], 6) << "red at " << corner.x << ", " << corner.y;
        EXPECT_LT(after[1] + 20, before[1]) << "green at " << corner.x << ", " << corner.y;
        EXPECT_LT(after[2] + 20, before[2]) << "blue at " << corner.x << ", " << corner.y;
    }
    // The middle of the view, clear of the decoration, does not change.
    for (b2Vec2 middle : {b2Vec2(-5.0f, 10.0f), b2Vec2(5.0f, -3.0f)}) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(Pixel(hurt, middle)[c], Pixel(calm, middle)[c], 3) << middle.x << ", " << middle.y;
    }
}

TEST_F(SceneScreenshot, TheBlurPassKeepsThePictureAtRadiusOneAndSmearsItAtFive)
{
    GameEffect effect("GameData/Shaders/scene_speed_filter.fsh");
    ASSERT_TRUE(effect.IsValid()) << effect.program->ErrorLog();
    effect.programState->SetUniformVec2("resolution", 800.0f, 600.0f);
    platform::Image direct;
    platform::Image identity;
    platform::Image blurred;
    ASSERT_TRUE(Shoot("scene_direct.png", direct));
    scene->StartEffect(&effect, true);  // blur radius 1 at the start of its ramp
    ASSERT_TRUE(Shoot("scene_blur1.png", identity));
    scene->StartEffect(&effect, false);
    ASSERT_TRUE(Shoot("scene_blur5.png", blurred));
    scene->StopEffect(0.0f, false);

    // At radius 1 the effect pass gives the same picture as drawing directly.
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
            for (int c = 0; c < 3; ++c)
                differing += std::abs(direct.Data()[i + c] - identity.Data()[i + c]) > 3 ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);

    // At 5 the fighter is still there, its middle white, and the view is smeared towards the
    // centre: the sky just outside the block's outer side picks up its white.
    const uint8_t* body = Pixel(blurred, b2Vec2(0.0f, 4.0f));
    EXPECT_GT(body[0], 200);
    const uint8_t* beside = Pixel(direct, b2Vec2(0.0f, 8.6f));
    const uint8_t* smeared = Pixel(blurred, b2Vec2(0.0f, 8.6f));
    EXPECT_GT(smeared[0] + smeared[1] + smeared[2], beside[0] + beside[1] + beside[2] + 30);
    // Edges are blurred, not the whole picture replaced: the earth is still earth.
    const uint8_t* earth = Pixel(blurred, b2Vec2(-10.0f, -8.0f));
    EXPECT_LT(earth[2], 90);
}

// The pause darkens the scene, and with it the title of the level, a dark watermark made for
// the bright scene: it is drawn again over the darkening and stands out as it did before.
TEST_F(SceneScreenshot, ALevelTitleStaysReadableUnderThePauseDarkening)
{
    // The film's frames advance as they are drawn: every shot starts on the same one.
    auto shoot = [this](std::string const& name, float film, platform::Image& shot) {
        scene->filmCover->opacity = film;
        scene->filmCover->frameIndex = 0;
        scene->filmCover->frameCounter = 0;
        return Shoot(name, shot);
    };
    platform::Image plain;
    platform::Image plainPaused;
    ASSERT_TRUE(shoot("title_none.png", 0.0f, plain));
    ASSERT_TRUE(shoot("title_none_paused.png", 1.0f, plainPaused));
    scene->AddMessage("On The Warrior Path", 5.0f, GameColor(0.0f, 0.0f, 0.5f, 1.0f), 0.0f, 0.0f, 0.0f, 6000.0f);
    for (int i = 0; i < 120; ++i)
        GameActionManager::Process();
    platform::Image titled;
    platform::Image titledPaused;
    ASSERT_TRUE(shoot("title.png", 0.0f, titled));
    ASSERT_TRUE(shoot("title_paused.png", 1.0f, titledPaused));

    // The pixels of the title's band that the title changes clearly.
    auto standingOut = [&](platform::Image const& with, platform::Image const& without) {
        int n = 0;
        for (float y = 3.0f; y <= 11.0f; y += 0.1f) {
            for (float x = -15.0f; x <= 15.0f; x += 0.1f) {
                const uint8_t* a = Pixel(with, b2Vec2(x, y));
                const uint8_t* b = Pixel(without, b2Vec2(x, y));
                n += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 15 ? 1 : 0;
            }
        }
        return n;
    };
    const int bright = standingOut(titled, plain);
    const int dark = standingOut(titledPaused, plainPaused);
    ASSERT_GT(bright, 1000) << "the title shows on the bright scene";
    EXPECT_GT(dark, bright / 2) << "and as much of it under the darkening";
    // Lighter than the darkened scene around it, not darker.
    int lighter = 0;
    for (float y = 3.0f; y <= 11.0f; y += 0.1f) {
        for (float x = -15.0f; x <= 15.0f; x += 0.1f) {
            const uint8_t* a = Pixel(titledPaused, b2Vec2(x, y));
            const uint8_t* b = Pixel(plainPaused, b2Vec2(x, y));
            lighter += a[0] + a[1] + a[2] > b[0] + b[1] + b[2] + 15 ? 1 : 0;
        }
    }
    EXPECT_GT(lighter, dark * 9 / 10);
}

}  // namespace
