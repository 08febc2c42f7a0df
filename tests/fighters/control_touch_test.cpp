// The player's touch control, driven by finger slots written as the input record would hold
// them, on a fighter standing on flat ground.

#include "app/ui/GameInput.h"
#include "fighters/control/DummyControl.h"
#include "fighters/control/RDControlEasy.h"
#include "fighters/physics/PhysicBridge.h"
#include "items/melee/RDItemTraining.h"
#include "ragdoll_scene.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using ragdoll_test::CountingRagdoll;
using ragdoll_test::RagdollScene;

// Fixture for driving an RDControlEasy by hand: each helper writes finger slot 0 with its state
// and its current and previous point, then runs one frame. State 1 puts the finger down, 0 moves
// or rests it and 2 lifts it. The tests then read the outcome from three places: the control's own
// fields, the strikes recorded by the counting fighter, and the movement state of its bone. A
// gesture has to begin with Down, because that sets the point from which the other helpers carry
// on.
class TouchControl : public RagdollScene {
protected:
    TouchControl()
    {
        player = AddFighterAs<CountingRagdoll>(0.0f, -1);
        auto made = std::make_unique<RDControlEasy>(context);
        // The raw pointer is taken before the move, since the fighter owns the control afterwards.
        // It stays usable for as long as the fighter keeps this control.
        control = made.get();
        player->SetControl(std::move(made));
        player->controlEnabled = true;
        Run(40);  // stands and anchors
    }

    void Down(b2Vec2 at)
    {
        SetFinger(0, 1, at, at);
        last = at;
        Tick();
    }
    void MoveTo(b2Vec2 at)
    {
        // The old point goes in as the previous position before `last` is overwritten. Swapped
        // round, both points would be equal and the finger would never seem to move.
        SetFinger(0, 0, at, last);
        last = at;
        Tick();
    }
    void Hold()
    {
        SetFinger(0, 0, last, last);
        Tick();
    }
    void Up()
    {
        SetFinger(0, 2, last, last);
        Tick();
    }
    void TapAt(b2Vec2 at)
    {
        // A tap takes two frames, one for the press and one for the lift, both at the same point,
        // so no movement can turn it into a swipe.
        Down(at);
        Up();
    }
    // A swipe of `length` world units at `degrees` from a finger put down at `from`.
    void Swipe(b2Vec2 from, float degrees, float length)
    {
        // The finger is still down when this returns, so that a test can look at a held swipe;
        // lifting it is left to the caller. The whole length is covered in a single frame: 90
        // degrees and length 5 from (0, 10) goes straight to (0, 15).
        Down(from);
        // Degrees to radians, pi / 180.
        const float a = degrees * 0.017453292f;
        MoveTo(from + length * b2Vec2(std::cos(a), std::sin(a)));
    }

    CountingRagdoll* player = nullptr;
    RDControlEasy* control = nullptr;
    b2Vec2 last{0.0f, 0.0f};
};

// Speed decides here, not distance. At 0.09 a frame the finger covers 18 units in 200 frames
// without a swipe, while at 0.5 a frame it must count as one before the loop ends.
TEST_F(TouchControl, ASlowDragNeverSwipesHoweverFarItGoes)
{
    struct Case {
        float perFrame;
        bool swipes;
    };
    const Case cases[] = {{0.05f, false}, {0.09f, false}, {0.5f, true}, {4.0f, true}};
    for (const Case& c : cases) {
        // Clears what the previous case left in the control; a `swiped` still set from there would
        // decide this case on its first move.
        control->Reset();
        const b2Vec2 start(-20.0f, 10.0f);
        Down(start);
        bool swiped = false;
        for (int i = 1; i <= 200 && !swiped; ++i) {
            // Worked out from the start each time rather than added up, so rounding does not build
            // up over 200 frames and the step stays at `perFrame`.
            MoveTo(start + b2Vec2(c.perFrame * static_cast<float>(i), 0.0f));
            swiped = control->swiped;
        }
        EXPECT_EQ(swiped, c.swipes) << c.perFrame << " a frame";
        Up();
        Run(30);
    }
}

