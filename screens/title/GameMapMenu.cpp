/*
 * Lays the level pictures out in a row, scrolls them and keeps one of them current. Drags, glides
 * and Sync change stripOffset, and UpdateHorizonPosition turns it into the x, opacity and width of
 * the pictures. The middle of the strip is x = 0, so taking an item's x off the offset centres
 * that item. NearestItem, Glide and SelectLastActiveMap read the x values of the last layout, so a
 * changed offset must be laid out before they are used. The chosen map and the scroll position go
 * to the delegate, the latter during a layout just while reportScroll is set.
 */
#include "screens/title/GameMapMenu.h"

#include "app/data/Config.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "screens/MenuSupport.h"
#include "screens/title/GameMapItem.h"
#include "screens/title/GameMapMenuDelegate.h"
#include "screens/title/StoryRecords.h"

#include <cmath>

namespace {

// The gap is laid out in two steps, as the item width at the middle and the space to the next.
constexpr float kGapFirst = 10.799999f;
constexpr float kGapSecond = 8.999999f;
// The pictures fade out this far from the middle.
constexpr float kFadeDistance = 70.19999f;
constexpr float kMiddleWidth = 21.599998f;
constexpr float kSideWidth = 14.399999f;
constexpr float kShrink = 7.2f;

}  // namespace

GameMapMenu::GameMapMenu(GameMapMenuDelegate* owner) : delegate(owner), actionManager(new GameActionManager())
{
    actionManager->runWhilePaused = true;
    Config const& config = StoryRecords::CurrentConfig();
    const int maps = static_cast<int>(config.maps.size());
    // With no maps the count is 0, so the remainder by maps below is never taken.
    const int count = config.stepsPerMap * maps;
    for (int i = 0; i < count; ++i) {
        // An item's index equals its place in items; the window and the cycle arithmetic in
        // SetPlayMode rely on that.
        auto* item = new GameMapItem(static_cast<SceneMapEnum>(config.maps[static_cast<size_t>(i % maps)]), i);
        item->mapPicture->position.y = kRowY;
        items.push_back(item);
    }
    windowFirst = 0;
    // For an empty strip this is -1, so loops over the window do nothing.
    windowLast = count - 1;
    currentItem = items.empty() ? nullptr : items.front();
    // reportScroll is still false, so this first layout does not call an owner that may be under
    // construction.
    UpdateHorizonPosition();
}

GameMapMenu::~GameMapMenu()
{
    // A step of the glide lays out the items, so the manager has to go before they do.
    delete actionManager;
    for (GameMapItem* item : items)
        delete item;
}

float GameMapMenu::ItemX(int i) const { return items[static_cast<size_t>(i)]->mapPicture->position.x; }

// The scroll cancels out of the difference: 40 items give 39 * 19.8 = 772.2 at any offset.
float GameMapMenu::Span() const { return items.empty() ? 0.0f : items.back()->mapPicture->position.x - ItemX(0); }

float GameMapMenu::ScrollFraction(float offset) const
{
    const float span = Span();
    // The offset falls from 0 to minus the span as the strip moves on. With 40 items, -198 centres
    // item 10 and gives 198 / 772.2, which is 10 / 39. A single item has no span and stays at 0.
    return span != 0.0f ? -offset / span : 0.0f;
}

void GameMapMenu::UpdateHorizonPosition()
{
    float x = stripOffset;
    for (GameMapItem* item : items) {
        GameSprite* picture = item->mapPicture;
        const float d = std::fabs(x);
        picture->position.x = x;
        // The clamp is needed because pow of a negative base with exponent 1.5 is not a number.
        // Half the fade distance gives 0.5 to the power 1.5, about 0.35.
        picture->opacity = std::pow(std::fmax(0.0f, 1.0f - d / kFadeDistance), 1.5f);
        // The width falls evenly over one gap: 21.6 in the middle, 18 at d = 9.9 and 14.4 from one
        // gap outwards.
        MenuSupport::SetWidth(picture, d < kItemGap ? kMiddleWidth - kShrink * d / kItemGap : kSideWidth);
        x += kGapFirst;
        x += kGapSecond;
    }
    if (reportScroll && delegate != nullptr)
        delegate->DidScrollMap(ScrollFraction(stripOffset));
}

GameMapItem* GameMapMenu::NearestItem() const
{
    if (items.empty())
        return nullptr;
    // The search stays inside the window, since items outside it are faded out in the modes other
    // than the story.
    GameMapItem* pick = items[static_cast<size_t>(windowFirst)];
    for (int i = windowFirst; i <= windowLast; ++i) {
        GameMapItem* item = items[static_cast<size_t>(i)];
        if (std::fabs(item->mapPicture->position.x) < std::fabs(pick->mapPicture->position.x))
            pick = item;
    }
    return pick;
}

