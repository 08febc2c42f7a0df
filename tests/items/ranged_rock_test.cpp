// Rocks: thrown like the shuriken, shattering on the first thing they meet, knocking and
// hurting the fighter part they hit, fading with their shards.

#include "items/BrokenEffect.h"
#include "tests/items/ranged_scene.h"
#include "items/thrown/RDItemRock.h"
#include "items/thrown/RDItemSmallRock.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using ranged_test::RangedScene;

// Sends two kinds of stone through the same checks: striking a fighter, shattering on the ground,
// fading away, and lying, being held and being tossed. Each test gets a raw pointer from MakeRock,
// hands ownership to the thrower or the world, and goes on watching the stone through that
// pointer. In the throwing tests a non-null brokenEffect marks the impact, and the checks start
// from there. The expected pain and size come from the RockCase, so the tests themselves hold no
// per-stone branches.
struct RockCase {
    char const* name;
    bool small;
    float pain;
    float drawSize;
};

// GetParam() gives the stone under test, so each TEST_P body runs once for each RockCase listed at
// the end.
class Rocks : public RangedScene, public ::testing::WithParamInterface<RockCase> {
protected:
    Rocks()
    {
        player = AddFighter(0.0f, -1);
        Run(20);
    }

    // The caller owns the result until it passes it to ThrowFrom or AddItem, which wrap it in a
    // unique_ptr; a test must not delete it.
    RDItemRockBase* MakeRock(b2Vec2 at)
    {
        if (GetParam().small)
            return new RDItemSmallRock(physics, at);
        return new RDItemRock(physics, at);
    }

    // The area of the break outline at the stone's drawn size.
    float OutlineArea() const
    {
        const float s = WORLD_RATIO * GetParam().drawSize / 10.0f;  // 100 px pictures are 10 wide
        std::vector<b2Vec2> points;
        // Picture points count y downward from a corner, so they are centred on 50 and y is
        // flipped: (100, 0) becomes (50s, 50s).
        for (auto const& p : RDItemRockBase::kOutline)
            points.emplace_back((p[0] - 50.0f) * s, (50.0f - p[1]) * s);
        // The sign of a polygon's area depends on its winding, which the flip reverses, so just
        // the size is kept.
        return std::fabs(BrokenEffect::AreaOf(points));
    }

    Ragdoll* player = nullptr;
};

TEST_P(Rocks, ARockKnocksTheFighterPartItHitsAndHurtsIt)
{
    Ragdoll* enemy = AddFighter(14.0f, -2);
    Run(20);
    // Enough health to outlast the blow, and a cleared pain timer, so that what is read later
    // comes from this hit.
    enemy->bone->SetHealth(1000.0f);
    RDBoneTestAccess::Attack(enemy->bone).painTimer = 0.0f;
    RDItemRockBase* rock = MakeRock(b2Vec2(3.0f, 0.0f));
    rock->power = 50.0f;
    // Starts 6 to the left of the hip and flies right at it; ThrowFrom sets place and speed after
    // the release, so the hand's own position does not matter.
    ThrowFrom(player, rock, enemy->bone->Hip()->GetPosition() - b2Vec2(6.0f, 0.0f), b2Vec2(100.0f, 0.0f));
    ASSERT_TRUE(RunUntil(20, [&] { return rock->brokenEffect != nullptr; }));
    ASSERT_NE(rock->GetBody(), nullptr) << "its own body goes only the frame after";
    EXPECT_EQ(RDBone::FromBody(rock->stuckBody), enemy->bone);
    const b2Vec2 v = rock->GetBody()->GetLinearVelocity();
    const b2Vec2 knocked = rock->stuckBody->GetLinearVelocity();
    // The struck part takes 0.3 of the rock's velocity as read after the impact: a rock still at
    // 100 would leave the part at 30.
    EXPECT_NEAR(knocked.x, 0.3f * v.x, 1e-3f);
    EXPECT_NEAR(knocked.y, 0.3f * v.y, 1e-3f);
    EXPECT_FLOAT_EQ(enemy->bone->Health(), 1000.0f - 51.0f);
    EXPECT_GE(enemy->bone->PainTimer(), GetParam().pain);
    // Pain must lie in [150, 151) for the large stone and [60, 61) for the small one.
    EXPECT_LT(enemy->bone->PainTimer(), GetParam().pain + 1.0f);
    EXPECT_EQ(Played("rock_hit"), 1);
    EXPECT_EQ(Played("rock_hit_metal"), 0);
    EXPECT_EQ(hits->HitsOn(enemy), 1);
    Tick();
    EXPECT_EQ(rock->GetBody(), nullptr);
    EXPECT_GT(rock->GetPosition().x, 1e8f) << "a broken rock is found by no query";
    EXPECT_FALSE(rock->QueryAABB(b2Vec2(14.0f, 4.0f), b2Vec2(50.0f, 50.0f)));
    EXPECT_FALSE(rock->IsUsable());
}

