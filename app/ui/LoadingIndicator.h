#pragma once

#include "app/ui/ActionItemDelegate.h"

class GameActionManager;
class GameGraphic;
class GameSprite;
class LoadingIndicatorDelegate;

// A screen-wide dimming mask with a spinner, shown while the game waits. It fades in and out
// over 30 frame units and spins once every 60, also while the game is paused.
class LoadingIndicator : public ActionItemDelegate {
public:
    // Hidden, transparent, already spinning. `delegate` is not owned.
    explicit LoadingIndicator(LoadingIndicatorDelegate* delegate);
    // Frees the manager (no callbacks follow) and both sprites.
    ~LoadingIndicator() override;
    LoadingIndicator(const LoadingIndicator&) = delete;
    LoadingIndicator& operator=(const LoadingIndicator&) = delete;

    // Fades in from transparent; nothing while fading in or already opaque. Cuts a fade-out short.
    void Show();
    // Fades out from opaque; nothing while fading out or already transparent and not showing.
    // Cuts a fade-in short (even one that has not started to move), so a Hide during a
    // fade-in starts from full opacity.
    void Hide();

    // Fade-in done: shown. Fade-out done: hidden (visible = false).
    void DidFinishAction(int actionId) override;
    using ActionItemDelegate::ActionStateChange;

    // Mask at half the opacity and the spinner, in the screen-fixed view; nothing while hidden.
    void Draw(GameGraphic* graphic);

    // Owned; runs while paused.
    GameActionManager* actions = nullptr;
    // Owned: "game_images/mask" over the whole view, whose opacity is the overlay's; the spinner.
    GameSprite* mask = nullptr;
    GameSprite* indicator = nullptr;
    // Not owned.
    LoadingIndicatorDelegate* delegate = nullptr;
    // Numbers of the running fades; 0 when none.
    int showAction = 0;
    int hideAction = 0;
    bool visible = false;
};
