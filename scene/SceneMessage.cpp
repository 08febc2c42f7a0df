/*
 * Moves and draws the big messages over a scenery map. A message's constructor makes its own
 * action manager and hands its y and alpha to the shared motion, which schedules the rise and fade
 * tweens on them. Ended tweens come back through DidFinishAction, and only the end of the fade-out
 * makes the message inactive. The list's Update then deletes it. Drawing reads the moving values
 * and leaves them alone, so the two sides meet only in y, alpha and the active flag.
 */
#include "scene/SceneMessage.h"

#include "app/graphics/GameSprite.h"
#include "app/ui/BlinkEffect.h"
#include "app/ui/GameActionManager.h"
#include "scene/MessageParts.h"

#include <algorithm>
#include <utility>

namespace {

// Share of the colour's alpha a text and a picture are drawn at.
constexpr float kTextAlpha = 0.3f;
// Over the pause darkening a text is this much of the way to white, at this share of its alpha.
constexpr float kDarkeningLift = 0.7f;
constexpr float kDarkeningAlpha = 0.6f;
constexpr float kImageAlpha = 0.4f;
constexpr float kBlinkScale = 1.5f;

// The messages' ease-out of the fourth power, in plain frame time.
ActionItemDef EaseOut(float from, float to, float delay)
{
    ActionItemDef def;
    def.curve = 1;
    def.power = 2;
    def.startValue = from;
    def.endValue = to;
    def.duration = SceneMessageMotion::kShowTime;
    def.delay = delay;
    return def;
}

}  // namespace

// The leave is timed backwards from the end of the showing. With delay 10 and duration 200 it
// starts at 10 + 200 - 60 = 150 and ends at 210. The way in takes 60 frames from the delay, so a
// duration under 120 lets the two pairs of tweens overlap on the same y and alpha.
void SceneMessageMotion::Show(GameActionManager* actions, ActionItemDelegate* owner, float& y, float& alpha,
                              float delay, float duration)
{
    // Both must be read before the first AddAction, which already overwrites them. With y at 5 the
    // message rises from 3 to 5 and later from 5 to 8.
    const float y0 = y;
    const float a0 = alpha;
    const float leave = delay + duration - kShowTime;
    riseInAction = actions->AddAction(y, EaseOut(y0 - kRiseIn, y0, delay), owner);
    fadeInAction = actions->AddAction(alpha, EaseOut(0.0f, a0, delay), owner);
    riseOutAction = actions->AddAction(y, EaseOut(y0, y0 + kRiseOut, leave), owner);
    fadeOutAction = actions->AddAction(alpha, EaseOut(a0, 0.0f, leave), owner);
    // Each tween wrote its start value at once; the message waits below, unseen.
    y = y0 - kRiseIn;
    alpha = 0.0f;
}

// Works at any moment of the showing. Halfway through the fade-in it leaves from the half-reached
// height and alpha, without first jumping to the full ones.
void SceneMessageMotion::Fade(GameActionManager* actions, ActionItemDelegate* owner, float& y, float& alpha,
                              float delay)
{
    // The old tweens have to stop before y and alpha are read, or they would go on writing to the
    // same two values against the new pair.
    for (int* id : {&riseInAction, &fadeInAction, &riseOutAction, &fadeOutAction}) {
        actions->StopAction(*id);
        *id = 0;
    }
    const float y0 = y;
    const float a0 = alpha;
    riseOutAction = actions->AddAction(y, EaseOut(y0, y0 + kRiseOut, delay), owner);
    fadeOutAction = actions->AddAction(alpha, EaseOut(a0, 0.0f, delay), owner);
    // A delayed leave keeps the message where it is until it starts.
    y = y0;
    alpha = a0;
}

// Touches only the way out, so a message still rising in finishes that and then rests. The cleared
// fade-out id is also what IsKeepShowing tests.
void SceneMessageMotion::KeepShowing(GameActionManager* actions)
{
    actions->StopAction(riseOutAction);
    actions->StopAction(fadeOutAction);
    riseOutAction = 0;
    fadeOutAction = 0;
}

bool SceneMessageMotion::Finished(int id)
{
    // Zero marks a tween that is not scheduled. Without this test an id of 0 would match the
    // cleared fade-out of a message told to keep showing and end it.
    if (id == 0)
        return false;
    if (id == fadeOutAction) {
        fadeOutAction = 0;
        return true;
    }
    // An ended tween's id is forgotten, so a later Fade does not ask the manager to stop an action
    // that is already over.
    for (int* own : {&riseInAction, &fadeInAction, &riseOutAction}) {
        if (*own == id)
            *own = 0;
    }
    return false;
}

