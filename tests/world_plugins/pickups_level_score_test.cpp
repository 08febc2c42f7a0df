#include "world_plugins/hit/ScoreEffect.h"
#include "tests/world_plugins/pickup_scene.h"
#include "world_plugins/pickups/ChestPoint.h"
#include "world_plugins/pickups/CurveLine.h"
#include "world_plugins/pickups/RDWPLevelScore.h"

#include <cmath>

namespace {

using plugin_test::PickupScene;

class ScoreLog : public RDWPLevelScoreDelegate {
public:
    void DidScore(int value) override { scores.push_back(value); }
    std::vector<int> scores;
};

class LevelScore : public PickupScene {
protected:
    LevelScore()
    {
        player = AddSide(-15.0f, 1, 0);
        level = world->AddPlugin(std::make_unique<RDWPLevelScore>(player, &log));
    }
    Ragdoll* Enemy(float x, float maxHealth)
    {
        Ragdoll* enemy = AddSide(x, 2, 3);
        enemy->bone->ResetHealth(maxHealth);
        return enemy;
    }
    // Frames until no spot flies any more, at most `limit`.
    int FlyHome(int limit)
    {
        int frames = 0;
        auto flying = [&] {
            for (const KiSpot& spot : level->healthSpot->spots) {
                if (!spot.collected)
                    return true;
            }
            return false;
        };
        while (flying() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    Ragdoll* player = nullptr;
    ScoreLog log;
    RDWPLevelScore* level = nullptr;
};

TEST_F(LevelScore, AFallenFightersSpotHomesInOnThePlayerAndScoresItsMaximumHealth)
{
    Ragdoll* enemy = Enemy(15.0f, 250.7f);
    Frames(3);
    const b2Vec2 chest = ChestPoint(enemy->bone);
    Kill(enemy);
    Frame();
    ASSERT_EQ(level->healthSpot->spots.size(), 1u);
    const KiSpot& spot = level->healthSpot->spots[0];
    EXPECT_EQ(spot.value, 250);
    EXPECT_LT(b2Distance(spot.position, chest), 2.0f);
    // Off within 45 degrees of straight up or down.
    EXPECT_GE(std::abs(spot.velocity.y), std::abs(spot.velocity.x) - 1e-3f);

    const int frames = FlyHome(600);
    ASSERT_LT(frames, 600) << "the spot never arrived";
    EXPECT_EQ(log.scores, std::vector<int>{250});
    EXPECT_EQ(Played("absorb"), 1);
    ASSERT_EQ(level->scoreEffect->items.size(), 1u);
    const ScoreItem* number = level->scoreEffect->items[0].get();
    EXPECT_EQ(number->value, 250);
    EXPECT_FLOAT_EQ(number->red, 0.8f);
    EXPECT_FLOAT_EQ(number->blue, 0.9f);
    // On the upper half-circle of radius 5 round the player's chest (risen a step since).
    const b2Vec2 offset = number->position - ChestPoint(player->bone);
    EXPECT_NEAR(offset.Length(), 5.0f, 1.0f);
    EXPECT_GT(offset.y, -0.5f);
    // The spot sits on the player and swells out over 20 frames.
    Frames(21);
    EXPECT_TRUE(level->healthSpot->spots.empty());
    EXPECT_EQ(log.scores.size(), 1u);
}

TEST_F(LevelScore, TwoSpotsAFighterLeaveInOppositeDirectionsAndNothingComesOfNoMaximumHealth)
{
    level->spotsPerFighter = 2;
    Kill(Enemy(15.0f, 100.0f));
    Frame();
    ASSERT_EQ(level->healthSpot->spots.size(), 2u);
    EXPECT_LT(level->healthSpot->spots[0].velocity.y * level->healthSpot->spots[1].velocity.y, 0.0f);
    for (float empty : {0.0f, -5.0f}) {
        Kill(Enemy(15.0f, empty));
        Frame();
        EXPECT_EQ(level->healthSpot->spots.size(), 2u) << empty;
    }
}

TEST_F(LevelScore, ASpotReachingADeadPlayerVanishesWithoutScore)
{
    Kill(Enemy(15.0f, 100.0f));
    Frame();
    player->bone->SetHealth(0.0f);
    player->dyingCountdown = false;  // lying dead but still in the world
    ASSERT_LT(FlyHome(600), 600);
    EXPECT_EQ(Played("absorb"), 1);
    EXPECT_TRUE(log.scores.empty());
    EXPECT_TRUE(level->scoreEffect->items.empty());
}

TEST_F(LevelScore, ThePlayerLeavingIsForgottenUntilAPlayerIsSetAgain)
{
    Kill(Enemy(15.0f, 100.0f));
    Frame();
    ASSERT_EQ(level->healthSpot->spots.size(), 1u);
    Kill(player);
    Frame();
    EXPECT_EQ(level->player, nullptr);
    EXPECT_TRUE(level->healthSpot->spots.empty()) << "nothing flies toward a freed chest";
    Kill(Enemy(15.0f, 100.0f));
    Frames(200);
    EXPECT_TRUE(log.scores.empty());

    level->player = AddSide(-15.0f, 1, 0);
    Kill(Enemy(15.0f, 70.0f));
    Frame();
    ASSERT_LT(FlyHome(600), 600);
    EXPECT_EQ(log.scores, std::vector<int>{70});
}

// A trail keeps about ten frames of points and never more than 8 units; each draw shortens a
// flying spot's trail by at least 0.2 once it is longer than 0.8.
TEST_F(LevelScore, TrailsKeepTenFramesOfPointsAndShortenWhenDrawn)
{
    for (float ff : {1.0f, 0.5f}) {
        context->frameFactor = ff;
        CurveLine line(0.75f, 8.0f);
        for (int i = 0; i < 100; ++i)
            line.AddPoint(b2Vec2(0.3f * static_cast<float>(i), 0.0f));
        EXPECT_EQ(line.points.size(), ff == 1.0f ? 10u : 20u) << ff;
        for (int i = 0; i < 100; ++i)
            line.AddPoint(b2Vec2(30.0f + 2.0f * static_cast<float>(i), 0.0f));
        EXPECT_LE(line.Length(), 8.0f + 1e-3f) << ff;
        const float before = line.Length();
        line.Draw(context->graphic);
        EXPECT_LE(line.Length(), before - 0.2f + 1e-3f) << ff;
    }
    context->frameFactor = 1.0f;
}

// The ribbon: a triangle from the tail, then one quad a segment, plus a gap filler at each
// turn, all of the rectangle mask.
TEST_F(LevelScore, ATrailIsDrawnAsATaperedRibbon)
{
    CurveLine line(0.75f, 8.0f);
    line.shrinkRate = 0.0f;
    for (b2Vec2 p : {b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(2, 1), b2Vec2(3, 1)})
        line.AddPoint(p);
    const std::vector<plugin_test::Drawn> drawn = DrawnBy([&](GameGraphic* g) { line.Draw(g); });
    ASSERT_EQ(drawn.size(), 3u + 2u);
    for (const plugin_test::Drawn& d : drawn)
        EXPECT_EQ(d.picture, "framework_images/rectangle_mask");
    // The head end is the line's full width.
    EXPECT_NEAR(drawn[2].extent.y, 0.75f, 0.02f);
    EXPECT_LT(drawn[0].extent.y, drawn[2].extent.y);
}

}  // namespace