GameMapItem* GameMapMenu::LastOpenItem() const
{
    // Whether an item is open depends on its mode, so SetPlayMode passes the new mode to the items
    // before it comes here.
    for (size_t i = items.size(); i-- > 0;)
        if (!items[i]->IsLocked())
            return items[i];
    return items.empty() ? nullptr : items.front();
}

GameMapItem* GameMapMenu::StoryItem() const
{
    if (StoryRecords::Ratio(StoryRecords::Scores()) < 1.0f)
        return LastOpenItem();
    // Searched from the end to reach the last cycle: with 40 items of eight different maps,
    // current item 3 leads to item 35.
    for (size_t i = items.size(); i-- > 0;)
        if (items[i]->map == currentItem->map)
            return items[i];
    return currentItem;
}

void GameMapMenu::Glide()
{
    MenuSupport::StopTween(actionManager, scrollTweenId);
    // An item at x = 19.8 with the offset at -39.6 gives the target -59.4, which puts that item at
    // 0.
    ActionItemDef def =
        MenuSupport::Tween(1, 2, kGlideTime, stripOffset, stripOffset - currentItem->mapPicture->position.x);
    def.followSpeed = true;
    scrollTweenId = actionManager->AddAction(stripOffset, def, this);
}

void GameMapMenu::Finger1TouchDown(b2Vec2 const& p)
{
    candidateItem = nullptr;
    touching = false;
    dragging = false;
    // The first picture stands for the row, as the pictures share one y.
    if (items.empty() || !MenuSupport::OnRow(items.front()->mapPicture, p))
        return;
    touching = true;
    // Sync and SetPlayMode switch reporting off; a touch on the strip makes the strip the leading
    // side again and reports where it stands.
    reportScroll = true;
    if (delegate != nullptr)
        delegate->DidScrollMap(ScrollFraction(stripOffset));
    lastFingerPosition = p;
    for (int i = windowFirst; i <= windowLast; ++i) {
        GameMapItem* item = items[static_cast<size_t>(i)];
        // Pictures too faint to see cannot be picked. Where two overlap, the lower index wins.
        if (item->mapPicture->opacity >= MenuSupport::kInvisible && MenuSupport::Hits(item->mapPicture, p)) {
            candidateItem = item;
            break;
        }
    }
    MenuSupport::StopTween(actionManager, scrollTweenId);
    if (candidateItem == nullptr) {
        // Between the pictures there is nothing to tap, so the touch counts as a drag from the
        // start.
        dragging = true;
        return;
    }
    if (candidateItem != currentItem)
        MenuSupport::PlaySound("button");
}

void GameMapMenu::Finger1TouchMove(b2Vec2 const& p)
{
    if (!touching || !MenuSupport::DragStrip(p, kDragThreshold, lastFingerPosition, dragging, stripOffset))
        return;
    UpdateHorizonPosition();
    // Once the strip has moved, the item nearest the middle replaces the one first touched. It is
    // read after the layout, which has just set the new positions.
    candidateItem = NearestItem();
}

void GameMapMenu::Finger1TouchUp(b2Vec2 const&)
{
    if (!touching)
        return;
    // A touch between pictures that never moved has no candidate; the current item then glides
    // back to the middle.
    if (candidateItem != nullptr)
        currentItem = candidateItem;
    // A locked item cannot stay current. SelectLastActiveMap picks the last open level and does
    // its own reporting and gliding.
    if (currentItem->IsLocked()) {
        SelectLastActiveMap(true);
    } else {
        if (delegate != nullptr)
            delegate->DidSelectMap(currentItem->map);
        Glide();
    }
    candidateItem = nullptr;
    touching = false;
    dragging = false;
}

void GameMapMenu::Sync(float fraction, bool snap)
{
    // The caller is leading now; reporting the scroll would send its own value back to it.
    reportScroll = false;
    MenuSupport::StopTween(actionManager, scrollTweenId);
    // The inverse of ScrollFraction: 0.5 on a span of 772.2 gives -386.1.
    stripOffset = -Span() * fraction;
    UpdateHorizonPosition();
    if (!snap || items.empty())
        return;
    currentItem = NearestItem();
    if (currentItem->IsLocked()) {
        SelectLastActiveMap(true);
        return;
    }
    if (delegate != nullptr)
        delegate->DidSelectMap(currentItem->map);
    Glide();
}

