// Thrown blades: the throw, the flight, sticking into walls and fighters, the one-sided
// edges, team-mates and defenders, lying, tossing back and fading.

#include "tests/items/ranged_scene.h"
#include "items/thrown/RDItemKunai.h"
#include "items/thrown/RDItemShuriken.h"
#include "items/thrown/RDItemTreeKnife.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using ranged_test::RangedScene;

// Throws blades and follows them until they stick, fly past or fade. A thrower in group -1 stands
// at x 0 and has had 30 steps to settle before a test body runs. Release throws from the hand,
// ThrowFrom from a chosen point at a chosen velocity; Run and RunUntil then step the world, and
// the tests read the blade's stuckBody, its joints, and the hits and sounds recorded on the way.
// The raw blade pointers are good only while a hand or the world owns the blade, so once it has
// faded the tests ask no more than InWorld.
class ThrownBlades : public RangedScene {
protected:
    ThrownBlades()
    {
        player = AddFighter(0.0f, -1);
        Run(30);
    }

    // True once the blade is welded to `other` by a joint.
    static bool WeldedTo(RDItem* blade, b2Body* other)
    {
        // The edge's other is the body at the far end of the joint. The weld is a revolute joint,
        // so a joint of another type to the same body does not count.
        for (b2JointEdge* je = blade->GetBody()->GetJointList(); je != nullptr; je = je->next) {
            if (je->other == other && je->joint->GetType() == e_revoluteJoint)
                return true;
        }
        return false;
    }

    Ragdoll* player = nullptr;
};

TEST_F(ThrownBlades, AThrowLeavesTheHandAtFiringSpeedNoseFirstAndJoinsTheWorld)
{
    auto* kunai = new RDItemKunai(physics, b2Vec2(3.0f, 0.0f));
    kunai->power = 40.0f;
    Release(player, kunai, b2Vec2(0.6f, 0.8f));
    EXPECT_EQ(player->RightItem(), nullptr);
    EXPECT_TRUE(InWorld(kunai));
    EXPECT_EQ(kunai->owner, player) << "the thrower stays the owner while it flies";
    EXPECT_FALSE(kunai->IsUsable());
    // The direction (0.6, 0.8) has length 1, so a firing speed of 100 gives 60 across and 80 up. A
    // step between the release and this read would let gravity change the second number.
    const b2Vec2 v = kunai->GetBody()->GetLinearVelocity();
    EXPECT_NEAR(v.x, 60.0f, 1e-3f);
    EXPECT_NEAR(v.y, 80.0f, 1e-3f);
    EXPECT_NEAR(kunai->GetBody()->GetAngle(), std::atan2(80.0f, 60.0f), 1e-4f) << "nose along the flight already";
    EXPECT_FLOAT_EQ(kunai->throwerStrength, player->bone->Strength());
    EXPECT_EQ(Played("slash"), 1);
    // The held filter: a sensor in the thrower's group.
    b2Fixture* f = kunai->GetBody()->GetFixtureList();
    EXPECT_TRUE(f->IsSensor());
    // Box2D lets fixtures with the same negative group index pass each other, so in group -1 the
    // blade cannot collide with its own thrower.
    EXPECT_EQ(f->GetFilterData().groupIndex, player->bone->Group());
    EXPECT_EQ(f->GetFilterData().maskBits, 0xFFF5);

    auto* star = new RDItemShuriken(physics, b2Vec2(3.0f, 0.0f));
    Release(player, star, b2Vec2(0.6f, 0.8f));
    EXPECT_NEAR(star->GetBody()->GetLinearVelocity().x, 60.0f, 1e-3f);
    EXPECT_LE(std::fabs(star->GetBody()->GetAngularVelocity()), 5.0f);

    auto* branch = new RDItemTreeKnife(physics, b2Vec2(3.0f, 0.0f));
    Release(player, branch, b2Vec2(1.0f, 0.0f));
    EXPECT_EQ(Played("throw_rock"), 1);
}

