/*
 * Checks how fighters strike each other, from the planning of a strike to the state of the body
 * after it. Attack sets up the striking part, its direction and its timers; during the attacker's
 * update a touch puts an entry into the victim's queue, and the victim's own update turns that
 * entry into lost health and pain. The scene's delegates record the hits and blocks that are
 * reported, and RDBoneTestAccess opens inner state that the public methods do not show. Several
 * tests depend on the order of physics, attacker, victim within a tick.
 */
#include "FighterScene.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two standing fighters of opposite sides, the attacker on the left.
class Duel : public ::testing::Test {
protected:
    FighterScene scene;
    RDBone* attacker = nullptr;
    RDBone* victim = nullptr;

    // Lets both fighters settle on the ground for 60 ticks, so that strikes start from a stable
    // stance and not from the small drop after placement.
    void SetUp() override
    {
        attacker = scene.AddFighter(b2Vec2(-3.5f, FighterScene::StandingHipY()), -1);
        victim = scene.AddFighter(b2Vec2(3.5f, FighterScene::StandingHipY()), -2);
        scene.Run(60);
    }

    // One tick with a look at the victim's queue between the two updates; `beforeAttacker`
    // runs just before the attacker's update. Returns the entry queued this tick, if any.
    template <typename Before>
    bool TickWatching(HitEntry& queued, Before beforeAttacker)
    {
        // Spells out the tick by hand because the victim empties its queue in its own update;
        // after a whole tick of the scene there would be nothing left to look at.
        scene.physics.Update();
        beforeAttacker();
        // Compares sizes instead of testing for a non-empty queue, so entries that were already
        // waiting do not count as new.
        const size_t had = victim->HitQueue().size();
        attacker->Update();
        const bool got = victim->HitQueue().size() > had;
        // Copies the entry before the victim's update removes it. Without a new entry `queued`
        // keeps its old content, so callers must check the result first.
        if (got)
            queued = victim->HitQueue().back();
        victim->Update();
        return got;
    }

    // The plain form passes a hook that does nothing, so both forms share one loop.
    bool StrikeUntilQueued(HitEntry& queued, int frames = 60)
    {
        return StrikeUntilQueued(queued, frames, [] {});
    }

    template <typename Before>
    bool StrikeUntilQueued(HitEntry& queued, int frames, Before beforeAttacker)
    {
        // Stops in the very tick of the hit, after the victim has taken it. Callers can therefore
        // check health and pain before further ticks change them.
        for (int i = 0; i < frames; ++i) {
            if (TickWatching(queued, beforeAttacker))
                return true;
        }
        return false;
    }

    // Gives the position at the moment of the call; a strike aimed here does not learn of it if
    // the victim moves later.
    b2Vec2 VictimChest() const { return victim->Neck()->GetPosition(); }
};

// Follows a single strike all the way, first as the queued entry and then as its effect on the
// victim. The entry carries the damage and the stun, and the victim's health and pain timer must
// change by exactly those values.
TEST_F(Duel, StrikeQueuesOneHitThatCostsHealthAndGivesPain)
{
    const float health = victim->Health();
    ASSERT_TRUE(attacker->Attack(ATTACK_RIGHT_HAND, VictimChest(), 1.0f));
    EXPECT_FLOAT_EQ(attacker->Energy(), 20.0f);
    EXPECT_EQ(attacker->AttackCounter(), 1);
    HitEntry entry;
    ASSERT_TRUE(StrikeUntilQueued(entry));
    EXPECT_EQ(entry.source, attacker);
    EXPECT_EQ(RDBone::FromBody(entry.body), victim);
    EXPECT_EQ(entry.hitType, HIT_NORMAL);
    EXPECT_FLOAT_EQ(entry.damage, 1.0f);
    EXPECT_FLOAT_EQ(entry.stun, 30.0f);
    // The attacker stands on the left, so the blow has to push to the right.
    EXPECT_GT(entry.direction.x, 0.0f);

    // Taken in the victim's update of the same tick.
    EXPECT_TRUE(victim->HitQueue().empty());
    EXPECT_FLOAT_EQ(victim->Health(), health - 1.0f);
    EXPECT_FLOAT_EQ(victim->PainTimer(), 30.0f);
    // Taken by reference, so the size check after the further ticks sees the current list and not
    // a copy.
    auto& hits = scene.DelegateOf(victim)->hits;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].source, attacker);
    EXPECT_FLOAT_EQ(hits[0].damage, 1.0f);
    EXPECT_FALSE(victim->IsAnchored());

    // One entry per attack, however long the strike goes on touching.
    scene.Run(40);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_EQ(attacker->Striker(), nullptr);
}

