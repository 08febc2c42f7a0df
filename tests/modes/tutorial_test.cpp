// The tutorial on the real main screen on the grass map, played through the input record as a
// finger would: touches go in as screen points and the mode reads them back in world units.

#include "app/GameGlobals.h"
#include "tests/support/RDBoneTestAccess.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "fighters/physics/PhysicWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/RagdollWorld.h"
#include "fighters/held/RDItem.h"
#include "modes/AutoGame.h"
#include "modes/training/TrainingGame.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"
#include "scene/decorations/CheerFirework.h"
#include "scene/decorations/SpaceFireworks.h"
#include "screens/ScreenMain.h"
#include "tests/screens/screen_scene.h"
#include "world_plugins/hit/MessageItem.h"
#include "world_plugins/hit/RDWPRagdollMessage.h"

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

// Where the kunai of the last lesson is made to fall off the map.
enum class KunaiLoss { kNone, kBeforePickUp, kWhilePickingUp };

// Fixture whose constructor leaves the screen in tutorial mode after one frame. Tests either hand
// control to PlayThrough, which reads the mode's lesson, step and phase each frame and lets Drive
// make the fitting gesture, or jump to a step with BeginLesson and move the finger themselves.
class Tutorial : public screentest::ScreenScene {
protected:
    Tutorial()
    {
        Start();
        screen->SwitchGame(PROCESS_TUTORIAL);
        Frame();
    }

    // Null once the screen runs some other mode, which is how PlayThrough notices that the
    // tutorial is over.
    TrainingGame* Mode() const { return dynamic_cast<TrainingGame*>(screen->GetProcess()); }
    Ragdoll* Player() const { return screen->GetPlayer(); }

    // Finger 0 at a world point, written in screen points as the touch callbacks do.
    b2Vec2 ScreenPoint(b2Vec2 world) const { return context->camera->WorldToScreen(world); }
    // The point is converted with the camera as it stands at the call, so a world position must be
    // turned into a touch afresh whenever the view may have moved.
    void Down(b2Vec2 world)
    {
        const b2Vec2 p = ScreenPoint(world);
        context->input->TouchBegan(0, p.x, p.y);
        context->camera->UpdateCamera();
    }
    void MoveTo(b2Vec2 world)
    {
        const b2Vec2 p = ScreenPoint(world);
        context->input->TouchMoved(0, p.x, p.y);
        context->camera->UpdateCamera();
    }
    // Lifts at the finger's last recorded position, so the release adds no movement of its own
    // that could be read as a drag.
    void Up()
    {
        Finger const& f = context->input->fingers[0];
        context->input->TouchEnded(0, f.x, f.y);
        context->camera->UpdateCamera();
    }

    // The text of the bubble over the player, empty without one.
    std::string Bubble() const
    {
        // Takes the first message that belongs to the player; messages over other fighters are
        // passed over.
        for (RDWorldPlugin* plugin : screen->GetWorld()->Plugins()) {
            if (auto* messages = dynamic_cast<RDWPRagdollMessage*>(plugin)) {
                for (std::unique_ptr<MessageItem> const& item : messages->items) {
                    if (item->fighter == Player())
                        return item->text;
                }
            }
        }
        return {};
    }

    // Sends the kunai far below the map, where nothing can reach it.
    void DropKunaiOffTheMap()
    {
        // A failed assertion here leaves only this helper, not the test that called it.
        RDItem* kunai = Mode()->GetKunai();
        ASSERT_NE(kunai, nullptr);
        b2Body* body = kunai->GetBody();
        // Only the height changes; the downward speed set next keeps the kunai falling away from
        // the map.
        body->SetTransform(b2Vec2(body->GetPosition().x, -2000.0f), 0.0f);
        body->SetLinearVelocity(b2Vec2(0.0f, -50.0f));
    }