// Commands are 1 for left, 2 for right, 3 for up and 0 for none. The angles lie on both sides of
// the borders at 20 and 160 degrees, such as 15 against 30 and 150 against 170. The gap between
// -110 and -70 is the downward swipe, which has its own tests.
TEST_F(TouchControl, SwipeDirectionsGiveTheirCommands)
{
    struct Case {
        float degrees;
        int command;
    };
    // Right from -70 to 20 degrees, up from 20 to 160, left beyond -110 or 160.
    const Case cases[] = {{0.0f, 2}, {-60.0f, 2}, {15.0f, 2}, {30.0f, 3}, {90.0f, 3},
                          {150.0f, 3}, {170.0f, 1}, {180.0f, 1}, {-120.0f, 1}};
    for (const Case& c : cases) {
        Swipe(b2Vec2(10.0f, 10.0f), c.degrees, 5.0f);
        EXPECT_EQ(control->swipeCommand, c.command) << c.degrees << " degrees";
        EXPECT_TRUE(control->swiped);
        // Updates the control directly instead of calling Up, so the cleared command is read
        // straight after the control's own step, with no world frame in between.
        SetFinger(0, 2, last, last);
        control->Update(context);
        EXPECT_EQ(control->swipeCommand, 0) << "lifting ends the command";
        // A walk or jump begun by this case must not carry over into the next one, which expects
        // its own command from a settled fighter.
        player->bone->ForceStopMoving();
        Run(60);
    }
}

// The 20 held frames have no finger movement at all, so the walk has to live on from the swipe
// itself. The target beyond 1e8 means walking without an end point; the lift alone stops it,
// within its own frame.
TEST_F(TouchControl, HoldingASidewaysSwipeKeepsWalking)
{
    Swipe(b2Vec2(0.0f, 10.0f), 0.0f, 5.0f);
    for (int i = 0; i < 20; ++i)
        Hold();
    EXPECT_EQ(player->bone->MoveDirection(), 2);
    EXPECT_GT(player->bone->MoveTargetX(), 1e8f);
    Up();
    EXPECT_EQ(player->bone->MoveDirection(), 0);
    EXPECT_TRUE(player->strikes.empty()) << "a swiped gesture strikes nothing";
}

// -90 degrees falls in the gap between the left and right ranges. On ground that cannot be dropped
// through, it keeps the fighter lying for as long as the finger stays down, and gives no walking
// direction.
TEST_F(TouchControl, ADownwardSwipeOnSolidGroundLaysTheFighterDownUntilLifted)
{
    Swipe(b2Vec2(0.0f, 10.0f), -90.0f, 5.0f);
    EXPECT_TRUE(player->bone->KeepsLying());
    EXPECT_EQ(player->bone->MoveDirection(), 0);
    Up();
    EXPECT_FALSE(player->bone->KeepsLying());
}

TEST_F(TouchControl, ATapStrikesOnceAndTheNextTapWaitsForTheCooldown)
{
    const b2Vec2 target(12.0f, 5.0f);
    TapAt(target);
    ASSERT_EQ(player->strikes.size(), 1u);
    EXPECT_FLOAT_EQ(player->strikes[0].power, 1.0f);
    EXPECT_EQ(player->strikes[0].at, target);
    // 25 set by the tap, one frame already counted off in the same update.
    EXPECT_FLOAT_EQ(control->attackCooldown, 24.0f);

    // This lift comes two frames after the first one, well inside the cooldown, so the count of
    // strikes must stay at one.
    TapAt(target);
    EXPECT_EQ(player->strikes.size(), 1u) << "a tap right after a tap is ignored";

    // The cooldown ends with the first strike's push (it hit nothing) or its end, and
    // never lasts longer than 25 frames.
    int frames = 0;
    // The limit of 40 is higher than the 25 allowed, so a cooldown that lasts too long fails the
    // check below instead of looping for ever.
    while (control->attackCooldown > 0.0f && frames < 40) {
        Hold();
        ++frames;
    }
    EXPECT_LE(frames, 25);
    TapAt(target);
    EXPECT_EQ(player->strikes.size(), 2u);
}

