/*
 * Checks the numbers a fighter's body keeps, such as health, energy, mana, pain and tuning, and
 * how hits, freezing, revival and a replica's record change them. Tests of plain values use a bare
 * RDBone without a physics world. Tests that expect actions to stop first bring a fighter onto
 * anchored feet with StandingFighter, so that lost anchors reveal the stop. A Reset method sets
 * the maximum and fills the stat, so it has to come before the matching Set, which is clamped to
 * that maximum.
 */
#include "FighterScene.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The unnamed namespace keeps this constant local, so it does not clash with the one of the same
// name in the motion tests.
const b2Vec2 kStandPoint(0.0f, FighterScene::StandingHipY());

// A fighter standing on both anchored feet, so that a stop of every action shows.
RDBone* StandingFighter(FighterScene& scene)
{
    RDBone* bone = scene.AddFighter(kStandPoint, -1);
    scene.Run(60);
    return bone;
}

// --- the stats held within [0, maximum] ---

struct StatCase {
    // The member pointers let one test body serve health, energy and mana. The three of a case
    // have to belong to the same stat, or the set would change one value and the check read
    // another.
    const char* name;
    float (RDBone::*stat)() const;
    void (RDBone::*reset)(float);
    void (RDBone::*set)(float);
    float full;
    float value;
    float expected;
};

class StatClamp : public ::testing::TestWithParam<StatCase> {};

