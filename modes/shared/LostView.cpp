/*
 * Offers the player a revive after the watched fighter dies. Update notices the death and starts
 * the fade-in, then polls the button; a click pays with gems, costs nothing or asks for a video,
 * and Hide starts the fade-out. DidFinishAction ends each fade, and the end of the fade-out takes
 * a life and tells the delegate to revive. isShown covers the time from the death to the end of
 * the fade-out, while showActionId and hideActionId are nonzero only during a fade and its delay.
 */
#include "modes/shared/LostView.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/graphics/TextFont.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "widgets/HudSupport.h"
#include "widgets/GemBag.h"

#include <cstdio>
#include <memory>

namespace {

constexpr float kButtonSize = 12.0f;
constexpr float kFadeTime = 30.0f;   // frame units
constexpr float kShowDelay = 60.0f;  // the fighter's fall is seen first
constexpr float kHideDelay = 15.0f;
// More hearts than this are not drawn at all; ten already span 39 units, 3 for each and 1 between.
constexpr int kMostHearts = 10;
constexpr float kTitleHeight = 6.0f;
// How far a price stays inside the price tag's right end.
constexpr float kTagEndRoom = 0.6f;
// The gem wallet shown with a gem price: its centre under the top edge, and half the height of
// its free button.
constexpr float kWalletDrop = 10.0f;
constexpr float kWalletHalfHeight = 4.0f;

GameNotification* Notifications() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->notification : nullptr; }

}  // namespace

LostView::LostView(LostViewDelegate* owner, Ragdoll* watched)
    : delegate(owner),
      actionManager(std::make_unique<GameActionManager>()),
      ragdoll(watched),
      lifeSprite(WidgetSupport::MakeSprite("game_images/menu/life")),
      priceTagSprite(WidgetSupport::MakeSprite("game_images/menu/gem/price_tag")),
      gemSprite(WidgetSupport::MakeSprite("game_images/gem/gem"))
{
    actionManager->runWhilePaused = true;
    InitMenuButton();
    if (GameNotification* centre = Notifications())
        centre->AddObserver(this, NOTIFICATION_REWARD_TAKEN);
}

LostView::~LostView()
{
    if (GameNotification* centre = Notifications())
        centre->RemoveAllObservers(this);
    // Told even when the view was never shown or has already been hidden, so the delegate has to
    // outlive the view and bear a repeated call.
    if (delegate != nullptr)
        delegate->LostViewDidHide();
}

void LostView::InitMenuButton()
{
    reviveButton.reset(hud::MakeButton("game_images/menu/btn_revenge", this, b2Vec2(0.0f, 0.0f), kButtonSize));
    hud::FitWidth(priceTagSprite.get(), 8.0f);
    priceTagSprite->position.Set(-1.0f, -kButtonSize / 2.0f - 2.0f);
}

void LostView::SetCost(int price)
{
    // A negative price means a video, 0 is free, and a positive one is paid in gems.
    cost = price;
    // The old button lives until its place and size are copied. As Hide calls LostViewDidHide from
    // within a click, SetCost must not be called from there: it would delete the button still
    // being polled.
    std::unique_ptr<GameButton> old = std::move(reviveButton);
    reviveButton.reset(hud::MakeButton(price < 0 ? "game_images/menu/btn_revenge" : "game_images/net/btn_revive", this,
                                   b2Vec2(0.0f, 0.0f), kButtonSize));
    if (old != nullptr && old->sprite != nullptr && reviveButton->sprite != nullptr) {
        reviveButton->sprite->position = old->sprite->position;
        reviveButton->sprite->size = old->sprite->size;
    }
}