// With the same single frame counted off in the tap's own update, 14 left means the tap set 15
// here, against 25 without the aura.
TEST_F(TouchControl, KiShortensTheCooldown)
{
    player->bone->SetKiAura(true);
    TapAt(b2Vec2(12.0f, 5.0f));
    EXPECT_FLOAT_EQ(control->attackCooldown, 14.0f);
}

TEST_F(TouchControl, ASwipeUpDuringAStrikeInTheAirStoresAJumpInsteadOfJumping)
{
    player->bone->DoJump(JUMP_DIRECTED, b2Vec2(0.0f, 40.0f));
    Run(3);
    TapAt(b2Vec2(12.0f, 15.0f));
    // The stored jump depends on a strike being under way, so the test stops here if the tap
    // started none.
    ASSERT_NE(player->bone->Striker(), nullptr);
    // Clears the flag left by the jump that brought the fighter into the air, so that what is read
    // below comes from the swipe.
    RDBoneTestAccess::Motion(player->bone).jumpFlag = false;
    Down(b2Vec2(0.0f, 10.0f));
    // Written out instead of using MoveTo, because MoveTo would also run a world frame. That frame
    // could use up the stored jump, and it would move the hip, from which the expected target is
    // measured to within 0.001.
    SetFinger(0, 0, b2Vec2(0.0f, 15.0f), last);
    last = b2Vec2(0.0f, 15.0f);
    control->Update(context);
    EXPECT_EQ(control->swipeCommand, 3);
    EXPECT_TRUE(player->bone->JumpPending());
    EXPECT_FALSE(player->bone->Jumping()) << "no jump yet";
    EXPECT_FLOAT_EQ(player->bone->JumpSpeed(), 50.0f);
    // The stored target lies 1000 units straight above the hip, so it serves as a direction rather
    // than a place to reach.
    const b2Vec2 expected = player->bone->Hip()->GetPosition() + b2Vec2(0.0f, 1000.0f);
    EXPECT_NEAR(player->bone->AirTarget().x, expected.x, 1e-3f);
    EXPECT_NEAR(player->bone->AirTarget().y, expected.y, 1e-3f);
}

TEST_F(TouchControl, ASecondFingerCancelsTheGestureAndItsTap)
{
    Down(b2Vec2(5.0f, 5.0f));
    SetFinger(1, 1, b2Vec2(-5.0f, 5.0f), b2Vec2(-5.0f, 5.0f));
    // The first finger rests in place during the same frame, which leaves the second finger's
    // press as the one thing that can end the gesture.
    SetFinger(0, 0, last, last);
    Tick();
    EXPECT_FALSE(control->fingerActive);
    Up();
    EXPECT_TRUE(player->strikes.empty());
}

TEST_F(TouchControl, NothingHappensWhileDisabled)
{
    // This is the control's own switch; the fighter's `controlEnabled` stays true from the
    // fixture, so the test shows that the control's switch is enough by itself.
    control->enabled = false;
    TapAt(b2Vec2(12.0f, 5.0f));
    EXPECT_TRUE(player->strikes.empty());
    EXPECT_FALSE(control->fingerActive);
}

TEST_F(TouchControl, OnlyTheRecordTheWorldHandsOverSteers)
{
    // Without a record handed over the game's own record is not read, however it taps.
    world->SetTouches(nullptr);
    TapAt(b2Vec2(12.0f, 5.0f));
    EXPECT_TRUE(player->strikes.empty());
    EXPECT_FALSE(control->fingerActive);

    // A record of the mode's own: its tap strikes.
    GameInput handed;
    world->SetTouches(&handed);
    const b2Vec2 target(-12.0f, 5.0f);
    // Press, then lift, written straight into the handed record because the fixture's helpers fill
    // the game's own. The strike's point equals `camX` and `camY` exactly, so the control takes
    // them as world coordinates.
    for (int state : {1, 2}) {
        Finger& f = handed.fingers[0];
        f.camX = target.x;
        f.camY = target.y;
        f.state = state;
        Tick();
        handed.ResetInput();
    }
    ASSERT_EQ(player->strikes.size(), 1u);
    EXPECT_EQ(player->strikes[0].at, target);
    // `handed` is a local of this test, so the world is pointed back at the game's record before
    // it goes out of scope.
    world->SetTouches(context->input);
}

