/*
 * Teaches the controls in a fixed course: walk to the start if needed, strike two targets, walk,
 * strike, walk back, jump, strike in slow motion, then pick up and throw a kunai, after which the
 * demo takes over. `lesson` and `step` name the task, while `phase` moves it through begin, wait,
 * act and rest in Update. BeginTraining sets the target, the hints and tipPoint; CheckPlayerAction
 * judges the touch against them; DoAction makes the fighter act; ActionDone and RestDone decide
 * when to go on. InitProcess has to run first, because it builds the target and hints that the
 * other methods use, often unchecked.
 */
#include "modes/training/TrainingGame.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/ActionItemDef.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/SoundText.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/RDControl.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/held/RDItem.h"
#include "fighters/held/RDItemTypeEnum.h"
#include "fighters/physics/PhysicWorld.h"
#include "modes/GameProcessDelegate.h"
#include "modes/training/TipEffects.h"
#include "scene/BattleScene.h"
#include "scene/space/ShipController.h"
#include "scene/space/SpaceShip.h"
#include "widgets/HudSupport.h"
#include "world_plugins/hit/RDWPRagdollMessage.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr float kLasting = 1e9f;
// Handed to Move as a distance nobody covers, so a walk ends through StopMoving and not by
// arriving.
constexpr float kWalkFar = 1e9f;
// Added to the map's fixed point to give groundY, the height at which the standing fighter's
// position is expected, not the floor itself.
constexpr float kGroundLift = 4.7f;
// Used twice: how far below the map's fixed point the target starts its rise, and how far below
// the target's height a jump already counts as high enough.
constexpr float kTargetSink = 5.0f;
constexpr float kStartX = 20.0f;
constexpr float kSay = 180.0f;
constexpr float kKunaiGroundLife = 1e9f;
// The slow strike's freeze: once the fighter's highest part is this far above the line it
// stands on, near the top of its jump. Measured from the map's own ground, or a map whose
// ground lies lower would never see it.
constexpr float kFreezeRise = 15.3f;
// Steps that walk, and their directions.
constexpr int32_t kWalkLeft = 2;
// These values are also the order of lesson 3, in which step 3, a plain strike, has no name.
// NextTraining only adds one, so 2 to 6 must stay consecutive.
constexpr int32_t kWalkRight = 4;
constexpr int32_t kJumpStep = 5;
constexpr int32_t kSlowStrike = 6;
constexpr int32_t kPickUp = 7;
constexpr int32_t kThrow = 8;

float FrameFactor() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f; }

// Lets HighestY leave out the hand and foot blocks, so that a raised fist does not pass for a
// jump.
bool IsBlock(RDBone const* body, b2Body const* part)
{
    return part == body->LeftHandBlock() || part == body->RightHandBlock() || part == body->LeftFootBlock() ||
           part == body->RightFootBlock();
}

// A sprite of the listed picture `name`.
std::unique_ptr<GameSprite> Listed(char const* name)
{
    return std::unique_ptr<GameSprite>(WidgetSupport::MakeSprite(name));
}

// A finger of two frames, open and pressing, and the ring it leaves.
std::unique_ptr<GameSprite> MakeFinger()
{
    std::vector<GameImage*> frames;
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->imageManager != nullptr) {
        // The order matters: the hints show frame 0 for the open finger and frame 1 for the
        // pressing one.
        for (char const* name : {"game_images/tip/touch_finger", "game_images/tip/touch_down_finger"}) {
            if (GameImage* image = GAME_CONTEXT->imageManager->FindImage(name))
                frames.push_back(image);
        }
    }
    // Without the pictures the hint has nothing to draw.
    std::unique_ptr<GameSprite> finger =
        frames.empty() ? Listed("game_images/tip/touch_finger") : std::make_unique<GameSprite>(frames);
    finger->size *= 0.8f;
    finger->anchor.Set(0.43f, 0.07f);
    return finger;
}

bool Walking(int32_t lesson, int32_t step)
{
    return (lesson == 1 || lesson == 3) && (step == kWalkLeft || step == kWalkRight);
}

}  // namespace

TrainingGame::TrainingGame() = default;

// Undoes what InitProcess changed in objects that are not the mode's own: the message plug-in in
// the world, and the camera's dead zone.
TrainingGame::~TrainingGame()
{
    if (ragdollMessage != nullptr && ragdollWorld != nullptr)
        ragdollWorld->RemovePlugin(ragdollMessage);
    if (battleScene != nullptr)
        battleScene->deadZone.x = savedDeadZoneX;
}