void LostView::Update(GameInput* input)
{
    if (!isShown) {
        RDBone* body = ragdoll != nullptr ? ragdoll->GetBone() : nullptr;
        if (body == nullptr)
            return;
        if (body->Health() > 0.0f) {
            waitsForRevival = false;
            return;
        }
        // After a revive was granted the health may still be 0 for a while; without this the offer
        // would open again at once.
        if (waitsForRevival)
            return;
        // Cleared at once, as Draw already shows the view during the delay before the tween.
        fadeValue = 0.0f;
        isShown = true;
        showActionId = hud::Tween(actionManager.get(), fadeValue, 0.0f, 1.0f, kFadeTime, kShowDelay, this);
        if (delegate != nullptr)
            delegate->LostViewDidShow();
        return;
    }
    // With no life left only the title stays up, and during either fade no click is taken.
    if (lifeCount < 1 || showActionId != 0 || hideActionId != 0)
        return;
    hud::ScreenSpace screen;
    hud::PollButton(reviveButton.get(), input);
    // A gem price shows the wallet, whose free button offers gems for a video.
    if (cost >= 1 && GEM_BAG != nullptr)
        hud::PollButton(GEM_BAG->freeButton.get(), input);
    // The fighter below never sees a touch that lands on the offer.
    if (input != nullptr && input->fingers[0].state == 1)
        input->fingers[0].state = 0;
}

void LostView::Hide()
{
    // A second call during the fade-out would start another tween on the same value and put off
    // the revive.
    if (!isShown || hideActionId != 0)
        return;
    // A reward can arrive while the offer is still fading in; both tweens would then write
    // fadeValue.
    if (showActionId != 0) {
        actionManager->StopAction(showActionId);
        showActionId = 0;
    }
    hideActionId = hud::Tween(actionManager.get(), fadeValue, 1.0f, 0.0f, kFadeTime, kHideDelay, this);
    // Told as the fade-out starts; DidRevive follows 15 + 30 = 45 frame units later.
    if (delegate != nullptr)
        delegate->LostViewDidHide();
}

void LostView::ButtonClickEventHandler(void* button)
{
    if (button != reviveButton.get())
        return;
    // Nothing is taken here: the offer stays until NOTIFICATION_REWARD_TAKEN arrives and hides it.
    if (cost < 0) {
        if (GameNotification* centre = Notifications())
            centre->PostNotification(NOTIFICATION_WATCH_VIDEO, nullptr);
        return;
    }
    // Without a wallet only a free revive can be paid.
    const bool paid = GEM_BAG != nullptr ? GEM_BAG->Pay(cost) : cost <= 0;
    if (!paid)
        return;
    // Pay changes the count only in memory, so it is written out here.
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->setting != nullptr)
        GAME_CONTEXT->setting->Save("setting.dat");
    Hide();
}

void LostView::NotificationCallback(int id, void* /*data*/)
{
    if (id == NOTIFICATION_REWARD_TAKEN)
        Hide();
}

void LostView::DidFinishAction(int actionId)
{
    // 0 stands for no running fade, so it would match an idle showActionId.
    if (actionId == 0)
        return;
    if (actionId == showActionId) {
        showActionId = 0;
    } else if (actionId == hideActionId) {
        hideActionId = 0;
        // The state is settled before DidRevive, so the delegate finds the view closed and may
        // call SetCost for the next offer.
        isShown = false;
        lifeCount -= 1;
        waitsForRevival = true;
        if (delegate != nullptr)
            delegate->DidRevive();
    }
}