TEST_F(ThrownBlades, TheHoldersOwnStrikeThrowsTheBladeWhenItRunsOut)
{
    auto* kunai = new RDItemKunai(physics, b2Vec2(3.0f, 0.0f));
    player->TakeItem(std::unique_ptr<RDItem>(kunai), BODY_RIGHT_HAND_BLOCK);
    Run(5);
    EXPECT_EQ(player->RightItem(), kunai) << "held until its hand strikes";
    const b2Vec2 target = player->bone->Neck()->GetPosition() + b2Vec2(20.0f, 4.0f);
    ASSERT_TRUE(player->Attack(ATTACK_RIGHT_HAND, target, 1.0f, false));
    ASSERT_TRUE(RunUntil(60, [&] { return kunai->thrown; }));
    EXPECT_EQ(player->RightItem(), nullptr);
    EXPECT_TRUE(InWorld(kunai));
    const b2Vec2 v = kunai->GetBody()->GetLinearVelocity();
    EXPECT_GT(v.x, 50.0f) << "toward the target";
    EXPECT_NEAR(v.Length(), 100.0f, 5.0f);
}

TEST_F(ThrownBlades, AKunaiFallsAtThirtyNotFifty)
{
    auto* kunai = new RDItemKunai(physics, b2Vec2(3.0f, 0.0f));
    ThrowFrom(player, kunai, b2Vec2(0.0f, 40.0f), b2Vec2(10.0f, 0.0f));
    // The pull of 30 takes 30 * 6 / 60 = 3 off the upward speed in six steps; the full 50 would
    // take 5, far outside the 0.05 allowed.
    const float before = kunai->GetBody()->GetLinearVelocity().y;
    Run(6);
    const float after = kunai->GetBody()->GetLinearVelocity().y;
    // Six steps of 1/60 s under (0, -50) offset by (0, +20).
    EXPECT_NEAR(after - before, -30.0f * 6.0f / 60.0f, 0.05f);
}

TEST_F(ThrownBlades, AKunaiSticksIntoAWallWithAWeldAndFadesOutInTenFrames)
{
    b2Body* wall = AddGroundBox(b2Vec2(20.0f, 10.0f), 1.0f, 10.0f);
    auto* kunai = new RDItemKunai(physics, b2Vec2(3.0f, 0.0f));
    ThrowFrom(player, kunai, b2Vec2(10.0f, 10.0f), b2Vec2(100.0f, 0.0f));
    // Ten units at 100 a second take about 6 steps. The wait ends at the step in which the blade
    // sticks, so the frame counts below start from there.
    ASSERT_TRUE(RunUntil(30, [&] { return kunai->stuckBody != nullptr; }));
    EXPECT_EQ(kunai->stuckBody, wall);
    EXPECT_TRUE(WeldedTo(kunai, wall));
    EXPECT_EQ(Played("hit_wood"), 1);
    EXPECT_EQ(Played("take_slash"), 0);
    EXPECT_TRUE(hits->hits.empty());
    // Nine frames into a fade of 10 it must still be there; two more make 11 and it must be gone.
    Run(9);
    EXPECT_TRUE(InWorld(kunai)) << "still fading";
    Run(2);
    EXPECT_FALSE(InWorld(kunai)) << "gone 10 frame units after sticking";
}

