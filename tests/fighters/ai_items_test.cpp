#include "ai_bot_scene.h"

#include "fighters/body/RDTeleportEffect.h"
#include "items/guns/RDItemGun.h"
#include "items/melee/RDItemTraining.h"
#include "items/thrown/RDItemRock.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using ai_test::BotScene;
using ragdoll_test::CountingRagdoll;

// --- weapons in a bot's hands ---

TEST_F(BotScene, BotPicksUpALyingStickAndSwingsItAtItsEnemy)
{
    Ragdoll* enemy = AddFighter(45.0f, -2);
    enemy->controlEnabled = true;
    auto* bot = AddFighterAs<CountingRagdoll>(0.0f, -1);
    bot->SetPickupItemAbility(true, true, false);
    RDControlAI* ai = GiveBot(bot);
    ai->telegraph = false;
    ai->UpdateAISpeed(100);
    auto* stick = new RDItemTraining(physics, b2Vec2(6.0f, 0.5f));
    stick->groundLife = 5000.0f;
    world->AddItem(std::unique_ptr<RDItem>(stick));

    bool pickedUp = false;
    bool sawPickUpState = false;
    ASSERT_TRUE(RunUntil(900, [&] {
        sawPickUpState = sawPickUpState || ai->state == AI_STATE_PICKUP;
        pickedUp = bot->GetRDPartHoldingItem(stick) != BODY_NONE;
        return pickedUp;
    }));
    EXPECT_TRUE(sawPickUpState);

    // Armed, it walks over and swings the stick rather than a bare limb.
    bot->strikes.clear();
    bool slashed = false;
    EXPECT_TRUE(RunUntil(1500, [&] {
        slashed = slashed || ai->slashing;
        for (const CountingRagdoll::Order& strike : bot->strikes) {
            const BodyTypeEnum hand = strike.type == ATTACK_LEFT_HAND ? BODY_LEFT_HAND_BLOCK : BODY_RIGHT_HAND_BLOCK;
            if ((strike.type == ATTACK_LEFT_HAND || strike.type == ATTACK_RIGHT_HAND) &&
                bot->GetUsingItem(hand) == stick)
                return true;
        }
        return false;
    }));
    EXPECT_TRUE(slashed);
}

struct ThrowCase {
    const char* name;
    float enemyX;
    float enemyY;  // the top of what the enemy stands on
};

std::ostream& operator<<(std::ostream& out, const ThrowCase& c) { return out << c.name; }

class BotThrows : public BotScene, public ::testing::WithParamInterface<ThrowCase> {};

// The launch angle is searched so that the stone's arc meets the enemy's body.
TEST_P(BotThrows, StoneThrownOnAnArcHitsTheEnemy)
{
    const ThrowCase& c = GetParam();
    if (c.enemyY > 0.0f)
        AddGroundBox(b2Vec2(c.enemyX, c.enemyY - 1.0f), 6.0f, 1.0f);
    Ragdoll* enemy = AddFighter(c.enemyX, -2);
    enemy->bone->SetPosition(b2Vec2(c.enemyX, c.enemyY + 4.5f));
    enemy->controlEnabled = true;
    enemy->bone->ResetHealth(1000.0f);  // a stone's damage shows on it
    Ragdoll* bot = AddFighter(0.0f, -1);
    RDControlAI* ai = GiveBot(bot);
    ai->telegraph = false;
    ai->UpdateAISpeed(100);
    ai->weaponTempo = true;  // no limb strikes: only the stone can hurt
    bot->TakeItem(std::unique_ptr<RDItem>(new RDItemRock(physics, b2Vec2(0.0f, 1.0f))), BODY_LEFT_HAND_BLOCK);
    const float health = enemy->bone->Health();
    bool threw = false;
    ASSERT_TRUE(RunUntil(240, [&] {
        threw = threw || ai->throwing;
        return enemy->bone->Health() < health;
    }));
    EXPECT_TRUE(threw);
}

