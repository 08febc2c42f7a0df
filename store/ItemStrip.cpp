/*
 * Runs an endless, sideways-scrolling strip of items that opens from a button and closes on a
 * touch outside it. Update passes finger 0 to the touch handlers, which change scrollOffset;
 * UpdatePosition turns that offset into sprite places, opacities and sizes, rotating the list so
 * that it never runs out. A release starts a tween that brings the picked item to x = 0, and the
 * tween callbacks move the strip and then report the selection. The tween ids double as state: 0
 * means that no such tween is running.
 */
#include "store/ItemStrip.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/WidgetSupport.h"
#include "store/ClothesItem.h"
#include "widgets/PickerSupport.h"
#include "widgets/SkinItem.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr float kVisible = 0.00001f;
// A finger moved further than this sideways is dragging the strip, not tapping it.
constexpr float kDragSlop = 3.0f;

}  // namespace

// `items` must not be empty: the default selection and the touch test both use its front.
// selectedItem points into the list without owning, and stays valid through rotations because
// these move the unique_ptrs, not the items.
template <class Item>
ItemStrip<Item>::ItemStrip(ItemStripLayout const& stripLayout, std::vector<std::unique_ptr<Item>>&& list,
                           Item* selection)
    : layout(stripLayout), items(std::move(list))
{
    actionManager = std::make_unique<GameActionManager>();
    actionManager->runWhilePaused = true;
    selectedItem = selection != nullptr ? selection : items.front().get();
    UpdateTransform();
    showButton = std::make_unique<GameButton>();
    if (GameImage* blank = ListedImage("framework_images/blank"))
        showButton->InitWithImage(blank, blank, this);
    if (showButton->sprite != nullptr)
        showButton->sprite->position = layout.showButton;
}

template <class Item>
ItemStrip<Item>::~ItemStrip() = default;

template <class Item>
void ItemStrip<Item>::UpdatePosition()
{
    const float step = layout.step;
    if (items.empty())
        return;
    // Each wrap changes the offset by one step and the order by one place, so the other pictures
    // stay put. With step 40 and offset -50, the first item goes to the back and the offset
    // becomes -10. A step of 0 would never leave these loops.
    while (scrollOffset < -step) {
        scrollOffset += step;
        std::rotate(items.begin(), items.begin() + 1, items.end());
    }
    while (scrollOffset > step) {
        scrollOffset -= step;
        std::rotate(items.rbegin(), items.rbegin() + 1, items.rend());
    }
    // Seven items reach from -3 to +3 steps around the middle; eight reach from -4 to +3.
    const int middle = static_cast<int>(items.size()) / 2;
    for (size_t k = 0; k < items.size(); ++k) {
        GameSprite* sprite = items[k]->sprite.get();
        if (sprite == nullptr)
            continue;
        const float x = scrollOffset + step * (static_cast<int>(k) - middle);
        float opacity = std::max(0.0f, 1.0f - std::fabs(x) / layout.fadeWidth);
        // The middle slot, where the selected picture sits, fades to nothing.
        if (x > -step && x < step)
            opacity *= std::fabs(x) / step;
        sprite->position.Set(x, layout.y);
        sprite->opacity = opacity;
        // Fainter pictures are larger, from 10 / sizeDivisor at opacity 0 down to 5 / sizeDivisor
        // at 1. With step 100, fadeWidth 200 and x 50, opacity is 0.75 * 0.5 = 0.375 and the
        // factor 8.125 / sizeDivisor.
        sprite->size = ((10.0f - 5.0f * opacity) / layout.sizeDivisor) * sprite->naturalSize;
    }
}

// Brings the list back to a known order, with the first item of type 0 in front, then scrolls the
// selected item to x = 0. With seven items, step 40 and the selection at index 5, x is 80, the
// offset -80 wraps to -40, and the item lands at index 4 on x = 0.
template <class Item>
void ItemStrip<Item>::UpdateTransform()
{
    auto first = std::find_if(items.begin(), items.end(), [](std::unique_ptr<Item> const& item) { return item->type == 0; });
    if (first != items.end())
        std::rotate(items.begin(), first, items.end());
    scrollOffset = 0.0f;
    UpdatePosition();
    // A few rounds settle it; the cap only guards against a float that never repeats.
    for (size_t round = 0; round < items.size() + 2; ++round) {
        if (selectedItem == nullptr || selectedItem->sprite == nullptr)
            return;
        const float x = selectedItem->sprite->position.x;
        const float next = scrollOffset - x;
        if (x == 0.0f || next == scrollOffset)
            return;
        scrollOffset = next;
        UpdatePosition();
    }
}