void GameMapMenu::SelectLastActiveMap(bool animated)
{
    if (items.empty())
        return;
    currentItem = LastOpenItem();
    // Taken before the layout changes x. When animated, the fraction reported below is therefore
    // where the glide will end, not where the strip stands now.
    const float d = stripOffset - currentItem->mapPicture->position.x;
    if (animated) {
        Glide();
    } else {
        MenuSupport::StopTween(actionManager, scrollTweenId);
        stripOffset = d;
        UpdateHorizonPosition();
    }
    if (delegate != nullptr) {
        delegate->DidSelectMap(currentItem->map);
        delegate->DidScrollMap(ScrollFraction(d));
    }
}

void GameMapMenu::SetPlayMode(GamePlayMode mode, bool animated)
{
    if (items.empty())
        return;
    const int n = static_cast<int>(StoryRecords::CurrentConfig().maps.size());
    // The first index of the cycle that holds i: with eight maps, 19 gives 16.
    auto cycleStart = [n](int i) { return i - i % n; };
    // Read before the loop below gives the items their new mode.
    const GamePlayMode old = currentItem->currentMode;
    reportScroll = false;
    MenuSupport::StopTween(actionManager, scrollTweenId);
    for (size_t i = items.size(); i-- > 0;)
        items[i]->SetMode(mode, animated);

    // How far the pictures must move to match a changed offset. It stays 0 between two modes
    // outside the story, where the window and the current item stay as they are.
    float shift = 0.0f;
    if (old == PLAY_MODE_STORY && mode != PLAY_MODE_STORY) {
        // Only the current item's cycle stays; the rest fade out.
        windowFirst = cycleStart(currentItem->index);
        windowLast = windowFirst + n - 1;
        for (GameMapItem* item : items)
            if (item->index < windowFirst || item->index > windowLast)
                item->targetAlpha = 0.0f;
    } else if (old != PLAY_MODE_STORY && mode == PLAY_MODE_STORY) {
        GameMapItem* pick = StoryItem();
        const int w1 = windowFirst;
        const int w2 = windowLast;
        const int c = cycleStart(pick->index);
        // Carries the window over to the picked cycle: a window of 8 to 15 and a pick in the cycle
        // from 32 give 32 to 39.
        const int first = c + w1 % n;
        const int last = c + w2 % n;
        // Every level comes back: those of the picked cycle at once, the others fading in.
        for (GameMapItem* item : items) {
            item->targetAlpha = 1.0f;
            item->alpha = item->index >= first && item->index <= last ? 1.0f : 0.0f;
        }
        windowFirst = 0;
        windowLast = static_cast<int>(items.size()) - 1;
        // The picked cycle takes the window's place, so that the pictures on show do not
        // jump; the glide then brings the picked level to the middle.
        stripOffset += ItemX(w1) - ItemX(c);
        currentItem = pick;
        // The pictures still stand at the old offset; this difference brings item 0 to the new
        // one, and the others move with it.
        shift = stripOffset - ItemX(0);
    } else if (old == PLAY_MODE_STORY && mode == PLAY_MODE_STORY) {
        GameMapItem* pick = StoryItem();
        // Whole cycles: the picked level's cycle stands where the current one's stood.
        const int same = currentItem->index % n + n * (pick->index / n);
        // With eight maps, current item 10 and picked item 35, same is 2 + 32 = 34, and the strip
        // shifts until 34 stands where 10 stood.
        stripOffset += currentItem->mapPicture->position.x - ItemX(same);
        currentItem = pick;
        shift = stripOffset - ItemX(0);
    }
    // Only x is moved here. Glide works out its target from these positions, so they have to agree
    // with stripOffset first.
    for (GameMapItem* item : items)
        item->mapPicture->position.x += shift;
    if (mode == PLAY_MODE_STORY)
        for (size_t i = items.size(); i-- > 0;)
            items[i]->StopUnlock();

    const float d = stripOffset - currentItem->mapPicture->position.x;
    if (animated) {
        Glide();
    } else {
        stripOffset = d;
        UpdateHorizonPosition();
    }
    if (delegate != nullptr) {
        delegate->DidSelectMap(currentItem->map);
        delegate->DidScrollMap(ScrollFraction(d));
    }
}

void GameMapMenu::DidFinishAction(int id)
{
    if (id != 0 && id == scrollTweenId)
        scrollTweenId = 0;
}

void GameMapMenu::ActionStateChange(int id, float)
{
    // The tween has already written stripOffset; the pictures still have to be laid out from it.
    if (id != 0 && id == scrollTweenId)
        UpdateHorizonPosition();
}
