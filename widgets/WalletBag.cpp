/*
 * Shows a saved balance in a rounded box with an icon and a free button, takes payments from it
 * and adds rewards to it. The balance is reached through a pointer to a Setting member, so one
 * class serves several currencies. A payment that falls short starts three tweens on the free
 * button's sprite, which end with the height tween, a click or a rising opacity. Draw records the
 * position and text size first, because the box and the balance row read them, and the row
 * measures the text for the next frame's box.
 */
#include "widgets/WalletBag.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/graphics/TextFont.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/ToastMessage.h"
#include "app/ui/WidgetSupport.h"

#include <memory>
#include <string>

namespace {

constexpr float kSwingAngle = -0.2618f;  // radians, 15 degrees toward the balance
constexpr float kSwellFactor = 1.25f;
// One swell goes out and back, 2 x 20 frame units, so three of them make the signal's 120.
constexpr int kSwells = 3;
constexpr float kBoxHeight = 8.0f;
constexpr float kCornerSize = 4.0f;
constexpr float kButtonDrop = 1.1f;  // the free button sits a little below the text line

Setting* SaveData() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr; }

void Play(char const* sound)
{
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->PlaySound(sound, 1.0f, false);
}

void Toast(char const* text, float size, float displayTime)
{
    if (TOAST_MESSAGE != nullptr)
        TOAST_MESSAGE->ShowMessage(text, size, b2Vec2(0.0f, 0.0f), displayTime, 0.0f, true);
}

// A linear there-and-back tween of `target` that follows the game speed.
int Swing(GameActionManager* manager, float& target, float to, float duration, int repeat, ActionItemDelegate* owner)
{
    ActionItemDef def;
    def.startValue = target;
    def.endValue = to;
    def.duration = duration;
    def.repeat = repeat;
    def.pingPong = true;
    def.followSpeed = true;
    return manager->AddAction(target, def, owner);
}

GameColor Faded(GameColor c, float alpha) { return GameColor(c.r, c.g, c.b, alpha); }

}  // namespace

// The text fields read the parameter, not look: look is declared last and so is not built yet when
// they are initialised.
WalletBag::WalletBag(WalletLook const& walletLook)
    : actionManager(std::make_unique<GameActionManager>()),
      icon(WidgetSupport::MakeSprite(walletLook.iconName)),
      freeButton(std::make_unique<GameButton>()),
      maskSprite(WidgetSupport::MakeSprite("game_images/mask")),
      cornerSprite(WidgetSupport::MakeSprite("game_images/round_corner")),
      textGap(walletLook.textGap),
      textWidth(walletLook.initialTextWidth),
      look(walletLook)
{
    actionManager->runWhilePaused = true;
    icon->size.Set(look.iconSize, look.iconSize);
    GameImage* image = nullptr;
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->imageManager != nullptr)
        image = GAME_CONTEXT->imageManager->FindImage(look.freeButtonName);
    if (image != nullptr)
        freeButton->InitWithImage(image, image, this);
    else
        freeButton->delegate = this;
    // Needs the sprite set up by InitWithImage, since the resting height comes from the picture's
    // natural size.
    RestFreeButton();
}

WalletBag::~WalletBag() = default;

int WalletBag::Balance() const
{
    Setting* setting = SaveData();
    // The member access binds tighter than the pointer-to-member operator, so look.balance is
    // picked first and then applied to the setting.
    return setting != nullptr ? setting->*look.balance : 0;
}

void WalletBag::RestFreeButton()
{
    GameSprite* sprite = freeButton->sprite;
    if (sprite == nullptr)
        return;
    sprite->angle = 0.0f;
    const b2Vec2 natural = sprite->naturalSize;
    // A 200 x 100 picture rests at 12 x 6; one without a natural width becomes a 12 x 12 square
    // instead of dividing by zero.
    const float height = natural.x > 0.0f ? kFreeButtonWidth * natural.y / natural.x : kFreeButtonWidth;
    sprite->size.Set(kFreeButtonWidth, height);
}

bool WalletBag::PayPrice(int price, char const* refusal)
{
    if (price < 0)
        return false;
    Setting* setting = SaveData();
    // A price equal to the balance is accepted and leaves 0. Without save data even a price of 0
    // takes the refusal path.
    if (setting != nullptr && setting->*look.balance >= price) {
        setting->*look.balance -= price;
        if (price > 0 || look.soundsOnFreePayment)
            Play(look.paySound);
        return true;
    }
    Toast(refusal, 4.0f, 120.0f);
    Play("blink2");
    StartSignal();
    return false;
}

void WalletBag::TakeReward()
{
    Setting* setting = SaveData();
    if (setting == nullptr)
        return;
    setting->*look.balance += look.reward;
    setting->Save("setting.dat");
    Play(look.paySound);
    Toast(look.rewardText, 6.0f, 180.0f);
}

