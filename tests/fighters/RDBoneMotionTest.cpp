/*
 * Runs ragdoll fighters in a small physics scene and checks how they stand, walk, jump, drop, die
 * and recover. A test adds a fighter to its own FighterScene and, where footing matters, lets it
 * settle for some frames before acting on it. Walking orders, timers, anchors and step joints are
 * read and written through RDBoneTestAccess. Some tests then advance whole frames with Tick, Run
 * or RunUntil; others call one update method directly, so that no physics step can blur the
 * result.
 */
#include "FighterScene.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Its x is 0, so the hip's x later on is also its sideways drift from the start.
const b2Vec2 kStandPoint(0.0f, FighterScene::StandingHipY());

// Compares heights alone, so a fighter that has drifted sideways still counts as upright, while a
// toppled one fails because hip, neck and head come down to the level of the feet.
bool Upright(const RDBone* b)
{
    const float hipY = b->Hip()->GetPosition().y;
    return hipY > b->LeftFoot()->GetPosition().y + 2.0f && hipY > b->RightFoot()->GetPosition().y + 2.0f &&
           b->Neck()->GetPosition().y > hipY + 1.5f && b->Head()->GetPosition().y > b->Neck()->GetPosition().y;
}

TEST(Standing, StandsUprightOnItsAnchoredFeetFor600Frames)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(kStandPoint, -1);
    for (int frame = 1; frame <= 600; ++frame) {
        scene.Tick();
        // Samples the stance 20 times in the 600 frames, so a fall is reported at most 30 frames
        // after it happened.
        if (frame % 30 == 0) {
            ASSERT_TRUE(Upright(bone)) << "frame " << frame;
            ASSERT_TRUE(RDBoneTestAccess::BothFeetAnchored(bone)) << "frame " << frame;
        }
    }
    EXPECT_LT(std::fabs(bone->Hip()->GetPosition().x), 2.0f);
    EXPECT_NE(RDBoneTestAccess::Motion(bone).legSpreadJoint, nullptr);
    EXPECT_EQ(bone->LeftGround()->GetBody(), scene.ground);
    EXPECT_FALSE(bone->Jumping());
}

// The hip starts above standing height, so the feet have to find the ground during the fall. The
// extra 120 frames let the body straighten before its posture is judged.
TEST(Standing, FighterDroppedFromAboveFindsItsFeet)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(b2Vec2(0, 12), -1);
    EXPECT_TRUE(scene.RunUntil(180, [&] { return bone->IsAnchored(); }));
    scene.Run(120);
    EXPECT_TRUE(Upright(bone));
}

// The whole fighter is raised by lift, and holds tells whether both foot anchors should outlast
// the next StandingUpdate. The name becomes the test's suffix, so it has to be unique and made of
// letters, digits and underscores.
struct LiftCase {
    const char* name;
    float lift;
    bool holds;
};

class FootAnchorLift : public ::testing::TestWithParam<LiftCase> {};

// A foot centre resting 0.9 up leaves 0.4 of the 1.3 reach to spare. A lift of 0.3 stays within
// that; 1.35 is more than the whole reach, so the ray misses the ground.
TEST_P(FootAnchorLift, BreaksOnlyWhenTheFootLosesItsGround)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(kStandPoint, -1);
    scene.Run(60);
    // Without an anchor to begin with, the cases that expect a broken one would pass without
    // proving anything.
    ASSERT_NE(RDBoneTestAccess::Motion(bone).leftFootAnchor, nullptr);
    // The same offset for every body keeps the distances between them, so the height over the
    // ground changes and the pose does not.
    for (b2Body* body : bone->Bodies())
        body->SetTransform(body->GetPosition() + b2Vec2(0, GetParam().lift), body->GetAngle());
    // Called without a world step, so gravity and the solver cannot alter the lift before the feet
    // are checked.
    bone->StandingUpdate();
    EXPECT_EQ(RDBoneTestAccess::Motion(bone).leftFootAnchor != nullptr, GetParam().holds);
    EXPECT_EQ(RDBoneTestAccess::Motion(bone).rightFootAnchor != nullptr, GetParam().holds);
}