    // Plays the whole tutorial with a finger; false when it does not end within the frames.
    // With `until`, plays only until it holds (true then).
    bool PlayThrough(KunaiLoss loss, int maxFrames = 9000, std::function<bool(TrainingGame*)> until = nullptr)
    {
        // Refers to the fixture's member, so the kunai is dropped at most once and the test can
        // check afterwards that it really happened.
        bool& dropped = kunaiDropped;
        // Positive values count the frames of a running gesture, negative ones count a pause up
        // towards 0, and at 0 a new gesture may start.
        int gesture = 0;  // frames into the current gesture, 0 none
        for (int i = 0; i < maxFrames; ++i) {
            TrainingGame* mode = Mode();
            // The mode is gone. Without `until` that is success, provided the demo has taken over;
            // with `until` it means the tutorial ended before the condition held, so the result is
            // false.
            if (mode == nullptr)
                return until == nullptr && dynamic_cast<AutoGame*>(screen->GetProcess()) != nullptr;
            // Checked before any gesture is driven in this frame, so the caller gets the mode
            // exactly in the state it asked for, with a finger that was still down lifted.
            if (until != nullptr && until(mode)) {
                if (context->input->fingers[0].state != 2 && gesture > 0)
                    Up();
                return true;
            }
            const int lesson = mode->GetLesson();
            const int step = mode->GetStep();
            // Drops the kunai as soon as it exists in the step before the pick-up is asked for.
            if (!dropped && loss == KunaiLoss::kBeforePickUp && lesson == 3 && step == 6 && mode->GetKunai() != nullptr) {
                DropKunaiOffTheMap();
                dropped = true;
            }
            // Here the pick-up is already being waited for. The frame is run at once and the loop
            // restarted, so that no gesture is made from a lesson and step read before the loss.
            if (!dropped && loss == KunaiLoss::kWhilePickingUp && lesson == 4 && step == 7 &&
                mode->GetPhase() == TrainingGame::kWait) {
                DropKunaiOffTheMap();
                dropped = true;
                Frame();
                continue;
            }
            // A rising target counts as not waiting, because input is not read until it stands; a
            // gesture begun earlier would be lost.
            const bool waiting = mode->GetPhase() == TrainingGame::kWait && !mode->GetTarget()->IsRising();
            if (gesture > 0) {
                ++gesture;
                Drive(mode, lesson, step, gesture, waiting);
                // The gesture ends when the step stops waiting, or after 400 frames without
                // success, so that a missed one is tried again rather than held until the frames
                // run out. A tap has already lifted the finger by then, hence the state check
                // before Up.
                if (!waiting || gesture > 400) {
                    if (context->input->fingers[0].state != 2)
                        Up();
                    gesture = -30;  // a pause before the next gesture
                }
            } else if (gesture < 0) {
                ++gesture;
            } else if (waiting) {
                gesture = 1;
                // Starts with frame 1, which in each kind of gesture puts the finger down.
                Drive(mode, lesson, step, gesture, waiting);
            }
            Frame();
        }
        return false;
    }

    // One frame of the gesture the current step asks for.
    void Drive(TrainingGame* mode, int lesson, int step, int frame, bool waiting)
    {
        // Read anew each frame, so the ground point follows the fighter as it walks.
        const b2Vec2 p = Player()->GetPosition();
        const b2Vec2 ground(p.x, mode->GetGroundY());
        // Step 2 walks left and step 4 walks right, in both lessons that contain them.
        const bool walk = (lesson == 1 || lesson == 3) && (step == 2 || step == 4);
        if (walk) {
            const float d = step == 4 ? 1.0f : -1.0f;
            // The finger goes down under the fighter and is then drawn ahead of it: in step 4,
            // frame 2 puts it 2 units to the right and frame 10 puts it 10. After that it rests on
            // the screen, still held, until PlayThrough lifts it at the end of the step.
            if (frame == 1)
                Down(ground);
            else if (waiting && frame <= 10)
                MoveTo(ground + b2Vec2(d * static_cast<float>(frame), 0.0f));
            return;
        }
        // The jump is an upward swipe from the ground, 4 units high at frame 2 and 12 at frame 6.
        // PlayThrough does the lifting.
        if (lesson == 3 && step == 5) {
            if (frame == 1)
                Down(ground);
            else if (frame <= 6)
                MoveTo(ground + b2Vec2(0.0f, 2.0f * static_cast<float>(frame)));
            return;
        }
        // A tap on the hint's point.
        if (frame == 1)
            Down(mode->GetTipPoint());
        else if (frame == 2)
            Up();
    }

    bool kunaiDropped = false;
};

// Checks the state right after the switch, when the fixture has called Frame just once. The huge
// maximum health is what makes the fighter unhurtable in practice, and the missing control leaves
// its moves to the mode.
TEST_F(Tutorial, StartsOnTheGrassMapWithAnUnhurtableFighterUnderTheModesOwnControl)
{
    TrainingGame* mode = Mode();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(screen->GetScene()->sceneMap->mapId, SCENE_MAP_GRASS);
    EXPECT_EQ(Player()->control, nullptr);
    EXPECT_FALSE(Player()->controlEnabled);
    EXPECT_FLOAT_EQ(Player()->bone->MaxHealth(), 1e9f);
    EXPECT_EQ(mode->GetTimeTick(), 0);
    EXPECT_FLOAT_EQ(mode->GetGroundY(), screen->GetScene()->fixedPoint.y + 4.7f);
}

