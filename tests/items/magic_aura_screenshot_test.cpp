// A lying fireball's glow and a cast lightning bolt, drawn with real GL on SDL's offscreen
// driver into a render target, saved as a picture and read back.

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/physics/PhysicWorld.h"
#include "items/magic/LightningFireAura.h"
#include "items/magic/RDItemFire.h"
#include "platform/Director.h"
#include "platform/Engine.h"
#include "platform/GLView.h"
#include "platform/Image.h"
#include "platform/RenderTexture.h"
#include "platform/audio/AudioEngine.h"
#include "tests/support/OffscreenGameTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Every shot looks at the world origin.
class MagicAuraScreenshot : public testsupport::OffscreenGameTest {
protected:
    void SetUp() override
    {
        testsupport::OffscreenGameTest::SetUp();
        if (HasFatalFailure())
            return;
        std::srand(5);
    }

    // How many pixels of a world box are warm (much more red than blue).
    int Warm(const platform::Image& image, b2Vec2 lower, b2Vec2 upper) const
    {
        return CountPixels(image, lower, upper, [](const uint8_t* c) { return c[0] > c[2] + 60; });
    }

    // A shot on dark blue.
    bool Shoot(char const* name, platform::Image& shot, const std::function<void(GameGraphic*)>& draw)
    {
        return OffscreenGameTest::Shoot(name, shot, draw, GameColor(0.2f, 0.3f, 0.6f, 1.0f));
    }
};

TEST_F(MagicAuraScreenshot, ALyingFireballGlowsOrangeAboutItselfAndNowhereElse)
{
    auto* fire = new RDItemFire(physics, b2Vec2(-8.0f, 0.0f));
    platform::Image shot;
    // Every draw of a lying fireball also feeds its flames; let them rise first.
    ASSERT_TRUE(Shoot("warmup.png", shot, [&](GameGraphic* graphic) {
        for (int i = 0; i < 60; ++i)
            fire->Draw(graphic);
    }));
    ASSERT_TRUE(Shoot("fireball.png", shot, [&](GameGraphic* graphic) { fire->Draw(graphic); }));
    ASSERT_EQ(shot.Width(), kWidth);
    const uint8_t* core = Pixel(shot, b2Vec2(-8.0f, 0.0f));
    EXPECT_GT(core[0], 200) << "an orange core";
    EXPECT_GT(core[1], 80);
    EXPECT_LT(core[2], 140);
    EXPECT_GT(Warm(shot, b2Vec2(-11.0f, 0.0f), b2Vec2(-5.0f, 6.0f)), 200) << "flames rise above it";
    EXPECT_EQ(Warm(shot, b2Vec2(4.0f, -10.0f), b2Vec2(18.0f, 10.0f)), 0) << "nothing far from it";
    delete fire;
}

TEST_F(MagicAuraScreenshot, ABoltRunsFromTheHandToItsTargetWithAGlowThere)
{
    LightningFireAura bolt(b2Vec2(-15.0f, 0.0f), b2Vec2(12.0f, 0.0f));
    bolt.Countdown();
    platform::Image shot;
    ASSERT_TRUE(Shoot("bolt.png", shot, [&](GameGraphic* graphic) {
        graphic->PushColor();
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
        bolt.Draw(graphic);
        graphic->PopColor();
    }));
    int bright = 0;
    for (float x = -14.0f; x <= 11.0f; x += 0.5f) {
        bool column = false;
        for (float y = -3.0f; y <= 3.0f; y += 0.1f) {
            const uint8_t* c = Pixel(shot, b2Vec2(x, y));
            column = column || (c[0] > 200 && c[1] > 200 && c[2] > 200);
        }
        bright += column ? 1 : 0;
    }
    EXPECT_GE(bright, 45) << "a white bolt across the whole way";
    const uint8_t* sky = Pixel(shot, b2Vec2(0.0f, 12.0f));
    EXPECT_LT(sky[0], 90) << "nothing far above it";
}

}  // namespace
