/*
 * Lays out the store's weapons as a fading pick list and hands the chosen one to a delegate. Show
 * and Hide each start one opacity tween, and DidFinishAction clears its id; only with both ids at
 * 0 do the weapons take touches. A pick arrives through DidSelectWeapon, which passes it on and
 * starts the fade-out. Update has to run before whatever lies under the list, because it clears
 * finger 0's state.
 */
#include "store/QuickWeaponList.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "store/MenuFade.h"
#include "store/WeaponStore.h"
#include "widgets/HudSupport.h"

#include <algorithm>
#include <memory>

QuickWeaponList::QuickWeaponList(QuickWeaponListDelegate* owner)
    : delegate(owner),
      actionManager(std::make_unique<GameActionManager>()),
      store(std::make_unique<WeaponStore>(nullptr))
{
    actionManager->runWhilePaused = true;
    for (const std::unique_ptr<WeaponItem>& item : store->items)
        items.push_back(item.get());
    // The box spans the sprites' centres, not their edges. With corners (-20, -10) and (20, 14)
    // its middle is (0, 2), so the sprites move by (0, -5).
    b2Vec2 lowest(0.0f, 0.0f);
    b2Vec2 highest(0.0f, 0.0f);
    // The first sprite replaces the (0, 0) start values, which would otherwise count as a weapon's
    // place.
    bool first = true;
    for (WeaponItem* item : items) {
        item->delegate = this;
        if (item->button->sprite == nullptr)
            continue;
        const b2Vec2 p = item->button->sprite->position;
        lowest = first ? p : b2Vec2(std::min(lowest.x, p.x), std::min(lowest.y, p.y));
        highest = first ? p : b2Vec2(std::max(highest.x, p.x), std::max(highest.y, p.y));
        first = false;
    }
    // The store's grid, centred a little below the middle of the view.
    const b2Vec2 shift = b2Vec2(0.0f, -3.0f) - 0.5f * (lowest + highest);
    for (WeaponItem* item : items) {
        if (item->button->sprite != nullptr)
            item->button->sprite->position += shift;
    }
}

QuickWeaponList::~QuickWeaponList() = default;

void QuickWeaponList::Show()
{
    shown = true;
    if (openTweenId != 0)
        return;
    // A fade-out left running would clear shown at its end and hide the list again.
    if (closeTweenId != 0) {
        actionManager->StopAction(closeTweenId);
        closeTweenId = 0;
    }
    openTweenId = hud::Tween(actionManager.get(), opacity, 0.0f, 1.0f, kFadeTime, 0.0f, this);
}

void QuickWeaponList::Hide()
{
    if (closeTweenId != 0)
        return;
    if (openTweenId != 0) {
        actionManager->StopAction(openTweenId);
        openTweenId = 0;
    }
    // shown stays true until this tween ends, so the list is still drawn while it fades.
    closeTweenId = hud::Tween(actionManager.get(), opacity, 1.0f, 0.0f, kFadeTime, 0.0f, this);
}

void QuickWeaponList::DidSelectWeapon(WeaponItem* item)
{
    if (item == nullptr || item->equipped)
        return;
    item->equipped = true;
    if (delegate != nullptr)
        delegate->DidEquipWeapon(item);
    Hide();
}

void QuickWeaponList::DidFinishAction(int actionId) { FinishOpenOrClose(actionId, openTweenId, closeTweenId, shown); }

void QuickWeaponList::Update(GameInput* input)
{
    if (!shown)
        return;
    // During a fade the weapons are not polled, yet the touch is still swallowed below.
    if (openTweenId == 0 && closeTweenId == 0) {
        for (WeaponItem* item : items)
            hud::PollButton(item->button.get(), input);
        if (input != nullptr && input->fingers[0].state == 1)
            Hide();
    }
    // Neither the slots nor the menu under the list see a touch-down.
    if (input != nullptr)
        input->fingers[0].state = 0;
}

void QuickWeaponList::Draw(GameGraphic* graphic)
{
    if (!shown || graphic == nullptr)
        return;
    graphic->PushColor();
    for (WeaponItem* item : items) {
        // Equipped weapons get half the list's opacity: at 0.8 their alpha is 0.4.
        graphic->SetColor(item->equipped ? GameColor(0.3f, 0.3f, 0.3f, 0.5f * opacity)
                                         : GameColor(1.0f, 1.0f, 1.0f, opacity));
        item->Draw(graphic);
    }
    graphic->PopColor();
}
