#include "ai_bot_scene.h"
#include "ai_fake_fighter.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

using ai_test::BotScene;
using ai_test::FakeFighter;

// --- rage ---

struct RageCase {
    float before;
    float damage;
    float after;
};

class RageSteps : public ::testing::TestWithParam<RageCase> {};

// Every damaging hit lifts the rage to the next step of 60.
TEST_P(RageSteps, HitLiftsRageToTheNextStep)
{
    const RageCase& c = GetParam();
    FakeFighter fighter;
    RDControlAI ai(nullptr);
    ai.SetDelegate(&fighter);
    ai.rage = c.before;
    ai.BeAttacked(nullptr, c.damage, b2Vec2(1.0f, 0.0f), HIT_NORMAL, nullptr);
    EXPECT_FLOAT_EQ(ai.rage, c.after);
    // A hit makes any chosen defence act at once.
    EXPECT_FLOAT_EQ(ai.defenceDelay, -1.0f);
}

INSTANTIATE_TEST_SUITE_P(Hits, RageSteps,
                         ::testing::Values(RageCase{0.0f, 5.0f, 60.0f}, RageCase{30.0f, 5.0f, 120.0f},
                                           RageCase{60.0f, 5.0f, 120.0f}, RageCase{61.0f, 5.0f, 180.0f},
                                           RageCase{-8.0f, 5.0f, 60.0f}, RageCase{30.0f, 0.0f, 30.0f}));

// --- decisions in a scene ---

class Reactions : public BotScene {
protected:
    Ragdoll* bot = nullptr;
    RDControlAI* ai = nullptr;

    // A bot at x and a standing target (nothing drives it) at enemyX.
    Ragdoll* Setup(float x, float enemyX)
    {
        Ragdoll* enemy = AddFighter(enemyX, -2);
        enemy->controlEnabled = true;
        bot = AddFighter(x, -1);
        ai = GiveBot(bot);
        return enemy;
    }
};

TEST_F(Reactions, PushBlastMovesNearEnemiesOnceAndTakesNoHealth)
{
    Ragdoll* near = Setup(0.0f, 10.0f);
    Ragdoll* far = AddFighter(40.0f, -2);
    Run(1);
    far->controlEnabled = true;
    Run(30);
    const float nearHealth = near->bone->Health();
    const b2Vec2 farAt = far->GetPosition();
    const int hitsBefore = owner.hits;
    ai->blastCost = 60.0f;
    ai->rage = 60.0f;
    Run(1);
    EXPECT_GT(ai->blastProgress, 0.0f);
    EXPECT_FLOAT_EQ(ai->rage, 0.0f);
    EXPECT_GE(near->bone->PainTimer(), 39.0f);
    EXPECT_GT(near->bone->Hip()->GetLinearVelocity().x, 0.0f);  // away from the bot
    ASSERT_TRUE(RunUntil(120, [&] { return ai->blastProgress <= 0.0f; }));
    EXPECT_FLOAT_EQ(near->bone->Health(), nearHealth);
    EXPECT_GT(near->GetPosition().x, 10.0f);
    // Outside 25 units nothing happens; the near enemy heard exactly one blast.
    EXPECT_LT(b2Distance(far->GetPosition(), farAt), 1.0f);
    EXPECT_EQ(owner.hits - hitsBefore, 1);
}

TEST_F(Reactions, FrozenBotDecidesNothingAndCalmsDownAtHalfRate)
{
    Setup(0.0f, 40.0f);
    Run(1);
    ai->rage = 100.0f;
    const AIStateEnum before = ai->state;
    RDBoneTestAccess::Attack(bot->bone).freezeTimer = 1000.0f;
    RDBoneTestAccess::Attack(bot->bone).stiffnessMode = 0;
    Run(10);
    EXPECT_EQ(ai->state, before);
    EXPECT_EQ(ai->enemy, nullptr);
    EXPECT_NEAR(ai->rage, 95.0f, 1e-3f);
    RDBoneTestAccess::Attack(bot->bone).freezeTimer = 0.0f;
    Run(10);
    EXPECT_NEAR(ai->rage, 85.0f, 1e-3f);
}

struct LimbCase {
    const char* name;
    bool enemyBelow;   // the bot stands on a platform above the enemy
    bool weaponTempo;
    bool strikes;      // whether the bot ever enters the limb-attack state
};