// The ray reaches radius + footSlip (0.9 + 0.4) below a foot of size 2.
INSTANTIATE_TEST_SUITE_P(Lifts, FootAnchorLift,
                         ::testing::Values(LiftCase{"slight", 0.3f, true}, LiftCase{"off_the_ground", 1.35f, false},
                                           LiftCase{"high", 5.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Direction 2 is right and 1 is left, with targetX on the same side. The cases place it 1e9 away,
// so arriving cannot end the walk within 300 frames.
struct WalkCase {
    const char* name;
    int direction;
    float targetX;
};

class Walking : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Walking, MovesTheHipTheAskedWayAndStaysUp)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(kStandPoint, -1);
    scene.Run(60);
    const float startX = bone->Hip()->GetPosition().x;
    RDBoneTestAccess::Motion(bone).moveDirection = GetParam().direction;
    RDBoneTestAccess::Motion(bone).moveTargetX = GetParam().targetX;
    RDBoneTestAccess::Motion(bone).restCounter = 0;
    int steps = 0;
    b2MouseJoint* lastStep = nullptr;
    for (int i = 0; i < 300; ++i) {
        scene.Tick();
        // A joint that lives over several frames counts as one step, because lastStep remembers
        // it. A frame without a joint sets lastStep back to null, so the next joint counts again.
        if (RDBoneTestAccess::Motion(bone).stepJoint != nullptr && RDBoneTestAccess::Motion(bone).stepJoint != lastStep)
            ++steps;
        lastStep = RDBoneTestAccess::Motion(bone).stepJoint;
        // Keep it walking as the fighter's control does.
        if (bone->MoveDirection() == 0) {
            RDBoneTestAccess::Motion(bone).moveDirection = GetParam().direction;
            RDBoneTestAccess::Motion(bone).restCounter = 0;
        }
    }
    const float moved = bone->Hip()->GetPosition().x - startX;
    // Turns the move into distance in the asked direction: a walk left with moved = -5 gives -1 x
    // -5 = 5 and meets the same bound as a walk right.
    const float sign = GetParam().direction == 2 ? 1.0f : -1.0f;
    EXPECT_GT(sign * moved, 4.0f);
    EXPECT_GE(steps, 2);
    EXPECT_TRUE(Upright(bone));
}

INSTANTIATE_TEST_SUITE_P(Directions, Walking,
                         ::testing::Values(WalkCase{"right", 2, 1e9f}, WalkCase{"left", 1, -1e9f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The target is measured from where the hip settled, not from the start point, so a small shift
// while settling does not change the distance of 3.
TEST(WalkingArrival, StopsOnceThePlaceIsReached)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(kStandPoint, -1);
    scene.Run(60);
    const float startX = bone->Hip()->GetPosition().x;
    RDBoneTestAccess::Motion(bone).moveDirection = 2;
    RDBoneTestAccess::Motion(bone).moveTargetX = startX + 3.0f;
    RDBoneTestAccess::Motion(bone).restCounter = 0;
    // The fighter clears its own direction on arrival. The step and plant joints have to be gone
    // by then too, or they would go on pulling at the feet.
    EXPECT_TRUE(scene.RunUntil(400, [&] { return bone->MoveDirection() == 0; }));
    EXPECT_EQ(RDBoneTestAccess::Motion(bone).stepJoint, nullptr);
    EXPECT_EQ(RDBoneTestAccess::Motion(bone).plantJoint, nullptr);
    EXPECT_GT(bone->Hip()->GetPosition().x, startX + 3.0f);
    scene.Run(60);
    EXPECT_TRUE(Upright(bone));
    EXPECT_TRUE(RDBoneTestAccess::BothFeetAnchored(bone));
}

// The jump takes effect inside DoJump: lost anchors, flag, air time and speed are all checked
// before the next tick. Landing is then recognised by both feet being anchored again.
TEST(Jumping, LeavesTheGroundAndLands)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(kStandPoint, -1);
    scene.Run(60);
    const float standY = bone->Hip()->GetPosition().y;
    bone->DoJump(JUMP_DIRECTED, b2Vec2(0, 40));
    EXPECT_FALSE(bone->IsAnchored());
    EXPECT_TRUE(bone->Jumping());
    EXPECT_FLOAT_EQ(bone->AirTime(), 10.0f);
    EXPECT_FLOAT_EQ(bone->JumpSpeed(), 40.0f);
    float highest = standY;
    for (int i = 0; i < 40; ++i) {
        scene.Tick();
        // The hip may already be falling again after 40 frames, so the greatest height seen is
        // kept, not the last one.
        highest = std::fmax(highest, bone->Hip()->GetPosition().y);
    }
    EXPECT_GT(highest, standY + 4.0f);
    EXPECT_TRUE(scene.RunUntil(240, [&] { return RDBoneTestAccess::BothFeetAnchored(bone); }));
    scene.Run(60);
    EXPECT_TRUE(Upright(bone));
    EXPECT_FALSE(bone->Jumping());
}

// A downward y of -10 is held at 0, both in the jump speed and in the bodies. No tick follows the
// jump, so gravity has not yet added any fall speed.
TEST(Jumping, DirectedJumpNeverPushesDown)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(kStandPoint, -1);
    scene.Run(30);
    bone->DoJump(JUMP_DIRECTED, b2Vec2(0, -10));
    for (b2Body* body : bone->Bodies())
        EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, 0.0f);
    EXPECT_FLOAT_EQ(bone->JumpSpeed(), 0.0f);
}