INSTANTIATE_TEST_SUITE_P(Targets, BotThrows,
                         ::testing::Values(ThrowCase{"Level", 30.0f, 0.0f}, ThrowCase{"Far", 70.0f, 0.0f}, ThrowCase{"Higher", -35.0f, 10.0f}),
                         [](const ::testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.name); });

// After a shot the bot takes up its gun again only once the skill delay has run out.
TEST_F(BotScene, ShotsComeNoFasterThanTheSkillDelay)
{
    Ragdoll* enemy = AddFighter(30.0f, -2);
    enemy->controlEnabled = true;
    Ragdoll* bot = AddFighter(0.0f, -1);
    RDControlAI* ai = GiveBot(bot);
    ai->telegraph = false;
    ai->UpdateAISpeed(100);
    ai->weaponTempo = true;  // no limb strikes in between
    auto* gun = new RDItemGun(physics, b2Vec2(0.0f, 1.0f));
    gun->usesLeft = 1000;  // it never runs dry here
    bot->TakeItem(std::unique_ptr<RDItem>(gun), BODY_RIGHT_HAND_BLOCK);

    int uses = 0;
    int leftAt = -1;
    AIStateEnum before = ai->state;
    for (int frame = 0; frame < 900; ++frame) {
        Tick();
        if (before == AI_STATE_SKILL && ai->state != AI_STATE_SKILL)
            leftAt = frame;
        if (before != AI_STATE_SKILL && ai->state == AI_STATE_SKILL) {
            ++uses;
            if (leftAt >= 0) {
                EXPECT_GE(static_cast<float>(frame - leftAt), ai->skillDelayBase) << "use " << uses;
            }
        }
        before = ai->state;
    }
    EXPECT_GE(uses, 3);
    EXPECT_EQ(bot->GetUsingItem(BODY_RIGHT_HAND_BLOCK), gun);
}

// --- predicting strikes ---

struct ThreatCase {
    const char* name;
    float attackerX;   // the bot stands at x = 0
    b2Vec2 aimOffset;  // where the attacker strikes, from the bot's neck
    bool armed;        // the striking hand holds a practice stick
    bool threat;
    int kind;
};

std::ostream& operator<<(std::ostream& out, const ThreatCase& c) { return out << c.name; }

class Threats : public BotScene, public ::testing::WithParamInterface<ThreatCase> {};

