// Two fighters standing on the ground, drawn with real GL on SDL's offscreen driver into a
// render target, saved as a picture and read back.

#include "tests/support/OffscreenFightTest.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class WorldScreenshot : public testsupport::OffscreenFightTest {
protected:
    void SetUp() override
    {
        testsupport::OffscreenFightTest::SetUp();
        if (HasFatalFailure())
            return;
        std::srand(3);
    }

    // Whether the pixel at world point p is close to `c`.
    bool Near(const platform::Image& image, b2Vec2 p, GameColor c, int tolerance = 40) const
    {
        const int px = static_cast<int>((p.x - viewCentre.x) * 10.0f + kWidth * 0.5f);
        const int py = static_cast<int>(kHeight * 0.5f - (p.y - viewCentre.y) * 10.0f);
        if (px < 0 || py < 0 || px >= image.Width() || py >= image.Height())
            return false;
        return Close(Pixel(image, p), c, tolerance);
    }

    static bool Close(const uint8_t* rgba, GameColor c, int tolerance = 40)
    {
        const int want[3] = {static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)};
        for (int i = 0; i < 3; ++i)
            if (std::abs(rgba[i] - want[i]) > tolerance)
                return false;
        return true;
    }

    // How many pixels of a world box are close to `c`.
    int Count(const platform::Image& image, b2Vec2 lower, b2Vec2 upper, GameColor c) const
    {
        return CountPixels(image, lower, upper, [&](const uint8_t* rgba) { return Close(rgba, c); });
    }
};

TEST_F(WorldScreenshot, TwoFightersStandOnTheGround)
{
    AddGround();
    const GameColor black(0.0f, 0.0f, 0.0f, 1.0f);
    const GameColor red(0.8f, 0.1f, 0.1f, 1.0f);
    const GameColor sky(0.5f, 0.7f, 0.9f, 1.0f);
    Ragdoll* left = AddFighter(-8.0f, -1, black);
    Ragdoll* right = AddFighter(8.0f, -2, red);
    Run(60);
    ASSERT_TRUE(left->bone->IsAnchored());
    ASSERT_TRUE(right->bone->IsAnchored());

    platform::Image shot;
    ASSERT_TRUE(Shoot("two_fighters.png", shot, [&](GameGraphic* graphic) { world->Draw(graphic); }, sky));
    ASSERT_EQ(shot.Width(), kWidth);
    for (Ragdoll* fighter : {left, right}) {
        const GameColor colour = fighter == left ? black : red;
        const b2Vec2 hip = fighter->bone->Hip()->GetPosition();
        const b2Vec2 neck = fighter->bone->Neck()->GetPosition();
        // The torso bar between hip and neck is drawn in the body colour.
        EXPECT_TRUE(Near(shot, 0.5f * (hip + neck), colour)) << (fighter == left ? "left" : "right");
        // Both feet stand on the ground line, in the body colour.
        EXPECT_GT(Count(shot, b2Vec2(hip.x - 3.0f, 0.0f), b2Vec2(hip.x + 3.0f, 1.0f), colour), 20);
    }
    EXPECT_TRUE(Near(shot, b2Vec2(0.0f, 5.0f), sky)) << "nothing between them";
    EXPECT_TRUE(Near(shot, b2Vec2(-8.0f, 20.0f), sky)) << "nothing above them";
    EXPECT_EQ(Count(shot, b2Vec2(-12.0f, 0.0f), b2Vec2(-4.0f, 12.0f), red), 0) << "each in its own colour";
}

}  // namespace