void TrainingGame::InitProcess()
{
    soundManager = GAME_CONTEXT != nullptr ? GAME_CONTEXT->soundManager : nullptr;
    actionManager = std::make_unique<GameActionManager>();
    // The slow strike sets the game speed to 0, and this manager's tweens are to run on
    // regardless.
    actionManager->runWhilePaused = true;

    const b2Vec2 fixed = battleScene != nullptr ? battleScene->fixedPoint : b2Vec2(0.0f, 0.0f);
    groundY = fixed.y + kGroundLift;
    startPoint.Set(kStartX, groundY);
    if (playerRagdoll != nullptr && playerRagdoll->bone != nullptr) {
        RDBone* body = playerRagdoll->bone;
        body->DisableAllAction();
        // Keeps the fighter alive through any number of lessons.
        body->ResetHealth(kLasting);
        // The tutorial moves the fighter itself.
        playerRagdoll->SetControl(nullptr);
        playerRagdoll->controlEnabled = false;
        playerRagdoll->SetPickupItemAbility(true, true, false);
        // The reference for the first rest, which starts counting only once the fighter stays near
        // one place.
        restPoint = playerRagdoll->GetPosition();
    }

    if (ragdollWorld != nullptr) {
        ragdollMessage = ragdollWorld->AddPlugin(std::make_unique<RDWPRagdollMessage>());
    }

    target = std::make_unique<TrainingTarget>(physicWorld, this);
    target->riseStart.Set(0.0f, fixed.y - kTargetSink);
    target->position = target->riseStart;

    touchTip = std::make_unique<TipTouchEffect>(MakeFinger(), Listed("game_images/tip/touch_point"));
    dragTip = std::make_unique<TipDragEffect>(MakeFinger(), Listed("game_images/tip/touch_point"));
    std::unique_ptr<GameSprite> arrow = Listed("game_images/tip/arrow");
    hud::FitWidth(arrow.get(), 6.0f);
    // The screen arrow is a copy, so it has to be made before the original is moved into arrowTip
    // on the next line.
    screenArrowTip = std::make_unique<TipArrowEffect>(std::make_unique<GameSprite>(arrow.get()));
    arrowTip = std::make_unique<TipArrowEffect>(std::move(arrow));

    const float zoomFrom = battleScene != nullptr ? battleScene->zoom : viewZoom;
    ActionItemDef zoom;
    zoom.curve = hud::kEaseOut;
    zoom.power = hud::kFourth;
    zoom.startValue = zoomFrom;
    // The goal is copied into the definition, because every step of this tween goes through
    // SetGameZoom, which overwrites viewZoom.
    zoom.endValue = viewZoom;
    zoom.duration = 10.0f;
    zoomTween = actionManager->InterpolateValue(zoom, this);

    if (processDelegate != nullptr)
        processDelegate->ChangeGameSpeed(gameSpeed);
    if (battleScene != nullptr) {
        battleScene->StopFloating();
        // Saved before it is changed, for the destructor to put back.
        savedDeadZoneX = battleScene->deadZone.x;
        battleScene->deadZone.x = 20.0f;
    }
    if (soundManager != nullptr)
        soundManager->PlaySound("begin", 1.0f, false);
}

void TrainingGame::Say(char const* text, float frames, float delay)
{
    if (ragdollMessage != nullptr)
        ragdollMessage->ShowRagdollMessage(playerRagdoll, text, frames, delay);
}

// Gives -1e30 without a body, so that every test for being above some height fails.
float TrainingGame::HighestY() const
{
    float high = -1e30f;
    if (playerRagdoll == nullptr || playerRagdoll->bone == nullptr)
        return high;
    RDBone* body = playerRagdoll->bone;
    for (b2Body* part : body->Bodies()) {
        if (!IsBlock(body, part))
            high = std::max(high, part->GetPosition().y);
    }
    return high;
}

bool TrainingGame::PlayerMoving() const
{
    return playerRagdoll != nullptr && playerRagdoll->bone != nullptr && playerRagdoll->bone->MoveDirection() != 0;
}

// The lower edge of the view with the camera at its lowest, and 20 units more. With cameraMinY 0,
// a zoom of 1 and a world height of 100 it would be -50 - 20 = -70. Without a scene nothing ever
// counts as fallen.
float TrainingGame::FallLimit() const
{
    if (battleScene == nullptr)
        return -1e30f;
    return battleScene->cameraMinY - WORLD_HEIGHT / (2.0f * battleScene->zoom) - 20.0f;
}

// Carries out at most one phase a call, and none while the target rises or fades, so a touch in
// that time is not judged. The freeze of the slow strike and the target's hit test run in every
// phase.
void TrainingGame::Update()
{
    if (target != nullptr && !target->IsRising() && !target->IsFading()) {
        switch (phase) {
        case kRest:
            // The next task begins one update later, through kBegin. That also serves when
            // NextTraining leaves the step as it was, as with a lost kunai: the same step is then
            // set up afresh.
            if (RestDone()) {
                NextTraining();
                phase = kBegin;
            }
            break;
        case kBegin:
            BeginTraining();
            phase = kWait;
            break;
        case kWait: {
            // Comes before the check, because a tap is judged by its distance from tipPoint, which
            // has to follow the kunai.
            if (lesson == 4 && step == kPickUp)
                KeepKunaiInReach();
            const CheckResult r = CheckPlayerAction(Touches());
            if (r == kReject) {
                // wasMoving holds the state of the last update. It is needed because
                // CheckPlayerAction has by now stopped the walk, so asking PlayerMoving here would
                // be too late.
                if (Walking(lesson, step) && wasMoving)
                    Say("Holding to keep moving");
                // The press hid the hint, and a rejected try brings it back: the tapping finger
                // for strikes and the kunai, the sliding one for walks and the jump.
                if (lesson == 2 || lesson == 4 || step == 3 || step == kSlowStrike)
                    touchTip->visible = true;
                else
                    dragTip->visible = true;
            } else if (r == kAccept) {
                phase = kAct;
                DoAction();
            }
            wasMoving = Walking(lesson, step) && PlayerMoving();
            break;
        }
        case kAct:
            // ActionDone may set `phase` itself to have the player try again. It returns false
            // then, so the phase it chose is not overwritten here.
            if (ActionDone()) {
                TakeRest();
                phase = kRest;
            }
            break;
        default:
            break;
        }
    }
    // Stops the world in mid-jump to let the player tap the target without hurry. It can happen
    // only while the slow speed is in force, so once the speed is 0, or back to normal through
    // DoAction, this does not fire again.
    if (lesson == 3 && step == kSlowStrike && physicWorld != nullptr &&
        std::fabs(physicWorld->speedFactor - slowSpeed) < 1e-5f && HighestY() > groundY + kFreezeRise &&
        processDelegate != nullptr)
        processDelegate->ChangeGameSpeed(0.0f);
    if (target != nullptr)
        target->CheckHit();
}