// A stick that is eaten rather than taken by hand.
class FoodStick : public RDItemTraining {
public:
    using RDItemTraining::RDItemTraining;
    bool IsEatable() override { return true; }
    bool IsWeapon() override { return false; }
};

TEST_F(TouchControl, ATapOnAnItemThatCannotBeTakenStrikesOnlyWithAFootOrAKnee)
{
    // Far out of reach of either hand: the tap falls through to the limb rule, and with an
    // item under the finger the hands and elbows are no candidates. Food beyond the head's
    // reach falls through the same way.
    struct Case {
        bool food;
        unsigned seed;
    };
    const Case cases[] = {{false, 1}, {false, 2}, {false, 3}, {false, 4}, {false, 5},
                          {true, 1},  {true, 2},  {true, 3},  {true, 4},  {true, 5}};
    for (const Case& c : cases) {
        // Each strike carries the fighter along; the item lies 35 units away, toward the middle.
        const float hipX = player->GetPosition().x;
        // A hip at 4 puts the item at -31 and a hip at -4 puts it at 31. Because the item always
        // lies across the middle, ten strikes in a row do not carry the fighter further and
        // further to one side.
        const b2Vec2 lying(hipX + (hipX > 0.0f ? -35.0f : 35.0f), 0.0f);
        RDItem* item = c.food ? static_cast<RDItem*>(new FoodStick(physics, lying))
                              : static_cast<RDItem*>(new RDItemTraining(physics, lying));
        world->AddItem(std::unique_ptr<RDItem>(item));
        const b2Vec2 at = lying + b2Vec2(0.0f, 0.25f);
        Run(5);
        // Seeded right before the tap, after the five frames, so that random numbers drawn in
        // those frames cannot change which limb the seed picks.
        std::srand(c.seed);
        player->strikes.clear();
        TapAt(at);
        ASSERT_EQ(player->strikes.size(), 1u) << c.seed;
        const int type = player->strikes[0].type;
        // The range check relies on the feet and knees standing next to each other in the attack
        // enum, from the left foot to the right knee.
        EXPECT_TRUE(type >= ATTACK_LEFT_FOOT && type <= ATTACK_RIGHT_KNEE)
            << (c.food ? "food" : "stick") << " seed " << c.seed << " struck with " << type;
        EXPECT_EQ(control->pickupHand, 0);
        // Retires the item so that the next case has just its own one lying about. The 60 frames
        // after it also outlast the cooldown of at most 25, without which the next tap would be
        // ignored.
        item->alive = false;
        Run(60);
    }
}

TEST_F(TouchControl, FoodWithinTheHeadsReachIsStruckWithTheHead)
{
    const b2Vec2 head = player->bone->Head()->GetPosition();
    auto* food = new FoodStick(physics, b2Vec2(head.x + 2.0f, head.y));
    world->AddItem(std::unique_ptr<RDItem>(food));
    food->GetBody()->SetTransform(b2Vec2(head.x + 2.0f, head.y), 0.0f);
    const b2Vec2 item = food->GetPosition();
    // The finger is half a unit off the food on both axes, ten times the tolerance of 0.05 below,
    // so a strike aimed at the finger would fail the check.
    TapAt(item + b2Vec2(0.5f, 0.5f));
    ASSERT_EQ(player->strikes.size(), 1u);
    EXPECT_EQ(player->strikes[0].type, ATTACK_HEAD);
    // At the food, not at the finger (the food settles a little within the frame).
    EXPECT_NEAR(player->strikes[0].at.x, item.x, 0.05f);
    EXPECT_NEAR(player->strikes[0].at.y, item.y, 0.05f);
}