std::ostream& operator<<(std::ostream& out, const LimbCase& c) { return out << c.name; }

class LimbRange : public Reactions, public ::testing::WithParamInterface<LimbCase> {};

TEST_P(LimbRange, StrikesWithLimbsOnlyAtItsOwnLevelAndWithoutWeaponTempo)
{
    const LimbCase& c = GetParam();
    if (c.enemyBelow)
        AddPlatform(b2Vec2(-10.0f, 12.0f), b2Vec2(10.0f, 12.0f));
    Setup(0.0f, c.enemyBelow ? 0.0f : 6.0f);
    if (c.enemyBelow)
        bot->bone->SetPosition(b2Vec2(0.0f, 16.5f));
    ai->weaponTempo = c.weaponTempo;
    ai->telegraph = false;
    ai->UpdateAISpeed(100);
    bool struck = false;
    for (int i = 0; i < 240 && !struck; ++i) {
        Tick();
        struck = ai->state == AI_STATE_ATTACK;
    }
    EXPECT_EQ(struck, c.strikes);
}

INSTANTIATE_TEST_SUITE_P(Cases, LimbRange,
                         ::testing::Values(LimbCase{"Level", false, false, true},
                                           LimbCase{"EnemyFarBelow", true, false, false},
                                           LimbCase{"WeaponTempo", false, true, false}),
                         [](const ::testing::TestParamInfo<LimbCase>& info) { return std::string(info.param.name); });

TEST_F(Reactions, TapWhileATeleportIsPendingRedirectsIt)
{
    Setup(0.0f, 20.0f);
    ai->SetGroundArea({{-60, 0}, {60, 0}, {60, 60}, {-60, 60}});  // counter-clockwise, as maps give it
    Run(30);
    ai->Teleport(b2Vec2(30.0f, 4.5f));
    ASSERT_GT(ai->teleportTimer, 0.0f);
    const b2Vec2 tap(-30.0f, 10.0f);
    SetFinger(0, 1, tap, tap);
    Tick();
    // The tap is the bot's: nothing polled after it sees the press.
    EXPECT_EQ(context->input->fingers[0].state, 0);
    EXPECT_NEAR(ai->teleportTarget.x, tap.x, 0.5f);
    EXPECT_NEAR(ai->teleportTarget.y, tap.y, 0.5f);
    ASSERT_TRUE(RunUntil(10, [&] { return ai->teleportTimer <= 0.0f; }));
    EXPECT_NEAR(bot->GetPosition().x, tap.x, 3.0f);
    EXPECT_EQ(ai->teleportEffects.size(), 2u);
}

TEST_F(Reactions, FleeingBotWalksAwayToBetweenTwoAndThreeReaches)
{
    Ragdoll* enemy = Setup(0.0f, 8.0f);
    Run(30);
    ai->fleeChance = 1.0f;
    ai->fleeTimer = 2000.0f;
    ai->fleeDistance = -1.0f;
    const float tr = enemy->bone->Height() * 1.75f;
    ASSERT_TRUE(RunUntil(1500, [&] { return ai->fleeTimer <= 0.0f; }));
    EXPECT_GE(ai->fleeDistance, 2.0f * tr);
    EXPECT_LE(ai->fleeDistance, 3.0f * tr);
    // Away from the enemy, and it stopped once past the chosen distance.
    EXPECT_LT(bot->GetPosition().x, 0.0f);
    const float d = b2Distance(bot->GetPosition(), enemy->GetPosition());
    EXPECT_GT(d, ai->fleeDistance);
    EXPECT_LT(d, ai->fleeDistance + 0.5f * tr);
}

// --- fleeing near the sides of the area ---

struct SideCase {
    const char* name;
    float botX;     // where the bot stands, as its control sees it; the area is -30 .. 30
    float targetX;
    bool defending;
    bool keepsFleeing;
    float margin;   // the side margin afterwards
    int walk;       // the body's moveDirection afterwards: 0 none, 1 left, 2 right
};

std::ostream& operator<<(std::ostream& out, const SideCase& c) { return out << c.name; }

class FleeingNearASide : public Reactions, public ::testing::WithParamInterface<SideCase> {};