// The flat ground cannot be dropped through, so the request has to leave no trace: anchors stay,
// no drop fixture is remembered and the jump flag stays clear.
TEST(Jumping, DropOnSolidGroundDoesNothing)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(kStandPoint, -1);
    scene.Run(60);
    ASSERT_TRUE(RDBoneTestAccess::BothFeetAnchored(bone));
    bone->DoJump(JUMP_DOWN, b2Vec2(0, 0));
    EXPECT_TRUE(RDBoneTestAccess::BothFeetAnchored(bone));
    EXPECT_EQ(RDBoneTestAccess::Motion(bone).leftDropFixture, nullptr);
    EXPECT_FALSE(bone->Jumping());
}

// A one-way platform drawn left to right at y = 12 over the flat ground.
class Platform : public ::testing::Test {
protected:
    // gtest makes a new fixture object for each test, so the scene is fresh every time and
    // platform stays null until Build has run.
    FighterScene scene;
    b2Fixture* platform = nullptr;

    // The tests differ only in extraBits: with 0x0020 a drop goes through the platform, with 0 the
    // platform keeps the fighter.
    void Build(uint16_t extraBits)
    {
        platform = scene.AddEdge(b2Vec2(-30, 12), b2Vec2(30, 12), 0x0002 | 0x0010 | 0x0004 | extraBits);
    }
    // Compares the fixtures under the feet, not heights, and needs the same one under both, so a
    // foot on something else does not count.
    bool StandsOn(const RDBone* bone, const b2Fixture* fixture) const
    {
        return RDBoneTestAccess::BothFeetAnchored(bone) && bone->LeftGround() == fixture &&
               bone->RightGround() == fixture;
    }
};

TEST_F(Platform, DropPassesThroughAPlatformOneMayDropThrough)
{
    Build(0x0020);
    RDBone* bone = scene.AddFighter(b2Vec2(0, 12 + FighterScene::StandingHipY()), -1);
    ASSERT_TRUE(scene.RunUntil(120, [&] { return StandsOn(bone, platform); }));
    scene.Run(30);
    // As the fighter's JumpDown does it.
    bone->DoJump(JUMP_DOWN, b2Vec2(0, -50));
    // Each foot remembers the fixture it is to pass through. Both stood on the platform, so both
    // have to hold it.
    EXPECT_EQ(RDBoneTestAccess::Motion(bone).leftDropFixture, platform);
    EXPECT_EQ(RDBoneTestAccess::Motion(bone).rightDropFixture, platform);
    EXPECT_TRUE(scene.RunUntil(240, [&] { return StandsOn(bone, scene.ground->GetFixtureList()); }));
    EXPECT_LT(bone->Hip()->GetPosition().y, 12.0f);
}

// The 120 frames after the jump give a wrongly started fall time to show before the stance is
// checked again.
TEST_F(Platform, DropOnAPlainOneWayPlatformDoesNothing)
{
    Build(0);
    RDBone* bone = scene.AddFighter(b2Vec2(0, 12 + FighterScene::StandingHipY()), -1);
    ASSERT_TRUE(scene.RunUntil(120, [&] { return StandsOn(bone, platform); }));
    bone->DoJump(JUMP_DOWN, b2Vec2(0, 0));
    scene.Run(120);
    EXPECT_TRUE(StandsOn(bone, platform));
    EXPECT_GT(bone->Hip()->GetPosition().y, 12.0f);
}

