/*
 * Fades and draws the big messages over a space-ship map. Each message starts its fade-in when it
 * is built, on its own action manager, and the shared fade moves nothing but the colour's alpha,
 * since the flight does the travelling. The end of a fade-out reaches the message through
 * DidFinishAction and makes it inactive. The list's Update deletes such messages, and also those
 * the view has left behind.
 */
#include "scene/SpaceMessage.h"

#include "app/graphics/GameSprite.h"
#include "app/ui/BlinkEffect.h"
#include "app/ui/GameActionManager.h"
#include "scene/MessageParts.h"

#include <utility>

namespace {

constexpr float kTextAlpha = 0.2f;
constexpr float kImageAlpha = 0.4f;
constexpr float kBlinkScale = 1.5f;

// Following the world's speed ties the fades to the flight: slow motion stretches them along with
// it.
ActionItemDef WorldLinear(float from, float to, float duration, float delay)
{
    ActionItemDef def;
    def.startValue = from;
    def.endValue = to;
    def.duration = duration;
    def.delay = delay;
    def.followSpeed = true;
    return def;
}

}  // namespace

void SpaceMessageFade::FadeIn(GameActionManager* actions, ActionItemDelegate* owner, float& alpha, float to)
{
    fadeInAction = actions->AddAction(alpha, WorldLinear(0.0f, to, kFadeInTime, 0.0f), owner);
}

// Both tweens are stopped first, so a second call replaces an earlier fade-out, even one still
// waiting for its delay, and only one tween writes the alpha.
void SpaceMessageFade::FadeOut(GameActionManager* actions, ActionItemDelegate* owner, float& alpha, float delay)
{
    actions->StopAction(fadeInAction);
    fadeInAction = 0;
    actions->StopAction(fadeOutAction);
    const float from = alpha;
    fadeOutAction = actions->AddAction(alpha, WorldLinear(from, 0.0f, kFadeOutTime, delay), owner);
    // Holds the message at its present strength during the delay. Called when the fade-in has
    // reached 0.4, it stays at 0.4 and then goes down to 0.
    alpha = from;
}

bool SpaceMessageFade::Finished(int id)
{
    // A cleared fade-out id is 0 as well, so an id of 0 must not count as its end.
    if (id == 0)
        return false;
    if (id == fadeInAction)
        fadeInAction = 0;
    if (id != fadeOutAction)
        return false;
    fadeOutAction = 0;
    return true;
}

SpaceMessageText::SpaceMessageText(char const* words, float size, GameColor colour, b2Vec2 const& at)
    : textSize(size), position(at), text(words != nullptr ? words : ""), color(colour)
{
    actionManager = std::make_unique<GameActionManager>();
    // The target is the parameter's alpha, because the member's own alpha is the value being moved
    // up from 0.
    fade.FadeIn(actionManager.get(), this, color.a, colour.a);
}

SpaceMessageText::~SpaceMessageText() = default;

void SpaceMessageText::Fade(float delay) { fade.FadeOut(actionManager.get(), this, color.a, delay); }

void SpaceMessageText::DidFinishAction(int id)
{
    if (fade.Finished(id))
        isActive = false;
}

void SpaceMessageText::Draw(GameGraphic* graphic)
{
    if (!isActive || graphic == nullptr)
        return;
    // GetTop and GetBottom depend on this height. Until the first draw it is 0 and both return the
    // centre.
    textHeight = MessageParts::DrawText(graphic, text, textSize, position, color, kTextAlpha);
}

SpaceMessageImage::SpaceMessageImage(std::unique_ptr<GameSprite> sprite, GameColor colour) : color(colour)
{
    actionManager = std::make_unique<GameActionManager>();
    actionManager->runWhilePaused = true;
    blinkEffect = std::make_unique<BlinkEffect>(std::move(sprite), kBlinkScale);
    blinkEffect->StartBlink();
    fade.FadeIn(actionManager.get(), this, color.a, 1.0f);
}

SpaceMessageImage::~SpaceMessageImage() = default;

// Needs no sprite, as only the colour's alpha moves.
void SpaceMessageImage::Fade(float delay) { fade.FadeOut(actionManager.get(), this, color.a, delay); }

float SpaceMessageImage::GetTop() { return MessageParts::PictureTop(blinkEffect.get()); }

float SpaceMessageImage::GetBottom() { return MessageParts::PictureBottom(blinkEffect.get()); }

b2Vec2 SpaceMessageImage::GetPosition() { return MessageParts::PicturePosition(blinkEffect.get()); }

void SpaceMessageImage::DidFinishAction(int id)
{
    if (fade.Finished(id))
        isActive = false;
}

void SpaceMessageImage::Draw(GameGraphic* graphic)
{
    if (!isActive || graphic == nullptr)
        return;
    MessageParts::DrawPicture(graphic, blinkEffect.get(), color, kImageAlpha);
}

SpaceMessages::~SpaceMessages() = default;

void SpaceMessages::Update(float bottom)
{
    for (size_t i = items.size(); i-- > 0;) {
        SpaceMessage* message = items[i].get();
        if (message != nullptr)
            message->Update();
        // The null test comes first because the others call the message. A text at y 20 with
        // height 4 has its top at 22 and goes once `bottom` is above 22. Erasing from the back
        // leaves the indices still to be visited unchanged.
        if (message == nullptr || !message->IsActive() || message->GetTop() < bottom) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}