void WalletBag::StartSignal()
{
    GameSprite* sprite = freeButton->sprite;
    // A second start would take the half-swollen size as its base and overwrite the running
    // tweens' numbers, leaving nothing to stop them by.
    if (IsSignalling() || sprite == nullptr)
        return;
    angleTween = Swing(actionManager.get(), sprite->angle, kSwingAngle, kSwingTime, 0, this);
    // From rest the width swells from 12 to 15 and back. Height uses the same factor and time, so
    // the picture keeps its proportions.
    widthTween = Swing(actionManager.get(), sprite->size.x, kSwellFactor * sprite->size.x, kSwellTime, kSwells, this);
    heightTween = Swing(actionManager.get(), sprite->size.y, kSwellFactor * sprite->size.y, kSwellTime, kSwells, this);
}

void WalletBag::StopSignal()
{
    if (!IsSignalling())
        return;
    actionManager->StopAction(angleTween);
    actionManager->StopAction(widthTween);
    actionManager->StopAction(heightTween);
    angleTween = 0;
    widthTween = 0;
    heightTween = 0;
    // The tweens may have been stopped at any point of a swing, so angle and size are set afresh.
    RestFreeButton();
}

void WalletBag::ButtonClickEventHandler(void* button)
{
    if (button != freeButton.get())
        return;
    StopSignal();
    RequestFree();
}

void WalletBag::DidFinishAction(int actionId)
{
    // heightTween is 0 while no signal runs, so an id of 0 must not count as a match.
    if (actionId != 0 && actionId == heightTween)
        StopSignal();
}

void WalletBag::Draw(GameGraphic* graphic, b2Vec2 at, float size)
{
    if (graphic == nullptr)
        return;
    const float opacity = graphic->color.a;
    // lastOpacity begins at 0, so a signal started before the first visible draw ends on that
    // draw.
    if (opacity > lastOpacity)
        StopSignal();
    lastOpacity = opacity;
    position = at;
    textSize = size;
    const float buttonWidth = freeButton->sprite != nullptr ? freeButton->sprite->size.x : 0.0f;
    // Uses the button's current width, so the box widens and narrows with the swelling button.
    const float width = textWidth + textGap + icon->size.x + buttonGap + buttonWidth;
    DrawBackground(graphic, width);
    DrawBalance(graphic, width);
}

void WalletBag::DrawBackground(GameGraphic* graphic, float width)
{
    const float x = position.x;
    const float y = position.y;
    const float half = kBoxHeight / 4.0f;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.15f * graphic->color.a));
    // The box is width + 5 wide; its straight middle leaves room for the corners' radius.
    maskSprite->size.Set(width - 3.0f, kBoxHeight / 2.0f);
    for (float dy : {half, -half}) {
        maskSprite->position.Set(x, y + dy);
        maskSprite->Draw(graphic);
    }
    // For a width of 27 the box is 32 wide: the strips reach 12 either side, and corners centred
    // at 14 cover 12 to 16.
    const float c = (width + 5.0f) / 2.0f - kCornerSize / 2.0f;
    struct Corner {
        float sx, sy;
        FlipEnum flip;
    };
    const Corner corners[] = {
        {1.0f, 1.0f, FLIP_NONE}, {1.0f, -1.0f, FLIP_VERTICAL}, {-1.0f, -1.0f, FLIP_BOTH}, {-1.0f, 1.0f, FLIP_HORIZONTAL}};
    cornerSprite->size.Set(kCornerSize, kCornerSize);
    for (Corner const& corner : corners) {
        cornerSprite->position.Set(x + corner.sx * c, y + corner.sy * half);
        cornerSprite->flip = corner.flip;
        cornerSprite->Draw(graphic);
    }
    graphic->PopColor();
}

void WalletBag::DrawBalance(GameGraphic* graphic, float width)
{
    const float opacity = graphic->color.a;
    graphic->PushColor();
    graphic->SetColor(Faded(look.textColor, 0.75f * opacity));
    graphic->text.SetFont("comic_sans.ttf");
    graphic->text.SetFontSize(textSize);
    const std::string balance = std::to_string(Balance());
    // The row is centred as a whole. With text 6, gap 1, icon 4, button gap 0.3 and button 12, the
    // width is 23.3, the text sits at -8.65, the icon at -2.65 and the button at 5.65, ending at
    // 11.65.
    const float textX = position.x - width / 2.0f + textWidth / 2.0f;
    graphic->DrawString(balance.c_str(), b2Vec2(textX, position.y), 0.0f, TEXT_HALIGNMENT_CENTER,
                        TEXT_VALIGNMENT_CENTER, false, false, false);
    // Known only after drawing: the icon and button below already use the new width, while the box
    // and the text's centre used the former one.
    if (TextFont const* font = graphic->text.currentFont)
        textWidth = font->lastSize.x;

    const float iconX = textX + textWidth / 2.0f + textGap + icon->size.x / 2.0f;
    graphic->SetColor(Faded(look.iconColor, 0.75f * opacity));
    icon->position.Set(iconX, position.y);
    icon->Draw(graphic);

    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, opacity));
    if (GameSprite* sprite = freeButton->sprite) {
        // Adding half the current width pins the button's left edge, so a swell grows to the right
        // and never over the icon.
        sprite->position.Set(iconX + icon->size.x / 2.0f + buttonGap + sprite->size.x / 2.0f,
                             position.y - kButtonDrop);
    }
    freeButton->Draw(graphic);
    graphic->PopColor();
}