TEST_P(Rocks, ARockShattersOnTheGroundIntoShardsThatMakeUpTheStone)
{
    RDItemRockBase* rock = MakeRock(b2Vec2(3.0f, 0.0f));
    // Dropped straight down at x = 10, away from the player at 0, so that the ground is what it
    // meets and the hit log stays empty.
    ThrowFrom(player, rock, b2Vec2(10.0f, 6.0f), b2Vec2(0.0f, -100.0f));
    ASSERT_TRUE(RunUntil(20, [&] { return rock->brokenEffect != nullptr; }));
    EXPECT_EQ(rock->stuckBody, ground);
    EXPECT_EQ(Played("rock_hit_metal"), 1);
    EXPECT_TRUE(hits->hits.empty());
    BrokenEffect* shards = rock->brokenEffect.get();
    ASSERT_GE(shards->pieces.size(), 2u);
    float total = 0.0f;
    for (BrokenEffect::StructBreakBody const& piece : shards->pieces) {
        EXPECT_GT(piece.area, 0.0f);
        EXPECT_NE(piece.pieceSprite, nullptr) << "shards look like small whole stones";
        ASSERT_NE(piece.body, nullptr);
        EXPECT_EQ(piece.body->GetFixtureList()->GetFilterData().maskBits, 0x8000);
        total += piece.area;
    }
    // Slivers under 0.1 are not made: at most three cuts' worth can go missing.
    EXPECT_LE(total, OutlineArea() + 1e-3f);
    EXPECT_GE(total, OutlineArea() - 3.0f * shards->minArea);
}

TEST_P(Rocks, AShatteredRockFadesInFortyFrameUnitsAtFullSpeedAndEightyAtHalf)
{
    for (float speed : {1.0f, 0.5f}) {
        SCOPED_TRACE(speed);
        // This speed is global, so the test sets it back to 1 at the end for the tests that
        // follow.
        WORLD_SPEED_RATIO = speed;
        RDItemRockBase* rock = MakeRock(b2Vec2(3.0f, 0.0f));
        ThrowFrom(player, rock, b2Vec2(10.0f, 4.0f), b2Vec2(0.0f, -100.0f));
        ASSERT_TRUE(RunUntil(20, [&] { return rock->brokenEffect != nullptr; }));
        // 40 / 1 gives 40 frames and 40 / 0.5 gives 80.
        const int expected = static_cast<int>(std::lround(40.0f / speed));
        int frames = 0;
        // InWorld compares the pointer without following it, so it can still be asked once the
        // world has dropped the rock; the cap of 200 ends the loop if the rock never goes.
        while (InWorld(rock) && frames < 200) {
            Tick();
            ++frames;
        }
        EXPECT_NEAR(frames, expected, 1);
    }
    WORLD_SPEED_RATIO = 1.0f;
}

TEST_P(Rocks, ALyingRockIsTakenTossedAndStandsAgain)
{
    RDItemRockBase* rock = MakeRock(b2Vec2(6.0f, 3.0f));
    world->AddItem(std::unique_ptr<RDItem>(rock));
    Run(60);
    // A stone at rest has its centre at 0.45 of its drawn size: 1.575 for the large one, 1.125 for
    // the small.
    EXPECT_NEAR(rock->GetPosition().y, 0.45f * GetParam().drawSize, 0.05f);
    EXPECT_NE(rock->slideJoint, nullptr);
    EXPECT_TRUE(rock->IsUsable());
    // Ownership moves from the world to the player here, and the joint that held the lying stone
    // must go with the change.
    player->TakeItem(world->TakeItemOutWorld(rock), BODY_RIGHT_HAND_BLOCK);
    EXPECT_EQ(rock->slideJoint, nullptr);
    EXPECT_EQ(rock->GetBody()->GetGravityScale(), 1.0f) << "a held stone keeps its fall";
    Tick();
    EXPECT_NEAR((rock->GetPosition() - player->bone->RightHandBlock()->GetPosition()).Length(), 0.0f, 1e-3f);
    ASSERT_TRUE(rock->Respaw());
    world->ReturnItemToWorld(player->ReleaseItem(rock));
    // A slide joint appearing again shows that the tossed stone has come to rest.
    ASSERT_TRUE(RunUntil(240, [&] { return rock->slideJoint != nullptr; }));
    EXPECT_TRUE(rock->IsUsable());
}

// The lambda turns the case name into the test's suffix, which GoogleTest requires to be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Stones, Rocks,
                         ::testing::Values(RockCase{"Rock", false, 150.0f, 3.5f},
                                           RockCase{"SmallRock", true, 60.0f, 2.5f}),
                         [](auto const& info) { return std::string(info.param.name); });

}  // namespace