// Near a side a fleeing bot only goes on toward the middle, then with the wider margin; a
// guarded bot also turns there when its target stands near the side too.
TEST_P(FleeingNearASide, TurnsTowardTheMiddleOrStops)
{
    const SideCase& c = GetParam();
    Setup(-100.0f, c.targetX);
    bot->controlEnabled = false;  // only the fleeing step acts
    Run(30);
    ai->areaMin = b2Vec2(-30.0f, -1e9f);
    ai->areaMax = b2Vec2(30.0f, 1e9f);
    ai->fleeChance = 1.0f;
    ai->fleeTimer = 500.0f;
    ai->ownPosition = b2Vec2(c.botX, bot->GetPosition().y);
    bot->bone->SetDefending(c.defending);
    ASSERT_EQ(bot->bone->MoveDirection(), 0);
    ai->FearingProcess();
    EXPECT_EQ(ai->fleeTimer > 0.0f, c.keepsFleeing);
    EXPECT_FLOAT_EQ(ai->fleeMargin, c.margin);
    EXPECT_EQ(bot->bone->MoveDirection(), c.walk);
    // The end of fleeing also drops the guard.
    EXPECT_EQ(bot->bone->Defending(), c.defending && c.keepsFleeing);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, FleeingNearASide,
    ::testing::Values(SideCase{"InTheMiddle", 0.0f, 8.0f, false, true, 10.0f, 1},
                      SideCase{"AwayWouldLeadOutRight", 25.0f, 15.0f, false, false, 10.0f, 0},
                      SideCase{"AwayWouldLeadOutLeft", -25.0f, -15.0f, false, false, 10.0f, 0},
                      SideCase{"AwayLeadsToTheMiddle", 25.0f, 28.0f, false, true, 20.0f, 1},
                      SideCase{"GuardedAgainstATargetNearTheSide", 25.0f, 15.0f, true, true, 20.0f, 1},
                      SideCase{"GuardedAgainstATargetInTheMiddle", 25.0f, 5.0f, true, false, 10.0f, 0}),
    [](const ::testing::TestParamInfo<SideCase>& info) { return std::string(info.param.name); });

// --- where a teleport may land ---

struct TeleportCase {
    const char* name;
    b2Vec2 asked;
    b2Vec2 target;  // where the bot is sent: at least 20 away, inside the ground shrunk by 5
};

std::ostream& operator<<(std::ostream& out, const TeleportCase& c) { return out << c.name; }

class TeleportLimits : public Reactions, public ::testing::WithParamInterface<TeleportCase> {};

TEST_P(TeleportLimits, LandsInsideTheGroundAndFarEnoughAway)
{
    const TeleportCase& c = GetParam();
    Setup(0.0f, -40.0f);
    bot->controlEnabled = false;  // only the teleport acts
    ai->SetGroundArea({{-60, 0}, {60, 0}, {60, 60}, {-60, 60}});
    Run(30);
    bot->bone->SetPosition(b2Vec2(0.0f, 4.5f));  // the hop starts from (0, 5), the nearest point inside
    ai->ownPosition = bot->GetPosition();
    ai->Teleport(c.asked);
    EXPECT_NEAR(ai->teleportTarget.x, c.target.x, 0.2f);
    EXPECT_NEAR(ai->teleportTarget.y, c.target.y, 0.2f);
    for (int i = 0; i < 10 && !ai->justTeleported; ++i) {
        physics->Update();
        ai->TeleportUpdate();
    }
    ASSERT_TRUE(ai->justTeleported);
    EXPECT_NEAR(bot->GetPosition().x, c.target.x, 0.5f);
    // No part is left outside the ground shrunk by 1.
    for (b2Body* part : bot->bone->Bodies()) {
        const b2Vec2 p = part->GetPosition();
        EXPECT_TRUE(p.x >= -59.01f && p.x <= 59.01f && p.y >= 0.99f && p.y <= 59.01f) << p.x << ", " << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, TeleportLimits,
    ::testing::Values(TeleportCase{"PastTheRightSide", b2Vec2(200.0f, 10.0f), b2Vec2(55.0f, 10.0f)},
                      TeleportCase{"AboveTheTop", b2Vec2(0.0f, 100.0f), b2Vec2(0.0f, 55.0f)},
                      TeleportCase{"TooShortAHop", b2Vec2(5.0f, 5.0f), b2Vec2(20.0f, 5.0f)}),
    [](const ::testing::TestParamInfo<TeleportCase>& info) { return std::string(info.param.name); });

}  // namespace
