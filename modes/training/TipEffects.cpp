/*
 * Plays the looping tutorial hints as chains of tweens and timers, where the end of one action
 * starts the next through DidFinishAction. The finger hints share their first approach and their
 * fade, wait and restart in TipFingerEffect; the tap and the drag supply what lies between. The id
 * of each step that leads on is kept in a field and set back to 0 when it ends, so the end of an
 * action whose id was not kept changes nothing. The arrow needs no chain, since a single ping-pong
 * tween carries it.
 */
#include "modes/training/TipEffects.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/ActionItem.h"
#include "app/ui/ActionItemDef.h"
#include "app/ui/ActionScheduleItem.h"
#include "app/ui/ActionV2Item.h"
#include "app/ui/GameActionManager.h"
#include "widgets/HudSupport.h"

#include <cmath>
#include <memory>
#include <utility>

namespace {

constexpr float kUpright = 1.5708f;  // the finger points down onto the screen
constexpr float kApproach = 20.0f;
constexpr float kFingerFade = 20.0f;
constexpr float kRestart = 30.0f;
constexpr float kRingStart = 1.0f;
constexpr float kRingEnd = 15.0f;

// Without this, tweens left from the last cycle would go on writing to the same sprite fields as
// the new ones.
void StopAll(GameActionManager* manager)
{
    for (ActionItem* action : manager->actions)
        action->Stop();
}

// The caller keeps the returned id, since DidFinishAction recognises the timer by it alone.
int Timer(GameActionManager* manager, float frames, ActionItemDelegate* owner)
{
    return manager->AddItem(std::make_unique<ActionScheduleItem>(frames, false), owner);
}

// The action writes through a pointer to `value`, which therefore has to stay in place for as long
// as the action runs; the callers here pass the position of a sprite they own.
int PointTween(GameActionManager* manager, b2Vec2& value, b2Vec2 from, b2Vec2 to, float duration, float delay,
               ActionItemDelegate* owner, int repeat = 1, bool pingPong = false)
{
    ActionItemDef def;
    def.startPoint = from;
    def.endPoint = to;
    def.duration = duration;
    def.delay = delay;
    def.repeat = repeat;
    def.pingPong = pingPong;
    return manager->AddItem(std::make_unique<ActionV2Item>(&value, def), owner);
}

}  // namespace

TipFingerEffect::TipFingerEffect(std::unique_ptr<GameSprite> fingerSprite, std::unique_ptr<GameSprite> pointSprite)
    : actionManager(std::make_unique<GameActionManager>()), finger(std::move(fingerSprite)), point(std::move(pointSprite))
{
}

TipFingerEffect::~TipFingerEffect() = default;

// Only the height is tweened. With `from` equal to `to` nothing moves, and the tween is a wait of
// 20 frame units whose end sets off the press.
void TipFingerEffect::Start(b2Vec2 from, b2Vec2 to)
{
    StopAll(actionManager.get());
    startPoint = from;
    finger->angle = kUpright;
    finger->position = from;
    finger->opacity = 1.0f;
    finger->frameIndex = 0;
    point->position = from;
    point->opacity = 0.0f;
    approachTween = hud::Tween(actionManager.get(), finger->position.y, from.y, to.y, kApproach, 0.0f, this);
    visible = true;
}

void TipFingerEffect::FadeFinger()
{
    finger->opacity = 1.0f;
    finger->frameIndex = 0;
    fingerFadeTween = hud::Tween(actionManager.get(), finger->opacity, 1.0f, 0.0f, kFingerFade, 0.0f, this);
}

// After the fade comes a wait of 30, then the finger returns to its start and a new approach
// begins, which closes the loop. Any other id gives false, so the subclass goes on to compare it
// with its own steps.
bool TipFingerEffect::FinishCycle(int id, b2Vec2 approachTo)
{
    if (id == fingerFadeTween) {
        fingerFadeTween = 0;
        restartTimer = Timer(actionManager.get(), kRestart, this);
        return true;
    }
    if (id == restartTimer) {
        restartTimer = 0;
        // A drag has left the finger at the far end of its slide, so both place and opacity are
        // restored.
        finger->position = startPoint;
        finger->opacity = 1.0f;
        approachTween =
            hud::Tween(actionManager.get(), finger->position.y, startPoint.y, approachTo.y, kApproach, 0.0f, this);
        return true;
    }
    return false;
}

