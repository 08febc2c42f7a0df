/*
 * Turns finger input into a choice of play mode and moves a row of pictures to match. One number,
 * stripOffset, holds the row's place: a drag, a glide or SelectMode changes it, and LayoutItems
 * then derives x, opacity and width from it. A touch runs from press through hold to release and
 * gathers a candidate, which becomes current only if the delegate accepts it. Drag and glide both
 * write the offset, so a press on the row stops a running glide first.
 */
#include "screens/title/GameModeMenu.h"

#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "screens/MenuSupport.h"
#include "screens/title/GameModeItem.h"
#include "screens/title/GameModeMenuDelegate.h"

#include <cmath>

namespace {

// The pictures fade out this far from the middle.
constexpr float kFadeDistance = 45.0f;
// Widths in the middle and beyond the first neighbour.
constexpr float kMiddleWidth = 10.0f;
constexpr float kSideWidth = 6.0f;
constexpr GamePlayMode kStripOrder[] = {PLAY_MODE_PRACTICE, PLAY_MODE_STORY, PLAY_MODE_WAVES,
                                        PLAY_MODE_LAN,      PLAY_MODE_SHOOTING, PLAY_MODE_METEOR};

}  // namespace

GameModeMenu::GameModeMenu(GameModeMenuDelegate* owner) : delegate(owner), actionManager(new GameActionManager())
{
    actionManager->runWhilePaused = true;
    for (GamePlayMode mode : kStripOrder) {
        auto* item = new GameModeItem(mode);
        // Set once here, because LayoutItems never writes y.
        item->picture->position.y = kRowY;
        items.push_back(item);
    }
    currentItem = items.front();
    LayoutItems();
}

GameModeMenu::~GameModeMenu()
{
    delete actionManager;
    for (GameModeItem* item : items)
        delete item;
}

void GameModeMenu::LayoutItems()
{
    for (size_t k = 0; k < items.size(); ++k) {
        GameSprite* picture = items[k]->picture;
        const float x = stripOffset + kItemGap * static_cast<float>(k);
        const float d = std::fabs(x);
        picture->position.x = x;
        picture->opacity = std::fmax(0.0f, 1.0f - d / kFadeDistance);
        // Falls evenly from 10 in the middle to 6 one gap away, so nothing jumps as the strip
        // moves: at d = 5 the width is 8.
        const float width = d < kItemGap ? kMiddleWidth - (kMiddleWidth - kSideWidth) * d / kItemGap : kSideWidth;
        MenuSupport::SetWidth(picture, width);
    }
}

void GameModeMenu::SelectMode(GamePlayMode mode)
{
    MenuSupport::StopTween(actionManager, snapTweenId);
    currentItem = items.front();
    for (size_t k = 0; k < items.size(); ++k)
        if (items[k]->mode == mode)
            currentItem = items[k];
    // The current picture's x without the layout's rounding: its place in the strip.
    for (size_t k = 0; k < items.size(); ++k)
        if (items[k] == currentItem)
            stripOffset = -kItemGap * static_cast<float>(k);
    LayoutItems();
}

void GameModeMenu::Glide()
{
    MenuSupport::StopTween(actionManager, snapTweenId);
    // Shifts the strip by the current picture's distance from the middle: at offset -10 the third
    // picture stands at x = 10, so the goal is -20. This relies on the layout matching
    // stripOffset.
    ActionItemDef def = MenuSupport::Tween(1, 2, kSnapTime, stripOffset, stripOffset - currentItem->picture->position.x);
    def.followSpeed = true;
    snapTweenId = actionManager->AddAction(stripOffset, def, this);
}

void GameModeMenu::ProcessFinger1(Finger* finger)
{
    if (finger == nullptr)
        return;
    const b2Vec2 p(finger->camX, finger->camY);
    switch (finger->state) {
    case 2:
        if (!touching)
            return;
        // A refused or unchanged candidate leaves currentItem alone, and the glide below then
        // returns the strip to it. The choice must be settled before Glide, which reads
        // currentItem.
        if (candidateItem != nullptr && candidateItem != currentItem && delegate != nullptr &&
            delegate->DidSelectMode(candidateItem->mode, true))
            currentItem = candidateItem;
        Glide();
        candidateItem = nullptr;
        touching = false;
        dragging = false;
        return;
    case 1: Finger1TouchDown(p); return;
    case 0: Finger1TouchMove(p); return;
    default: return;
    }
}

void GameModeMenu::Finger1TouchDown(b2Vec2 const& p)
{
    candidateItem = nullptr;
    touching = false;
    dragging = false;
    // All pictures share one height, so the first can stand for the whole row.
    if (!MenuSupport::OnRow(items.front()->picture, p))
        return;
    touching = true;
    lastFingerPosition = p;
    for (GameModeItem* item : items) {
        if (item->picture->opacity >= MenuSupport::kInvisible && MenuSupport::Hits(item->picture, p)) {
            candidateItem = item;
            break;
        }
    }
    MenuSupport::StopTween(actionManager, snapTweenId);
    if (candidateItem == nullptr) {
        // A touch between the pictures catches the moving strip at once.
        dragging = true;
        return;
    }
    if (candidateItem != currentItem)
        MenuSupport::PlaySound("button");
}

void GameModeMenu::Finger1TouchMove(b2Vec2 const& p)
{
    // Until the drag starts, the candidate from the touch-down stands, so a slightly shaky tap
    // still picks the touched picture.
    if (!touching || !MenuSupport::DragStrip(p, kDragThreshold, lastFingerPosition, dragging, stripOffset))
        return;
    LayoutItems();
    GameModeItem* pick = items.front();
    // On a tie the earlier picture wins: at offset -15 the second (-5) is kept over the third (5).
    for (GameModeItem* item : items)
        if (std::fabs(item->picture->position.x) < std::fabs(pick->picture->position.x))
            pick = item;
    candidateItem = pick;
}

void GameModeMenu::DidFinishAction(int id)
{
    if (id != 0 && id == snapTweenId)
        snapTweenId = 0;
}

void GameModeMenu::ActionStateChange(int id, float)
{
    // The tween changes only the offset; the pictures follow here.
    if (id != 0 && id == snapTweenId)
        LayoutItems();
}

namespace {
// Shared by every strip; the LAN picture is in the row whatever its value.
bool g_lanPlayOpen = false;
}  // namespace

void GameModeMenu::SetLanPlayOpen(bool open) { g_lanPlayOpen = open; }

bool GameModeMenu::LanPlayOpen() { return g_lanPlayOpen; }