// Runs the same full playthrough once for each way of losing the kunai, and once without a loss.
class TutorialRun : public Tutorial, public ::testing::WithParamInterface<KunaiLoss> {};

TEST_P(TutorialRun, AFingerPlaysItToTheEndAndTheDemoFollows)
{
    // The message asks for the mode again at each value, since it may already be null when the run
    // fails.
    ASSERT_TRUE(PlayThrough(GetParam())) << "stuck in lesson " << (Mode() ? Mode()->GetLesson() : -1) << " step "
                                         << (Mode() ? Mode()->GetStep() : -1) << " phase "
                                         << (Mode() ? Mode()->GetPhase() : -1);
    // Guards against a hollow pass: if the lesson or step numbers shifted, the drop would never
    // fire and the run would still reach the end.
    EXPECT_EQ(kunaiDropped, GetParam() != KunaiLoss::kNone);
    // The last throw is cheered with confetti only: no ship rises through the grass map's sky.
    CheerFirework const* confetti = screen->GetScene()->cheerFirework;
    EXPECT_GT(confetti->cheerTime, 0.0f);
    EXPECT_FALSE(confetti->papers.empty());
    EXPECT_TRUE(screen->GetScene()->spaceFireworks->ships.empty());
    EXPECT_EQ(context->setting->level, 1) << "the finished tutorial is not offered again";
    EXPECT_EQ(screen->GetProcessMode(), PROCESS_DEMO);
}

INSTANTIATE_TEST_SUITE_P(KunaiFates, TutorialRun,
                         ::testing::Values(KunaiLoss::kNone, KunaiLoss::kBeforePickUp, KunaiLoss::kWhilePickingUp));

TEST_F(Tutorial, AFighterRightOfTheStartIsToldToGoLeft)
{
    // Let the fighter settle, then put it right of the start point before the first lesson.
    Player()->bone->SetPosition(b2Vec2(32.0f, Player()->GetPosition().y));
    // Lesson 0 comes first and ends by itself, without a touch; the limit of 1200 frames keeps a
    // stuck mode from hanging the test.
    for (int i = 0; i < 1200 && Mode()->GetLesson() == 0; ++i) {
        Frame();
    }
    ASSERT_EQ(Mode()->GetLesson(), 1);
    for (int i = 0; i < 5 && Mode()->GetPhase() != TrainingGame::kWait; ++i)
        Frame();
    EXPECT_EQ(Mode()->GetStep(), 2) << "walking left";
    EXPECT_EQ(Bubble(), "Go left");
}

TEST_F(Tutorial, TheThrowIsTakenOnTheHintAndOnTheTargetItself)
{
    // Plays with the finger up to the moment the throw is awaited, so the kunai has been picked up
    // by the normal path.
    ASSERT_TRUE(PlayThrough(KunaiLoss::kNone, 9000, [](TrainingGame* mode) {
        return mode->GetLesson() == 4 && mode->GetStep() == 8 && mode->GetPhase() == TrainingGame::kWait;
    }));
    ASSERT_NE(Mode()->GetKunai(), nullptr);
    ASSERT_EQ(Mode()->GetKunai()->owner, Player()) << "the kunai in hand";
    TrainingGame* mode = Mode();
    const b2Vec2 target = mode->GetTarget()->position;
    // With the target outside the hint's touch radius, a tap on it cannot be accepted merely for
    // being near the hint.
    ASSERT_GT((mode->GetTipPoint() - target).Length(), mode->GetTouchRadius()) << "the hint stands apart";
    // CheckPlayerAction is called directly and no frame is run, so the mode stays in the throw
    // step and both points can be tried one after the other.
    for (b2Vec2 const& at : {mode->GetTipPoint(), target}) {
        Down(at);
        EXPECT_EQ(mode->CheckPlayerAction(context->input), TrainingGame::kNothing) << "a press taken, not refused";
        // Clears the press as the end of a frame would, so the next check sees the lift alone.
        context->input->ResetInput();
        Up();
        EXPECT_EQ(mode->CheckPlayerAction(context->input), TrainingGame::kAccept);
        context->input->ResetInput();
    }
}

