#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "modes/GemType.h"
#include "screens/wallets/GemItem.h"

#include <box2d/b2_math.h>

#include <vector>

class GameActionManager;
class GameGraphic;
class GameInput;
class MenuActionDelegate;

// The gem power-up menu opened from a fight: a staggered row of cards, one per power-up the
// current mode offers, in the mode's order and at the mode's prices, and the gem wallet when
// any card costs gems. A tapped card is bought with gems, taken for free or asked for against
// a rewarded video; a tap anywhere else closes the menu. Reports to the main screen. Menu view
// in world units, +y up; times in frame units.
class GemMenu : public GemItemDelegate, public ActionItemDelegate {
public:
    static constexpr float kFadeTime = 30.0f;

    // Invisible, no cards shown. `delegate` (not owned) hears the choice and the closing.
    explicit GemMenu(MenuActionDelegate* delegate);
    // Deletes the tweens (no callbacks) and every card.
    ~GemMenu() override;
    GemMenu(GemMenu const&) = delete;
    GemMenu& operator=(GemMenu const&) = delete;

    // Shows the cards of `offer` in its order with its costs and lays them out. Entries of an
    // unknown type are left out; a type listed twice shows its card twice, at the later cost.
    void SetGems(std::vector<GemInfo> const& offer);
    // Places the shown cards: a row 20.5 apart centred on x = 0, each 4 lower than the last.
    void UpdatePoistion();
    // Fade in (visible at once) or out (invisible at the end) over kFadeTime, from the start.
    void Show();
    void Hide();
    // Animated: visible, the view's centre eases to `offset` over 30 frame units (invisible at
    // the end unless it is (0, 0)). At once: there, visible only at (0, 0).
    void Slide(b2Vec2 const& offset, bool animated);

    // While visible and still: the wallet's free button (when shown), the cards, and a touch
    // that none of them took closes the menu.
    // `input` is the frame's touch record (null: none).
    void Update(GameInput* input);
    // While visible: the cards and the wallet at `progress`, moved by minus the slide offset.
    void Draw(GameGraphic* graphic);

    // A tapped card: a video card is asked for at once; otherwise paid (free cards silently),
    // saved and reported; refused for want of gems it reports nothing.
    void DidSelectGem(GemItem* card) override;
    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;

    // The card of `type`, or null for a type without one.
    GemItem* Card(int type) const;

    MenuActionDelegate* delegate;  // not owned
    GameActionManager* actionManager = nullptr;  // owned; runs while paused
    // One card per type, made in the order 0, 1, 5, 2, 3, 4, 6, 7, 8, 9, 10; owned.
    std::vector<GemItem*> catalogue;
    // The cards of the current offer in its order; they belong to the catalogue.
    std::vector<GemItem*> shown;
    // The menu's opacity, 0 to 1.
    float progress = 0.0f;
    // 0 when not running; a stopped tween's number is cleared with it.
    int showTween = 0;
    int hideTween = 0;
    int slideTween = 0;
    // The view centre the menu is drawn in; (0, 0) at rest.
    b2Vec2 slideOffset{0.0f, 0.0f};
    bool visible = false;
    // Some shown card costs gems: the wallet is shown and its free button polled.
    bool gemCounterWanted = false;

private:
    // Stops the show and hide fades, clearing their numbers.
    void StopFades();
};