// Enters the course at any point. As BeginTraining has already run, the phase goes straight to
// kWait. For lesson 1 the given step is replaced by the direction that leads to the start.
void TrainingGame::BeginLesson(int32_t newLesson, int32_t newStep)
{
    lesson = newLesson;
    step = newStep;
    BeginTraining();
    phase = kWait;
}

// Moves lesson and step on but sets nothing up; that is left to BeginTraining.
void TrainingGame::NextTraining()
{
    const float px = playerRagdoll != nullptr ? playerRagdoll->GetPosition().x : 0.0f;
    const float half = playerRagdoll != nullptr && playerRagdoll->bone != nullptr ? playerRagdoll->bone->Size() / 2.0f : 1.0f;
    switch (lesson) {
    case 0:
        // Half a body's length is near enough. With a size of 10, a fighter at x = 26 is sent to
        // walk back to 20, while one at 24 goes straight on to the strikes.
        if (std::fabs(px - kStartX) > half) {
            lesson = 1;
        } else {
            lesson = 2;
            step = 0;
        }
        break;
    case 1:
        lesson = 2;
        step = 0;
        break;
    case 2:
        if (step == 0) {
            step = 1;
        } else {
            lesson = 3;
            step = kWalkLeft;
        }
        break;
    case 3:
        if (step < kSlowStrike) {
            ++step;
        } else {
            lesson = 4;
            step = kPickUp;
        }
        break;
    case 4:
        if (step == kPickUp) {
            // Throwing is taught only with the kunai in hand; a kunai lost during the rest
            // is picked up again first.
            if (HoldsKunai())
                step = kThrow;
        } else {
            // No other switch here has a case for lesson 5, so nothing more is taught from now on.
            // Update still writes `phase` after this returns, so the mode must outlive the call to
            // SwitchGame.
            lesson = 5;
            if (processDelegate != nullptr)
                processDelegate->SwitchGame(PROCESS_DEMO);
        }
        break;
    default:
        break;
    }
}

// Needs step and tipPoint already set. Besides the arrow over the start it sets up two hints in
// screen space, which SufDrawLayer draws accordingly in lesson 1.
void TrainingGame::ShowWalkHints(float px)
{
    const b2Vec2 centre = battleScene != nullptr ? battleScene->cameraCenter : b2Vec2(0.0f, 0.0f);
    // Half the width of the view in world units: the more zoom, the less of the map is seen.
    const float u = WORLD_WIDTH / (2.0f * viewZoom);
    const float g = groundY;
    arrowTip->Animation(b2Vec2(kStartX, g + 4.0f), b2Vec2(kStartX, g - 1.0f));
    screenArrowTip->visible = false;
    // With the start outside the view, an arrow at the screen's edge shows the way, bouncing
    // between 8 and 3 units from that edge. CheckPlayerAction hides it once the start comes into
    // view.
    if (tipPoint.x < centre.x - u || tipPoint.x > centre.x + u) {
        const float s = step == kWalkRight ? 1.0f : -1.0f;
        screenArrowTip->Animation(b2Vec2((u - 8.0f) * s, tipPoint.y - centre.y),
                                  b2Vec2((u - 3.0f) * s, tipPoint.y - centre.y));
    }
    const float z = viewZoom;
    // The finger begins 20 units behind the fighter, seen from the start, and slides 8 toward it.
    // In world x that is -20 to -12 for a fighter at 0, and 70 to 62 for one at 50.
    const float m = px < kStartX ? px - 20.0f : px + 20.0f;
    const float d = px < kStartX ? 1.0f : -1.0f;
    dragTip->Animation(b2Vec2((m - centre.x) / z, (g - centre.y) / z), b2Vec2((m + 8.0f * d - centre.x) / z, (g - centre.y) / z),
                       60.0f);
}

