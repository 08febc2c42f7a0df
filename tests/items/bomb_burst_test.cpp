// Bombs: going off at the first thing they touch, the contact bomb's push that falls off
// with distance, the blast bomb's reach and view shake, the frozen bomb's freeze, one-way
// platforms and defenders, and an area burst with no world to reach into.

#include "items/RDExploreEffect.h"
#include "items/bombs/FrozenEffect.h"
#include "items/bombs/RDItemBomb.h"
#include "items/bombs/RDItemBombBlash.h"
#include "items/bombs/RDItemBombFrozen.h"
#include "tests/items/ranged_scene.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using ranged_test::RangedScene;

// Throws bombs from a player on side -1 at fighters placed at chosen distances, then reads the
// recorded hits, sounds and view shakes. Most of the stepping goes through Run and RunUntil; where
// a test has to look between the physics step and the update, it calls the two itself. A thrown
// bomb belongs to the world, which drops it once it has finished, so a test's raw pointer is good
// only until then. The frost particles are checked on their own, without a scene.
class Bombs : public RangedScene {
protected:
    Bombs()
    {
        // The player is made in the constructor and given 20 frames to settle, so a test body can
        // throw at once.
        player = AddFighter(0.0f, -1);
        Run(20);
    }

    // Drops `bomb`, thrown by the player, onto the ground at x and runs until it goes off.
    bool DropAt(RDItemBombBase* bomb, float x, float height = 4.0f)
    {
        bomb->power = 75.0f;
        ThrowFrom(player, bomb, b2Vec2(x, height), b2Vec2(0.0f, -60.0f));
        // False means that the bomb did not go off within 30 frames, so callers assert the result
        // before they read anything about the burst.
        return RunUntil(30, [&] { return bomb->burst; });
    }

    Ragdoll* player = nullptr;
};

TEST_F(Bombs, ABlastBombHitsEveryEnemyWithinReachOnceAndShakesTheView)
{
    // With the burst at x = 40 the enemies stand about 5, 16 and 32 away, which puts the expected
    // reach between 16 and 32. The mate is only 4 away, so it is his side and not his distance
    // that spares him.
    Ragdoll* close = AddFighter(45.0f, -2);
    Ragdoll* middle = AddFighter(56.0f, -2);
    Ragdoll* outside = AddFighter(72.0f, -2);
    Ragdoll* mate = AddFighter(36.0f, -1);
    Run(20);
    for (Ragdoll* f : {close, middle, outside, mate})
        f->bone->SetHealth(1000.0f);
    auto* bomb = new RDItemBombBlash(physics, b2Vec2(0.0f, 0.0f));
    ASSERT_TRUE(DropAt(bomb, 40.0f));
    EXPECT_EQ(Played("blast"), 1);
    ASSERT_EQ(shakes.shakes.size(), 1u);
    EXPECT_FLOAT_EQ(shakes.shakes[0], 1.8f);
    EXPECT_NEAR(bomb->GetBody()->GetLinearVelocity().Length(), 0.0f, 1e-4f) << "it stays where it went off";
    EXPECT_EQ(hits->HitsOn(close), 1) << "the reach is swept in the frame of the burst";
    Run(2);
    EXPECT_EQ(hits->HitsOn(close), 1);
    EXPECT_EQ(hits->HitsOn(middle), 1);
    EXPECT_EQ(hits->HitsOn(outside), 0);
    EXPECT_EQ(hits->HitsOn(mate), 0) << "never the thrower's side";
    EXPECT_EQ(hits->HitsOn(player), 0);
    EXPECT_FLOAT_EQ(close->bone->Health(), 1000.0f - 76.0f);
    // Both fighters hit so far stand to the right of the bomb, so away from it means a positive x.
    for (auto const& hit : hits->hits) {
        EXPECT_EQ(hit.part, hit.victim->bone->Neck());
        EXPECT_GT(hit.direction.x, 0.0f) << "away from the bomb";
    }
    // A fighter that walks into the burst is hit then, once.
    outside->bone->SetPosition(b2Vec2(50.0f, outside->bone->Hip()->GetPosition().y));
    // The third fighter is now about 10 from the burst, well inside the 16 at which the second one
    // was hit. The first must not be hit again by the later sweeps.
    Run(2);
    EXPECT_EQ(hits->HitsOn(outside), 1);
    EXPECT_EQ(hits->HitsOn(close), 1);
    // The burst lasts about eleven frames, then the bomb is gone.
    EXPECT_TRUE(RunUntil(12, [&] { return !InWorld(bomb); }));
}

