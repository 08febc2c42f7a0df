// The special skills on a fighter: fire and lightning strengthen limb strikes and leave a
// fireball or a bolt in the striking hand, at the cost of the strike's energy; ki sets the
// body's ki flag. Their auras stay within their bounds.

#include "tests/fighters/ragdoll_scene.h"
#include "fighters/skills/FireAura.h"
#include "fighters/skills/RDSkillFire.h"
#include "fighters/skills/RDSkillKi.h"
#include "fighters/skills/RDSkillLightning.h"
#include "items/magic/RDItemFire.h"
#include "items/magic/RDItemLightning.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>

namespace {

using ragdoll_test::RagdollScene;

// One element under test. make returns a raw pointer that Install hands over to the fighter, and
// its flag asks for a skill that has its aura alone. stun and hitType are what the extra hit after
// a limb strike must carry.
struct ElementKind {
    const char* name;
    std::function<RDSkillElement*(PhysicWorld*, bool)> make;
    int32_t itemType;
    float stun;
    HitType hitType;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ElementKind. Without it a failure would print the parameter as raw bytes.
void PrintTo(const ElementKind& kind, std::ostream* os) { *os << kind.name; }

const ElementKind kElements[] = {
    {"Fire", [](PhysicWorld* p, bool aura) { return new RDSkillFire(p, aura); }, ITEM_FIRE, 60.0f, HIT_FIRE},
    {"Lightning", [](PhysicWorld* p, bool aura) { return new RDSkillLightning(p, aura); }, ITEM_LIGHTNING, 90.0f,
     HIT_LIGHTNING},
};

class SkillScene : public RagdollScene {
protected:
    SkillScene()
    {
        // The fighters stand 6 units apart on different sides. The victim's health is lowered from
        // the scene's 1e9 to 1000, and 40 ticks pass before a test body starts.
        player = AddFighter(0.0f, -1);
        victim = AddFighter(6.0f, -2);
        victim->bone->ResetHealth(1000.0f);
        Run(40);
    }

    // Gives the skill to the player, which owns it from then on and deletes the one it had; the
    // returned pointer is valid until the next reset. Damage and delegate are set before
    // BendingControl, which starts the skill.
    template <typename T>
    T* Install(T* skill)
    {
        skill->damage = 100.0f;
        skill->delegate = player;
        player->skill.reset(skill);
        player->BendingControl();
        return skill;
    }

    // How many items of `type` the world's list and the player's hands hold.
    int Count(int32_t type) const
    {
        // Both places are searched because an item is made in the hand and moves to the world's
        // list when the strike casts it.
        int n = 0;
        for (RDItem* item : world->Items())
            n += item->itemType == type ? 1 : 0;
        for (RDItem* item : {player->LeftItem(), player->RightItem()})
            n += item != nullptr && item->itemType == type ? 1 : 0;
        return n;
    }

    // One right-hand strike at the victim, run to its end; whether it started.
    bool Punch()
    {
        if (!player->AttackControl(ATTACK_RIGHT_HAND, victim->bone->Hip()->GetPosition(), 1.0f, false))
            return false;
        // The strike is over when the bone has no striker, with 200 ticks as the limit. The result
        // tells that the strike began, not that it ended within the limit.
        RunUntil(200, [&] { return player->bone->Striker() == nullptr; });
        return true;
    }