// Sets up the current task: the target, the hints, the bubble, and tipPoint, which
// CheckPlayerAction later measures touches and walks against. Distances are taken from where the
// fighter stands now, so calling it again fits the task to a new place.
void TrainingGame::BeginTraining()
{
    attackType = ATTACK_NONE;
    const float px = playerRagdoll != nullptr ? playerRagdoll->GetPosition().x : 0.0f;
    const float g = groundY;
    switch (lesson) {
    case 1:
        // Chosen by the side of the start the fighter is on, since the walk is accepted only on
        // passing tipPoint in this direction.
        step = px < kStartX ? kWalkRight : kWalkLeft;
        tipPoint = startPoint;
        ShowWalkHints(px);
        // The bubble says the way the fighter must walk.
        Say(step == kWalkRight ? "Go right" : "Go left");
        break;
    case 2:
        // The first target stands up and to the left, the second level with the fighter on the
        // right, each 15 units away sideways.
        tipPoint = step == 0 ? b2Vec2(px - 15.0f, g + 10.0f) : b2Vec2(px + 15.0f, g);
        target->Show(tipPoint);
        touchTip->Animation(tipPoint);
        // Settled once here and kept for DoAction, because FindAttackType draws at random and
        // could answer differently the next time.
        attackType = FindAttackType(tipPoint);
        Say("Hit it");
        break;
    case 3:
        switch (step) {
        case kWalkLeft:
            // The walk ends 34 units to the left, 15 short of the target, which is the same
            // sideways distance as in lesson 2.
            target->Show(b2Vec2(px - 49.0f, g));
            tipPoint.Set(px - 34.0f, g + 2.0f);
            arrowTip->Animation(tipPoint + b2Vec2(0.0f, 2.0f), tipPoint + b2Vec2(0.0f, -3.0f));
            dragTip->Animation(b2Vec2(px - 14.0f, g), b2Vec2(px - 22.0f, g), 60.0f);
            Say("Go left");
            break;
        case 3:
            // The target was put up during the walk and has finished rising by now, so its
            // position is final.
            tipPoint = target->position;
            attackType = FindAttackType(tipPoint);
            touchTip->Animation(tipPoint);
            Say("Hit it");
            break;
        case kWalkRight:
            // The walk of 43 units ends 17 short of the target, which stands 20 above the ground
            // so that the next two steps can teach the jump and the strike from the air.
            target->Show(b2Vec2(px + 60.0f, g + 20.0f));
            tipPoint.Set(px + 43.0f, g + 4.0f);
            arrowTip->Animation(tipPoint + b2Vec2(0.0f, 2.0f), tipPoint + b2Vec2(0.0f, -3.0f));
            dragTip->Animation(b2Vec2(px + 20.0f, g), b2Vec2(px + 28.0f, g), 60.0f);
            Say("Go right");
            break;
        case kJumpStep:
            tipPoint.Set(px, g + 25.0f);
            arrowTip->Animation(b2Vec2(px, g + 13.0f), b2Vec2(px, g + 18.0f));
            dragTip->Animation(b2Vec2(px - 20.0f, g), b2Vec2(px - 20.0f, g + 8.0f), 20.0f);
            Say("Jump");
            break;
        case kSlowStrike:
            // Slows the world while the fighter is still on the way up; Update stops it altogether
            // near the top.
            if (processDelegate != nullptr)
                processDelegate->ChangeGameSpeed(slowSpeed);
            tipPoint = target->position;
            attackType = FindAttackType(tipPoint);
            touchTip->Animation(tipPoint);
            Say("Hit it");
            break;
        default:
            break;
        }
        break;
    case 4:
        attackType = ATTACK_RIGHT_HAND;
        if (step == kPickUp) {
            target->sprite->size.Set(8.0f, 8.0f);
            target->Show(b2Vec2(px - 55.0f, g + 2.0f));
            // The kunai of the last rest may have fallen off the map or be gone: one lies within
            // reach whatever happened to it.
            tipPoint = b2Vec2(1e9f, 1e9f);
            // The faraway tipPoint counts as out of date for any kunai, so this call aims the tap
            // and starts the finger hint even if the kunai has not moved since it was made.
            KeepKunaiInReach();
            Say("Pick it up");
        } else {
            // The hand that holds the kunai throws it.
            if (playerRagdoll->GetUsingItem(BODY_LEFT_HAND_BLOCK) == GetKunai() && GetKunai() != nullptr)
                attackType = ATTACK_LEFT_HAND;
            b2Body* hand = playerRagdoll->bone->GetStrikingBody(attackType);
            b2Vec2 away = target->position - (hand != nullptr ? hand->GetPosition() : playerRagdoll->GetPosition());
            away.Normalize();
            // A point 12 units before the target on the line from the hand, raised by 2. With the
            // hand at (0, 0) and the target at (40, 0) it is (28, 2).
            tipPoint = target->position - 12.0f * away + b2Vec2(0.0f, 2.0f);
            // The throw flies through tipPoint, in front of the target; the finger taps the
            // target itself, which the player is asked to hit (a tap there is taken too).
            touchTip->Animation(target->position);
            Say("Throw it");
        }
        break;
    default:
        break;
    }
}