// Null words become an empty text. Position and colour must be set before Show runs, because it
// takes the given y as the resting height and the given alpha as the full strength.
SceneMessageText::SceneMessageText(char const* words, float size, GameColor colour, b2Vec2 const& at, float delay,
                                   float duration)
    : textSize(size), position(at), text(words != nullptr ? words : ""), color(colour)
{
    actionManager = std::make_unique<GameActionManager>();
    Show(delay, duration);
}

// Defined here because the header only declares GameActionManager, and deleting it through the
// unique_ptr needs the full type.
SceneMessageText::~SceneMessageText() = default;

void SceneMessageText::Show(float delay, float duration)
{
    motion.Show(actionManager.get(), this, position.y, color.a, delay, duration);
}

void SceneMessageText::Fade(float delay) { motion.Fade(actionManager.get(), this, position.y, color.a, delay); }

void SceneMessageText::KeepShowing() { motion.KeepShowing(actionManager.get()); }

void SceneMessageText::DidFinishAction(int id)
{
    if (motion.Finished(id))
        isActive = false;
}

void SceneMessageText::Draw(GameGraphic* graphic)
{
    if (!isActive || graphic == nullptr)
        return;
    // The share is scaled by what a menu leaves uncovered: at 0.5 the text is drawn at 0.15 of its
    // alpha.
    const float height = MessageParts::DrawText(graphic, text, textSize, position, color, kTextAlpha * uncovered);
    // Kept from the first draw: the rise does not change it.
    if (textHeight == 0.0f)
        textHeight = height;
}

void SceneMessageText::DrawOverDarkening(GameGraphic* graphic, float level)
{
    if (!isActive || graphic == nullptr || level <= 0.0f)
        return;
    const float clamped = std::min(level, 1.0f);
    // Each channel covers 0.7 of its distance to white: 0.2 becomes 0.2 + 0.8 * 0.7 = 0.76, while
    // 1 stays 1. The level goes into the alpha, so the lifted text appears in step with the
    // darkening and still follows the message's own fade.
    auto lift = [](float c) { return c + (1.0f - c) * kDarkeningLift; };
    const GameColor lifted(lift(color.r), lift(color.g), lift(color.b), color.a * clamped);
    MessageParts::DrawText(graphic, text, textSize, position, lifted, kDarkeningAlpha);
}

SceneMessageImage::SceneMessageImage(std::unique_ptr<GameSprite> sprite, GameColor colour, float delay, float duration)
    : color(colour)
{
    actionManager = std::make_unique<GameActionManager>();
    actionManager->runWhilePaused = true;
    // The blink effect has to exist before Show, which moves the y of the sprite held inside it.
    blinkEffect = std::make_unique<BlinkEffect>(std::move(sprite), kBlinkScale);
    Show(delay, duration);
}

SceneMessageImage::~SceneMessageImage() = default;

void SceneMessageImage::Show(float delay, float duration)
{
    // The sprite's y is what the motion moves, so without a sprite nothing is scheduled and the
    // message stays active until Fade.
    if (blinkEffect->sprite == nullptr)
        return;
    motion.Show(actionManager.get(), this, blinkEffect->sprite->position.y, color.a, delay, duration);
}

void SceneMessageImage::Fade(float delay)
{
    // No tween can run here to report an end, so the message is ended at once, whatever the delay.
    if (blinkEffect->sprite == nullptr) {
        isActive = false;
        return;
    }
    motion.Fade(actionManager.get(), this, blinkEffect->sprite->position.y, color.a, delay);
}

void SceneMessageImage::Blink() { blinkEffect->StartBlink(); }

void SceneMessageImage::KeepShowing() { motion.KeepShowing(actionManager.get()); }

float SceneMessageImage::GetTop() { return MessageParts::PictureTop(blinkEffect.get()); }

float SceneMessageImage::GetBottom() { return MessageParts::PictureBottom(blinkEffect.get()); }

b2Vec2 SceneMessageImage::GetPosition() { return MessageParts::PicturePosition(blinkEffect.get()); }

void SceneMessageImage::DidFinishAction(int id)
{
    if (motion.Finished(id))
        isActive = false;
}

void SceneMessageImage::Draw(GameGraphic* graphic)
{
    if (!isActive || graphic == nullptr)
        return;
    MessageParts::DrawPicture(graphic, blinkEffect.get(), color, kImageAlpha * uncovered);
}

SceneMessages::~SceneMessages() = default;

void SceneMessages::Update()
{
    // Going from the back, an erase shifts only items that were already visited, so none is
    // skipped.
    for (size_t i = items.size(); i-- > 0;) {
        SceneMessage* message = items[i].get();
        if (message != nullptr)
            message->Update();
        if (message == nullptr || !message->IsActive()) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}
