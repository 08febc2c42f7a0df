#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"
#include "widgets/SlidingPanel.h"

#include <box2d/b2_math.h>
#include <memory>

class GameActionManager;
class GameGraphic;
class GameSprite;
class WeaponItem;

// The info panel beside the weapon store's grid: the weapon's icon with the units owned, the
// price of a pack in coins and the weapon's damage. It slides in from the left while fading
// in, and out again when hidden; the store deletes it once it is no longer shown.
class WeaponInfoDisplayer : public GameButtonDelegate, public ActionItemDelegate {
public:
    // How far the panel slides, world units.
    static constexpr float kSlideDistance = 25.0f;
    static constexpr float kIconSize = 8.0f;

    // A hidden panel for `item` (not owned; it must outlive the panel) that comes to rest
    // with its top-left corner at `anchor`; it starts kSlideDistance to the left of it.
    WeaponInfoDisplayer(WeaponItem* item, b2Vec2 anchor);
    ~WeaponInfoDisplayer() override;
    WeaponInfoDisplayer(WeaponInfoDisplayer const&) = delete;
    WeaponInfoDisplayer& operator=(WeaponInfoDisplayer const&) = delete;

    // Slides in to `anchor` and fades in, over 30 frame units.
    void Show(b2Vec2 anchor);
    // Slides back out and fades out; nothing while a closing runs.
    void Hide();
    // Only while shown.
    void Draw(GameGraphic* graphic);

    void DidFinishAction(int actionId) override;
    void ActionStateChange(int actionId, float value) override;
    using ActionItemDelegate::ActionStateChange;

    std::unique_ptr<GameActionManager> actionManager;  // runs while paused
    WeaponItem* item = nullptr;                  // not owned
    std::unique_ptr<GameSprite> iconSprite;  // shares the item's icon frames
    std::unique_ptr<GameSprite> coinSprite;
    b2Vec2 position{0.0f, 0.0f};                 // top-left corner; its x slides
    int openTweenId = 0;
    int closeTweenId = 0;
    SlidingPanel panel;  // the slide with each fade
    bool shown = false;  // false again once closed: the store then deletes the panel
    float opacity = 0.0f;

private:
    // The icon follows the panel's corner.
    void PlaceIcon();
};