// Picks a limb among those farthest from `point`, with a random kind preferred. Without a body it
// answers with the right hand.
AttackTypeEnum TrainingGame::FindAttackType(b2Vec2 point)
{
    RDBone* body = playerRagdoll != nullptr ? playerRagdoll->bone : nullptr;
    if (body == nullptr)
        return ATTACK_RIGHT_HAND;
    struct Candidate {
        BodyTypeEnum type;
        b2Body* part;
    };
    Candidate c[] = {{BODY_LEFT_KNEE, body->LeftKnee()},   {BODY_RIGHT_KNEE, body->RightKnee()},
                     {BODY_LEFT_HAND, body->LeftHand()},   {BODY_RIGHT_HAND, body->RightHand()},
                     {BODY_LEFT_FOOT, body->LeftFoot()},   {BODY_RIGHT_FOOT, body->RightFoot()}};
    const auto distance = [&](Candidate const& k) { return (k.part->GetPosition() - point).Length(); };
    // A selection sort stopped after three rounds: the three farthest parts come first, in falling
    // order of distance, and the rest stay unsorted. Distances of 5, 9, 4, 8, 7 and 6 put 9, 8 and
    // 7 in front.
    for (size_t i = 0; i < 3; ++i) {
        size_t far = i;
        for (size_t j = i + 1; j < std::size(c); ++j) {
            if (distance(c[j]) > distance(c[far]))
                far = j;
        }
        std::swap(c[i], c[far]);
    }
    // Out of five, 0 asks for a knee, 1 and 2 for a hand, 3 and 4 for a foot. The farthest limb of
    // that kind among the first three is taken.
    const int r = std::rand() % 5;
    for (size_t i = 0; i < 3; ++i) {
        const BodyTypeEnum t = c[i].type;
        if (r == 0 && (t == BODY_LEFT_KNEE || t == BODY_RIGHT_KNEE))
            return t == BODY_LEFT_KNEE ? ATTACK_LEFT_KNEE : ATTACK_RIGHT_KNEE;
        if ((r == 1 || r == 2) && (t == BODY_LEFT_HAND || t == BODY_RIGHT_HAND))
            return t == BODY_LEFT_HAND ? ATTACK_LEFT_HAND : ATTACK_RIGHT_HAND;
        if (r >= 3 && (t == BODY_LEFT_FOOT || t == BODY_RIGHT_FOOT))
            return t == BODY_LEFT_FOOT ? ATTACK_LEFT_FOOT : ATTACK_RIGHT_FOOT;
    }
    // Reached when the drawn kind is not among the three, say a hand when they are two feet and a
    // knee. One of the two farthest is then taken, whatever its kind.
    switch (c[std::rand() % 2].type) {
    case BODY_LEFT_HAND: return ATTACK_LEFT_HAND;
    case BODY_RIGHT_HAND: return ATTACK_RIGHT_HAND;
    case BODY_LEFT_ELBOW: return ATTACK_LEFT_ELBOW;
    case BODY_RIGHT_ELBOW: return ATTACK_RIGHT_ELBOW;
    case BODY_LEFT_FOOT: return ATTACK_LEFT_FOOT;
    case BODY_RIGHT_FOOT: return ATTACK_RIGHT_FOOT;
    case BODY_LEFT_KNEE: return ATTACK_LEFT_KNEE;
    case BODY_RIGHT_KNEE: return ATTACK_RIGHT_KNEE;
    default: return ATTACK_HEAD;
    }
}