TEST_F(Tutorial, AKunaiLostAfterThePickUpIsPickedUpAgainBeforeTheThrow)
{
    // Played up to the rest after the pick-up, the kunai in hand.
    ASSERT_TRUE(PlayThrough(KunaiLoss::kNone, 9000, [](TrainingGame* mode) {
        return mode->GetLesson() == 4 && mode->GetStep() == 7 && mode->GetPhase() == TrainingGame::kRest;
    }));
    RDItem* kunai = Mode()->GetKunai();
    ASSERT_NE(kunai, nullptr);
    // Assumes the right hand if the left does not hold the kunai; the assertion after it confirms
    // the guess.
    const BodyTypeEnum hand =
        Player()->GetUsingItem(BODY_LEFT_HAND_BLOCK) == kunai ? BODY_LEFT_HAND_BLOCK : BODY_RIGHT_HAND_BLOCK;
    ASSERT_EQ(Player()->GetUsingItem(hand), kunai);
    // It is gone from the hand during the rest.
    Player()->TakeItem(nullptr, hand);
    ASSERT_EQ(Mode()->GetKunai(), nullptr);
    // The mode should go back to the pick-up step; the wait covers the rest of the pause and
    // whatever is needed to make the new kunai.
    for (int i = 0; i < 400 && Mode()->GetPhase() != TrainingGame::kWait; ++i)
        Frame();
    ASSERT_EQ(Mode()->GetPhase(), TrainingGame::kWait);
    EXPECT_EQ(Mode()->GetStep(), 7) << "no throw without the kunai";
    EXPECT_EQ(Bubble(), "Pick it up");
    RDItem* again = Mode()->GetKunai();
    ASSERT_NE(again, nullptr) << "a new one is made";
    // No owner means that it lies in the world and still has to be picked up.
    EXPECT_EQ(again->owner, nullptr);
    // And the tutorial still ends.
    EXPECT_TRUE(PlayThrough(KunaiLoss::kNone));
}

TEST_F(Tutorial, LiftingTheFingerWhileWalkingStopsTheFighterAndAsksToHold)
{
    for (int i = 0; i < 30; ++i)
        Frame();
    // Jumps straight to walking right, after some frames for the fighter to settle.
    Mode()->BeginLesson(3, 4);
    // Nothing is read while the target rises.
    for (int i = 0; i < 60 && Mode()->GetTarget()->IsRising(); ++i)
        Frame();
    const b2Vec2 start(Player()->GetPosition().x, Mode()->GetGroundY());
    Down(start);
    Frame();
    // Ten moves of one unit from a fixed start, each followed by a frame, so the drag grows
    // gradually to 10 units to the right.
    for (int i = 1; i <= 10; ++i) {
        MoveTo(start + b2Vec2(static_cast<float>(i), 0.0f));
        Frame();
    }
    ASSERT_NE(Player()->bone->MoveDirection(), 0) << "a drag to the right walks";
    ASSERT_EQ(Mode()->GetPhase(), TrainingGame::kWait);
    // Lifted before the walk is complete: the fighter must stop, but the step must neither pass
    // nor be left.
    Up();
    Frame();
    EXPECT_EQ(Player()->bone->MoveDirection(), 0);
    EXPECT_EQ(Mode()->GetPhase(), TrainingGame::kWait) << "the step is asked again";
    EXPECT_EQ(Bubble(), "Holding to keep moving");
}

// Places the fighter by hand at two heights instead of playing the jump, measuring from the mode's
// own ground height so that the result does not depend on where the map's ground lies.
TEST_F(Tutorial, TheSlowStrikeFreezesNearTheTopOfTheJumpOnTheMapsOwnGround)
{
    for (int i = 0; i < 30; ++i)
        Frame();
    TrainingGame* mode = Mode();
    mode->BeginLesson(3, 6);
    PhysicWorld* physics = screen->GetPhysics();
    // Only x is used; the height comes from each case.
    const b2Vec2 at(Player()->GetPosition().x, 0.0f);
    struct Case {
        float aboveGround;  // of the fighter's hip
        // Frozen means a physics speed factor of exactly 0, not merely the slow crawl.
        bool frozen;
    } const cases[] = {{6.0f, false}, {12.5f, true}};
    // The low case has to come first, while nothing has frozen the physics yet. The speed is set
    // again for each case, so both start from the same crawl.
    for (Case const& c : cases) {
        // The slow strike's crawl, which the freeze waits for.
        screen->ChangeGameSpeed(0.01f);
        Player()->bone->SetPosition(b2Vec2(at.x, mode->GetGroundY() + c.aboveGround));
        Frame();
        EXPECT_EQ(physics->speedFactor == 0.0f, c.frozen) << c.aboveGround << " above the ground";
    }
}