TEST_F(Bombs, AStandingFighterBelowABlastIsPushedSidewaysAndUpNotIntoTheGround)
{
    Ragdoll* below = AddFighter(40.0f, -2);
    Run(20);
    // A ledge some 10 above the fighter and a little to one side.
    AddGroundBox(b2Vec2(45.0f, 16.0f), 1.5f, 0.5f);
    ASSERT_TRUE(below->bone->IsAnchored());
    auto* bomb = new RDItemBombBlash(physics, b2Vec2(0.0f, 0.0f));
    ASSERT_TRUE(DropAt(bomb, 45.0f, 20.0f));
    ASSERT_GT(bomb->GetPosition().y, below->GetPosition().y + 9.0f);
    Run(1);
    ASSERT_EQ(hits->HitsOn(below), 1);
    const b2Vec2 dir = hits->hits.back().direction;
    EXPECT_GT(dir.y, 0.0f);
    // The bomb is above the fighter, so a straight line away from it would point down. In a unit
    // vector whose x is more than five times its y, y stays below 0.2, which makes the push almost
    // level. The sign of x is left open.
    EXPECT_GT(std::fabs(dir.x), 5.0f * dir.y);
    EXPECT_NEAR(dir.Length(), 1.0f, 1e-4f);
}

TEST_F(Bombs, AContactBombPushesThePartsNearItHardest)
{
    Ragdoll* enemy = AddFighter(14.0f, -2);
    Run(20);
    enemy->bone->SetHealth(1000.0f);
    auto* bomb = new RDItemBomb(physics, b2Vec2(0.0f, 0.0f));
    bomb->power = 75.0f;
    RDBone* b = enemy->bone;
    ThrowFrom(player, bomb, b->Neck()->GetPosition() - b2Vec2(5.0f, 0.0f), b2Vec2(60.0f, 0.0f));
    // The frame split by hand: physics, then the world, watching what the burst adds.
    std::vector<b2Vec2> before;
    bool burst = false;
    // Velocities are noted after the physics step and before the world's update, so the difference
    // taken later leaves out what the physics step did. The list is refilled on each pass, and the
    // loop ends with the values from just before the burst.
    for (int i = 0; i < 20 && !burst; ++i) {
        physics->Update();
        before.clear();
        for (b2Body* body : b->Bodies())
            before.push_back(body->GetLinearVelocity());
        world->Update(context);
        burst = bomb->burst;
    }
    ASSERT_TRUE(burst);
    EXPECT_EQ(hits->HitsOn(enemy), 1);
    EXPECT_FLOAT_EQ(b->Health(), 1000.0f - 76.0f);
    EXPECT_EQ(Played("explosion"), 1);
    ASSERT_NE(bomb->explosion, nullptr);
    EXPECT_TRUE(bomb->explosion->active);
    EXPECT_TRUE(shakes.shakes.empty()) << "the contact bomb shakes nothing";
    const b2Vec2 at = bomb->GetPosition();
    float nearGain = 0.0f;
    // The starting distances are extremes, so the first body replaces both and the loop needs no
    // special case for it.
    float nearDistance = 1e9f;
    float farGain = 0.0f;
    float farDistance = 0.0f;
    for (std::size_t i = 0; i < b->Bodies().size(); ++i) {
        const float d = (b->Bodies()[i]->GetPosition() - at).Length();
        // The change of velocity times the mass is the impulse along x, which lets light and heavy
        // parts be compared. The index pairs each body with its earlier velocity, so Bodies() must
        // keep its order between the two loops.
        const float gain = (b->Bodies()[i]->GetLinearVelocity() - before[i]).x * b->Bodies()[i]->GetMass();
        if (d < nearDistance) {
            nearDistance = d;
            nearGain = gain;
        }
        if (d > farDistance) {
            farDistance = d;
            farGain = gain;
        }
    }
    // The expected push is 200 at the bomb and falls in a straight line to zero at a distance of
    // one body height: at a tenth of the height it is 180. The max keeps it from turning negative
    // farther out.
    EXPECT_NEAR(nearGain, 200.0f * std::max(0.0f, 1.0f - nearDistance / b->Height()), 20.0f);
    EXPECT_GT(nearGain, 2.0f * farGain);
    // It ends once its smoke has cleared.
    EXPECT_TRUE(RunUntil(200, [&] { return !InWorld(bomb); }));
}