struct TravelCase {
    const char* name;
    float travelled;      // in units of 2 H
    float victimHealth;
    float expectedLoss;
};

// Duel is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class StrikeDamage : public Duel, public ::testing::WithParamInterface<TravelCase> {};

TEST_P(StrikeDamage, ScalesWithTheDistanceTheStrikingPartTravelled)
{
    const TravelCase& c = GetParam();
    attacker->SetStrength(50.0f);
    victim->SetHealth(c.victimHealth);
    ASSERT_TRUE(attacker->Attack(ATTACK_RIGHT_HAND, VictimChest(), 1.0f));
    // Place the strike's start so that the striking part has travelled exactly that far.
    const float distance = c.travelled * 2.0f * attacker->Height();
    HitEntry entry;
    // The striking part moves between ticks, so the start is set again before each update of the
    // attacker. It lies `distance` behind the part's present position along the strike, which
    // makes the travelled distance exact in whichever tick the touch happens.
    ASSERT_TRUE(StrikeUntilQueued(entry, 60, [&] {
        if (attacker->Striker() != nullptr)
            RDBoneTestAccess::Attack(attacker).strikeStart = attacker->Striker()->GetPosition() - distance * attacker->AttackDirection();
    }));
    // For half way the damage is 50 x (0.5 + 0.25) = 37.5, taken as 38; for a quarter it is 50 x
    // 0.625 = 31.25, taken as 31. The delegate must be told the amount really lost, so with 10
    // health left a blow of 50 is reported as 10.
    EXPECT_FLOAT_EQ(victim->Health(), c.victimHealth - c.expectedLoss);
    ASSERT_EQ(scene.DelegateOf(victim)->hits.size(), 1u);
    EXPECT_FLOAT_EQ(scene.DelegateOf(victim)->hits[0].damage, c.expectedLoss);
}