// Judges the first finger: kAccept lets the action go ahead, kReject brings the hint back,
// kNothing means still undecided. `touching` is true while a touch can still succeed; clearing it
// on a reject makes the rest of that touch count for nothing until a new press.
TrainingGame::CheckResult TrainingGame::CheckPlayerAction(GameInput* input)
{
    if (playerRagdoll == nullptr || playerRagdoll->bone == nullptr)
        return kNothing;
    RDBone* body = playerRagdoll->bone;
    const float px = playerRagdoll->GetPosition().x;
    const bool walkLessons = lesson == 1 || lesson == 3;
    const bool tapLessons = lesson == 2 || lesson == 4;
    if (lesson == 1 && screenArrowTip->visible && battleScene != nullptr) {
        const float u = WORLD_WIDTH / (2.0f * battleScene->zoom);
        const float cx = battleScene->cameraCenter.x;
        if (tipPoint.x > cx - u && tipPoint.x < cx + u)
            screenArrowTip->visible = false;
    }
    // A walk is accepted by place and not by gesture, so this comes before the input is looked at
    // and works while the finger is still down. With tipPoint.x at 20, a fighter walking right is
    // stopped at 20.3.
    if (walkLessons && ((step == kWalkLeft && px < tipPoint.x) || (step == kWalkRight && px > tipPoint.x))) {
        body->StopMoving();
        arrowTip->visible = false;
        dragTip->visible = false;
        touching = false;
        return kAccept;
    }
    if (input == nullptr)
        return kNothing;
    Finger& finger = input->fingers[0];
    const b2Vec2 at(finger.camX, finger.camY);
    if (finger.state == 1) {
        touching = true;
        if (tapLessons) {
            // The throw's hint stands in front of the target, on the line to it; a tap on the
            // target itself aims the same way and is just as good.
            const bool onTarget = lesson == 4 && step == kThrow && target != nullptr && HoldsKunai() &&
                                  (at - target->position).Length() <= touchRadius;
            // A press in the right place only hides the hint and arms the tap; kAccept follows
            // when the finger is lifted.
            if ((at - tipPoint).Length() <= touchRadius || onTarget) {
                touchStart = at;
                touchTip->visible = false;
                return kNothing;
            }
            touching = false;
            return kReject;
        }
        if (walkLessons) {
            touchStart = at;
            // Walks and jumps may be started anywhere on the screen, as only the direction of the
            // slide counts. The strikes of lesson 3 go on to the distance test below.
            if (step == kWalkLeft || step == kWalkRight || step == kJumpStep) {
                dragTip->visible = false;
                return kNothing;
            }
            if ((at - tipPoint).Length() <= touchRadius) {
                touchTip->visible = false;
                return kNothing;
            }
            touching = false;
            return kReject;
        }
        return kNothing;
    }
    const bool moved = finger.x != finger.prevX || finger.y != finger.prevY;
    // Below this distance a finger counts as resting. Beyond it a tap is spoiled, while a slide
    // has gone far enough to have a direction.
    if (moved && touching && (at - touchStart).Length() > 7.0f * DEVICE_DPI_RATIO) {
        if (tapLessons) {
            touching = false;
            return kReject;
        }
        if (walkLessons) {
            // The slide's direction in radians, 0 being right and positive up; `deg` turns the
            // limits below into the same unit.
            const float a = std::atan2(at.y - touchStart.y, at.x - touchStart.x);
            const float deg = INVERT_ANGLE_RATIO;
            if (step == kJumpStep) {
                touching = false;
                // Any slide that is mostly upward is a jump: (3, 10) lies at about 73 degrees and
                // passes, (10, 2) at about 11 does not.
                return a > 20.0f * deg && a < 160.0f * deg ? kAccept : kReject;
            }
            // The walk goes on for as long as the finger is held, so a good direction yields
            // kNothing and the finger may keep sliding. Turning out of the range stops the fighter
            // and ends the try.
            if (step == kWalkRight) {
                if (a > -70.0f * deg && a < 20.0f * deg) {
                    playerRagdoll->Move(kWalkFar);
                    return kNothing;
                }
                body->StopMoving();
                touching = false;
                return kReject;
            }
            if (step == kWalkLeft) {
                // Two ranges are needed because the angle jumps from 180 to -180 at due left:
                // (-10, 1) gives about 174 degrees, (-10, -1) about -174.
                if (a < -110.0f * deg || a > 160.0f * deg) {
                    playerRagdoll->Move(-kWalkFar);
                    return kNothing;
                }
                body->StopMoving();
                touching = false;
                return kReject;
            }
            touching = false;
            return kReject;
        }
    }
    if (finger.state == 2 && touching) {
        touching = false;
        // Lifting the finger before the goal is reached, or before the slide was long enough for a
        // jump, is a failed try. For the other steps the release completes the tap.
        if (walkLessons && (step == kWalkLeft || step == kWalkRight || step == kJumpStep)) {
            body->StopMoving();
            return kReject;
        }
        if (lesson >= 1 && lesson <= 4)
            return kAccept;
    }
    return kNothing;
}

// Carries out the accepted gesture with the attackType and tipPoint that BeginTraining prepared.
void TrainingGame::DoAction()
{
    if (lesson == 2 || (lesson == 3 && step == kSlowStrike)) {
        // The slow strike may find the world stopped at speed 0, so the normal speed comes back
        // before the attack that depends on it.
        if (processDelegate != nullptr)
            processDelegate->ChangeGameSpeed(gameSpeed);
        playerRagdoll->Attack(attackType, tipPoint, 1.0f, false);
    } else if (lesson == 3 && step == 3) {
        playerRagdoll->Attack(attackType, tipPoint, 1.0f, false);
    } else if (lesson == 3 && step == kJumpStep) {
        arrowTip->visible = false;
        // Always straight up, whatever the exact angle of the slide, since the target was placed
        // for the distance the fighter has now.
        playerRagdoll->Jump(JUMP_DIRECTED, b2Vec2(0.0f, 60.0f));
    } else if (lesson == 4 && step == kPickUp) {
        // The item has to be named before the hand goes out, so that the strike is a grab for this
        // kunai.
        playerRagdoll->SetPickupTarggetItem(GetKunai());
        playerRagdoll->Attack(attackType, tipPoint, 1.0f, false);
    } else if (lesson == 4 && step == kThrow) {
        playerRagdoll->Attack(attackType, tipPoint, 0.4f, false);
    }
}

// True once the action has had its effect. For the kunai it also notices a failed try and sends
// the player back by setting `phase`, and even `step`, itself.
bool TrainingGame::ActionDone()
{
    if (Walking(lesson, step))
        return !PlayerMoving();
    // A hit hides the target through DidHitTarget, and that ends the step.
    if (lesson == 2 || (lesson == 3 && (step == 3 || step == kSlowStrike)))
        return !target->shown;
    // The target stands 20 above the ground, so the step ends with the body's top at 15. That is
    // just below the freeze line of 15.3, which lets the slow strike begin while the fighter is
    // still rising.
    if (lesson == 3 && step == kJumpStep)
        return HighestY() > target->position.y - kTargetSink;
    if (lesson == 4 && step == kPickUp) {
        if (HoldsKunai())
            return true;
        // Gone or fallen out of reach before the fighter got it: a new one lies above the
        // fighter and the player is asked again.
        const bool reaching = playerRagdoll->bone->Striker() != nullptr;
        RDItem* kunai = GetKunai();
        // The last case is a kunai that nobody holds after the grab has ended, so the try has
        // failed.
        if (kunai == nullptr || kunai->GetPosition().y < FallLimit() || (!reaching && kunai->owner == nullptr)) {
            KeepKunaiInReach();
            phase = kWait;
        }
        return false;
    }
    if (lesson == 4 && step == kThrow) {
        if (!target->shown)
            return true;
        // A throw that missed leaves the fighter empty-handed before the target: back to
        // picking the kunai up, so that the lesson can always be finished.
        if (!target->broken && !HoldsKunai() && playerRagdoll->bone->Striker() == nullptr) {
            // A kunai still in flight may yet hit. Only one that is gone, nearly still or below
            // the map makes it a miss.
            RDItem* kunai = GetKunai();
            if (kunai == nullptr || kunai->GetBody() == nullptr || kunai->GetBody()->GetLinearVelocity().Length() < 1.0f ||
                kunai->GetPosition().y < FallLimit()) {
                step = kPickUp;
                // kBegin and not kWait, because the target and the hints have to be set up again
                // for picking up.
                phase = kBegin;
            }
        }
        return false;
    }
    return false;
}