TEST_P(StatClamp, SetHoldsTheStatBetweenNoneAndFull)
{
    const StatCase& c = GetParam();
    RDBone bone;
    (bone.*c.reset)(c.full);
    // Confirms that the reset filled the stat, so the expected value below results from the set
    // and its clamp.
    ASSERT_EQ((bone.*c.stat)(), c.full);
    (bone.*c.set)(c.value);
    EXPECT_FLOAT_EQ((bone.*c.stat)(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    BodyStats, StatClamp,
    ::testing::Values(
        StatCase{"HealthWithin", &RDBone::Health, &RDBone::ResetHealth, &RDBone::SetHealth, 100.0f, 40.0f, 40.0f},
        StatCase{"HealingOverFull", &RDBone::Health, &RDBone::ResetHealth, &RDBone::SetHealth, 100.0f, 130.0f, 100.0f},
        StatCase{"HealthBelowNone", &RDBone::Health, &RDBone::ResetHealth, &RDBone::SetHealth, 100.0f, -5.0f, 0.0f},
        StatCase{"HealthWithNoFull", &RDBone::Health, &RDBone::ResetHealth, &RDBone::SetHealth, 0.0f, 1.0f, 0.0f},
        StatCase{"EnergyOverFull", &RDBone::Energy, &RDBone::ResetEnergy, &RDBone::SetEnergy, 30.0f, 40.0f, 30.0f},
        StatCase{"EnergyBelowNone", &RDBone::Energy, &RDBone::ResetEnergy, &RDBone::SetEnergy, 30.0f, -10.0f, 0.0f},
        StatCase{"ManaPotionOverFull", &RDBone::Mana, &RDBone::ResetMana, &RDBone::SetMana, 990.0f, 1490.0f, 990.0f},
        // A power paid for after the mana ran low leaves none, not a debt.
        StatCase{"ManaSpentBeyondWhatIsLeft", &RDBone::Mana, &RDBone::ResetMana, &RDBone::SetMana, 990.0f, -200.0f,
                 0.0f}),
    [](const ::testing::TestParamInfo<StatCase>& info) { return std::string(info.param.name); });

TEST(Tuning, SetTuningHoldsEveryNumberNonNegativeAndKeepsTheRest)
{
    RDBone bone;
    BoneTuning tuning;
    tuning.painDecay = -2.0f;
    tuning.hitStun = -1.0f;
    // NaN compares false with everything, so a plain test for "below zero" would let it through;
    // it has to end as 0 like the negative numbers.
    tuning.restThreshold = std::nanf("");
    tuning.energyRegen = 0.3f;
    tuning.attackCost = 12.0f;
    bone.SetTuning(tuning);
    EXPECT_EQ(bone.Tuning().painDecay, 0.0f) << "pain that grows back on its own";
    EXPECT_EQ(bone.Tuning().hitStun, 0.0f);
    EXPECT_EQ(bone.Tuning().restThreshold, 0.0f);
    EXPECT_FLOAT_EQ(bone.Tuning().energyRegen, 0.3f);
    EXPECT_FLOAT_EQ(bone.Tuning().attackCost, 12.0f);
}

TEST(Tuning, TheBuildScalesWhatWasSetBeforeItOnceAndLaterSetsAreTakenAsGiven)
{
    FighterScene scene;
    // Declared after the scene and so destroyed before it, while the physics world it was built in
    // still exists.
    auto bone = std::make_unique<RDBone>();
    BoneTuning tuning;
    tuning.attackForce = 1000.0f;
    tuning.footSlip = 0.5f;
    tuning.hitStun = 7.0f;
    bone->SetTuning(tuning);
    bone->CreateRagdollBone(&scene.physics, b2Vec2(0.0f, 10.0f), 3.0f, -1, RDBoneDef());
    // The build at size 3 multiplies the force by 3 x 3, 1000 to 9000, and the slip, a length, by
    // 3, 0.5 to 1.5.
    EXPECT_FLOAT_EQ(bone->Tuning().attackForce, 9000.0f);
    EXPECT_FLOAT_EQ(bone->Tuning().footSlip, 1.5f);
    EXPECT_FLOAT_EQ(bone->Tuning().hitStun, 7.0f) << "a pain time is no force";

    // Starts from the tuning already scaled, changes one number and sets it all again. A set that
    // scaled once more would turn 9000 into 81000.
    BoneTuning later = bone->Tuning();
    later.painDecay = 2.0f;
    bone->SetTuning(later);
    EXPECT_FLOAT_EQ(bone->Tuning().attackForce, 9000.0f) << "not scaled again";
    EXPECT_FLOAT_EQ(bone->Tuning().painDecay, 2.0f);
}

TEST(Stats, ResetMakesTheNewFullAndFillsUp)
{
    RDBone bone;
    bone.ResetHealth(100.0f);
    bone.SetHealth(10.0f);
    bone.ResetHealth(400.0f);
    EXPECT_EQ(bone.Health(), 400.0f);
    EXPECT_EQ(bone.MaxHealth(), 400.0f);
}

// --- hits ---

struct HitCase {
    // Damage is rounded first and then limited to the health left: 30.4 takes 30, while 50 against
    // a health of 20 takes 20. The pain afterwards is the longer of the old and the new one, so 50
    // outlasts a hit of 20.
    const char* name;
    float health;
    float painBefore;
    float damage;
    float pain;
    float taken;
    float healthAfter;
    float painAfter;
};

class TakeHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(TakeHit, TakesRoundedDamageUpToTheHealthLeftAndStopsTheFighter)
{
    const HitCase& c = GetParam();
    FighterScene scene;
    RDBone* bone = StandingFighter(scene);
    ASSERT_TRUE(bone->IsAnchored());
    bone->ResetHealth(100.0f);
    bone->SetHealth(c.health);
    RDBoneTestAccess::Attack(bone).painTimer = c.painBefore;
    // The jump flag and attack count are given values that differ from the expected ones, so that
    // the hit has something to clear.
    RDBoneTestAccess::Motion(bone).jumpFlag = true;
    RDBoneTestAccess::Attack(bone).attackCounter = 2;
    // Its address alone matters: the delegate has to receive the very pointer passed to TakeHit.
    int source = 0;

    const float taken = bone->TakeHit(bone->Head(), c.damage, c.pain, b2Vec2(1.0f, 0.0f), HIT_ITEM, &source);

    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(bone->Health(), c.healthAfter);
    EXPECT_EQ(bone->PainTimer(), c.painAfter);
    EXPECT_FALSE(bone->Jumping());
    EXPECT_EQ(bone->AttackCounter(), 0);
    EXPECT_FALSE(bone->IsAnchored()) << "every action stops";
    const auto& hits = scene.DelegateOf(bone)->hits;
    // ASSERT leaves the test when the list is empty, so hits[0] below is not read out of range.
    ASSERT_EQ(hits.size(), 1u) << "even a dead or unhurt fighter is told";
    EXPECT_EQ(hits[0].part, bone->Head());
    EXPECT_EQ(hits[0].damage, c.taken);
    EXPECT_EQ(hits[0].type, HIT_ITEM);
    EXPECT_EQ(hits[0].source, &source);
}

INSTANTIATE_TEST_SUITE_P(
    BodyHits, TakeHit,
    ::testing::Values(HitCase{"Plain", 100.0f, 0.0f, 30.4f, 20.0f, 30.0f, 70.0f, 20.0f},
                      HitCase{"HalfRoundsAwayFromZero", 100.0f, 0.0f, 2.5f, 20.0f, 3.0f, 97.0f, 20.0f},
                      HitCase{"MoreThanIsLeft", 20.0f, 0.0f, 50.0f, 20.0f, 20.0f, 0.0f, 20.0f},
                      HitCase{"DeadFighterLosesNothing", 0.0f, 0.0f, 10.0f, 20.0f, 0.0f, 0.0f, 20.0f},
                      // What float subtraction leaves of a spent health is no health.
                      HitCase{"CrumbsOfHealthCountAsNone", 10.000004f, 0.0f, 10.0f, 20.0f, 10.0f, 0.0f, 20.0f},
                      HitCase{"LongerPainIsKept", 100.0f, 50.0f, 10.0f, 20.0f, 10.0f, 90.0f, 50.0f},
                      HitCase{"BlastOnlyPains", 100.0f, 0.0f, 0.0f, 40.0f, 0.0f, 100.0f, 40.0f}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

// --- pain and freezing ---

TEST(Pain, FreezeHoldsStiffAndEndPainLeavesTheFreeze)
{
    FighterScene scene;
    RDBone* bone = StandingFighter(scene);
    RDBoneTestAccess::Attack(bone).painTimer = 150.0f;
    // A freeze of 100 also brings pain, but as with a hit the longer pain wins, so the 150 stays.
    bone->Freeze(100.0f);
    EXPECT_EQ(bone->FreezeTimer(), 100.0f);
    EXPECT_EQ(bone->PainTimer(), 150.0f) << "the longer pain stays";
    EXPECT_EQ(RDBoneTestAccess::Attack(bone).stiffnessMode, 2);
    EXPECT_FALSE(bone->IsAnchored());

    // Ending the pain clears that timer alone. The freeze and its stiffness have to stay until
    // Thaw, which clears both timers and the stiffness.
    bone->EndPain();
    EXPECT_EQ(bone->PainTimer(), 0.0f);
    EXPECT_EQ(bone->FreezeTimer(), 100.0f);
    EXPECT_EQ(RDBoneTestAccess::Attack(bone).stiffnessMode, 2);

    bone->Thaw();
    EXPECT_EQ(bone->FreezeTimer(), 0.0f);
    EXPECT_EQ(bone->PainTimer(), 0.0f);
    EXPECT_EQ(RDBoneTestAccess::Attack(bone).stiffnessMode, 0);
}

TEST(Pain, ThawLeavesABodyThatIsNotFrozenAsItIs)
{
    // The AI's blast thaws its own fighter; a strike's stiffness and pain must survive it.
    RDBone bone;
    RDBoneTestAccess::Attack(bone).painTimer = 30.0f;
    RDBoneTestAccess::Attack(bone).stiffnessMode = 3;
    bone.Thaw();
    EXPECT_EQ(bone.PainTimer(), 30.0f);
    EXPECT_EQ(RDBoneTestAccess::Attack(bone).stiffnessMode, 3);
}

TEST(Pain, StunKeepsTheLongerPainAndEndsJumpAndStrikeCount)
{
    FighterScene scene;
    RDBone* bone = StandingFighter(scene);
    RDBoneTestAccess::Attack(bone).painTimer = 10.0f;
    RDBoneTestAccess::Motion(bone).jumpFlag = true;
    RDBoneTestAccess::Attack(bone).attackCounter = 3;
    // The first stun lengthens the pain from 10 to 40, and the second, of 5, must not shorten it
    // again.
    bone->Stun(40.0f);
    EXPECT_EQ(bone->PainTimer(), 40.0f);
    bone->Stun(5.0f);
    EXPECT_EQ(bone->PainTimer(), 40.0f);
    EXPECT_FALSE(bone->Jumping());
    EXPECT_EQ(bone->AttackCounter(), 0);
    EXPECT_FALSE(bone->IsAnchored());
    EXPECT_TRUE(scene.DelegateOf(bone)->hits.empty()) << "a stun is no hit";
}

// --- falling and getting up ---

struct RestoreCase {
    // The health afterwards is the smaller of value and full, and stopped is expected when that
    // leaves none. With a full of 0.5, restoring 1 gives 0.5 and the fighter keeps its feet.
    const char* name;
    float full;
    float value;
    float healthAfter;
    bool stopped;
};

class RestoreHealth : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(RestoreHealth, RevivesWithinFullAndStopsABodyLeftWithout)
{
    const RestoreCase& c = GetParam();
    FighterScene scene;
    RDBone* bone = StandingFighter(scene);
    ASSERT_TRUE(bone->IsAnchored());
    bone->ResetHealth(c.full);
    // Setting the health to none does not by itself free the feet, which is why the cases that
    // revive the fighter still expect it to be anchored.
    bone->SetHealth(0.0f);
    bone->RestoreHealth(c.value);
    EXPECT_EQ(bone->Health(), c.healthAfter);
    EXPECT_EQ(bone->IsAnchored(), !c.stopped);
}

INSTANTIATE_TEST_SUITE_P(Revive, RestoreHealth,
                         ::testing::Values(RestoreCase{"OneHealthBack", 100.0f, 1.0f, 1.0f, false},
                                           RestoreCase{"NoMoreThanFull", 0.5f, 1.0f, 0.5f, false},
                                           RestoreCase{"NoFullStaysDown", 0.0f, 1.0f, 0.0f, true}),
                         [](const ::testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.name); });

TEST(Kill, LeavesNoHealthKeepsTheFullAndStopsEveryAction)
{
    FighterScene scene;
    RDBone* bone = StandingFighter(scene);
    bone->ResetHealth(250.0f);
    bone->Kill();
    EXPECT_EQ(bone->Health(), 0.0f);
    EXPECT_EQ(bone->MaxHealth(), 250.0f);
    EXPECT_FALSE(bone->IsAnchored());
    // The 30 frames give the standing logic a chance to anchor the feet again, which it must not
    // do without health.
    scene.Run(30);
    EXPECT_FALSE(bone->IsAnchored()) << "a dead body does not stand up again";
}

// --- a replica's record ---

struct ReplicaCase {
    const char* name;
    ReplicaState record;
    ReplicaState expected;
};

// Cases vary the arguments; energy, attack direction, power and the two flags stay fixed. The
// attack type is a plain int, so a case can pass a number that names no part.
ReplicaState Replica(float health, float maxHealth, float mana, float maxMana, float pain, float frozen, int attackType)
{
    ReplicaState state;
    state.health = health;
    state.maxHealth = maxHealth;
    state.energy = 20.0f;
    state.maxEnergy = 30.0f;
    state.mana = mana;
    state.maxMana = maxMana;
    state.pain = pain;
    state.frozen = frozen;
    state.attackType = attackType;
    state.attackDirection.Set(0.6f, -0.8f);
    state.attackPower = 1.5f;
    state.kiAura = true;
    state.defending = true;
    return state;
}

class ReplicaRecord : public ::testing::TestWithParam<ReplicaCase> {};

TEST_P(ReplicaRecord, AppliesTheRecordWithinTheBodysClamps)
{
    const ReplicaCase& c = GetParam();
    RDBone bone;
    // The body's own maximum of 500 differs from the record's. A health of 150 sent with a maximum
    // of 100 has to end at 100, which shows that the clamp uses the maximum that came with the
    // record.
    bone.ResetHealth(500.0f);
    bone.ApplyReplicaState(c.record);
    // Reading the whole state back compares what the body kept, not what was sent. A negative
    // maximum becomes 0 and takes its gauge down to 0 with it.
    const ReplicaState got = bone.GetReplicaState();
    const ReplicaState& e = c.expected;
    EXPECT_EQ(got.health, e.health);
    EXPECT_EQ(got.maxHealth, e.maxHealth);
    EXPECT_EQ(got.energy, e.energy);
    EXPECT_EQ(got.maxEnergy, e.maxEnergy);
    EXPECT_EQ(got.mana, e.mana);
    EXPECT_EQ(got.maxMana, e.maxMana);
    EXPECT_EQ(got.pain, e.pain);
    EXPECT_EQ(got.frozen, e.frozen);
    EXPECT_EQ(got.attackType, e.attackType);
    EXPECT_EQ(got.attackDirection.x, e.attackDirection.x);
    EXPECT_EQ(got.attackDirection.y, e.attackDirection.y);
    EXPECT_EQ(got.attackPower, e.attackPower);
    EXPECT_EQ(got.kiAura, e.kiAura);
    EXPECT_EQ(got.defending, e.defending);
}

INSTANTIATE_TEST_SUITE_P(
    Records, ReplicaRecord,
    ::testing::Values(
        // What a host sends is taken as it is.
        ReplicaCase{"AsSent", Replica(70, 100, 300, 990, 12.5f, 0, ATTACK_RIGHT_FOOT),
                    Replica(70, 100, 300, 990, 12.5f, 0, ATTACK_RIGHT_FOOT)},
        ReplicaCase{"Frozen", Replica(0, 100, 0, 990, 80, 80, ATTACK_NONE), Replica(0, 100, 0, 990, 80, 80, ATTACK_NONE)},
        // A damaged or hostile record cannot put a gauge past its maximum or below none.
        ReplicaCase{"HealthOverFull", Replica(150, 100, 300, 990, 0, 0, ATTACK_HEAD),
                    Replica(100, 100, 300, 990, 0, 0, ATTACK_HEAD)},
        ReplicaCase{"NegativeGauges", Replica(-5, 100, -20, 990, -3, -4, ATTACK_HEAD),
                    Replica(0, 100, 0, 990, 0, 0, ATTACK_HEAD)},
        ReplicaCase{"NegativeMaximum", Replica(40, -100, 40, -1, 0, 0, ATTACK_HEAD),
                    Replica(0, 0, 0, 0, 0, 0, ATTACK_HEAD)},
        ReplicaCase{"NoSuchAttackPart", Replica(70, 100, 300, 990, 0, 0, 12), Replica(70, 100, 300, 990, 0, 0, ATTACK_NONE)},
        ReplicaCase{"NegativeAttackPart", Replica(70, 100, 300, 990, 0, 0, -1),
                    Replica(70, 100, 300, 990, 0, 0, ATTACK_NONE)}),
    [](const ::testing::TestParamInfo<ReplicaCase>& info) { return std::string(info.param.name); });

}  // namespace