TEST_P(Threats, RunningStrikeIsSeenComingOnlyWhenItCanReach)
{
    const ThreatCase& c = GetParam();
    Ragdoll* attacker = AddFighter(c.attackerX, -2);
    Ragdoll* bot = AddFighter(0.0f, -1);
    RDControlAI* ai = GiveBot(bot);
    bot->controlEnabled = false;  // only the prediction is asked
    RDItemTraining* stick = nullptr;
    if (c.armed) {
        stick = new RDItemTraining(physics, b2Vec2(c.attackerX, 1.0f));
        attacker->TakeItem(std::unique_ptr<RDItem>(stick), BODY_RIGHT_HAND_BLOCK);
    }
    Run(40);
    WillHitInfo before;
    EXPECT_FALSE(ai->MayHitMe(bot->bone, attacker, before, 0.0f)) << "no strike runs yet";

    const b2Vec2 aim = bot->bone->Neck()->GetPosition() + c.aimOffset;
    ASSERT_TRUE(attacker->bone->Attack(ATTACK_RIGHT_HAND, aim, 1.0f));
    Tick();
    ASSERT_NE(attacker->bone->Striker(), nullptr);
    WillHitInfo info;
    EXPECT_EQ(ai->MayHitMe(bot->bone, attacker, info, 0.0f), c.threat);
    if (c.threat) {
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_GT(info.distance, -100.0f);
        // The part that would be hit is one of the bot's own.
        bool own = false;
        for (b2Body* part : bot->bone->JointBodies())
            own = own || b2Distance(part->GetPosition(), info.hitPoint) < 1e-4f;
        EXPECT_TRUE(own);
    }
    if (c.armed) {
        // A blade's threat starts at its tip, not at the hand.
        const b2Vec2 hand = attacker->bone->Striker()->GetPosition();
        EXPECT_NEAR(b2Distance(info.attackPoint, hand), stick->GetMeleeDistance(), 0.05f);
    }
    // FindThreat picks the same strike.
    if (c.threat) {
        EXPECT_EQ(ai->FindThreat().kind, c.kind);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Strikes, Threats,
    ::testing::Values(ThreatCase{"FistAtTheNeck", -6.0f, b2Vec2(0.0f, 0.0f), false, true, 0},
                      ThreatCase{"FistTheOtherWay", -6.0f, b2Vec2(-30.0f, 0.0f), false, false, -1},
                      ThreatCase{"FistFromTooFar", -30.0f, b2Vec2(0.0f, 0.0f), false, false, -1},
                      ThreatCase{"StickAtTheNeck", -9.0f, b2Vec2(0.0f, 0.0f), true, true, 1}),
    [](const ::testing::TestParamInfo<ThreatCase>& info) { return std::string(info.param.name); });

// A strike on its way in from a big fighter: seen while still more than 5 units off.
class IncomingStrike : public BotScene {
protected:
    Ragdoll* attacker = nullptr;
    Ragdoll* bot = nullptr;
    RDControlAI* ai = nullptr;

    void SetUp() override
    {
        attacker = AddFighter(-18.0f, -2, 4.0f);
        bot = AddFighter(0.0f, -1);
        ai = GiveBot(bot);
        ai->attackDelay = ai->attackDelayBase = 1e6f;  // it never strikes first
        ai->guardCooldownBase = 120.0f;
        ai->dodgeCooldownBase = 240.0f;
    }

    void Strike()
    {
        Run(40);
        ASSERT_FALSE(bot->bone->Defending());
        ASSERT_TRUE(attacker->bone->Attack(ATTACK_RIGHT_HAND, bot->bone->Neck()->GetPosition(), 1.0f));
    }
};

TEST_F(IncomingStrike, BotThatAlwaysGuardsRaisesItsGuardInTime)
{
    ai->guardChance = 1.0f;
    Strike();
    EXPECT_TRUE(RunUntil(15, [&] { return bot->bone->Defending(); }));
    EXPECT_FLOAT_EQ(bot->bone->PainTimer(), 0.0f);
    EXPECT_GT(ai->guardTime, 0.0f);
    // The guard drops once its time has run out.
    EXPECT_TRUE(RunUntil(200, [&] { return !bot->bone->Defending(); }));
}

TEST_F(IncomingStrike, BotThatAlwaysDodgesTeleportsBehindTheAttacker)
{
    ai->dodgeChance = 1.0f;
    Strike();
    ASSERT_TRUE(RunUntil(15, [&] { return ai->teleportTimer > 0.0f; }));
    ASSERT_TRUE(RunUntil(15, [&] { return ai->justTeleported; }));
    // Behind: on the far side of the attacker, which stood between the bot and x = -inf.
    EXPECT_LT(bot->GetPosition().x, attacker->GetPosition().x);
    ASSERT_EQ(ai->teleportEffects.size(), 2u);
    // The end it left keeps a shadow of its look, drawn through its skin's canvas; the skin
    // itself is opaque again.
    EXPECT_NE(ai->teleportEffects[0]->canvas, nullptr);
    EXPECT_EQ(ai->teleportEffects[0]->canvas, bot->skin->canvas.get());
    EXPECT_EQ(ai->teleportEffects[1]->canvas, nullptr);
    EXPECT_FLOAT_EQ(bot->skin->alpha, 1.0f);
    // The streaks fade and are let go.
    Run(60);
    for (int i = 0; i < 40; ++i) {
        ai->Draw(context->graphic);
        Tick();
    }
    EXPECT_TRUE(ai->teleportEffects.empty());
}

}  // namespace