// The same swipe that can end a gesture on a platform leaves it active here: with no ground
// underfoot there is nothing to drop through, so it only sets the lying posture.
TEST_F(TouchControl, ADownwardSwipeInTheAirOnlyKeepsTheFighterDown)
{
    player->bone->DoJump(JUMP_DIRECTED, b2Vec2(0.0f, 60.0f));
    Run(4);
    ASSERT_FALSE(player->bone->IsAnchored());
    Swipe(b2Vec2(0.0f, 20.0f), -90.0f, 5.0f);
    EXPECT_TRUE(player->bone->KeepsLying());
    EXPECT_TRUE(control->fingerActive) << "no drop-through in the air";
}

TEST_F(TouchControl, ASwipeUpSoonAfterAPickUpJumpsAtOnce)
{
    auto* stick = new RDItemTraining(physics, b2Vec2(5.0f, 0.0f));
    world->AddItem(std::unique_ptr<RDItem>(stick));
    Run(5);
    TapAt(stick->GetPosition());
    // A pick-up window above zero marks that the stick has just been taken. The swipe has to come
    // while it is open, so the test waits for that moment rather than for a fixed number of
    // frames.
    ASSERT_TRUE(RunUntil(60, [&] { return control->pickupWindow > 0.0f; }));
    ASSERT_NE(player->GetUsingItem(BODY_NONE), nullptr);
    RDBoneTestAccess::Motion(player->bone).jumpFlag = false;
    Swipe(b2Vec2(0.0f, 10.0f), 90.0f, 5.0f);
    // Unlike a swipe during a strike in the air, this one must not be stored: the hip has to be
    // rising already.
    EXPECT_FALSE(player->bone->JumpPending());
    EXPECT_GT(player->bone->Hip()->GetLinearVelocity().y, 10.0f);
}

// Steers its fighter once, from inside the fighter's update, to a point below its feet.
class SteerBelowTheFeet : public RDControl {
public:
    bool done = false;
    void Update(GameContext*) override
    {
        // One order is enough. The target is measured from the hip, so repeating it would push the
        // target down as the fighter falls.
        if (done)
            return;
        done = true;
        RDBone* bone = delegate->GetBone();
        delegate->MovingControl(bone->Hip()->GetPosition() + b2Vec2(0.0f, -0.8f * bone->Height()));
    }
    void Draw(GameGraphic*) override {}
};

// One-way platforms at y = 12, some that may be dropped through and one that may not, a
// fighter resting on each. The touch controls all read the same downward swipe; another
// fighter is steered below its feet by its control.
class TouchOnPlatform : public RagdollScene {
protected:
    b2Fixture* AddPlatform(float x0, float x1, uint16_t extraBits)
    {
        // A default body definition gives a static body. Box2D copies the shape when the fixture
        // is created, so the local edge may go out of scope afterwards.
        b2BodyDef def;
        b2Body* body = physics->world->CreateBody(&def);
        b2EdgeShape edge;
        PhysicBridge::SetEdge(edge, b2Vec2(x0, 12.0f), b2Vec2(x1, 12.0f));
        b2FixtureDef fixture;
        fixture.shape = &edge;
        fixture.friction = 0.3f;
        fixture.filter.categoryBits = static_cast<uint16_t>(0x0002 | 0x0010 | 0x0004 | extraBits);
        return body->CreateFixture(&fixture);
    }
};

