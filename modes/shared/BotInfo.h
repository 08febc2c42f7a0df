#pragma once

#include "app/ui/ActionItemDelegate.h"

#include <box2d/b2_math.h>
#include <memory>

class AvatarInfo;
class BotInfo;
class GameActionManager;
class GameGraphic;
class Ragdoll;

// One place of the HUD's row of enemy cards, in screen space.
struct InfoSlot {
    b2Vec2 position{0.0f, 0.0f};
    BotInfo* occupant = nullptr;  // null while free; not owned
};

// One enemy card: a fighter's avatar in a slot of the HUD's row. It drops in from above when
// built, slides to another slot when asked, and rises and fades away when its fighter leaves.
class BotInfo : public ActionItemDelegate {
public:
    // Frame units of every drop, slide and leave.
    static constexpr float kTweenDuration = 15.0f;

    // A card for `ragdoll` (not owned) in `slot` (not owned), which it occupies from now on.
    BotInfo(Ragdoll* ragdoll, InfoSlot* slot, float size);
    // Frees the slot if it still occupies it.
    ~BotInfo() override;
    BotInfo(BotInfo const&) = delete;
    BotInfo& operator=(BotInfo const&) = delete;

    // The drop-in from above the top edge (every caller passes true).
    void Show(bool animated);
    // The leave: waits until the fighter has almost finished dying, then rises and fades; the
    // slot is freed as the fade begins. Call it while the avatar still knows its fighter.
    void Hide();
    // The avatar in screen space while shown.
    void Draw(GameGraphic* graphic);
    // Moves the card to `target` (freeing its slot) and slides it there.
    void SlideTo(InfoSlot* target);
    // Whether a drop, leave or slide is running.
    bool IsMoving() const;

    void DidFinishAction(int actionId) override;

    std::unique_ptr<GameActionManager> actionManager;
    std::unique_ptr<AvatarInfo> avatar;
    bool isShown = true;                         // until the leave's fade ends
    int showActionId = 0;
    int hideActionId = 0;
    int moveActionId = 0;
    int releaseTimerId = 0;
    float tweenDuration = kTweenDuration;
    InfoSlot* slot = nullptr;                    // not owned

private:
    void StopAll();
    void FreeSlot();
    // Above the screen's top edge, where cards come from and go to.
    float OffscreenY() const;
};