TEST_F(ThrownBlades, AKunaiSticksIntoAFighterHurtsItOnceAndHangsOnThePart)
{
    Ragdoll* enemy = AddFighter(14.0f, -2);
    Run(20);
    // Plenty of health keeps the cap on damage out of play, so the whole 41 must come off and 959
    // remain.
    enemy->bone->SetHealth(1000.0f);
    auto* kunai = new RDItemKunai(physics, b2Vec2(3.0f, 0.0f));
    kunai->power = 40.0f;
    const b2Vec2 aim = enemy->bone->Neck()->GetPosition();
    ThrowFrom(player, kunai, aim - b2Vec2(8.0f, 0.0f), b2Vec2(100.0f, 0.0f));
    ASSERT_TRUE(RunUntil(20, [&] { return kunai->stuckBody != nullptr; }));
    RDBone* victim = RDBone::FromBody(kunai->stuckBody);
    ASSERT_EQ(victim, enemy->bone);
    EXPECT_TRUE(WeldedTo(kunai, kunai->stuckBody));
    EXPECT_FLOAT_EQ(enemy->bone->Health(), 1000.0f - 41.0f) << "power 40 + strength 1";
    EXPECT_GE(enemy->bone->PainTimer(), 149.0f);
    ASSERT_EQ(hits->hits.size(), 1u);
    EXPECT_EQ(hits->hits[0].type, HIT_ITEM);
    EXPECT_EQ(hits->hits[0].source, static_cast<void*>(kunai));
    EXPECT_EQ(hits->hits[0].part, kunai->stuckBody);
    EXPECT_NEAR(hits->hits[0].direction.x, 1.0f, 0.05f);
    EXPECT_EQ(Played("take_slash"), 1);
    // It moves with the part it sticks in.
    b2Body* part = kunai->stuckBody;
    // Point and angle are both taken relative to the part, which may itself move and turn
    // meanwhile. A revolute joint by itself holds the point but not the angle, which is why the
    // turn is checked as well.
    const b2Vec2 onPart = part->GetLocalPoint(kunai->GetPosition());
    const float turn = kunai->GetBody()->GetAngle() - part->GetAngle();
    Run(3);
    EXPECT_NEAR((part->GetLocalPoint(kunai->GetPosition()) - onPart).Length(), 0.0f, 0.2f);
    EXPECT_NEAR(kunai->GetBody()->GetAngle() - part->GetAngle(), turn, 0.1f);
    EXPECT_EQ(hits->HitsOn(enemy), 1);
    Run(10);
    EXPECT_FALSE(InWorld(kunai));
}

TEST_F(ThrownBlades, DamageIsCappedAtTheHealthLeft)
{
    Ragdoll* enemy = AddFighter(14.0f, -2);
    Run(20);
    // The blow of 40 plus strength is more than the 30 left, so only 30 may be taken and reported,
    // and the health stops at 0.
    enemy->bone->SetHealth(30.0f);
    // A long pain set by hand. The bound of 390 below allows for frames counted off before the
    // hit, but not for a blade that overwrites it with a shorter time.
    RDBoneTestAccess::Attack(enemy->bone).painTimer = 400.0f;
    auto* star = new RDItemShuriken(physics, b2Vec2(3.0f, 0.0f));
    star->power = 40.0f;
    ThrowFrom(player, star, enemy->bone->Hip()->GetPosition() - b2Vec2(6.0f, 0.0f), b2Vec2(100.0f, 0.0f));
    ASSERT_TRUE(RunUntil(20, [&] { return star->stuckBody != nullptr; }));
    EXPECT_FLOAT_EQ(enemy->bone->Health(), 0.0f);
    ASSERT_EQ(hits->hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits->hits[0].damage, 30.0f);
    EXPECT_GT(enemy->bone->PainTimer(), 390.0f) << "a longer pain is kept";
}

struct PassCase {
    char const* name;
    int group;
    bool defending;
};

class BladesPassing : public ThrownBlades, public ::testing::WithParamInterface<PassCase> {};