// Praises the player and sets the pause before the next task, in frame units, which RestDone
// counts down.
void TrainingGame::TakeRest()
{
    const float px = playerRagdoll != nullptr ? playerRagdoll->GetPosition().x : 0.0f;
    switch (lesson) {
    case 1:
        Say("Good");
        restTimer = 90.0f;
        break;
    case 2:
        Say("Nice");
        restTimer = 90.0f;
        break;
    case 3:
        switch (step) {
        case kWalkLeft: Say("Good"); restTimer = 90.0f; break;
        case 3: Say("Nice"); restTimer = 90.0f; break;
        case kWalkRight: restTimer = 20.0f; break;
        // No pause at all: the slow strike must start while the fighter is in the air.
        case kJumpStep: restTimer = 0.0f; break;
        case kSlowStrike:
            Say("Nice");
            restTimer = 120.0f;
            // Made above the top of the screen's height, to drop in on the left during this rest,
            // in time for the next lesson.
            MakeKunai(b2Vec2(px - 10.0f, WORLD_HEIGHT * 0.5f + 5.0f));
            break;
        default: break;
        }
        break;
    case 4:
        if (step == kPickUp) {
            restTimer = 20.0f;
        } else {
            Say("Great", 150.0f, 0.0f);
            Say("I'm ready", 120.0f, 60.0f);
            // Long enough for both bubbles: the second starts at 60 and lasts 120, which ends at
            // 180.
            restTimer = 180.0f;
            // Confetti and the fanfare, without the rising ship and its fireworks.
            if (battleScene != nullptr)
                battleScene->SpawFirework(false);
        }
        break;
    default:
        break;
    }
}

// In lesson 0 it waits for the fighter to arrive and stand still, then for the greeting. Later it
// waits out restTimer and for the body to settle.
bool TrainingGame::RestDone()
{
    if (playerRagdoll == nullptr || playerRagdoll->bone == nullptr)
        return false;
    const float ff = FrameFactor();
    if (lesson == 0) {
        bool carried = false;
        if (shipController != nullptr) {
            for (SpaceShip* ship : shipController->ships)
                carried = carried || ship->ragdoll == playerRagdoll;
        }
        // A fighter already aboard a ship is left alone, or each update below the limit would send
        // another one.
        if (!carried && playerRagdoll->GetPosition().y < FallLimit()) {
            playerRagdoll->bone->EndPain();
            if (shipController != nullptr)
                shipController->AddReviveShip(playerRagdoll, 40.0f);
        }
        const b2Vec2 p = playerRagdoll->GetPosition();
        // restPoint stays put while the fighter is quiet, so a slow drift also ends the quiet
        // spell once it adds up to more than 1 unit.
        if (std::fabs(p.y - groundY) <= 3.0f && (p - restPoint).Length() <= 1.0f) {
            idleClock += ff;
            if (idleClock >= 30.0f) {
                // True just once, in the update where the clock passes 30: going from 29 to 30
                // greets, from 30 to 31 does not. The test of restTimer keeps a fighter who was
                // disturbed during the greeting from hearing it again.
                if (restTimer <= 0.0f && idleClock - ff < 30.0f) {
                    Say("Hi there", 150.0f, 0.0f);
                    Say("Let's make some move", 120.0f, 70.0f);
                    // Covers both bubbles, the second of which ends at 70 + 120 = 190.
                    restTimer = 220.0f;
                }
                restTimer -= ff;
                return restTimer <= 0.0f;
            }
        } else {
            idleClock = 0.0f;
            restPoint = p;
        }
        return false;
    }
    restTimer -= ff;
    if (restTimer > 0.0f)
        return false;
    RDBone* body = playerRagdoll->bone;
    // A body that does not come to rest holds the course up for 50 more frame units at most. After
    // the jump there is no waiting, as the fighter is still in the air.
    return step == kJumpStep || body->IsResting() || restTimer <= -50.0f;
}

// Looks the kunai up by id on every call, so no pointer is kept to an item the world may have
// dropped. The hands are searched as well, for a kunai that is held but not found among the
// world's items.
RDItem* TrainingGame::GetKunai() const
{
    if (kunaiId < 0 || ragdollWorld == nullptr)
        return nullptr;
    for (RDItem* item : ragdollWorld->Items()) {
        if (item != nullptr && item->itemId == kunaiId && item->alive)
            return item;
    }
    if (playerRagdoll != nullptr) {
        for (BodyTypeEnum hand : {BODY_LEFT_HAND_BLOCK, BODY_RIGHT_HAND_BLOCK}) {
            RDItem* held = playerRagdoll->GetUsingItem(hand);
            if (held != nullptr && held->itemId == kunaiId)
                return held;
        }
    }
    return nullptr;
}

