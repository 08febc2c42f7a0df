#include "ai_bot_scene.h"
#include "tests/support/RDBoneTestAccess.h"
#include "fighters/control/DemoFightTuning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

using ai_test::BotScene;
using ai_test::Ledge;

// --- finding the way to another ledge ---

struct LedgeTrip {
    const char* name;
    float startX;
    float startY;  // the top of what the bot stands on
    b2Vec2 target; // a point just above the ledge to reach
};

std::ostream& operator<<(std::ostream& out, const LedgeTrip& t) { return out << t.name; }

class BotFindsItsWay : public BotScene, public ::testing::WithParamInterface<LedgeTrip> {};

// The route and the moves come from the bot's ledge graph; the legs, jumps and drops are the
// real body's. The bot's own decisions stay off, so that only the path following acts.
TEST_P(BotFindsItsWay, ReachesAPointOnAnotherLedge)
{
    const LedgeTrip& trip = GetParam();
    b2Fixture* platform = AddPlatform(b2Vec2(-10.0f, 12.0f), b2Vec2(10.0f, 12.0f));
    Ragdoll* bot = AddFighter(trip.startX, -1);
    if (trip.startY > 0.0f)
        bot->bone->SetPosition(b2Vec2(trip.startX, trip.startY + 4.5f));
    RDControlAI* ai = GiveBot(bot);
    bot->controlEnabled = false;
    ai->SetPaths({Ledge({-100, 0}, {100, 0}), Ledge({-10, 12}, {10, 12})});
    Run(60);

    const float tolerance = 3.0f;
    bool arrived = false;
    for (int frame = 0; frame < 900 && !arrived; ++frame) {
        ai->ownPosition = bot->GetPosition();
        arrived = ai->GotoTargetAdvance(trip.target, tolerance);
        Tick();
        ASSERT_TRUE(Finite(bot)) << "frame " << frame;
    }
    ASSERT_TRUE(arrived);
    // Arrival may be on the way through the air: the bot must come to stand on that ledge.
    const bool up = trip.target.y > 12.0f;
    EXPECT_TRUE(RunUntil(120, [&] {
        const bool onPlatform = bot->bone->LeftGround() == platform || bot->bone->RightGround() == platform;
        return bot->bone->IsAnchored() && onPlatform == up;
    }));
    EXPECT_EQ(bot->GetPosition().y > 12.0f, up);
}

INSTANTIATE_TEST_SUITE_P(
    Trips, BotFindsItsWay,
    ::testing::Values(LedgeTrip{"UpOntoThePlatform", -40.0f, 0.0f, b2Vec2(5.0f, 16.5f)},
                      LedgeTrip{"DownFromThePlatform", 0.0f, 12.0f, b2Vec2(-40.0f, 4.5f)}),
    [](const ::testing::TestParamInfo<LedgeTrip>& info) { return std::string(info.param.name); });

// With its own decisions on, a bot walks to the take-off point under the enemy's ledge,
// jumps up and comes to stand beside it.
TEST_F(BotScene, BotClimbsToAnEnemyOnAHigherLedge)
{
    b2Fixture* platform = AddPlatform(b2Vec2(30.0f, 12.0f), b2Vec2(60.0f, 12.0f));
    Ragdoll* enemy = AddFighter(50.0f, -2);
    enemy->bone->SetPosition(b2Vec2(50.0f, 16.5f));
    enemy->controlEnabled = true;  // a target, though nothing drives it
    Ragdoll* bot = AddFighter(-40.0f, -1);
    RDControlAI* ai = GiveBot(bot);
    ai->SetPaths({Ledge({-100, 0}, {100, 0}), Ledge({30, 12}, {60, 12})});

    const bool climbed = RunUntil(900, [&] {
        return bot->bone->IsAnchored() && (bot->bone->LeftGround() == platform || bot->bone->RightGround() == platform);
    });
    EXPECT_TRUE(climbed);
    EXPECT_EQ(ai->enemy, enemy);
    EXPECT_EQ(ai->ownPathIndex, 1);
    EXPECT_GT(bot->GetPosition().y, 12.0f);
}

// --- a whole fight ---

class BotFight : public BotScene, public ::testing::WithParamInterface<unsigned> {
protected:
    Ragdoll* AddBot(float x, int group)
    {
        Ragdoll* fighter = AddFighter(x, group);
        fighter->type = 2;
        fighter->bone->ResetHealth(150.0f);
        fighter->bone->SetStrength(10.0f);
        fighter->bone->ResetEnergy(100.0f);
        RDControlAI* ai = GiveBot(fighter);
        TuneDemoFightBot(ai);
        ai->levelMin = 80;
        ai->levelMax = 120;
        ai->fleeChance = 0.1f;
        ai->blastCost = 300.0f;
        ai->areaMin = b2Vec2(-62.0f, -1e9f);
        ai->areaMax = b2Vec2(62.0f, 1e9f);
        ai->SetPaths({Ledge({-60, 0}, {60, 0}), Ledge({-10, 12}, {10, 12})});
        ai->SetGroundArea({{-60, 0}, {60, 0}, {60, 60}, {-60, 60}});  // counter-clockwise, as maps give it
        return fighter;
    }
};

// Two bots of the demo fight's tuning, with guards, teleports, fleeing, combos and blasts,
// fight until one of them has left the world.
TEST_P(BotFight, EndsWithOneWinnerAndNoBrokenNumbers)
{
    std::srand(GetParam());
    AddPlatform(b2Vec2(-10.0f, 12.0f), b2Vec2(10.0f, 12.0f));
    // Walls keep the fight on the ground the bots know.
    AddGroundBox(b2Vec2(-62.0f, 30.0f), 1.0f, 40.0f);
    AddGroundBox(b2Vec2(62.0f, 30.0f), 1.0f, 40.0f);
    AddBot(-20.0f, -1);
    AddBot(20.0f, -2);

    int frame = 0;
    for (; frame < 8000 && world->Ragdolls().size() == 2; ++frame) {
        Tick();
        for (Ragdoll* fighter : world->Ragdolls())
            ASSERT_TRUE(Finite(fighter)) << "frame " << frame;
    }
    ASSERT_EQ(world->Ragdolls().size(), 1u) << "no winner after " << frame << " frames";
    Ragdoll* winner = world->Ragdolls()[0];
    auto* ai = static_cast<RDControlAI*>(winner->control.get());
    // The loser is forgotten: the winner neither tracks nor aims at it any more.
    EXPECT_EQ(ai->enemy, nullptr);
    EXPECT_EQ(ai->lockTarget, nullptr);
    // The winner goes on without an enemy.
    Run(120);
    EXPECT_TRUE(Finite(winner));
    EXPECT_EQ(ai->state, AI_STATE_IDLE);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotFight, ::testing::Values(1u, 2u, 3u));

}  // namespace