// The same edge has to let the body through from below and hold it from above. Standing on the
// flat ground cannot end the wait, because StandsOn asks for the platform's fixture.
TEST_F(Platform, JumpFromBelowPassesUpAndLandsOnTop)
{
    Build(0);
    RDBone* bone = scene.AddFighter(kStandPoint, -1);
    scene.Run(60);
    bone->DoJump(JUMP_DIRECTED, b2Vec2(0, 55));
    scene.Run(20);
    EXPECT_TRUE(scene.RunUntil(300, [&] { return StandsOn(bone, platform); }));
    EXPECT_GT(bone->Hip()->GetPosition().y, 12.0f);
}

TEST(Dying, DeadFighterLiesDown)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(kStandPoint, -1);
    scene.Run(60);
    // The hit is queued, and its effect is read after the next tick. Damage of 2e9 exceeds the
    // health by so much that exactly 0 is left.
    bone->QueueHit(HitEntry{bone->Head(), 2e9f, 30.0f, b2Vec2(1, 0), HIT_NORMAL, nullptr});
    scene.Tick();
    EXPECT_FLOAT_EQ(bone->Health(), 0.0f);
    EXPECT_FALSE(bone->IsAnchored());
    // A pain of 30 would run out well within 300 frames, so by then it is the lack of health that
    // keeps the fighter off its feet.
    scene.Run(300);
    EXPECT_FALSE(bone->IsAnchored());
    EXPECT_LT(bone->Neck()->GetPosition().y, 4.0f);
    EXPECT_LT(bone->Head()->GetPosition().y, 4.0f);
}

TEST(Lying, PlayerKeptLyingHasNoPostureSprings)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(kStandPoint, -1);
    scene.Run(60);
    bone->KeepLying(true);
    bone->DisableAllAction();
    bone->DoLying();
    scene.Run(240);
    EXPECT_LT(bone->Neck()->GetPosition().y, 5.0f);
}

struct SpeedCase {
    const char* name;
    float speed;
    float expected;
};

class SpeedCap : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedCap, SlowsAFlungFighterAfterTheSkipFrame)
{
    FighterScene scene(7, false);
    RDBone* bone = scene.AddFighter(b2Vec2(0, 10), -1);
    for (b2Body* body : bone->Bodies())
        body->SetLinearVelocity(b2Vec2(GetParam().speed, 0));
    RDBoneTestAccess::Attack(bone).speedCapPending = true;
    RDBoneTestAccess::Attack(bone).speedCapSkip = true;
    bone->BalanceSpeed();
    // The first call uses up the skip flag and leaves the speed as it was; slowing starts with the
    // second call.
    EXPECT_FLOAT_EQ(bone->Hip()->GetLinearVelocity().x, GetParam().speed);
    EXPECT_FALSE(RDBoneTestAccess::Attack(bone).speedCapSkip);
    // At 150: factor 120 / 150 + 0.2 x 0.5 = 0.9, so 135, which is not above 180 and needs no
    // second reduction. A speed of 100 comes back unchanged.
    bone->BalanceSpeed();
    EXPECT_NEAR(bone->Hip()->GetLinearVelocity().x, GetParam().expected, 1e-3f);
    EXPECT_TRUE(RDBoneTestAccess::Attack(bone).speedCapPending);
}

