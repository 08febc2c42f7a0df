/*
 * Runs the row of gem cards: it picks and prices them from an offer, lays them out, fades or
 * slides them, and turns taps into purchases. The cards are made once and kept in the catalogue;
 * the shown list merely points into it and is rebuilt by SetGems. Tweens change the opacity and
 * the slide offset, and their numbers double as "busy" flags that hold back input until
 * DidFinishAction clears them. A tapped card calls DidSelectGem, which settles the price and
 * passes the choice to the delegate.
 */
#include "screens/wallets/GemMenu.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "screens/MenuActionDelegate.h"
#include "widgets/GemBag.h"
#include "widgets/HudSupport.h"
#include "widgets/MenuView.h"

namespace {

// The order the cards are made in; the offer decides the order they are shown in.
const GemType kCatalogueOrder[] = {
    GEM_SKIP,        GEM_LEVEL_UP,     GEM_MORE_SUPPLY,   GEM_SNIPER,      GEM_SPEED,    GEM_CUSTOM,
    GEM_MORE_KISPOT, GEM_MORE_BARRIER, GEM_HEALTH_POTION, GEM_MANA_POTION, GEM_X2_SCORE,
};
constexpr float kIconWidth = 11.5f;
constexpr float kCardGap = 9.0f;      // between two icons of the row
constexpr float kCardStep = 20.5f;    // from one card's centre to the next
constexpr float kCardDrop = 4.0f;     // each card stands this much lower than the one before
constexpr float kWalletTextSize = 3.2f;

}  // namespace

GemMenu::GemMenu(MenuActionDelegate* delegate) : delegate(delegate)
{
    actionManager = new GameActionManager();
    actionManager->runWhilePaused = true;
    for (GemType type : kCatalogueOrder)
        catalogue.push_back(new GemItem(type, this));
}

GemMenu::~GemMenu()
{
    // The action manager goes first, while the values its tweens write to still exist. The shown
    // list needs no deleting, since its cards belong to the catalogue.
    delete actionManager;
    for (GemItem* card : catalogue)
        delete card;
}

GemItem* GemMenu::Card(int type) const
{
    for (GemItem* card : catalogue)
        if (card->type == type)
            return card;
    return nullptr;
}

void GemMenu::SetGems(std::vector<GemInfo> const& offer)
{
    // Drops pointers, not cards. A card left out of the new offer keeps its old cost until it is
    // offered again.
    shown.clear();
    gemCounterWanted = false;
    for (GemInfo const& entry : offer) {
        GemItem* card = Card(entry.type);
        if (card == nullptr)
            continue;
        card->cost = entry.cost;
        shown.push_back(card);
        // Counted for accepted entries alone, so an unknown type with a price does not bring up
        // the wallet. Costs of 0, -1 and 20 do.
        gemCounterWanted = gemCounterWanted || entry.cost > 0;
    }
    // Positions depend on how many cards are shown, so the layout has to follow the complete list.
    UpdatePoistion();
}

void GemMenu::UpdatePoistion()
{
    const float n = static_cast<float>(shown.size());
    const float u = kIconWidth / 13.0f;
    for (size_t i = 0; i < shown.size(); ++i) {
        GemItem* card = shown[i];
        // The step of 20.5 is the icon's 11.5 plus the gap of 9, and the three constants must
        // change together. Three cards get x = -20.5, 0 and 20.5, and y = 4, 0 and -4.
        const float x = kIconWidth * 0.5f - (kIconWidth * n + kCardGap * (n - 1.0f)) * 0.5f + kCardStep * i;
        const float y = 2.0f * (n - 1.0f) - kCardDrop * i;
        hud::FitWidth(card->icon, kIconWidth);
        // Read after FitWidth, because the frame's height is built on the fitted icon's.
        const float h = card->icon->size.y;
        card->icon->position.Set(x, y + 2.0f * u);
        const b2Vec2 frameSize(kIconWidth + 7.0f * u, h + 5.0f * u);
        card->frame->size = frameSize;
        card->frame->position.Set(x, y);
        card->decoration->size = frameSize;
        card->decoration->position.Set(x, y);
        // The tag hangs below the frame, its right edge on the card's centre line.
        hud::FitWidth(card->priceTag, frameSize.x * 0.5f);
        const b2Vec2 tag = card->priceTag->size;
        card->priceTag->position.Set(x - tag.x * 0.5f, y - frameSize.y * 0.5f - 2.0f * u);
        const float top = y + frameSize.y * 0.5f;
        const float bottom = card->priceTag->position.y - tag.y * 0.5f;
        // The touch area reaches from the top of the frame to the bottom of the tag, so a tap on
        // the price counts too.
        card->hitButton->sprite->size.Set(frameSize.x, top - bottom);
        card->hitButton->sprite->position.Set(x, (top + bottom) * 0.5f);
    }
}