void TipFingerEffect::Draw(GameGraphic* graphic)
{
    if (!visible || graphic == nullptr)
        return;
    const float alpha = graphic->color.a;
    graphic->PushColor();
    // The tweens change only the ring's width; the height follows it here to keep the ring round.
    point->size.y = point->size.x;
    // The sprites' own opacity is multiplied by the alpha the caller had set, so a hint fades
    // along with its surroundings.
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha * point->opacity));
    point->Draw(graphic);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha * finger->opacity));
    finger->Draw(graphic);
    graphic->PopColor();
}

void TipTouchEffect::Animation(b2Vec2 at)
{
    tipPoint = at;
    // A pause before the tap: the finger already stands on the point.
    Start(at, at);
}

void TipTouchEffect::DidFinishAction(int id)
{
    // A field of 0 means that its step is not running, so an id of 0 would match every idle step
    // and has to be turned away first.
    if (id == 0 || FinishCycle(id, tipPoint))
        return;
    if (id == approachTween) {
        approachTween = 0;
        finger->frameIndex = 1;
        point->size.x = kRingStart;
        point->opacity = 1.0f;
        // The ring grows while it fades, both over 25. Only the fade's id is kept, as one end is
        // enough to go on to FadeFinger.
        hud::Tween(actionManager.get(), point->size.x, kRingStart, kRingEnd, 25.0f, 0.0f, this);
        rippleTween =
            hud::Tween(actionManager.get(), point->opacity, 1.0f, 0.0f, 25.0f, 0.0f, this, hud::kEaseOut, hud::kSquare);
    } else if (id == rippleTween) {
        rippleTween = 0;
        FadeFinger();
    }
}

void TipDragEffect::Animation(b2Vec2 from, b2Vec2 to, float holdFrames)
{
    hold = holdFrames;
    toPoint = to;
    fromPoint = from;
    Start(from, from);
}

void TipDragEffect::TouchUp()
{
    finger->position = fromPoint;
    point->size.x = kRingStart;
    point->opacity = 1.0f;
    // The slide's duration is its length, which makes one unit per frame unit: a slide of 8 units
    // takes 8, after a delay of 20 in which the press can be seen.
    slideTween = PointTween(actionManager.get(), finger->position, fromPoint, toPoint, (toPoint - fromPoint).Length(),
                            20.0f, this);
    hud::Tween(actionManager.get(), point->size.x, kRingStart, kRingEnd, 30.0f, 0.0f, this);
    hud::Tween(actionManager.get(), point->opacity, 1.0f, 0.0f, 30.0f, 0.0f, this, hud::kEaseOut, hud::kSquare);
}

// The order is approach, press and slide, rest of `hold`, fade; FinishCycle then leads back to the
// approach.
void TipDragEffect::DidFinishAction(int id)
{
    if (id == 0 || FinishCycle(id, fromPoint))
        return;
    if (id == approachTween) {
        approachTween = 0;
        finger->frameIndex = 1;
        TouchUp();
    } else if (id == slideTween) {
        slideTween = 0;
        holdTimer = Timer(actionManager.get(), hold, this);
    } else if (id == holdTimer) {
        holdTimer = 0;
        FadeFinger();
    }
}

TipArrowEffect::TipArrowEffect(std::unique_ptr<GameSprite> arrow)
    : actionManager(std::make_unique<GameActionManager>()), sprite(std::move(arrow))
{
}

TipArrowEffect::~TipArrowEffect() = default;

void TipArrowEffect::Animation(b2Vec2 from, b2Vec2 to)
{
    StopAll(actionManager.get());
    // The angle comes from the direction of travel: an arrow going straight down gets minus a
    // quarter turn.
    sprite->angle = std::atan2(to.y - from.y, to.x - from.x);
    endPoint = to;
    sprite->position = from;
    PointTween(actionManager.get(), sprite->position, from, to, 20.0f, 0.0f, this, 0, true);
    visible = true;
}

void TipArrowEffect::Draw(GameGraphic* graphic)
{
    if (!visible || graphic == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
    sprite->Draw(graphic);
    graphic->PopColor();
}