TEST_F(Bombs, AContactBombThrownPointBlankPushesAlongTheHandNotFromWhereItLay)
{
    Ragdoll* enemy = AddFighter(14.0f, -2);
    Run(20);
    RDBone* b = enemy->bone;
    b->SetHealth(1000.0f);
    // Made high above the enemy, then carried to it in the player's hand.
    const b2Vec2 target = b->Neck()->GetPosition();
    // From this spot, 40 above the target, a push would point straight down, so the direction
    // checks at the end tell the two possible starting points apart.
    auto* bomb = new RDItemBomb(physics, target + b2Vec2(0.0f, 40.0f));
    bomb->power = 75.0f;
    // The player owns the bomb from here on; the raw pointer is kept only to watch it.
    player->TakeItem(std::unique_ptr<RDItem>(bomb), BODY_RIGHT_HAND_BLOCK);
    b2Body* hand = player->bone->RightHandBlock();
    // Held on the enemy for a few steps, so that the bomb's contact with it is touching.
    for (int i = 0; i < 4; ++i) {
        // The hand is put on the target, the bomb follows it in its own update, and the physics
        // step then finds the contact. That step can also move the neck, so the neck is put back
        // each time to keep the two together.
        hand->SetTransform(target, 0.0f);
        bomb->Update(context);
        physics->Update();
        b->Neck()->SetTransform(target, b->Neck()->GetAngle());
    }
    ASSERT_FALSE(bomb->burst);
    // The hand moves one unit to the right as the strike lands and the bomb leaves it.
    hand->SetTransform(target + b2Vec2(1.0f, 0.0f), 0.0f);
    RDBone* thrower = player->bone;
    RDBoneTestAccess::StageStrike(thrower, ATTACK_RIGHT_HAND, thrower->RightHand(), 0.0f, b2Vec2(1.0f, 0.0f));
    bomb->Update(context);
    // The staged strike is ended before the assertions, because a failing ASSERT leaves the test
    // at once.
    RDBoneTestAccess::EndStagedStrike(thrower);
    ASSERT_TRUE(bomb->burst) << "it goes off in the frame of the throw";
    ASSERT_EQ(hits->HitsOn(enemy), 1);
    const b2Vec2 dir = hits->hits.back().direction;
    EXPECT_GT(dir.x, 0.9f) << "along the hand's last move";
    EXPECT_NEAR(dir.y, 0.0f, 0.3f) << "not down from where the bomb was made";
}

TEST_F(Bombs, AFrozenBombFreezesEveryEnemyWithinReachEvenWithNoHealthLeft)
{
    // The two stand about 6 and 14 from the burst at x = 40, and both must be reached.
    Ragdoll* first = AddFighter(46.0f, -2);
    Ragdoll* spent = AddFighter(54.0f, -2);
    Run(20);
    first->bone->SetHealth(1000.0f);
    spent->bone->SetHealth(0.0f);
    spent->dyingCountdown = false;  // kept in the battle though it has no health
    auto* bomb = new RDItemBombFrozen(physics, b2Vec2(0.0f, 0.0f));
    ASSERT_TRUE(DropAt(bomb, 40.0f));
    EXPECT_EQ(Played("frozen"), 1);
    // Frozen in the frame of the burst.
    for (Ragdoll* f : {first, spent}) {
        // These checks need DropAt to have stopped in the frame of the burst, so no further frame
        // may be run before them.
        EXPECT_EQ(hits->HitsOn(f), 1);
        EXPECT_FLOAT_EQ(f->bone->FreezeTimer(), 150.0f);
        EXPECT_GE(f->bone->PainTimer(), 149.0f) << "the freeze lengthens the pain past the bomb's own 30";
        EXPECT_EQ(RDBoneTestAccess::Attack(f->bone).stiffnessMode, 2);
    }
    EXPECT_FLOAT_EQ(first->bone->Health(), 1000.0f - 76.0f);
    // The hit counts and freezes him, but health stays at zero and does not go negative.
    EXPECT_FLOAT_EQ(spent->bone->Health(), 0.0f);
    for (auto const& hit : hits->hits) {
        // A freeze is reported on the hip with a zero direction, where the blast bomb reports the
        // neck and a push.
        EXPECT_EQ(hit.part, hit.victim->bone->Hip());
        EXPECT_EQ(hit.direction.x, 0.0f);
        EXPECT_EQ(hit.direction.y, 0.0f);
    }
    EXPECT_TRUE(shakes.shakes.empty());
    ASSERT_NE(bomb->frost, nullptr);
    EXPECT_TRUE(bomb->frost->active);
    EXPECT_TRUE(RunUntil(400, [&] { return !InWorld(bomb); })) << "ends once the frost has cleared";
}

// One throw at an edge lying at y = 20, with the result it must have. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct PlatformCase {
    char const* name;
    b2Vec2 start;
    b2Vec2 velocity;
    bool bursts;
};