// 50 x min(1, 0.5 + 0.5 x min(t, 1.5)); the victim rounds, halves away from zero, and
// never loses more than it has.
INSTANTIATE_TEST_SUITE_P(Travel, StrikeDamage,
                         ::testing::Values(TravelCase{"standing_start", 0.0f, 100.0f, 25.0f},
                                           TravelCase{"half_way", 0.5f, 100.0f, 38.0f},
                                           TravelCase{"quarter", 0.25f, 100.0f, 31.0f},
                                           TravelCase{"full", 1.0f, 100.0f, 50.0f},
                                           TravelCase{"beyond", 3.0f, 100.0f, 50.0f},
                                           TravelCase{"clamped_to_health", 1.0f, 10.0f, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// At strength 1 the scaling by distance gives something from 0.5 to 1. The entry must hold a full
// 1 already in the queue, before any rounding by the victim.
TEST_F(Duel, WeakFighterStillDealsOne)
{
    attacker->SetStrength(1.0f);
    ASSERT_TRUE(attacker->Attack(ATTACK_RIGHT_HAND, VictimChest(), 1.0f));
    HitEntry entry;
    ASSERT_TRUE(StrikeUntilQueued(entry));
    EXPECT_FLOAT_EQ(entry.damage, 1.0f);
}

TEST_F(Duel, ThrowingStrikeTouchesButNeverHurts)
{
    const float health = victim->Health();
    ASSERT_TRUE(attacker->Attack(ATTACK_RIGHT_HAND, VictimChest(), 1.0f));
    // Set after Attack has started the strike, so it applies to the strike under way.
    RDBoneTestAccess::Attack(attacker).throwStrike = true;
    HitEntry entry;
    // The touch still queues an entry, which is how a throw can notice its target. With neither
    // damage nor stun in it the victim loses nothing, feels no pain and reports no hit.
    ASSERT_TRUE(StrikeUntilQueued(entry));
    EXPECT_FLOAT_EQ(entry.damage, 0.0f);
    EXPECT_FLOAT_EQ(entry.stun, 0.0f);
    EXPECT_FLOAT_EQ(victim->Health(), health);
    EXPECT_FLOAT_EQ(victim->PainTimer(), 0.0f);
    EXPECT_TRUE(scene.DelegateOf(victim)->hits.empty());
}

TEST_F(Duel, DefendingFighterIsNeitherTouchedNorHurt)
{
    const float health = victim->Health();
    victim->SetDefending(true);
    ASSERT_TRUE(attacker->Attack(ATTACK_RIGHT_HAND, VictimChest(), 1.0f));
    HitEntry entry;
    EXPECT_FALSE(StrikeUntilQueued(entry));
    // The attacker does not even note the contact, so the strike passes a defending fighter as if
    // it had not touched.
    EXPECT_TRUE(RDBoneTestAccess::Attack(attacker).touchedBodies.empty());
    EXPECT_FLOAT_EQ(victim->Health(), health);

    // Whatever reaches its queue is dropped unprocessed.
    victim->QueueHit(HitEntry{victim->Hip(), 5.0f, 5.0f, b2Vec2(1, 0), HIT_NORMAL, attacker});
    // The entry was queued directly, past the attacker's own check. This shows that the victim's
    // update has a second guard, which clears the queue without applying it.
    scene.Tick();
    EXPECT_TRUE(victim->HitQueue().empty());
    EXPECT_FLOAT_EQ(victim->Health(), health);
}

// Both strikes start in the same tick and aim at each other's neck, so they meet on the way.
// Neither side may lose health or report a hit.
TEST_F(Duel, StrikesThatMeetClashWithoutDamage)
{
    const float attackerHealth = attacker->Health();
    const float victimHealth = victim->Health();
    ASSERT_TRUE(attacker->Attack(ATTACK_RIGHT_HAND, victim->Neck()->GetPosition(), 1.0f));
    ASSERT_TRUE(victim->Attack(ATTACK_LEFT_HAND, attacker->Neck()->GetPosition(), 1.0f));
    scene.Run(60);
    EXPECT_FLOAT_EQ(attacker->Health(), attackerHealth);
    EXPECT_FLOAT_EQ(victim->Health(), victimHealth);
    EXPECT_TRUE(scene.DelegateOf(attacker)->hits.empty());
    EXPECT_TRUE(scene.DelegateOf(victim)->hits.empty());
    // One clash is reported once, not once for each side. The sum leaves open which of the two
    // fighters noticed it first.
    const size_t blocks = scene.DelegateOf(attacker)->blocks.size() + scene.DelegateOf(victim)->blocks.size();
    EXPECT_EQ(blocks, 1u);
}

TEST_F(Duel, ClashTakesBackTheOtherSidesEntry)
{
    // The victim's strike reached the attacker first this tick (an entry without damage or
    // pain, so that the attacker's own update leaves its strike alone until the clash).
    const HitEntry theirs{attacker->Head(), 0.0f, 0.0f, b2Vec2(-1, 0), HIT_NORMAL, victim};
    attacker->QueueHit(theirs);
    // Both fighters need a strike under way, since a clash is a meeting of two strikes and not of
    // a strike and a body.
    ASSERT_TRUE(victim->Attack(ATTACK_LEFT_HAND, attacker->Neck()->GetPosition(), 1.0f));
    ASSERT_TRUE(attacker->Attack(ATTACK_RIGHT_HAND, VictimChest(), 1.0f));
    bool clashed = false;
    // Only the attacker is updated. The victim's strike therefore stays as it was started, and the
    // clash can be noticed from the attacker's side alone.
    for (int i = 0; i < 60 && !clashed; ++i) {
        scene.physics.Update();
        attacker->Update();
        // Looked at before the queue is refilled; refilling after the clash would put back the
        // very entry whose removal is checked below.
        clashed = !scene.DelegateOf(attacker)->blocks.empty();
        if (!clashed) {
            // Keep the victim's entry waiting, as if its strike had just landed.
            RDBoneTestAccess::Attack(attacker).hitQueue.assign(1, theirs);
        }
    }
    ASSERT_TRUE(clashed);
    ASSERT_EQ(scene.DelegateOf(attacker)->blocks.size(), 1u);
    EXPECT_EQ(scene.DelegateOf(attacker)->blocks[0].other, victim);
    // The entry from the victim's strike had been accepted before the clash was noticed, so the
    // clash has to withdraw it and not merely prevent new ones.
    EXPECT_TRUE(attacker->HitQueue().empty());
    EXPECT_TRUE(victim->HitQueue().empty());
    EXPECT_TRUE(RDBoneTestAccess::Attack(attacker).strikeBlocked);
    EXPECT_TRUE(RDBoneTestAccess::Attack(victim).strikeBlocked);
    // Both timers run out at once, so neither strike goes on after the clash, although only one
    // fighter was updated.
    EXPECT_FLOAT_EQ(attacker->StrikeTimer(), 0.0f);
    EXPECT_FLOAT_EQ(victim->StrikeTimer(), 0.0f);
}

TEST_F(Duel, LeavingFighterTakesItsQueuedHitsAlong)
{
    RDBone* third = scene.AddFighter(b2Vec2(20, FighterScene::StandingHipY()), -1);
    victim->QueueHit(HitEntry{victim->Head(), 3.0f, 10.0f, b2Vec2(1, 0), HIT_NORMAL, attacker});
    victim->QueueHit(HitEntry{victim->Hip(), 4.0f, 10.0f, b2Vec2(1, 0), HIT_NORMAL, third});
    RDBoneTestAccess::Attack(victim).hitFighters.push_back(attacker);
    RDBoneTestAccess::Attack(victim).touchedBodies.push_back(attacker->Head());
    RDBoneTestAccess::Attack(victim).touchedBodies.push_back(third->Head());
    // Whatever refers to the leaving fighter has to go: entries it caused, its place among the
    // fighters hit, and the parts of its body that were touched. The third fighter's entries sit
    // beside them in the same lists to show that the removal picks by fighter and does not just
    // clear.
    victim->GoodbyeRagdoll(attacker);
    ASSERT_EQ(victim->HitQueue().size(), 1u);
    EXPECT_EQ(victim->HitQueue()[0].source, third);
    EXPECT_TRUE(victim->HitFighters().empty());
    EXPECT_EQ(RDBoneTestAccess::Attack(victim).touchedBodies, std::vector<b2Body*>{third->Head()});
}

TEST_F(Duel, NewestQueuedHitIsTheLatestOfThatSourceAndKind)
{
    // The plug-ins that strengthen a strike rewrite the newest hit it queued and no other.
    RDBone* third = scene.AddFighter(b2Vec2(20, FighterScene::StandingHipY()), -1);
    // The order matters for the cases below: the attacker's normal hit lies behind its newer
    // strong one, and the third fighter's hit is the newest of all. No update runs, so the entries
    // stay in the queue.
    victim->QueueHit(HitEntry{victim->Head(), 1.0f, 0.0f, b2Vec2(1, 0), HIT_NORMAL, attacker});
    victim->QueueHit(HitEntry{victim->Hip(), 2.0f, 0.0f, b2Vec2(1, 0), HIT_STRONG, attacker});
    victim->QueueHit(HitEntry{victim->Hip(), 3.0f, 0.0f, b2Vec2(1, 0), HIT_NORMAL, third});
    struct Case {
        const char* name;
        RDBone* source;
        HitType kind;
        // A second accepted kind; it repeats the first where only one kind is wanted.
        HitType orKind;
        float damage;  // of the entry found; 0 for none
    };
    const Case cases[] = {
        {"the normal hit behind a newer strong one", attacker, HIT_NORMAL, HIT_NORMAL, 1.0f},
        {"the newest of either kind", attacker, HIT_NORMAL, HIT_STRONG, 2.0f},
        {"another source's hit", third, HIT_NORMAL, HIT_NORMAL, 3.0f},
        {"no hit of that kind", attacker, HIT_STUN, HIT_STUN, 0.0f},
        {"no hit of that source", victim, HIT_NORMAL, HIT_STRONG, 0.0f},
    };
    for (const Case& c : cases) {
        const HitEntry* found = victim->NewestQueuedHit(c.source, {c.kind, c.orKind});
        // A missing entry is read as 0, which cannot be confused with a found one because the
        // queued damages are 1, 2 and 3.
        EXPECT_EQ(found != nullptr ? found->damage : 0.0f, c.damage) << c.name;
    }
    victim->DropQueuedHits();
    EXPECT_TRUE(victim->HitQueue().empty());
    EXPECT_EQ(victim->NewestQueuedHit(attacker, {HIT_NORMAL}), nullptr);
}

// Calling BlockStrike with no strike under way must leave no mark, or the next strike would start
// out blocked. During a strike the mark holds and keeps the strike from queuing a hit in the ticks
// that follow.
TEST_F(Duel, BlockStrikeHoldsOnlyWhileAStrikeIsUnderWay)
{
    attacker->BlockStrike();
    EXPECT_FALSE(RDBoneTestAccess::Attack(attacker).strikeBlocked) << "no strike under way: nothing to block";
    ASSERT_TRUE(attacker->Attack(ATTACK_RIGHT_HAND, VictimChest(), 1.0f));
    attacker->BlockStrike();
    EXPECT_TRUE(RDBoneTestAccess::Attack(attacker).strikeBlocked);
    HitEntry queued;
    EXPECT_FALSE(StrikeUntilQueued(queued)) << "a blocked strike queues no hit of its own";
}

struct QueueCase {
    const char* name;
    float damage;
    float stun;
    float health;
    float expectedHealth;
    float expectedPain;
    bool reported;
};

// Feeds a single fighter hand-made entries, so rounding, clamping and reporting are checked
// without a real strike.
class HitQueue : public ::testing::TestWithParam<QueueCase> {};

TEST_P(HitQueue, TakesRoundedDamageAndRaisesPain)
{
    const QueueCase& c = GetParam();
    FighterScene scene(7, false);
    RDBone* bone = scene.AddFighter(b2Vec2(0, 30), -1);
    bone->SetHealth(c.health);
    // Starts from zero pain, so the expected value is exactly the stun of the entry.
    RDBoneTestAccess::Attack(bone).painTimer = 0.0f;
    // The entry has no source, so taking a hit must not depend on a fighter behind it.
    bone->QueueHit(HitEntry{bone->Hip(), c.damage, c.stun, b2Vec2(1, 0), HIT_STRONG, nullptr});
    // Updates the fighter alone, without a physics step or a whole tick, so the values are read
    // straight after the entry is taken.
    bone->Update();
    EXPECT_FLOAT_EQ(bone->Health(), c.expectedHealth);
    EXPECT_FLOAT_EQ(bone->PainTimer(), c.expectedPain);
    EXPECT_TRUE(bone->HitQueue().empty());
    // An entry is reported if it brings damage or pain; one with neither is removed in silence.
    EXPECT_EQ(scene.DelegateOf(bone)->hits.size(), c.reported ? 1u : 0u);
}

// A damage of 2.5 costs 3 and leaves 97, while 2.4 costs 2 and leaves 98. A blow of 50 against 10
// health stops at 0 and does not go negative.
INSTANTIATE_TEST_SUITE_P(Entries, HitQueue,
                         ::testing::Values(QueueCase{"half_rounds_up", 2.5f, 20.0f, 100.0f, 97.0f, 20.0f, true},
                                           QueueCase{"rounds_down", 2.4f, 20.0f, 100.0f, 98.0f, 20.0f, true},
                                           QueueCase{"at_most_health", 50.0f, 20.0f, 10.0f, 0.0f, 20.0f, true},
                                           QueueCase{"pain_only", 0.0f, 40.0f, 100.0f, 100.0f, 40.0f, true},
                                           QueueCase{"nothing", 0.0f, 0.0f, 100.0f, 100.0f, 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StrikePlan, PowerOneFromStandingStill)
{
    struct Case {
        bool ki;
        float strikeTime;
        float reachInHeights;
    };
    // With the aura both the duration and the reach grow by half: 40 to 60, and 2 to 3 body
    // heights.
    for (const Case& c : {Case{false, 40.0f, 2.0f}, Case{true, 60.0f, 3.0f}}) {
        FighterScene scene(7, false);
        RDBone* bone = scene.AddFighter(b2Vec2(0, 30), -1);
        bone->SetKiAura(c.ki);
        // Lies level with the hand, so the planned direction must be purely along x.
        const b2Vec2 target = bone->RightHand()->GetPosition() + b2Vec2(10, 0);
        ASSERT_TRUE(bone->Attack(ATTACK_RIGHT_HAND, target, 1.0f));
        EXPECT_FLOAT_EQ(bone->StrikeTime(), c.strikeTime);
        EXPECT_FLOAT_EQ(bone->StrikeTimer(), c.strikeTime);
        EXPECT_FLOAT_EQ(RDBoneTestAccess::Attack(bone).attackReach, c.reachInHeights * bone->Height());
        EXPECT_NEAR(bone->AttackDirection().x, 1.0f, 1e-6f);
        // The reach is measured from a centre that lies ahead of the body, by 0.5 heights normally
        // and by 0.75 with the aura.
        const float ahead = (c.ki ? 1.5f : 1.0f) * bone->Height() * 0.5f;
        EXPECT_NEAR(RDBoneTestAccess::Attack(bone).attackCentre.x - RDBoneTestAccess::Attack(bone).bodyCentre.x, ahead, 1e-4f);
        EXPECT_EQ(bone->Striker(), bone->RightHand());
        EXPECT_EQ(RDBoneTestAccess::StrikeBlockJoint(bone), RDBoneTestAccess::RightHandBlockJoint(bone));
        EXPECT_NE(RDBoneTestAccess::StrikeGuide(bone), nullptr);
        EXPECT_NE(RDBoneTestAccess::SensorPin(bone), nullptr);
        EXPECT_TRUE(RDBoneTestAccess::SubSensors(bone)[0]->IsEnabled());
        // A strike under way holds the body in mode 3; it returns to 0 when the strike ends.
        EXPECT_EQ(RDBoneTestAccess::Attack(bone).stiffnessMode, 3);
        EXPECT_FLOAT_EQ(bone->RightHand()->GetFixtureList()->GetFriction(), 0.0f);
        // The whole body softens for the strike, not just the striking arm.
        for (RDSoftBody* segment : bone->Segments())
            EXPECT_FLOAT_EQ(segment->GetFrequency(), 15.0f / 26.0f);
    }
}

// The strike softens every segment; they ease back to the body's frequency within 25 frame
// units, after each strike again.
TEST(StrikePlan, SoftenedSegmentsEaseBackAfterEveryStrike)
{
    FighterScene scene(7, false);
    RDBone* bone = scene.AddFighter(b2Vec2(0, 30), -1);
    const float rest = bone->Tuning().segmentFrequency;
    // The second round shows that the easing starts afresh and that nothing from the first
    // recovery is left over.
    for (int strike = 0; strike < 2; ++strike) {
        // Refills the energy, so the second strike cannot be refused for lack of it.
        bone->ResetEnergy(30.0f);
        const b2Vec2 target = bone->RightHand()->GetPosition() + b2Vec2(10, 0);
        ASSERT_TRUE(bone->Attack(ATTACK_RIGHT_HAND, target, 1.0f)) << "strike " << strike;
        for (RDSoftBody* segment : bone->Segments())
            EXPECT_LT(segment->GetFrequency(), rest) << "strike " << strike;
        // Longer than the 25 frame units of easing, so the frequency has to be fully back and not
        // just close.
        scene.Run(40);
        for (RDSoftBody* segment : bone->Segments()) {
            EXPECT_FLOAT_EQ(segment->GetFrequency(), rest) << "strike " << strike;
            EXPECT_EQ(segment->recoverTime, 0.0f) << "strike " << strike;
        }
    }
}

TEST(StrikePlan, RefusedWithoutTypeInPainOrWithoutEnergy)
{
    FighterScene scene(7, false);
    RDBone* bone = scene.AddFighter(b2Vec2(0, 30), -1);
    const b2Vec2 target(10, 30);
    EXPECT_FALSE(bone->Attack(ATTACK_NONE, target, 1.0f));
    RDBoneTestAccess::Attack(bone).painTimer = 1.0f;
    EXPECT_FALSE(bone->Attack(ATTACK_LEFT_FOOT, target, 1.0f));
    // Clears the pain again, so that the next refusal can come only from the low energy.
    RDBoneTestAccess::Attack(bone).painTimer = 0.0f;
    bone->SetEnergy(9.9f);
    EXPECT_FALSE(bone->Attack(ATTACK_LEFT_FOOT, target, 1.0f));
    // A refused strike leaves no trace: no striking part, no energy spent and no count.
    EXPECT_EQ(bone->Striker(), nullptr);
    EXPECT_FLOAT_EQ(bone->Energy(), 9.9f);
    EXPECT_EQ(bone->AttackCounter(), 0);
}

TEST(StrikePlan, EndPointStaysFiniteWhenTheReachMissesTheLine)
{
    FighterScene scene(7, false);
    RDBone* bone = scene.AddFighter(b2Vec2(0, 30), -1);
    // Forward from the head with a tiny power: the small reach circle around the centre
    // just ahead of the body never meets the line through the head.
    const b2Vec2 end = bone->GetEndAttackPoint(ATTACK_HEAD, b2Vec2(1, 0), 0.01f);
    // A line that misses a circle has no meeting point, and solving for one takes the square root
    // of a negative number, which gives NaN. Such a value would spread from the end point into the
    // forces and positions of the bodies.
    EXPECT_TRUE(std::isfinite(end.x) && std::isfinite(end.y));
    ASSERT_TRUE(bone->Attack(ATTACK_HEAD, bone->Head()->GetPosition() + b2Vec2(10, 0), 0.01f));
    EXPECT_TRUE(std::isfinite(bone->AttackEnd().x) && std::isfinite(bone->AttackEnd().y));
    // The target is level with the head, so the end point must still lie on that horizontal line.
    EXPECT_NEAR(bone->AttackEnd().y, bone->Head()->GetPosition().y, 1e-4f);
    scene.Run(30);
    EXPECT_TRUE(std::isfinite(bone->Head()->GetPosition().x));
}

TEST(StrikePlan, CanHitNearButNotFar)
{
    FighterScene scene(7, false);
    RDBone* bone = scene.AddFighter(b2Vec2(0, 30), -1);
    const b2Vec2 hand = bone->RightHand()->GetPosition();
    // The same hand and power are used for both distances, so only the distance decides. Without
    // an attack type there is no striking part, and the answer is no even for the near target.
    EXPECT_TRUE(bone->CanHit(ATTACK_RIGHT_HAND, hand + b2Vec2(3, 0), 1.0f));
    EXPECT_FALSE(bone->CanHit(ATTACK_RIGHT_HAND, hand + b2Vec2(60, 0), 1.0f));
    EXPECT_FALSE(bone->CanHit(ATTACK_NONE, hand + b2Vec2(3, 0), 1.0f));
}

// Walks through a whole kick and checks that what the strike changed is set back: sensors, guide,
// friction, stiffness and collision mask.
TEST(StrikeEnd, StrikeRunsItsCourseAndRestoresTheBody)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(b2Vec2(0, FighterScene::StandingHipY()), -1);
    scene.Run(60);
    ASSERT_TRUE(bone->Attack(ATTACK_LEFT_FOOT, bone->LeftFoot()->GetPosition() + b2Vec2(-10, 3), 1.0f));
    // The kicking foot is released from the ground at once, within Attack and before any tick.
    EXPECT_EQ(RDBoneTestAccess::Motion(bone).leftFootAnchor, nullptr);
    scene.Run(5);
    EXPECT_EQ(bone->LeftFootBlock()->GetFixtureList()->GetFilterData().maskBits, 0x8000);
    EXPECT_TRUE(scene.RunUntil(80, [&] { return bone->Striker() == nullptr; }));
    EXPECT_EQ(bone->AttackType(), 0);
    EXPECT_EQ(RDBoneTestAccess::Attack(bone).stiffnessMode, 0);
    EXPECT_FLOAT_EQ(RDBoneTestAccess::FrictionForceFactor(bone), 15.0f);
    EXPECT_FLOAT_EQ(bone->LeftFoot()->GetFixtureList()->GetFriction(), 0.2f);
    EXPECT_FALSE(RDBoneTestAccess::MainSensor(bone)->IsEnabled());
    EXPECT_FALSE(RDBoneTestAccess::SubSensors(bone)[0]->IsEnabled());
    EXPECT_EQ(RDBoneTestAccess::StrikeGuide(bone), nullptr);
    EXPECT_EQ(RDBoneTestAccess::SensorPin(bone), nullptr);
    // The foot block gets its usual mask back a little after the strike has ended, so it is
    // checked two ticks later and not together with the rest.
    scene.Run(2);
    EXPECT_EQ(bone->LeftFootBlock()->GetFixtureList()->GetFilterData().maskBits, 0x0010);
    // Back on its feet afterwards.
    scene.Run(120);
    EXPECT_TRUE(RDBoneTestAccess::BothFeetAnchored(bone));
}

TEST(StrikeGround, StrikeIntoAWallHeadOnGoesOnUnguided)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(b2Vec2(0, FighterScene::StandingHipY()), -1);
    scene.AddGroundBox(b2Vec2(7, 10), 1.0f, 10.0f);
    scene.Run(60);
    const b2Vec2 hand = bone->RightHand()->GetPosition();
    ASSERT_TRUE(bone->Attack(ATTACK_RIGHT_HAND, hand + b2Vec2(20, 0), 1.0f));
    // A wall met head-on offers no direction to slide along, so the guide is dropped while the
    // strike's direction stays as it was.
    EXPECT_TRUE(scene.RunUntil(40, [&] { return RDBoneTestAccess::Attack(bone).hitSolid; }));
    EXPECT_EQ(RDBoneTestAccess::StrikeGuide(bone), nullptr);
    EXPECT_NEAR(bone->AttackDirection().x, 1.0f, 1e-4f);
}

TEST(StrikeGround, StrikeThatStopsAtGroundEnds)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(b2Vec2(0, FighterScene::StandingHipY()), -1);
    scene.AddGroundBox(b2Vec2(7, 10), 1.0f, 10.0f);
    scene.Run(60);
    ASSERT_TRUE(bone->Attack(ATTACK_RIGHT_HAND, bone->RightHand()->GetPosition() + b2Vec2(20, 0), 1.0f));
    RDBoneTestAccess::Attack(bone).stopAtGround = true;
    EXPECT_TRUE(scene.RunUntil(40, [&] { return RDBoneTestAccess::Attack(bone).hitSolid; }));
    // Touching the ground runs the timer out in the same tick, but the striking part is still set
    // at that moment; the strike is wound up afterwards and not inside the contact.
    EXPECT_FLOAT_EQ(bone->StrikeTimer(), 0.0f);
    EXPECT_NE(bone->Striker(), nullptr);
}

TEST(StrikeGround, GrazingStrikeSlidesAlongTheSurface)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(b2Vec2(0, FighterScene::StandingHipY()), -1);
    scene.Run(60);
    // Down and forward at 45 degrees into the flat ground.
    const b2Vec2 foot = bone->RightFoot()->GetPosition();
    ASSERT_TRUE(bone->Attack(ATTACK_RIGHT_FOOT, foot + b2Vec2(10, -10), 1.0f));
    // Unlike the head-on case, a slanting strike keeps a guide after the contact. The direction
    // starts at about (0.71, -0.71) and has to turn along the ground.
    ASSERT_TRUE(scene.RunUntil(40, [&] { return RDBoneTestAccess::Attack(bone).hitSolid; }));
    EXPECT_NE(RDBoneTestAccess::StrikeGuide(bone), nullptr);
    // Along the ground, turned a little up and away from it.
    EXPECT_GT(bone->AttackDirection().x, 0.9f);
    EXPECT_GT(bone->AttackDirection().y, 0.0f);
    // The force has to turn together with the direction; otherwise it would go on pressing the
    // foot into the ground.
    EXPECT_NEAR(RDBoneTestAccess::Attack(bone).strikeForce.x, bone->AttackDirection().x * bone->Tuning().attackForce, 1e-2f);
}

}  // namespace