bool TrainingGame::HoldsKunai() const
{
    RDItem* kunai = GetKunai();
    // The null test is essential: without a kunai, an empty hand would compare equal to it.
    return kunai != nullptr && playerRagdoll != nullptr &&
           (playerRagdoll->GetUsingItem(BODY_LEFT_HAND_BLOCK) == kunai ||
            playerRagdoll->GetUsingItem(BODY_RIGHT_HAND_BLOCK) == kunai);
}

void TrainingGame::MakeKunai(b2Vec2 at)
{
    if (RD_FACTORY == nullptr || ragdollWorld == nullptr)
        return;
    std::unique_ptr<RDItem> kunai = RD_FACTORY->CreateRDItem(ITEM_KUNAI, at);
    if (kunai == nullptr)
        return;
    kunai->groundLife = kKunaiGroundLife;
    // Read before the item is handed over to the world. From here on GetKunai finds this kunai and
    // no longer an earlier one.
    kunaiId = kunai->itemId;
    ragdollWorld->AddItem(std::move(kunai));
}

// Returns a kunai that is still on the map, making a new one if needed. The result is null when
// none could be made.
RDItem* TrainingGame::EnsureKunai()
{
    RDItem* kunai = GetKunai();
    if (kunai != nullptr && kunai->GetPosition().y >= FallLimit())
        return kunai;
    // One that fell out of the map is let go; the new one drops just above the fighter.
    if (kunai != nullptr && kunai->owner == nullptr)
        kunai->alive = false;
    const b2Vec2 p = playerRagdoll->GetPosition();
    MakeKunai(b2Vec2(p.x, HighestY() + 4.0f));
    kunai = GetKunai();
    return kunai;
}

void TrainingGame::KeepKunaiInReach()
{
    RDItem* kunai = EnsureKunai();
    if (kunai == nullptr)
        return;
    // The tap goes where the kunai lies now, not where it was first seen.
    const b2Vec2 at = kunai->GetPosition();
    // Small shifts are ignored, as restarting the hint in every update would hold the finger in
    // its opening pause. With a touchRadius of 4 a shift of up to 2 is let pass, and a tap on the
    // shown spot is still close enough.
    if ((at - tipPoint).Length() > 0.5f * touchRadius) {
        tipPoint = at;
        touchTip->Animation(tipPoint);
    }
}

// Called back by the target when something strikes it. Hiding the target at the end is what
// ActionDone waits for.
void TrainingGame::DidHitTarget(void* /*hit*/)
{
    if (soundManager != nullptr)
        soundManager->PlaySound("wood_broken", 1.0f, false);
    // Lesson 4 is about hitting with the kunai, so the fighter's own strike is left as it is
    // there.
    if (lesson != 4 && playerRagdoll != nullptr && playerRagdoll->bone != nullptr) {
        playerRagdoll->bone->SetStrikeLeft(1.9f);
        if (RD_FACTORY != nullptr && RD_FACTORY->soundText != nullptr)
            RD_FACTORY->soundText->AddSoundText(SOUND_TEXT_HIT, target->position);
    }
    target->Hide();
}

void TrainingGame::DidFinishAction(int id)
{
    if (id != 0 && id == zoomTween)
        zoomTween = 0;
}

// Each value of the opening zoom is applied here; once the tween has ended, zoomTween is 0 and no
// id matches.
void TrainingGame::ActionStateChange(int id, float value)
{
    if (id != 0 && id == zoomTween)
        SetGameZoom(value);
}

// The finger hints and touchRadius are in world units, so they are scaled by old over new zoom to
// keep their size on the screen: going from 1 to 2 halves them. The factors of successive calls
// multiply out, which brings the sizes back when the zoom returns to an earlier value. The hints
// must already exist.
void TrainingGame::SetGameZoom(float zoom)
{
    if (zoom <= 0.0f)
        return;
    const float k = viewZoom / zoom;
    for (GameSprite* sprite :
         {touchTip->finger.get(), touchTip->point.get(), dragTip->finger.get(), dragTip->point.get()})
        sprite->size *= k;
    touchRadius *= k;
    viewZoom = zoom;
    if (battleScene != nullptr)
        battleScene->SetZoom(zoom);
}

void TrainingGame::PreDrawLayer(GameGraphic* graphic)
{
    if (target != nullptr)
        target->Draw(graphic);
}

// Hides the hints under the same condition that makes Update ignore touches, so the player is not
// invited to tap too early.
void TrainingGame::SufDrawLayer(GameGraphic* graphic)
{
    if (target == nullptr || target->IsRising() || target->IsFading())
        return;
    if (lesson == 1) {
        // ShowWalkHints placed these two in screen space. The block ends before arrowTip is drawn,
        // because that one stands in the world.
        hud::ScreenSpace screen;
        dragTip->Draw(graphic);
        screenArrowTip->Draw(graphic);
    } else {
        touchTip->Draw(graphic);
        dragTip->Draw(graphic);
    }
    arrowTip->Draw(graphic);
}
