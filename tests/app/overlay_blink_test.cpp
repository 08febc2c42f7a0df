#include "app/graphics/GameSprite.h"
#include "app/ui/BlinkEffect.h"
#include "widgets_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>

namespace {

using widgets_test::WidgetWorld;

// A 4 x 2 sprite at (0, 0) pulsing up to twice its size.
class BlinkTest : public WidgetWorld {
protected:
    BlinkTest() {
        auto sprite = std::make_unique<GameSprite>(Picture("game_images/mask"));
        sprite->size.Set(4.0f, 2.0f);
        blink = std::make_unique<BlinkEffect>(std::move(sprite), 2.0f);
    }
    std::unique_ptr<BlinkEffect> blink;
};

TEST_F(BlinkTest, NeverStartedEffectDrawsOnlyItsSprite) {
    blink->Draw(graphic, false);
    auto strips = Strips();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_NEAR(Extent(strips[0]).x, 40.0f, 0.05f);
    EXPECT_NEAR(Alpha(strips[0]), 1.0f, 1e-6f);
    NextFrame();
    blink->Draw(graphic, true);
    EXPECT_TRUE(Strips().empty());
}

// A pulse: 30 frame units of growth, then 60 of rest, then the next; also while paused.
TEST_F(BlinkTest, PulsesEveryNinetyFrameUnits) {
    context->paused = true;
    blink->StartBlink();
    const int first = blink->pulseAction;
    blink->StartBlink();
    EXPECT_EQ(blink->pulseAction, first) << "a running pulse is not started again";
    struct Sample {
        int tick;
        float scale;
    };
    // Tick 31 ends the pulse and starts the next at 1 after its rest; tick 91 starts it moving.
    const Sample samples[] = {{1, 1.0f},  {16, 1.5f},  {30, 1.9666667f}, {31, 1.0f},  {60, 1.0f},
                              {91, 1.0f}, {106, 1.5f}, {121, 1.0f},      {196, 1.5f}};
    int done = 0;
    for (const Sample& s : samples) {
        Tick(s.tick - done);
        done = s.tick;
        EXPECT_NEAR(blink->scale, s.scale, 1e-4f) << "tick " << s.tick;
    }
    EXPECT_NE(blink->pulseAction, first);
}

TEST_F(BlinkTest, StoppedByItsOwnerItStaysStill) {
    blink->StartBlink();
    Tick(20);
    blink->actions->StopAction(blink->pulseAction);
    blink->pulseAction = 0;
    const float scale = blink->scale;
    Tick(200);
    EXPECT_EQ(blink->scale, scale);
    blink->StartBlink();
    EXPECT_NE(blink->pulseAction, 0) << "it can be started again";
}

struct PulseCase {
    float scale;
    float ghostSize;    // x the base size
    float ghostAlpha;   // x the current alpha
    float spriteSize;   // x the base size
};

void PrintTo(const PulseCase& c, std::ostream* os) { *os << "scale " << c.scale; }

class BlinkDrawTest : public BlinkTest, public ::testing::WithParamInterface<PulseCase> {};

// maxScale 2: the ghost fades from half the alpha at 1 to none at 2; the sprite swells to
// k = 1.1 and is back at 1 when the ghost reaches 2.
TEST_P(BlinkDrawTest, GhostGrowsAndFadesWhileTheSpriteSwellsAndSettles) {
    const PulseCase& c = GetParam();
    blink->StartBlink();
    blink->scale = c.scale;
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.8f));
    blink->Draw(graphic, false);
    const auto strips = Strips();
    // A ghost faded out completely is not drawn at all.
    const bool ghostShows = c.ghostAlpha > 0.0f;
    ASSERT_EQ(strips.size(), ghostShows ? 2u : 1u);
    if (ghostShows) {
        EXPECT_NEAR(Extent(strips[0]).x, 40.0f * c.ghostSize, 0.01f);
        EXPECT_NEAR(Alpha(strips[0]), 0.8f * c.ghostAlpha, 1e-5f);
    }
    EXPECT_NEAR(Extent(strips.back()).x, 40.0f * c.spriteSize, 0.01f);
    EXPECT_NEAR(Alpha(strips.back()), 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(graphic->color.a, 0.8f) << "the colour is restored";

    NextFrame();
    blink->Draw(graphic, true);
    EXPECT_EQ(Strips().size(), ghostShows ? 1u : 0u) << "pulse only: the ghost alone";
}

INSTANTIATE_TEST_SUITE_P(Pulse, BlinkDrawTest,
                         ::testing::Values(PulseCase{1.0f, 1.0f, 0.5f, 1.0f}, PulseCase{1.05f, 1.05f, 0.475f, 1.05f},
                                           PulseCase{1.1f, 1.1f, 0.45f, 1.1f},
                                           // 1.1 - (1.5 - 1.1) x 0.1 / 0.9
                                           PulseCase{1.5f, 1.5f, 0.25f, 1.0555556f},
                                           PulseCase{2.0f, 2.0f, 0.0f, 1.0f}));

TEST_F(BlinkTest, PulseThatCannotGrowDrawsJustTheSprite) {
    BlinkEffect flat(std::make_unique<GameSprite>(Picture("game_images/mask")), 1.0f);
    flat.StartBlink();
    Tick(10);
    flat.Draw(graphic, false);
    EXPECT_EQ(Strips().size(), 1u);
}

}  // namespace