TEST_P(BladesPassing, FlyOnThroughTeamMatesAndDefenders)
{
    Ragdoll* other = AddFighter(14.0f, GetParam().group);
    Run(20);
    other->bone->SetDefending(GetParam().defending);
    const float health = other->bone->Health();
    auto* kunai = new RDItemKunai(physics, b2Vec2(3.0f, 0.0f));
    ThrowFrom(player, kunai, other->bone->Neck()->GetPosition() - b2Vec2(8.0f, 0.0f), b2Vec2(100.0f, 0.0f));
    // Twelve steps at 100 a second are 20 units, so a blade that starts 8 short of the neck ends
    // about 12 beyond it.
    Run(12);
    EXPECT_EQ(other->bone->Health(), health);
    EXPECT_EQ(hits->HitsOn(other), 0);
    const bool stuckInOther = kunai->stuckBody != nullptr && RDBone::FromBody(kunai->stuckBody) == other->bone;
    EXPECT_FALSE(stuckInOther);
    // An ASSERT, because the position read below needs a blade that still exists.
    ASSERT_TRUE(InWorld(kunai));
    EXPECT_GT(kunai->GetPosition().x, other->GetPosition().x) << "flew on past";
}

INSTANTIATE_TEST_SUITE_P(Cases, BladesPassing,
                         ::testing::Values(PassCase{"TeamMate", -1, false}, PassCase{"DefendingEnemy", -2, true}),
                         [](auto const& info) { return std::string(info.param.name); });

struct EdgeCase {
    char const* name;
    b2Vec2 start;
    b2Vec2 velocity;
    uint16_t category;
    bool sticks;
};

class BladesOnEdges : public ThrownBlades, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(BladesOnEdges, CatchFromOneSideOnly)
{
    EdgeCase const& c = GetParam();
    b2Body* edge = AddEdge(b2Vec2(0.0f, 20.0f), b2Vec2(10.0f, 20.0f), c.category);
    auto* kunai = new RDItemKunai(physics, b2Vec2(3.0f, 0.0f));
    ThrowFrom(player, kunai, c.start, c.velocity);
    // Ten steps are enough to cross height 20: at 60 a second the blade covers 10 units, from 14
    // up to 24 or from 26 down to 16. The level one goes about 13 units from x -8, past the near
    // end at x 0.
    Run(10);
    EXPECT_EQ(kunai->stuckBody == edge, c.sticks);
    EXPECT_EQ(Played("hit_wood"), c.sticks ? 1 : 0);
}