TEST_F(TouchOnPlatform, ADropFromRestPassesThroughOnlyWhereThePlatformAllowsIt)
{
    struct Case {
        const char* name;
        float x;
        uint16_t extraBits;
        bool steered;  // by MovingControl, else by a downward swipe
        bool drops;
        b2Fixture* platform;
        Ragdoll* fighter;
        RDControlEasy* touch;
    };
    // The platforms span -60 to -30, -15 to 15 and 30 to 60, so no fighter can come to rest on a
    // neighbour's. Bit 0x0020 is what tells a platform that may be dropped through from a plain
    // one-way one.
    Case cases[] = {{"swipe, may drop through", -45.0f, 0x0020, false, true, nullptr, nullptr, nullptr},
                    {"swipe, plain one-way", 0.0f, 0x0000, false, false, nullptr, nullptr, nullptr},
                    {"steered, may drop through", 45.0f, 0x0020, true, true, nullptr, nullptr, nullptr}};
    for (Case& c : cases) {
        c.platform = AddPlatform(c.x - 15.0f, c.x + 15.0f, c.extraBits);
        c.fighter = AddFighter(c.x, -1);
        c.fighter->bone->SetPosition(b2Vec2(c.x, 12.0f + 4.5f));
    }
    // Standing still on its platform for a while: the body counts itself at rest.
    ASSERT_TRUE(RunUntil(200, [&] {
        for (const Case& c : cases) {
            RDBone* bone = c.fighter->bone;
            // All three must hold for each fighter: anchored, left foot on its own platform and at
            // rest. The controls are attached after this, so every drop starts from a resting
            // body.
            if (!bone->IsAnchored() || bone->LeftGround() != c.platform || !bone->IsResting())
                return false;
        }
        return true;
    }));
    for (Case& c : cases) {
        if (c.steered) {
            c.fighter->SetControl(std::make_unique<SteerBelowTheFeet>());
        } else {
            auto made = std::make_unique<RDControlEasy>(context);
            c.touch = made.get();
            c.fighter->SetControl(std::move(made));
        }
        c.fighter->controlEnabled = true;
    }
    const b2Vec2 from(0.0f, 20.0f);
    // One finger serves both touch fighters, although it is far from one of them: the direction of
    // the swipe counts, not where it is made.
    SetFinger(0, 1, from, from);
    Tick();
    SetFinger(0, 0, from + b2Vec2(0.0f, -5.0f), from);
    Tick();
    for (const Case& c : cases) {
        if (c.touch == nullptr)
            continue;
        EXPECT_EQ(c.touch->fingerActive, !c.drops) << c.name << ": a drop ends the gesture";
        // Where the fighter drops, the lying posture is not set; on the plain platform the same
        // swipe sets it to 1.
        EXPECT_EQ(RDBoneTestAccess::Motion(c.fighter->bone).postureOff, c.drops ? 0 : 1) << c.name;
    }
    Run(120);
    for (const Case& c : cases)
        EXPECT_EQ(c.fighter->GetPosition().y < 12.0f, c.drops) << c.name << " at " << c.fighter->GetPosition().y;
}

class Dummy : public RagdollScene {};

TEST_F(Dummy, WalksToItsSpotAndRestsWhileItHurts)
{
    Ragdoll* dummy = AddFighter(0.0f, -2);
    auto made = std::make_unique<DummyControl>();
    auto* control = made.get();
    dummy->SetControl(std::move(made));
    dummy->controlEnabled = true;
    control->walkTargetX = 30.0f;
    control->idleTimer = 100.0f;
    Run(40);
    EXPECT_EQ(dummy->bone->MoveDirection(), 2);
    EXPECT_FALSE(control->arrived);
    // Pain is set by hand and the control updated once, directly. The idle timer must then read
    // 180, whatever was left of the 100 it was given.
    RDBoneTestAccess::Attack(dummy->bone).painTimer = 5.0f;
    control->Update(context);
    EXPECT_FLOAT_EQ(control->idleTimer, 180.0f);
}

TEST_F(Dummy, PicksANewSpotNearItsTargetWithinItsRange)
{
    Ragdoll* dummy = AddFighter(0.0f, -2);
    AddFighter(10.0f, -1);
    auto made = std::make_unique<DummyControl>();
    auto* control = made.get();
    dummy->SetControl(std::move(made));
    control->rangeLeft.Set(-40.0f, -1e9f);
    control->rangeRight.Set(40.0f, 1e9f);
    // Arrived, with half a frame left to wait: the single update below uses up the timer and has
    // to choose a new spot. The choice is random, so the checks give bounds rather than values.
    control->arrived = true;
    control->idleTimer = 0.5f;
    control->Update(context);
    EXPECT_FALSE(control->arrived);
    EXPECT_GE(control->walkTargetX, -25.0f);
    EXPECT_LE(control->walkTargetX, 25.0f);
    EXPECT_GE(control->idleTimer, 60.0f);
    EXPECT_LE(control->idleTimer, 180.0f);
}

}  // namespace