void LostView::Draw(GameGraphic* graphic)
{
    if (!isShown || graphic == nullptr || reviveButton->sprite == nullptr)
        return;
    hud::ScreenSpace screen;
    // The caller's opacity, read before the colour is changed, so that the view fades along with
    // it.
    const float a = graphic->color.a;
    const b2Vec2 button = reviveButton->sprite->position;
    const float buttonHeight = reviveButton->sprite->size.y;
    const bool hasLife = lifeCount >= 1;

    graphic->PushColor();
    graphic->text.SetFont("comic_sans.ttf");
    graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, fadeValue * a * 0.3f));
    graphic->text.SetFontSize(kTitleHeight);
    // The title's lower edge: 7 with the button centred, 1 above its top, or the button's middle
    // when no life is left.
    float titleY = button.y + (hasLife ? buttonHeight / 2.0f + 1.0f : 0.0f);
    // On a short screen the wallet would cover the title: the title goes over the wallet
    // when there is room for it there.
    const bool wallet = hasLife && cost >= 1 && GEM_BAG != nullptr;
    const float walletY = WORLD_HEIGHT / 2.0f - kWalletDrop;
    // The title's top at 7 + 6 = 13 passes the wallet's lower edge, half the height less 14, on a
    // screen under 54 units tall. Above the wallet it just fits, since 4 + 6 equals the drop of
    // 10; with a larger kTitleHeight alone it would no longer be moved.
    if (wallet && titleY + kTitleHeight > walletY - kWalletHalfHeight &&
        walletY + kWalletHalfHeight + kTitleHeight <= WORLD_HEIGHT / 2.0f)
        titleY = walletY + kWalletHalfHeight;
    graphic->DrawString("GAME OVER", b2Vec2(button.x, titleY), 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_BOTTOM,
                        false, false, false);

    const float a2 = fadeValue * a;
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a2));
    if (hasLife) {
        reviveButton->Draw(graphic);
        priceTagSprite->Draw(graphic);
        const b2Vec2 p(priceTagSprite->position.x - 2.48f, priceTagSprite->position.y - 0.72f);
        if (cost >= 1) {
            graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.9f * a2));
            graphic->text.SetFontSize(1.6f);
            graphic->DrawString("cost ", p, 0.0f, TEXT_HALIGNMENT_LEFT, TEXT_VALIGNMENT_BOTTOM, false, false, false);
            const TextFont* font = graphic->text.currentFont;
            // Read right after the draw, as the next string replaces it; the number is placed by
            // this width and the gem by w2.
            const float w1 = font != nullptr ? font->lastSize.x : 0.0f;
            char number[16];
            std::snprintf(number, sizeof(number), "%d", cost);
            graphic->SetColor(GameColor(0.0f, 0.7f, 0.0f, 0.9f * a2));
            graphic->text.SetFontSize(2.0f);
            const b2Vec2 at(p.x + w1 + 0.16f, p.y - 0.08f);
            graphic->DrawString(number, at, 0.0f, TEXT_HALIGNMENT_LEFT, TEXT_VALIGNMENT_BOTTOM, false, false, false);
            const float w2 = font != nullptr ? font->lastSize.x : 0.0f;
            hud::FitWidth(gemSprite.get(), 2.8f);
            gemSprite->angle = -0.3f;
            gemSprite->position.Set(at.x + w2 + 0.16f + 1.4f, at.y + gemSprite->size.y / 2.0f);
            graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a2));
            gemSprite->Draw(graphic);
        } else {
            graphic->SetColor(GameColor(0.0f, 0.7f, 0.0f, 0.9f * a2));
            // Inside the tag, short of its rounded right end.
            const float tagRight = priceTagSprite->position.x + priceTagSprite->size.x / 2.0f - kTagEndRoom;
            hud::DrawTextWithin(graphic, cost == 0 ? "free" : "watch video", p, 1.76f, tagRight);
        }
        if (lifeCount <= kMostHearts) {
            // The fade counts twice on the hearts, so they come last and go first.
            graphic->SetColor(GameColor(1.0f, 0.25f, 0.25f, fadeValue * a2));
            hud::FitWidth(lifeSprite.get(), 3.0f);
            const float h = lifeSprite->size.y;
            const float y = priceTagSprite->position.y - priceTagSprite->size.y / 2.0f - h / 2.0f - 1.0f;
            // Centres the row on the button: three hearts take 3 * 3 + 2 = 11, so with the button
            // at 0 the first centre is at -5.5 + 1.5 = -4, then 0 and 4.
            float x = button.x - (3.0f * lifeCount + (lifeCount - 1)) / 2.0f + 1.5f;
            for (int i = 0; i < lifeCount; ++i, x += 4.0f) {
                lifeSprite->position.Set(x, y);
                lifeSprite->Draw(graphic);
            }
        }
        if (wallet) {
            graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a2));
            GEM_BAG->Draw(graphic, b2Vec2(0.0f, walletY), 3.2f);
        }
    }
    graphic->PopColor();
}