// The last case repeats the start and velocity of ComingDownOntoIt. Only the category bit 0x0020
// differs, so that bit alone decides between sticking and falling through.
INSTANTIATE_TEST_SUITE_P(
    Cases, BladesOnEdges,
    ::testing::Values(EdgeCase{"MovingUpThroughIt", b2Vec2(5.0f, 14.0f), b2Vec2(0.0f, 60.0f), 0x0012, false},
                      EdgeCase{"ComingDownOntoIt", b2Vec2(5.0f, 26.0f), b2Vec2(0.0f, -60.0f), 0x0012, true},
                      EdgeCase{"MovingLevelAlongIt", b2Vec2(-8.0f, 20.0f), b2Vec2(80.0f, 0.0f), 0x0012, true},
                      EdgeCase{"DropThroughPlatform", b2Vec2(5.0f, 26.0f), b2Vec2(0.0f, -60.0f), 0x0032, false}),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(ThrownBlades, ASensorBodyHoldsNothingAndTheBladeFadesWhereItFlies)
{
    b2Body* sensor = AddGroundBox(b2Vec2(15.0f, 20.0f), 2.0f, 2.0f);
    sensor->GetFixtureList()->SetSensor(true);
    auto* kunai = new RDItemKunai(physics, b2Vec2(3.0f, 0.0f));
    ThrowFrom(player, kunai, b2Vec2(8.0f, 20.0f), b2Vec2(100.0f, 0.0f));
    // stuckBody is set although no joint is made, and the fade counts from here, so a test for
    // sticking has to look at the joint as well.
    ASSERT_TRUE(RunUntil(10, [&] { return kunai->stuckBody != nullptr; }));
    EXPECT_EQ(kunai->stuckBody, sensor);
    EXPECT_FALSE(WeldedTo(kunai, sensor));
    EXPECT_EQ(Played("hit_wood"), 0);
    const float x = kunai->GetPosition().x;
    Run(3);
    EXPECT_GT(kunai->GetPosition().x, x + 2.0f) << "keeps flying";
    Run(9);
    EXPECT_FALSE(InWorld(kunai));
}

TEST_F(ThrownBlades, TossedBackTheStarStandsAgainTheKunaiLiesLooseTheBranchStays)
{
    struct Case {
        char const* name;
        std::function<RDItem*()> make;
        bool tossed;
        bool standsAgain;
    };
    const Case cases[] = {
        {"shuriken", [&] { return new RDItemShuriken(physics, b2Vec2(0.0f, 0.0f)); }, true, true},
        {"kunai", [&] { return new RDItemKunai(physics, b2Vec2(0.0f, 0.0f)); }, true, false},
        {"tree knife", [&] { return new RDItemTreeKnife(physics, b2Vec2(0.0f, 0.0f)); }, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto* blade = static_cast<RDItemCommon*>(c.make());
        blade->groundLife = 5000.0f;
        player->TakeItem(std::unique_ptr<RDItem>(blade), BODY_LEFT_HAND_BLOCK);
        Run(3);
        EXPECT_EQ(blade->GetDropQuantity(), c.tossed ? 1 : 0);
        // Respaw is asked while the blade is still in the hand. Only on true is it released and
        // given to the world; on false the hand is simply emptied.
        const bool tossed = blade->Respaw();
        ASSERT_EQ(tossed, c.tossed);
        if (!tossed) {
            player->TakeItem(nullptr, BODY_LEFT_HAND_BLOCK);
            continue;
        }
        world->ReturnItemToWorld(player->ReleaseItem(blade));
        EXPECT_NEAR(blade->GetBody()->GetLinearVelocity().y, 30.0f, 1e-4f);
        const float spin = std::fabs(blade->GetBody()->GetAngularVelocity());
        EXPECT_GE(spin, 5.0f);
        EXPECT_LE(spin, 10.0f);
        EXPECT_TRUE(blade->GetBody()->GetFixtureList()->IsSensor()) << "passes fighters while it rises";
        // Rising at 30 against a pull of 30 to 50 takes 36 to 60 steps, so 120 is enough to see it
        // turn and fall.
        ASSERT_TRUE(RunUntil(120, [&] { return !blade->GetBody()->GetFixtureList()->IsSensor(); }));
        EXPECT_LT(blade->GetBody()->GetLinearVelocity().y, 0.0f) << "solid once it falls";
        Run(120);
        EXPECT_EQ(blade->slideJoint != nullptr, c.standsAgain);
        EXPECT_TRUE(blade->IsUsable());
    }
}

TEST_F(ThrownBlades, AThrownBladeWhoseThrowerLeavesFliesOnAndHurtsWithTheStrengthItKept)
{
    Ragdoll* enemy = AddFighter(20.0f, -2);
    Run(20);
    enemy->bone->SetHealth(1000.0f);
    // Set before the throw, since the blade keeps the strength of that moment: 40 + 9 = 49 comes
    // off and 951 is left.
    player->bone->SetStrength(9.0f);
    auto* kunai = new RDItemKunai(physics, b2Vec2(3.0f, 0.0f));
    kunai->power = 40.0f;
    ThrowFrom(player, kunai, enemy->bone->Neck()->GetPosition() - b2Vec2(12.0f, 0.0f), b2Vec2(100.0f, 0.0f));
    // Called by hand while the blade is in the air. The blade must drop its owner pointer here, as
    // it may outlive the fighter, and from now on it has only the kept strength to reckon with.
    kunai->GoodbyeRagdoll(player);
    EXPECT_TRUE(kunai->orphaned);
    EXPECT_EQ(kunai->owner, nullptr);
    EXPECT_FALSE(kunai->IsUsable());
    ASSERT_TRUE(RunUntil(20, [&] { return kunai->stuckBody != nullptr; }));
    EXPECT_FLOAT_EQ(enemy->bone->Health(), 1000.0f - 49.0f);
}

}  // namespace