template <class Item>
void ItemStrip<Item>::Poll(GameButton* button, GameInput* input)
{
    if (button == nullptr || button->opacity < kVisible)
        return;
    button->ProcessInput(input);
    if (button->state == GameButton::kStateHeld)
        ButtonEventHandler(button, GameButton::kStateHeld);
}

template <class Item>
void ItemStrip<Item>::Update(GameInput* input)
{
    // Input is ignored during the opening and closing fades, so a touch cannot start a second fade
    // over a running one.
    if (openTweenId != 0 || closeTweenId != 0 || input == nullptr)
        return;
    if (!open) {
        Poll(showButton.get(), input);
        return;
    }
    PollButtons(input);
    Finger& finger = input->fingers[0];
    const b2Vec2 p(finger.camX, finger.camY);
    if (finger.state == 2)
        Finger1TouchUp(p);
    else if (finger.state == 1)
        Finger1TouchDown(p);
    if (finger.state == 0)
        Finger1TouchMove(p);
}

// `open` stays true until the fade ends in DidFinishAction, so that Draw keeps showing the strip
// while it fades out.
template <class Item>
void ItemStrip<Item>::Close()
{
    if (!open || closeTweenId != 0)
        return;
    openProgress = 1.0f;
    closeTweenId = actionManager->AddAction(openProgress, LinearFade(1.0f, 0.0f), this);
}

