#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "screens/title/GamePlayMode.h"

#include <box2d/b2_math.h>

#include <vector>

class GameActionManager;
class GameMapItem;
class GameMapMenuDelegate;

// The strip of map pictures across the middle of the title menu: one item per story level,
// the campaign's maps repeated for every cycle (40 items, 19.8 world units apart). In the
// story every level shows, with locks and stars; in the other modes only the eight items of
// one cycle (the window), each with the mode's record. A swipe scrolls it, the release snaps
// an item to the middle and reports its map; the scroll position is reported too, so that the
// progress bar's belt follows, and the belt can scroll the strip (Sync).
class GameMapMenu : public ActionItemDelegate {
public:
    static constexpr float kItemGap = 19.8f;
    static constexpr float kRowY = 2.0f;
    static constexpr float kDragThreshold = 3.0f;
    static constexpr float kGlideTime = 30.0f;

    // The items of every cycle of CONFIG's campaign maps, laid out from offset 0 on the row;
    // the window is the whole list and the first item is current.
    explicit GameMapMenu(GameMapMenuDelegate* delegate);
    // Deletes the manager (no callbacks follow) and every item.
    ~GameMapMenu() override;
    GameMapMenu(GameMapMenu const&) = delete;
    GameMapMenu& operator=(GameMapMenu const&) = delete;

    // Shows `mode`'s records on every item, sets the window for it and selects again: leaving
    // the story keeps the current item's cycle, entering it goes to the last open level (the
    // same map in the last cycle once everything is won). Reports the map and the scroll.
    void SetPlayMode(GamePlayMode mode, bool animated);
    // Scrolls to `fraction` of the strip; with snap, picks the item nearest the middle (or the
    // last open level when that one is locked), reports its map and glides it in.
    void Sync(float fraction, bool snap);
    // Makes the last open level current, brings it to the middle and reports it.
    void SelectLastActiveMap(bool animated);
    // Places, fades and sizes every picture from stripOffset; reports the scroll while
    // reportScroll is set.
    void UpdateHorizonPosition();

    // A touch-down at p (menu view): on the row it stops a glide and picks the item under it.
    void Finger1TouchDown(b2Vec2 const& p);
    // The held finger at p: past the threshold the strip follows it.
    void Finger1TouchMove(b2Vec2 const& p);
    // The release of a touch on the row: the candidate (an open one) is chosen and glided in.
    void Finger1TouchUp(b2Vec2 const& p);

    // The item of the window nearest the middle (the first scanned of equals).
    GameMapItem* NearestItem() const;
    // The scroll position for a strip offset: 0 at the first item, 1 at the last.
    float ScrollFraction(float offset) const;

    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;

    GameMapMenuDelegate* delegate;  // not owned
    GameActionManager* actionManager;  // owned; runs while the game is paused
    // x of item 0.
    float stripOffset = 0.0f;
    // The running glide; 0 when none.
    int scrollTweenId = 0;
    bool reportScroll = false;
    b2Vec2 lastFingerPosition{0.0f, 0.0f};
    bool dragging = false;
    bool touching = false;
    // The inclusive range of indexes the strip picks and hits in.
    int windowFirst = 0;
    int windowLast = 0;
    std::vector<GameMapItem*> items;  // owned, in index order
    GameMapItem* currentItem = nullptr;
    GameMapItem* candidateItem = nullptr;

private:
    // Brings currentItem to the middle over kGlideTime (a running glide is replaced).
    void Glide();
    // The last open level (the first item when none is).
    GameMapItem* LastOpenItem() const;
    // The level the story opens on: the last open one, or with every level won the last item
    // of the current item's map.
    GameMapItem* StoryItem() const;
    float ItemX(int i) const;
    // The length of the strip from the first item to the last.
    float Span() const;
};
