#include "scene/SpaceMessage.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/graphics/TextFont.h"
#include "app/ui/BlinkEffect.h"
#include "app/ui/GameActionManager.h"

namespace {

const char* const kFont = "comic_sans.ttf";
constexpr float kTextAlpha = 0.2f;
constexpr float kImageAlpha = 0.4f;
constexpr float kBlinkScale = 1.5f;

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

void SpaceMessageFade::FadeOut(GameActionManager* actions, ActionItemDelegate* owner, float& alpha, float delay)
{
    actions->StopAction(fadeInAction);
    fadeInAction = 0;
    actions->StopAction(fadeOutAction);
    const float from = alpha;
    fadeOutAction = actions->AddAction(alpha, WorldLinear(from, 0.0f, kFadeOutTime, delay), owner);
    alpha = from;
}

SpaceMessageText::SpaceMessageText(char const* words, float size, GameColor colour, b2Vec2 const& at)
    : textSize(size), position(at), text(words != nullptr ? words : ""), color(colour)
{
    actionManager = new GameActionManager();
    fade.FadeIn(actionManager, this, color.a, colour.a);
}

SpaceMessageText::~SpaceMessageText() { delete actionManager; }

void SpaceMessageText::Fade(float delay) { fade.FadeOut(actionManager, this, color.a, delay); }

void SpaceMessageText::DidFinishAction(int id)
{
    if (id != 0 && id == fade.fadeOutAction) {
        fade.fadeOutAction = 0;
        isActive = false;
    } else if (id != 0 && id == fade.fadeInAction) {
        fade.fadeInAction = 0;
    }
}

void SpaceMessageText::Draw(GameGraphic* graphic)
{
    if (!isActive || graphic == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(color.r, color.g, color.b, color.a * kTextAlpha));
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(textSize);
    graphic->DrawString(text.c_str(), position, 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, true, false,
                        true);
    TextFont* font = graphic->text.currentFont;
    if (font != nullptr && font->lastLabel != nullptr)
        textHeight = font->lastSize.y;
    graphic->PopColor();
}

SpaceMessageImage::SpaceMessageImage(GameSprite* sprite, GameColor colour) : color(colour)
{
    actionManager = new GameActionManager();
    actionManager->runWhilePaused = true;
    blinkEffect = new BlinkEffect(sprite, kBlinkScale);
    blinkEffect->StartBlink();
    fade.FadeIn(actionManager, this, color.a, 1.0f);
}

SpaceMessageImage::~SpaceMessageImage()
{
    delete actionManager;
    delete blinkEffect;
}

void SpaceMessageImage::Fade(float delay) { fade.FadeOut(actionManager, this, color.a, delay); }

float SpaceMessageImage::GetTop()
{
    GameSprite* sprite = blinkEffect->sprite;
    return sprite != nullptr ? sprite->position.y + 0.5f * sprite->size.y : 0.0f;
}

float SpaceMessageImage::GetBottom()
{
    GameSprite* sprite = blinkEffect->sprite;
    return sprite != nullptr ? sprite->position.y - 0.5f * sprite->size.y : 0.0f;
}

b2Vec2 SpaceMessageImage::GetPosition()
{
    GameSprite* sprite = blinkEffect->sprite;
    return sprite != nullptr ? sprite->position : b2Vec2(0.0f, 0.0f);
}

void SpaceMessageImage::DidFinishAction(int id)
{
    if (id != 0 && id == fade.fadeOutAction) {
        fade.fadeOutAction = 0;
        isActive = false;
    } else if (id != 0 && id == fade.fadeInAction) {
        fade.fadeInAction = 0;
    }
}

void SpaceMessageImage::Draw(GameGraphic* graphic)
{
    if (!isActive || graphic == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(color.r, color.g, color.b, color.a * kImageAlpha));
    blinkEffect->Draw(graphic, false);
    graphic->PopColor();
}

SpaceMessages::~SpaceMessages()
{
    for (SpaceMessage* message : items)
        delete message;
}

void SpaceMessages::Update(float bottom)
{
    for (size_t i = items.size(); i-- > 0;) {
        SpaceMessage* message = items[i];
        if (message != nullptr)
            message->Update();
        if (message == nullptr || !message->IsActive() || message->GetTop() < bottom) {
            delete message;
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}
