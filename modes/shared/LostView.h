#pragma once

#include "app/GameNotification.h"
#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"

#include <memory>

class GameInput;

class GameActionManager;
class GameButton;
class GameGraphic;
class GameSprite;
class Ragdoll;

// The owner of a revive offer.
class LostViewDelegate {
public:
    virtual ~LostViewDelegate() = default;
    // The watched fighter is dead and the offer starts to fade in.
    virtual void LostViewDidShow() = 0;
    // The offer starts to fade out, or is being destroyed.
    virtual void LostViewDidHide() = 0;
    // The fade-out ended and one life is spent: the owner now brings the fighter back.
    virtual void DidRevive() = 0;
};

// The revive offer over a battle whose watched fighter died: a faint "GAME OVER", the revive
// button with its price (gems, "free" or "watch video") and a heart per life left. Paying, or
// the reward of a watched video, fades it out, spends a life and asks the owner to revive.
// Drawn and polled in screen space; its tweens run while the game is paused.
class LostView : public GameButtonDelegate, public ActionItemDelegate, public NotificationDelegate {
public:
    // Watches `ragdoll` (not owned) for `delegate` (not owned); listens for the video reward.
    LostView(LostViewDelegate* delegate, Ragdoll* ragdoll);
    // Stops listening, tells the delegate LostViewDidHide once more and frees its parts.
    ~LostView() override;
    LostView(LostView const&) = delete;
    LostView& operator=(LostView const&) = delete;

    // The price: 1 or more gems, 0 free, below 0 a rewarded video. The button's picture
    // follows (a gem or free price shows the revive picture).
    void SetCost(int price);
    // Once per frame from the owner's Update: brings the offer up when the fighter dies and
    // takes the touches on it while it is shown and idle.
    void Update(GameInput* input);
    // Once per frame from the owner's Draw; nothing while hidden.
    void Draw(GameGraphic* graphic);
    // Starts the fade-out (payment made or reward taken); nothing unless shown and not
    // already fading out.
    void Hide();

    void ButtonClickEventHandler(void* button) override;
    void NotificationCallback(int id, void* data) override;
    void DidFinishAction(int actionId) override;

    LostViewDelegate* delegate = nullptr;         // not owned
    std::unique_ptr<GameActionManager> actionManager;  // runs while paused
    Ragdoll* ragdoll = nullptr;                   // not owned
    std::unique_ptr<GameButton> reviveButton;  // owned, with its sprite
    std::unique_ptr<GameSprite> lifeSprite;  // one heart
    std::unique_ptr<GameSprite> priceTagSprite;
    std::unique_ptr<GameSprite> gemSprite;
    float fadeValue = 0.0f;                       // 0 hidden .. 1 shown; multiplies every alpha
    int showActionId = 0;
    int hideActionId = 0;
    bool isShown = false;                         // from the start of the fade-in to the end of the fade-out
    int lifeCount = 3;
    bool waitsForRevival = false;                 // a revive is spent and the fighter not yet back
    int cost = -1;

private:
    // Builds the revive button and places the price tag under it.
    void InitMenuButton();
};