template <class Item>
void ItemStrip<Item>::Finger1TouchDown(b2Vec2 const& p)
{
    touchedItem = nullptr;
    pressed = false;
    dragging = false;
    GameSprite* first = items.front()->sprite.get();
    // The front item's height stands for the height of the whole strip, as the pictures share
    // layout.y. A touch above or below that band closes the strip.
    if (first == nullptr || std::fabs(p.y - first->position.y) > 0.5f * first->size.y) {
        Close();
        return;
    }
    pressed = true;
    lastTouch = p;
    for (std::unique_ptr<Item> const& item : items) {
        GameSprite* sprite = item->sprite.get();
        // The item centred at x = 0 has opacity 0 and so cannot be hit; a tap there leaves
        // touchedItem null.
        if (sprite != nullptr && sprite->opacity >= kVisible &&
            WidgetSupport::InsideTurnedRectangle(p, sprite->position, sprite->size, sprite->angle)) {
            touchedItem = item.get();
            break;
        }
    }
    // A touch catches a strip that is still centring. On a gap it counts as a drag at once,
    // because a plain tap with no item would end without a new tween and leave the strip between
    // two places.
    if (centringTweenId != 0) {
        actionManager->StopAction(centringTweenId);
        centringTweenId = 0;
        if (touchedItem == nullptr) {
            dragging = true;
            return;
        }
    }
    if (touchedItem != nullptr && touchedItem != selectedItem && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->PlaySound("button", 1.0f, false);
}

// On equal distances the earlier item wins. Null only when no item has a sprite.
template <class Item>
Item* ItemStrip<Item>::NearestToMiddle() const
{
    Item* nearest = nullptr;
    float best = 0.0f;
    for (std::unique_ptr<Item> const& item : items) {
        if (item->sprite == nullptr)
            continue;
        const float d = std::fabs(item->sprite->position.x);
        if (nearest == nullptr || d < best) {
            nearest = item.get();
            best = d;
        }
    }
    return nearest;
}

template <class Item>
void ItemStrip<Item>::Finger1TouchMove(b2Vec2 const& p)
{
    // Ignores touches that did not begin on the strip.
    if (!pressed)
        return;
    // Until dragging starts, lastTouch stays at the touch-down point, so slow movement adds up:
    // two moves of 2 make 4, which passes the slop, and the strip then jumps by the full 4.
    const float dx = p.x - lastTouch.x;
    if (std::fabs(dx) > kDragSlop)
        dragging = true;
    if (!dragging)
        return;
    scrollOffset += dx;
    UpdatePosition();
    Item* nearest = NearestToMiddle();
    if (nearest != nullptr && nearest != selectedItem) {
        selectedItem = nearest;
        DidSelect(nearest);
    }
    lastTouch = p;
}

template <class Item>
void ItemStrip<Item>::Finger1TouchUp(b2Vec2 const& /*p*/)
{
    if (!pressed)
        return;
    // A drag settles on whatever is nearest the middle, a tap on the item touched; a tap on a gap
    // picks nothing.
    Item* pick = dragging ? NearestToMiddle() : touchedItem;
    touchedItem = nullptr;
    pressed = false;
    dragging = false;
    if (pick == nullptr)
        return;
    selectedItem = pick;
    actionManager->StopAction(centringTweenId);
    // The tween runs from the item's current x to 0, and ActionStateChange measures its first
    // movement from this value.
    lastTweenValue = pick->sprite != nullptr ? pick->sprite->position.x : 0.0f;
    ActionItemDef def;
    def.curve = 1;
    def.startValue = lastTweenValue;
    def.endValue = 0.0f;
    def.duration = 30.0f;
    def.power = 2;
    def.repeat = 1;
    centringTweenId = actionManager->InterpolateValue(def, this);
}

template <class Item>
void ItemStrip<Item>::ButtonClickEventHandler(void* button)
{
    if (button != showButton.get()) {
        OtherButtonClicked(button);
        return;
    }
    openProgress = 0.0f;
    // Set before the fade begins, since Draw leaves the strip out while `open` is false.
    open = true;
    openTweenId = actionManager->AddAction(openProgress, LinearFade(0.0f, 1.0f), this);
}

template <class Item>
void ItemStrip<Item>::DidFinishAction(int id)
{
    // An idle tween field holds 0, so an id of 0 would otherwise match one of them.
    if (id == 0)
        return;
    if (id == centringTweenId) {
        centringTweenId = 0;
        // An item already reported during a drag is reported again here, so DidSelect has to cope
        // with repeats.
        DidSelect(selectedItem);
    } else if (id == openTweenId) {
        openTweenId = 0;
    } else if (id == closeTweenId) {
        closeTweenId = 0;
        open = false;
    }
}

template <class Item>
void ItemStrip<Item>::ActionStateChange(int id, float value)
{
    if (id == 0 || id != centringTweenId)
        return;
    // Only the change since the last value is added, because UpdatePosition may wrap scrollOffset
    // by whole steps in between. A tween going from 80 to 70 moves the strip by -10 wherever the
    // offset stands.
    scrollOffset += value - lastTweenValue;
    lastTweenValue = value;
    UpdatePosition();
}

// Borrows the selected item's sprite for the button picture, then puts its place and size back,
// since touch tests and the strip's own drawing use them.
template <class Item>
void ItemStrip<Item>::DrawShowButton(GameGraphic* graphic)
{
    GameSprite* sprite = selectedItem->sprite.get();
    if (sprite == nullptr || showButton->sprite == nullptr)
        return;
    graphic->PushColor();
    const GameColor& tint = selectedItem->color;
    graphic->SetColor(GameColor(tint.r, tint.g, tint.b, graphic->color.a * (1.0f - openProgress)));
    const b2Vec2 position = sprite->position;
    const float formerWidth = sprite->size.x;
    sprite->position = showButton->sprite->position;
    sprite->size = layout.showButtonScale * sprite->naturalSize;
    showButton->sprite->size = sprite->size;
    sprite->Draw(graphic);
    sprite->position = position;
    const float naturalWidth = sprite->naturalSize.x;
    // UpdatePosition scales both sides alike, so the width is enough to restore the size: natural
    // 40 by 60 with a former width of 20 gives 20 by 30.
    sprite->size = naturalWidth != 0.0f ? (formerWidth / naturalWidth) * sprite->naturalSize : sprite->naturalSize;
    graphic->PopColor();
}

template <class Item>
void ItemStrip<Item>::Draw(GameGraphic* graphic)
{
    const float alpha = graphic->color.a;
    DrawShowButton(graphic);
    if (!open)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha * openProgress));
    for (std::unique_ptr<Item> const& item : items)
        item->Draw(graphic);
    DrawExtras(graphic);
    graphic->PopColor();
}

// Searches from the back of the current order, so with several items of type 0 the result depends
// on how far the strip has been rotated.
template <class Item>
Item* ItemStrip<Item>::LastDefault() const
{
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->type == 0)
            return it->get();
    return nullptr;
}

// The template bodies are in this .cpp, so another item type needs its own line here to link.
template class ItemStrip<SkinItem>;
template class ItemStrip<ClothesItem>;