class BombsOnPlatforms : public Bombs, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(BombsOnPlatforms, GoOffOnlyWhenComingDownOntoAOneWayEdge)
{
    b2Body* edge = AddEdge(b2Vec2(30.0f, 20.0f), b2Vec2(40.0f, 20.0f), 0x0016);
    auto* bomb = new RDItemBombBlash(physics, b2Vec2(0.0f, 0.0f));
    ThrowFrom(player, bomb, GetParam().start, GetParam().velocity);
    // Without gravity the bomb keeps the direction it was thrown in, so the rising one cannot drop
    // back onto the edge and go off there.
    bomb->GetBody()->SetGravityScale(0.0f);
    // Both bombs start 3 from the edge, and the frames run must be enough to cross it; otherwise
    // the rising case would pass without testing anything.
    Run(8);
    EXPECT_EQ(bomb->burst, GetParam().bursts);
    (void)edge;
}

INSTANTIATE_TEST_SUITE_P(Cases, BombsOnPlatforms,
                         ::testing::Values(PlatformCase{"Rising", b2Vec2(35.0f, 17.0f), b2Vec2(0.0f, 40.0f), false},
                                           PlatformCase{"Falling", b2Vec2(35.0f, 23.0f), b2Vec2(0.0f, -40.0f), true}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST_F(Bombs, ABombPassesADefendingFighterWithoutGoingOff)
{
    Ragdoll* guard = AddFighter(14.0f, -2);
    Run(20);
    guard->bone->SetDefending(true);
    auto* bomb = new RDItemBomb(physics, b2Vec2(0.0f, 0.0f));
    ThrowFrom(player, bomb, guard->bone->Neck()->GetPosition() - b2Vec2(5.0f, 0.0f), b2Vec2(60.0f, 0.0f));
    bomb->GetBody()->SetGravityScale(0.0f);
    Run(12);
    EXPECT_FALSE(bomb->burst);
    // Ending up well past the guard shows that the bomb went through him; a bomb that never
    // arrived would also leave burst false.
    EXPECT_GT(bomb->GetPosition().x, guard->GetPosition().x + 3.0f);
    EXPECT_EQ(hits->HitsOn(guard), 0);
}

TEST_F(Bombs, AnAreaBurstWithNoWorldToReachIntoHitsNobody)
{
    // Only 4 from the drop, a distance at which the blast would hit him if it had a world to
    // search.
    Ragdoll* enemy = AddFighter(44.0f, -2);
    Run(20);
    auto* bomb = new RDItemBombBlash(physics, b2Vec2(0.0f, 0.0f));
    ThrowFrom(player, bomb, b2Vec2(40.0f, 4.0f), b2Vec2(0.0f, -60.0f));
    // Driven outside any world's list, as a bomb nobody gave a world would be.
    std::unique_ptr<RDItem> loose = world->TakeItemOutWorld(bomb);
    bomb->delegate = nullptr;
    for (int i = 0; i < 20 && bomb->alive; ++i) {
        physics->Update();
        bomb->Update(context);
    }
    EXPECT_TRUE(bomb->burst);
    EXPECT_EQ(hits->HitsOn(enemy), 0);
}

TEST(FrostPuff, SixParticlesOnePerSectorTwoToThreeFromTheCentre)
{
    // The particles are placed at random, so several seeds are tried and the checks are ranges
    // with a little room for rounding.
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        FrozenEffect frost;
        frost.centre.Set(5.0f, -2.0f);
        frost.active = true;
        frost.InitParticles();
        ASSERT_EQ(frost.particles.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            const b2Vec2 d = frost.particles[i].position - frost.centre;
            EXPECT_GE(d.Length(), 2.0f - 1e-4f);
            EXPECT_LE(d.Length(), 3.0f + 1e-4f);
            float a = std::atan2(d.y, d.x);
            // atan2 gives angles from -pi to pi, while the sectors count up from zero. A particle
            // in sector 4, between 4.19 and 5.24, comes back as -2.09 to -1.05 and needs a full
            // turn added.
            if (a < 0.0f)
                a += 6.2832f;
            // A sector is a sixth of a turn, 1.0472 radians, and particle i must lie in sector i,
            // so the order of the list matters too.
            EXPECT_GE(a, 1.0472f * static_cast<float>(i) - 1e-3f);
            EXPECT_LE(a, 1.0472f * static_cast<float>(i + 1) + 1e-3f);
            const float speed = frost.particles[i].velocity.Length();
            EXPECT_GE(speed, 0.8f - 1e-4f);
            EXPECT_LE(speed, 1.0f + 1e-4f);
            EXPECT_FLOAT_EQ(frost.particles[i].life, 1.0f);
        }
    }
}

}  // namespace
