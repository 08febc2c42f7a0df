// The after-image trail: when it records, where it puts the records and how they fade.

#include "app/graphics/GameSprite.h"
#include "fighters/body/AttackEffect.h"
#include "fighters/body/RDClothes.h"
#include "tests/fighters/ragdoll_scene.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ragdoll_test::RagdollScene;

// Feeds sprites to an AttackEffect one frame at a time and checks the records it keeps. Frame adds
// the sprite first and draws second, and a draw fades the records already held, so a new record
// has lost one step of alpha by the time a test looks at it. How often a record is made depends on
// context->frameFactor, which two tests halve.
class Trail : public RagdollScene {
protected:
    Trail()
        : hand(RDClothes::MakeSprite("game_images/skin/stick/hand")),
          foot(RDClothes::MakeSprite("game_images/skin/stick/feet"))
    {
    }
    void Frame(GameSprite* fed)
    {
        if (fed != nullptr)
            trail.Add(fed, GameColor(0.0f, 0.0f, 0.0f, 0.5f));
        trail.Draw(context->graphic);
    }

    // The sprites are declared before the trail so that they are destroyed after it: its records
    // point back at them.
    std::unique_ptr<GameSprite> hand;
    std::unique_ptr<GameSprite> foot;
    AttackEffect trail;
};

TEST_F(Trail, OneRecordAFrameAtFullRateEachDrawnGrowingAsItFades)
{
    for (int i = 0; i < 3; ++i) {
        hand->position.Set(static_cast<float>(i), 0.0f);
        Frame(hand.get());
    }
    ASSERT_EQ(trail.parts.size(), 3u);
    // A draw takes 0.05 of alpha: the oldest record was drawn three times, 0.5 - 0.15 = 0.35, the
    // newest once.
    EXPECT_NEAR(trail.parts[0].color.a, 0.35f, 1e-5f);
    EXPECT_NEAR(trail.parts[2].color.a, 0.45f, 1e-5f);
    EXPECT_EQ(trail.parts[1].position, b2Vec2(1.0f, 0.0f));
    // Drawn at (1.2 - 0.5 x alpha) of its size: 0.95 for a fresh record.
    EXPECT_NEAR(trail.parts[2].copy->size.x, 0.95f * hand->size.x, 1e-5f);
}

TEST_F(Trail, ANewSpriteStartsANewStretchAtOnce)
{
    Frame(hand.get());
    // At this rate the same sprite would be skipped on the second frame, so a second record can
    // come only from the change of sprite.
    context->frameFactor = 0.5f;
    foot->position.Set(5.0f, 5.0f);
    Frame(foot.get());
    ASSERT_EQ(trail.parts.size(), 2u) << "recorded without waiting for the grid";
    EXPECT_EQ(trail.parts[1].source, foot.get());
    EXPECT_EQ(trail.parts[1].position, b2Vec2(5.0f, 5.0f)) << "not pulled toward the last record";
}

TEST_F(Trail, AtHalfTheFrameTimeEveryOtherFrameIsRecordedOnTheGrid)
{
    context->frameFactor = 0.5f;
    const size_t expected[] = {1, 1, 2, 2, 3, 3};
    for (int i = 0; i < 6; ++i) {
        hand->position.Set(static_cast<float>(i), 0.0f);
        Frame(hand.get());
        EXPECT_EQ(trail.parts.size(), expected[i]) << "frame " << i;
    }
    // Records at frames 0, 2 and 4: two frames, that is 1/60 s, apart.
    EXPECT_NEAR(trail.parts[1].position.x, 2.0f, 1e-3f);
    EXPECT_NEAR(trail.parts[1].time - trail.parts[0].time, 0.016666668f, 1e-5f);
}

TEST_F(Trail, ATrailNoLongerFedFadesOutCompletely)
{
    for (int i = 0; i < 4; ++i)
        Frame(hand.get());
    int draws = 0;
    // The newest record starts here at 0.45 and loses 0.05 a draw, so about nine draws empty the
    // list. The cap of 30 stops the loop if it never empties.
    while (!trail.parts.empty() && draws < 30) {
        Frame(nullptr);
        ++draws;
    }
    EXPECT_TRUE(trail.parts.empty());
    EXPECT_LE(draws, 10);
    EXPECT_TRUE(trail.restart);
    Frame(hand.get());
    EXPECT_EQ(trail.parts.size(), 1u) << "a new stretch";
}

TEST_F(Trail, ARecordAtFivePercentGoesAfterItsNextDraw)
{
    Frame(hand.get());
    trail.parts[0].color.a = 0.05f;
    ClearDrawn();
    trail.Draw(context->graphic);
    EXPECT_EQ(DrawnPictures().size(), 1u) << "drawn once more";
    EXPECT_TRUE(trail.parts.empty());
}

}  // namespace
