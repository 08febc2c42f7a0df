/*
 * Slides and fades a weapon's details in and out and draws them relative to the panel's corner.
 * Show and Hide each start a pair of tweens, one on position.x and one on opacity; while they run,
 * ActionStateChange moves the icon along, and DidFinishAction passes on the finished id together
 * with the shown flag. Draw derives the places of the texts from the corner and the icon and
 * multiplies the opacity into each colour. Units, price and damage are read from the item at each
 * draw, so a purchase shows at once.
 */
#include "store/WeaponInfoDisplayer.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/graphics/TextFont.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/WidgetSupport.h"
#include "store/MenuFade.h"
#include "store/WeaponStore.h"
#include "widgets/HudSupport.h"
#include "widgets/WeaponItem.h"

#include <memory>
#include <string>

namespace {

constexpr float kSlideTime = 30.0f;  // frame units

// Draws one line centred vertically on `at` and returns its width, so that the caller can put the
// next piece right after it. The width is read after DrawString because lastSize belongs to the
// string drawn last; without a current font it is 0 and the next piece starts at the same x.
float DrawText(GameGraphic* graphic, std::string const& text, b2Vec2 at, float size, TEXT_HALIGNMENT h)
{
    graphic->text.SetFontSize(size);
    graphic->DrawString(text.c_str(), at, 0.0f, h, TEXT_VALIGNMENT_CENTER, false, false, false);
    TextFont const* font = graphic->text.currentFont;
    return font != nullptr ? font->lastSize.x : 0.0f;
}

}  // namespace

WeaponInfoDisplayer::WeaponInfoDisplayer(WeaponItem* weapon, b2Vec2 anchor)
    : actionManager(std::make_unique<GameActionManager>()),
      item(weapon),
      iconSprite(std::make_unique<GameSprite>(weapon->iconSprite.get())),
      coinSprite(WidgetSupport::MakeSprite("game_images/rdworld/coin")),
      position(anchor.x - kSlideDistance, anchor.y)
{
    // Without this flag the panel would not move when the store is open over a paused game.
    actionManager->runWhilePaused = true;
    iconSprite->size.Set(kIconSize, kIconSize);
    iconSprite->angle = 0.0f;
    PlaceIcon();
}

WeaponInfoDisplayer::~WeaponInfoDisplayer() = default;

void WeaponInfoDisplayer::PlaceIcon()
{
    // The icon's left edge stays 1.5 units right of the corner and its top edge level with it:
    // with the corner at (0, 0) and a size of 8 the centre is (5.5, -4).
    iconSprite->position.Set(position.x + (iconSprite->size.x + 3.0f) / 2.0f, position.y - iconSprite->size.y / 2.0f);
}

void WeaponInfoDisplayer::Show(b2Vec2 anchor)
{
    shown = true;
    // The start is a full kSlideDistance left of the anchor, whatever position.x was: for an
    // anchor at x = 10 the panel runs from -15 to 10.
    const int slide = hud::Tween(actionManager.get(), position.x, anchor.x - kSlideDistance, anchor.x, kSlideTime, 0.0f,
                                 this, hud::kEaseOut, hud::kFourth);
    openTweenId = panel.Moved(slide, hud::Tween(actionManager.get(), opacity, 0.0f, 1.0f, kSlideTime, 0.0f, this));
}

void WeaponInfoDisplayer::Hide()
{
    // A second slide would measure its distance from the moving x and push the panel further out.
    if (closeTweenId != 0)
        return;
    panel.Stop(actionManager.get(), openTweenId);
    // Slide and fade start from the current values, so a panel hidden during its opening leaves
    // from where it is: from x = 0 it goes to -25.
    const int slide = hud::Tween(actionManager.get(), position.x, position.x, position.x - kSlideDistance, kSlideTime,
                                 0.0f, this, hud::kEaseOut, hud::kFourth);
    closeTweenId = panel.Moved(slide, hud::Tween(actionManager.get(), opacity, opacity, 0.0f, kSlideTime, 0.0f, this,
                                                 hud::kEaseOut, hud::kFourth));
}

void WeaponInfoDisplayer::DidFinishAction(int actionId) { FinishOpenOrClose(actionId, openTweenId, closeTweenId, shown); }

void WeaponInfoDisplayer::ActionStateChange(int actionId, float /*value*/)
{
    // An id of 0 means that no tween runs, so without the first test an action with id 0 would
    // match an idle id.
    if (actionId != 0 && (actionId == openTweenId || actionId == closeTweenId))
        PlaceIcon();
}

void WeaponInfoDisplayer::Draw(GameGraphic* graphic)
{
    if (!shown || graphic == nullptr)
        return;
    PlaceIcon();
    const float op = opacity;
    const b2Vec2 icon = iconSprite->position;
    const float w = iconSprite->size.x;
    const GameColor grey(0.3f, 0.3f, 0.3f, 0.7f * op);
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, op));
    iconSprite->Draw(graphic);

    graphic->text.SetFont("comic_sans.ttf");
    graphic->SetColor(grey);
    // The "x" is centred on the icon's right edge and the count starts a full "x" width further
    // on, which leaves half that width between them.
    const float xWidth = DrawText(graphic, "x", b2Vec2(icon.x + w / 2.0f, icon.y), 1.8f, TEXT_HALIGNMENT_CENTER);
    DrawText(graphic, item->count == 0 ? "--" : std::to_string(item->count),
             b2Vec2(icon.x + w / 2.0f + xWidth, icon.y), 2.2f, TEXT_HALIGNMENT_LEFT);

    const float costY = position.y - 9.0f;
    const float costLabel = DrawText(graphic, "Cost: ", b2Vec2(position.x + 2.0f, costY), 1.8f, TEXT_HALIGNMENT_LEFT);
    graphic->SetColor(GameColor(0.7f, 0.5f, 0.0f, 0.75f * op));
    const float costX = position.x + 2.0f + costLabel;
    // The same product that loadout::BuyPack charges: a unit price of 5 and a pack of 10 show 50.
    const float costWidth = DrawText(graphic, std::to_string(item->unitPrice * WeaponStore::PackSize()),
                                     b2Vec2(costX, costY), 2.2f, TEXT_HALIGNMENT_LEFT);
    // The width is fitted first because the coin's x uses half of it; the coin's left edge then
    // lies 0.4 units after the number.
    hud::FitWidth(coinSprite.get(), 2.0f);
    coinSprite->position.Set(costX + costWidth + 0.4f + coinSprite->size.x / 2.0f, costY);
    graphic->SetColor(GameColor(0.85f, 0.75f, 0.0f, 0.75f * op));
    coinSprite->Draw(graphic);

    const float damageY = position.y - 12.0f;
    graphic->SetColor(grey);
    const float damageLabel =
        DrawText(graphic, "Damage: ", b2Vec2(position.x + 2.0f, damageY), 1.8f, TEXT_HALIGNMENT_LEFT);
    const float plusX = position.x + 2.0f + damageLabel;
    graphic->SetColor(GameColor(0.1f, 0.6f, 0.1f, 0.75f * op));
    DrawText(graphic, "+", b2Vec2(plusX, damageY), 2.2f, TEXT_HALIGNMENT_LEFT);
    graphic->SetColor(GameColor(0.75f, 0.3f, 0.3f, 0.75f * op));
    DrawText(graphic, std::to_string(item->damage), b2Vec2(plusX + 1.2f, damageY), 2.2f, TEXT_HALIGNMENT_LEFT);
    graphic->PopColor();
}