// What one gesture on finger 0 gives in a step, checked the frame it is made.
struct GestureCase {
    char const* name;
    int lesson;
    int step;
    enum Kind { kTapOnTip, kTapFar, kDrag, kLiftAfterDown } kind;
    // 0 is right, 90 up and 180 left.
    float angleDegrees;  // of a drag
    // The answer to the last check made: the press for a far tap, otherwise the drag or the lift.
    TrainingGame::CheckResult expected;
};

class TutorialGestures : public Tutorial, public ::testing::WithParamInterface<GestureCase> {};

// Makes a gesture in one or two stages and asks the mode for its verdict after each, without
// running frames, so just the reading of the input is tested.
TEST_P(TutorialGestures, AcceptOrReject)
{
    GestureCase const& c = GetParam();
    TrainingGame* mode = Mode();
    mode->BeginLesson(c.lesson, c.step);
    const b2Vec2 tip = mode->GetTipPoint();
    // A far tap lands one unit outside the touch radius, to the right of the hint.
    const b2Vec2 start = c.kind == GestureCase::kTapFar ? tip + b2Vec2(mode->GetTouchRadius() + 1.0f, 0.0f) : tip;
    Down(start);
    TrainingGame::CheckResult r = mode->CheckPlayerAction(context->input);
    if (c.kind == GestureCase::kDrag) {
        // Pressing on the hint must not decide anything yet, or the drag that follows would not be
        // what is judged.
        ASSERT_EQ(r, TrainingGame::kNothing);
        context->input->ResetInput();
        // Degrees to radians for cos and sin: 90 gives a move of 10 units straight up, 180 one of
        // 10 units to the left.
        const float a = c.angleDegrees * INVERT_ANGLE_RATIO;
        MoveTo(start + 10.0f * b2Vec2(std::cos(a), std::sin(a)));
        r = mode->CheckPlayerAction(context->input);
    } else if (c.kind == GestureCase::kLiftAfterDown) {
        ASSERT_EQ(r, TrainingGame::kNothing);
        context->input->ResetInput();
        Up();
        r = mode->CheckPlayerAction(context->input);
    }
    EXPECT_EQ(r, c.expected) << c.name;
}

// A correct walking drag gives kNothing, not kAccept, since the gesture goes on while the fighter
// walks. The tests are named by index because gtest allows no spaces or colons in parameter names;
// the readable name appears in the failure message.
INSTANTIATE_TEST_SUITE_P(
    Table, TutorialGestures,
    ::testing::Values(
        GestureCase{"hit: tap on the target", 2, 0, GestureCase::kLiftAfterDown, 0.0f, TrainingGame::kAccept},
        GestureCase{"hit: tap beside it", 2, 0, GestureCase::kTapFar, 0.0f, TrainingGame::kReject},
        GestureCase{"hit: a swipe is no tap", 2, 1, GestureCase::kDrag, 0.0f, TrainingGame::kReject},
        GestureCase{"jump: swipe up", 3, 5, GestureCase::kDrag, 90.0f, TrainingGame::kAccept},
        GestureCase{"jump: swipe sideways", 3, 5, GestureCase::kDrag, 0.0f, TrainingGame::kReject},
        GestureCase{"jump: lifting without a swipe", 3, 5, GestureCase::kLiftAfterDown, 0.0f, TrainingGame::kReject},
        GestureCase{"walk right: drag right keeps walking", 3, 4, GestureCase::kDrag, 0.0f, TrainingGame::kNothing},
        GestureCase{"walk right: drag left", 3, 4, GestureCase::kDrag, 180.0f, TrainingGame::kReject},
        GestureCase{"walk left: drag left keeps walking", 3, 2, GestureCase::kDrag, 180.0f, TrainingGame::kNothing},
        GestureCase{"walk left: drag up", 3, 2, GestureCase::kDrag, 90.0f, TrainingGame::kReject},
        GestureCase{"pick up: tap on the kunai", 4, 7, GestureCase::kLiftAfterDown, 0.0f, TrainingGame::kAccept},
        GestureCase{"throw: tap beside the point", 4, 8, GestureCase::kTapFar, 0.0f, TrainingGame::kReject}),
    [](::testing::TestParamInfo<GestureCase> const& info) { return "case" + std::to_string(info.index); });

}  // namespace