// At 300: factor 120 / 300 + 0.6 x 0.5 = 0.7, so 210, which is above 180: 60 + 105.
INSTANTIATE_TEST_SUITE_P(Speeds, SpeedCap,
                         ::testing::Values(SpeedCase{"slow", 100.0f, 100.0f}, SpeedCase{"fast", 150.0f, 135.0f},
                                           SpeedCase{"flung", 300.0f, 165.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpeedCapWhileStriking, OwnStrikeClearsTheRequest)
{
    FighterScene scene(7, false);
    RDBone* bone = scene.AddFighter(b2Vec2(0, 10), -1);
    ASSERT_TRUE(bone->Attack(ATTACK_RIGHT_HAND, b2Vec2(10, 10), 1.0f));
    // Set after Attack, so it replaces any speed the strike gave the hip. An unchanged 500 then
    // shows that no cap was applied.
    bone->Hip()->SetLinearVelocity(b2Vec2(500, 0));
    RDBoneTestAccess::Attack(bone).speedCapPending = true;
    bone->BalanceSpeed();
    EXPECT_FALSE(RDBoneTestAccess::Attack(bone).speedCapPending);
    EXPECT_FLOAT_EQ(bone->Hip()->GetLinearVelocity().x, 500.0f);
}

// The gain is what one Step gives back. Counted attacks cut it to a fifth, 0.4 to 0.08, and the ki
// aura raises it by half, 0.4 to 0.6.
struct EnergyCase {
    const char* name;
    int attackCounter;
    bool ki;
    float gain;
};

class EnergyRegen : public ::testing::TestWithParam<EnergyCase> {};

TEST_P(EnergyRegen, RegainsPerFrameUnit)
{
    FighterScene scene(7, false);
    RDBone* bone = scene.AddFighter(b2Vec2(0, 30), -1);
    bone->SetEnergy(5.0f);
    RDBoneTestAccess::Attack(bone).attackCounter = GetParam().attackCounter;
    bone->SetKiAura(GetParam().ki);
    bone->Step();
    EXPECT_NEAR(bone->Energy(), 5.0f + GetParam().gain, 1e-5f);

    // Even the smallest gain overshoots, 29.99 + 0.08 = 30.07, so every case has to be held at the
    // full 30.
    bone->SetEnergy(29.99f);
    bone->Step();
    EXPECT_FLOAT_EQ(bone->Energy(), 30.0f);
}

INSTANTIATE_TEST_SUITE_P(Gains, EnergyRegen,
                         ::testing::Values(EnergyCase{"rested", 0, false, 0.4f},
                                           EnergyCase{"after_attacks", 2, false, 0.08f},
                                           EnergyCase{"ki", 0, true, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Freezing, FrozenFighterHoldsStillThenGetsItsFrictionBack)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(kStandPoint, -1);
    scene.Run(60);
    RDBoneTestAccess::Attack(bone).freezeTimer = 30.0f;
    RDBoneTestAccess::Attack(bone).painTimer = 30.0f;
    RDBoneTestAccess::Attack(bone).stiffnessMode = 2;
    // Far from the 15 and 2 expected at the end, so finding those shows that thawing restored the
    // friction.
    bone->SetFrictionForce(5000.0f, 100.0f);
    for (int i = 0; i < 29; ++i) {
        // The frame is split by hand so that the push comes after the physics step and before the
        // fighter's update. The zero speed can then come from the update alone.
        scene.physics.Update();
        bone->Head()->SetLinearVelocity(b2Vec2(20, 0));
        bone->Update();
        ASSERT_EQ(bone->Head()->GetLinearVelocity(), b2Vec2(0, 0)) << "frame " << i;
    }
    scene.Run(2);
    EXPECT_FLOAT_EQ(bone->FreezeTimer(), 0.0f);
    EXPECT_FLOAT_EQ(bone->PainTimer(), 0.0f);
    EXPECT_EQ(RDBoneTestAccess::Attack(bone).stiffnessMode, 0);
    EXPECT_FLOAT_EQ(RDBoneTestAccess::FrictionForceFactor(bone), 15.0f);
    EXPECT_FLOAT_EQ(RDBoneTestAccess::FrictionTorqueFactor(bone), 2.0f);
}

TEST(Pain, PainTimerRunsOutAndBlocksStrikesMeanwhile)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(kStandPoint, -1);
    scene.Run(30);
    RDBoneTestAccess::Attack(bone).painTimer = 5.0f;
    EXPECT_FALSE(bone->Attack(ATTACK_RIGHT_HAND, b2Vec2(10, 5), 1.0f));
    scene.Run(5);
    EXPECT_FLOAT_EQ(bone->PainTimer(), 0.0f);
    // Twice as fast with the ki boost; the overshoot is cleared on the next frame.
    bone->SetKiAura(true);
    RDBoneTestAccess::Attack(bone).painTimer = 5.0f;
    scene.Run(2);
    EXPECT_FLOAT_EQ(bone->PainTimer(), 1.0f);
    // Pain goes from 1 to -1 on the first tick and to 0 on the second.
    scene.Run(2);
    EXPECT_FLOAT_EQ(bone->PainTimer(), 0.0f);
}

}  // namespace

namespace {

// Pain falls by the speed factor on each tick, so at quarter speed 5 - 2 x 0.25 = 4.5 is left.
struct GameSpeedCase {
    const char* name;
    float speedFactor;
    float painAfterTwoTicks;
};

class GameSpeed : public ::testing::TestWithParam<GameSpeedCase> {};

TEST_P(GameSpeed, BodyTimersFollowTheirWorldsSpeed)
{
    FighterScene scene(7, false);
    // Factor and step time have to agree: at 0.5 a tick covers half of 1/60 second. Both are set
    // before the fighter is added.
    scene.physics.speedFactor = GetParam().speedFactor;
    scene.physics.stepTime = GetParam().speedFactor / 60.0f;
    RDBone* bone = scene.AddFighter(b2Vec2(0, 30), -1);
    RDBoneTestAccess::Attack(bone).painTimer = 5.0f;
    scene.Run(2);
    EXPECT_FLOAT_EQ(bone->PainTimer(), GetParam().painAfterTwoTicks);
    // Energy is regained in frame units whatever the game speed.
    bone->SetEnergy(0.0f);
    RDBoneTestAccess::Attack(bone).painTimer = 0.0f;
    bone->Step();
    EXPECT_FLOAT_EQ(bone->Energy(), 0.4f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, GameSpeed,
                         ::testing::Values(GameSpeedCase{"normal", 1.0f, 3.0f}, GameSpeedCase{"slow_motion", 0.5f, 4.0f},
                                           GameSpeedCase{"quarter", 0.25f, 4.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

struct StepCase {
    const char* name;
    int direction;
    bool leftSteps;
};

class StepArc : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepArc, TrailingFootStepsOnACircleOfApexHeightS)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(kStandPoint, -1);
    scene.Run(60);
    ASSERT_TRUE(RDBoneTestAccess::BothFeetAnchored(bone));
    // The expected feet hold good only if the left foot really is on the left, since the trailing
    // foot is the one that steps.
    ASSERT_LT(bone->LeftFoot()->GetPosition().x, bone->RightFoot()->GetPosition().x);
    b2Body* stepping = GetParam().leftSteps ? bone->LeftFoot() : bone->RightFoot();
    b2Body* planted = GetParam().leftSteps ? bone->RightFoot() : bone->LeftFoot();
    const b2Vec2 from = stepping->GetPosition();
    const b2Vec2 to = planted->GetPosition();

    RDBoneTestAccess::Motion(bone).moveDirection = GetParam().direction;
    RDBoneTestAccess::Motion(bone).moveTargetX = GetParam().direction == 2 ? 1e9f : -1e9f;
    bone->MovingUpdate();
    ASSERT_NE(RDBoneTestAccess::Motion(bone).stepJoint, nullptr);
    EXPECT_EQ(RDBoneTestAccess::Motion(bone).stepJoint->GetBodyB(), stepping);
    EXPECT_EQ(RDBoneTestAccess::Motion(bone).plantJoint->GetBodyB(), planted);
    // The stepping foot has to lose its ground anchor to swing, while the planted one keeps its
    // own.
    EXPECT_EQ(RDBoneTestAccess::FootAnchorOf(bone, stepping), nullptr);
    EXPECT_NE(RDBoneTestAccess::FootAnchorOf(bone, planted), nullptr);

    // The chord runs from the stepping foot past the planted one by 3 s; its apex lies s
    // above the chord's middle. All three lie on the circle around the pivot.
    const b2Vec2 d = to - from;
    b2Vec2 m = d;
    m.Normalize();
    // With s = 2 and feet 3 apart the chord is 6 + 3 = 9 long, the apex lies 4.5 along it and 2
    // above, and the radius is (4.5 x 4.5 + 2 x 2) / 4 = 6.0625.
    const float length = 3.0f * bone->Size() + d.Length();
    // Of the two perpendiculars to m this takes the one pointing up, so a step to the left does
    // not turn the arc upside down.
    const b2Vec2 up = m.x >= 0.0f ? b2Vec2(-m.y, m.x) : b2Vec2(m.y, -m.x);
    const b2Vec2 apex = from + (0.5f * length) * m + bone->Size() * up;
    const b2Vec2 chordEnd = from + length * m;
    const float r = b2Distance(RDBoneTestAccess::Motion(bone).stepPivot, from);
    EXPECT_NEAR(b2Distance(RDBoneTestAccess::Motion(bone).stepPivot, apex), r, 1e-3f);
    EXPECT_NEAR(b2Distance(RDBoneTestAccess::Motion(bone).stepPivot, chordEnd), r, 1e-3f);
    EXPECT_LT(RDBoneTestAccess::Motion(bone).stepPivot.y, apex.y);
}

INSTANTIATE_TEST_SUITE_P(Directions, StepArc,
                         ::testing::Values(StepCase{"right_moves_the_left_foot", 2, true},
                                           StepCase{"left_moves_the_right_foot", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