void GemMenu::StopFades()
{
    actionManager->StopAction(showTween);
    actionManager->StopAction(hideTween);
    // A number left standing would keep Update ignoring input.
    showTween = hideTween = 0;
}

void GemMenu::Show()
{
    // A hide still under way would otherwise finish later and make the reopened menu invisible.
    StopFades();
    visible = true;
    showTween = hud::Tween(actionManager, progress, 0.0f, 1.0f, kFadeTime, 0.0f, this);
}

void GemMenu::Hide()
{
    StopFades();
    // The menu stays visible while it fades; DidFinishAction switches it off at the end.
    hideTween = hud::Tween(actionManager, progress, 1.0f, 0.0f, kFadeTime, 0.0f, this);
}

void GemMenu::Slide(b2Vec2 const& offset, bool animated)
{
    actionManager->StopAction(slideTween);
    slideTween = 0;
    if (!animated) {
        slideOffset = offset;
        visible = menu::AtRest(offset);
        return;
    }
    visible = true;
    slideTween = menu::StartSlide(actionManager, &slideOffset, offset, this);
}

void GemMenu::Update(GameInput* input)
{
    if (!visible)
        return;
    menu::ViewScope view;
    // Taps are ignored while the menu moves or fades, so a card cannot be bought on its way out.
    if (showTween != 0 || hideTween != 0 || slideTween != 0)
        return;
    if (gemCounterWanted && GEM_BAG != nullptr)
        hud::PollButton(GEM_BAG->freeButton.get(), input);
    for (GemItem* card : shown)
        hud::PollButton(card->hitButton, input);
    // A touch no card took closes the menu.
    if (input != nullptr && input->fingers[0].state == 1) {
        // Cleared before the delegate is told, so code that reads the same record afterwards does
        // not take this touch as a new one.
        input->fingers[0].state = 0;
        if (delegate != nullptr)
            delegate->ResumeGemAction();
    }
}

void GemMenu::Draw(GameGraphic* graphic)
{
    if (!visible)
        return;
    menu::ViewScope view(slideOffset);
    graphic->PushColor();
    // The cards multiply their own opacities by this one, so the whole row fades together.
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, progress));
    for (GemItem* card : shown) {
        card->DrawGem(graphic);
        card->DrawCost(graphic);
    }
    if (gemCounterWanted && GEM_BAG != nullptr)
        GEM_BAG->Draw(graphic, b2Vec2(0.0f, WORLD_HEIGHT * 0.5f - 10.0f), kWalletTextSize);
    graphic->PopColor();
}

void GemMenu::DidSelectGem(GemItem* card)
{
    if (delegate == nullptr)
        return;
    // A cost of -1 is reported with false, unpaid and unsaved; 0 skips the wallet and is reported
    // with true; 20 is reported with true once Pay(20) succeeds.
    if (card->cost < 0) {
        delegate->GemAction(card->type, false);
        return;
    }
    // Refused, the wallet has said so and signals; the menu stays open.
    if (card->cost > 0 && (GEM_BAG == nullptr || !GEM_BAG->Pay(card->cost)))
        return;
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->setting != nullptr)
        GAME_CONTEXT->setting->Save("setting.dat");
    delegate->GemAction(card->type, true);
}

void GemMenu::DidFinishAction(int id)
{
    // Idle tween fields hold 0, so an id of 0 would match one of them by mistake.
    if (id == 0)
        return;
    if (id == showTween) {
        showTween = 0;
    } else if (id == hideTween) {
        hideTween = 0;
        visible = false;
    } else if (id == slideTween) {
        slideTween = 0;
        if (!menu::AtRest(slideOffset))
            visible = false;
    }
}

// Nothing to do per step: the tweens work on progress and slideOffset directly.
void GemMenu::ActionStateChange(int /*id*/, float /*value*/) {}