    Ragdoll* player = nullptr;
    Ragdoll* victim = nullptr;
};

class ElementSkill : public SkillScene, public ::testing::WithParamInterface<ElementKind> {};

TEST_P(ElementSkill, AHandStrikeLeavesOneItemInTheHandThatTheSameStrikeCasts)
{
    RDSkillElement* skill = Install(GetParam().make(physics, false));
    EXPECT_TRUE(skill->IsActive());
    EXPECT_TRUE(skill->IsShotSkill());
    ASSERT_TRUE(Punch());
    EXPECT_EQ(Count(GetParam().itemType), 1) << "one item a strike";
    RDItem* made = nullptr;
    // Searches the world's list and not the hands, so an item still held leaves made null and
    // fails the next check.
    for (RDItem* item : world->Items())
        if (item->itemType == GetParam().itemType)
            made = item;
    ASSERT_NE(made, nullptr) << "cast by the same strike, out into the world";
    EXPECT_EQ(made->owner, player);
    EXPECT_FLOAT_EQ(made->power, 100.0f) << "the skill's damage";
}

TEST_P(ElementSkill, AStrikeRefusedForWantOfEnergyMakesNothingAndEachStrikeCostsEnergy)
{
    Install(GetParam().make(physics, false));
    RDBone* bone = player->bone;
    // One point below the cost, so the strike is refused for energy alone. The five ticks that
    // follow would reveal an item made late.
    bone->SetEnergy(bone->Tuning().attackCost - 1.0f);
    EXPECT_FALSE(player->AttackControl(ATTACK_RIGHT_HAND, victim->bone->Hip()->GetPosition(), 1.0f, false));
    Run(5);
    EXPECT_EQ(Count(GetParam().itemType), 0) << "no strike, no item";
    bone->SetEnergy(bone->MaxEnergy());
    ASSERT_TRUE(player->AttackControl(ATTACK_RIGHT_HAND, victim->bone->Hip()->GetPosition(), 1.0f, false));
    // Read before the next tick, so nothing but the start of the strike has changed the energy.
    EXPECT_FLOAT_EQ(bone->Energy(), bone->MaxEnergy() - bone->Tuning().attackCost) << "the strike's energy is spent";
    RunUntil(200, [&] { return player->bone->Striker() == nullptr; });
    EXPECT_EQ(Count(GetParam().itemType), 1);
}

TEST_P(ElementSkill, WithOnlyItsAuraTheSkillChangesNoStrikeAndMakesNoItem)
{
    Install(GetParam().make(physics, true));
    ASSERT_TRUE(Punch());
    EXPECT_EQ(Count(GetParam().itemType), 0);
    RDBone* bone = player->bone;
    // Stages a left-foot strike that has already hit the victim by writing the attack state
    // directly. The skill's update is then called alone, without a tick, so nothing else can touch
    // the queued hit.
    RDBoneTestAccess::Attack(bone).attackType = ATTACK_LEFT_FOOT;
    RDBoneTestAccess::Attack(bone).striker = bone->LeftFoot();
    RDBoneTestAccess::Attack(bone).hitFighters = {victim->bone};
    HitEntry entry;
    entry.damage = 10.0f;
    entry.source = bone;
    RDBoneTestAccess::Attack(victim->bone).hitQueue = {entry};
    player->skill->Update(context);
    RDBoneTestAccess::Attack(bone).attackType = 0;
    RDBoneTestAccess::Attack(bone).striker = nullptr;
    RDBoneTestAccess::Attack(bone).hitFighters.clear();
    // One entry means no elemental hit was added, and damage 10 means no strengthening. The full
    // skill would turn the same 10 into 12.
    ASSERT_EQ(victim->bone->HitQueue().size(), 1u);
    EXPECT_FLOAT_EQ(victim->bone->HitQueue()[0].damage, 10.0f);
}

// A hit waiting in the victim's queue and what a limb strike of the skill's fighter makes
// of it.
struct QueuedHit {
    const char* name;
    HitType type;
    bool fromThisFighter;
    float damage;
    float after;     // its damage after the skill's update
    bool elemental;  // an elemental hit is queued after it
};

void PrintTo(const QueuedHit& hit, std::ostream* os) { *os << hit.name; }

// The expected damages fit a factor of 1.2 with a whole-number result: 10 gives 12, 12.5 gives 15,
// and 10.4 gives 12.48, which ends as 12. A stunning hit, or one from another fighter, keeps its
// damage and gets no follower.
const QueuedHit kQueued[] = {
    {"NormalHit", HIT_NORMAL, true, 10.0f, 12.0f, true},
    {"StrongHitRoundsHalfUp", HIT_STRONG, true, 12.5f, 15.0f, true},
    {"RoundsDown", HIT_NORMAL, true, 10.4f, 12.0f, true},
    {"StunningHitUntouched", HIT_STUN, true, 10.0f, 10.0f, false},
    {"AnotherFightersHit", HIT_NORMAL, false, 10.0f, 10.0f, false},
};

// Runs each element against each queued hit, 2 * 5 = 10 cases.
class LimbStrike : public SkillScene, public ::testing::WithParamInterface<std::tuple<ElementKind, QueuedHit>> {};

TEST_P(LimbStrike, ALimbStrikeHitsHarderAndIsFollowedByAnElementalHit)
{
    const ElementKind& kind = std::get<0>(GetParam());
    const QueuedHit& queued = std::get<1>(GetParam());
    RDSkillElement* skill = Install(kind.make(physics, false));
    RDBone* bone = player->bone;
    RDBoneTestAccess::Attack(bone).attackType = ATTACK_RIGHT_KNEE;
    RDBoneTestAccess::Attack(bone).striker = bone->RightKnee();
    RDBoneTestAccess::Attack(bone).strikeTimer = 3.0f;
    RDBoneTestAccess::Attack(bone).hitFighters = {victim->bone};
    HitEntry entry;
    entry.body = victim->bone->Hip();
    entry.damage = queued.damage;
    entry.stun = 30.0f;
    entry.direction.Set(1.0f, 0.0f);
    entry.hitType = queued.type;
    // The skill tells its own fighter's hits by the source address. The victim's own bone serves
    // as the address of somebody else.
    entry.source = queued.fromThisFighter ? static_cast<void*>(bone) : static_cast<void*>(victim->bone);
    RDBoneTestAccess::Attack(victim->bone).hitQueue = {entry};
    skill->Update(context);
    RDBoneTestAccess::Attack(bone).attackType = 0;
    RDBoneTestAccess::Attack(bone).striker = nullptr;
    RDBoneTestAccess::Attack(bone).hitFighters.clear();

    const auto& q = victim->bone->HitQueue();
    // ASSERT, because q[1] is read below when a second hit is expected.
    ASSERT_EQ(q.size(), queued.elemental ? 2u : 1u);
    EXPECT_FLOAT_EQ(q[0].damage, queued.after);
    // The added hit does no damage itself; it brings the element's type and stun, and takes body
    // and direction from the hit it follows. Its null source does not match the player's bone.
    if (queued.elemental) {
        EXPECT_EQ(q[1].hitType, kind.hitType);
        EXPECT_FLOAT_EQ(q[1].damage, 0.0f);
        EXPECT_FLOAT_EQ(q[1].stun, kind.stun);
        EXPECT_EQ(q[1].body, victim->bone->Hip());
        EXPECT_FLOAT_EQ(q[1].direction.x, 1.0f);
        EXPECT_EQ(q[1].source, nullptr);
    }
    EXPECT_EQ(Count(kind.itemType), 0) << "a limb strike leaves no item";
}

INSTANTIATE_TEST_SUITE_P(FireAndLightning, ElementSkill, ::testing::ValuesIn(kElements),
                         [](const ::testing::TestParamInfo<ElementKind>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(FireAndLightning, LimbStrike,
                         ::testing::Combine(::testing::ValuesIn(kElements), ::testing::ValuesIn(kQueued)),
                         [](const ::testing::TestParamInfo<std::tuple<ElementKind, QueuedHit>>& info) {
                             // Gives names such as Fire_NormalHit. googletest accepts letters,
                             // digits and underscores here, so the name fields of both tables must
                             // hold no spaces.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST_F(SkillScene, KiSetsTheKiFlagUnlessMadeWithoutBoostAndAlwaysClearsItWhenStopped)
{
    struct Case {
        const char* name;
        bool noBoost;
        bool flagWhileOn;
    };
    for (const Case c : {Case{"boost", false, true}, Case{"no boost", true, false}}) {
        auto* ki = new RDSkillKi(c.noBoost);
        EXPECT_FALSE(ki->IsShotSkill());
        // The old skill has to go before the flag is set, since deleting a running skill clears
        // the flag.
        player->skill.reset();
        player->bone->SetKiAura(c.noBoost);  // set by someone else: a stop still clears it
        Install(ki);
        EXPECT_TRUE(ki->IsActive()) << c.name;
        // True in both cases for different reasons: with boost the skill sets the flag, and
        // without it the flag set two lines earlier is left alone. Stopping must clear it either
        // way.
        EXPECT_EQ(player->bone->KiAura(), c.flagWhileOn || c.noBoost) << c.name;
        ki->StopSkill();
        EXPECT_FALSE(player->bone->KiAura()) << c.name;
        // Starts the skill again so that the reset below deletes a running one.
        player->BendingControl();
        player->skill.reset();
        EXPECT_FALSE(player->bone->KiAura()) << c.name << ": deleting a running skill clears it too";
    }
}

TEST_F(SkillScene, AFightersDeathStopsItsSkill)
{
    RDSkill* skill = Install(new RDSkillLightning(physics, false));
    // No strike is under way, so the single tick that follows has to stop the skill because of the
    // death alone.
    player->bone->SetHealth(0.0f);
    Run(1);
    EXPECT_FALSE(skill->IsActive());
}

TEST_F(SkillScene, TheAurasStayWithinTheirBounds)
{
    auto* fire = Install(new RDSkillFire(physics, false));
    for (int i = 0; i < 300; ++i) {
        Tick();
        fire->Draw(context->graphic);
        // Two particles are added while there are fewer than 50, so 49 can become 51, and that is
        // the highest count allowed.
        ASSERT_LE(fire->aura->particles.size(), 51u) << "frame " << i;
    }
    EXPECT_GE(fire->aura->particles.size(), 40u) << "spawning two a frame until 50";
    fire->StopSkill();
    // Draws without ticks: the fade advances in Draw. The 21st call goes one past the 20 frames it
    // takes.
    for (int i = 0; i < 21; ++i)
        fire->Draw(context->graphic);
    EXPECT_LE(fire->aura->intensity, 0.0f) << "faded over 20 frames";

    auto* lightning = new RDSkillLightning(physics, false);
    // Deletes the fire skill, so the fire pointer must not be used from here on.
    player->skill.reset();
    Install(lightning);
    for (int round = 0; round < 20; ++round) {
        lightning->UpdateAuraLightningPoint();
        // The set drops duplicates, so a size of 6 proves the six entries differ. With indices 0
        // to 6 allowed, each round leaves one of the seven parts out.
        std::set<int> parts(std::begin(lightning->arcOrder), std::end(lightning->arcOrder));
        EXPECT_EQ(parts.size(), 6u) << "six different parts";
        EXPECT_TRUE(std::all_of(parts.begin(), parts.end(), [](int p) { return p >= 0 && p < 7; }));
    }
}

}  // namespace
