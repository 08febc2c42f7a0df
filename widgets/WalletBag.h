#pragma once

#include "app/graphics/GameColor.h"
#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"

#include <box2d/b2_math.h>
#include <memory>

class GameActionManager;
class GameButton;
class GameGraphic;
class GameSprite;
class Setting;

// What tells the coin bag from the gem bag: the saved balance it shows and pays from, its
// pictures, colours, sounds and texts.
struct WalletLook {
    int Setting::*balance = nullptr;
    char const* iconName = "";
    float iconSize = 0.0f;  // world units, square
    char const* freeButtonName = "";
    float textGap = 0.0f;   // between the balance text and the icon
    float initialTextWidth = 0.0f;
    GameColor textColor;
    GameColor iconColor;
    char const* paySound = "";
    // The coin bag rings even for a price of 0; the gem bag only for a real payment.
    bool soundsOnFreePayment = false;
    int reward = 0;            // paid by one watched video
    char const* rewardText = "";
};

// The wallet widget both bags are made of: the saved balance beside its icon in a faint
// rounded box, a free button that asks for a rewarded video, payments with a refusal toast,
// and the wiggle of the free button (the signal) that points the player to it when short.
// Holds no balance of its own: the balance is the save data's field, read and written in
// place. Never polls its free button: whoever shows the bag polls it.
class WalletBag : public GameButtonDelegate, public ActionItemDelegate {
public:
    // Width of the free button's sprite when no signal runs.
    static constexpr float kFreeButtonWidth = 12.0f;
    // Space between the icon and the free button: a little, so that the button's plate never
    // hides the edge of the coin or the gem beside the balance.
    static constexpr float kButtonGap = 0.3f;
    // Frame units of one swing of the button's turn and of one swell of its size.
    static constexpr float kSwingTime = 5.0f;
    static constexpr float kSwellTime = 20.0f;

    explicit WalletBag(WalletLook const& look);
    // Deletes the tween manager, the box sprites, the icon and the free button.
    ~WalletBag() override;
    WalletBag(WalletBag const&) = delete;
    WalletBag& operator=(WalletBag const&) = delete;

    // The bag centred on `position` with the balance `textSize` world units tall (the callers
    // pass 3.2), in the graphic's current opacity. A rising opacity (the owner fading in)
    // ends a signal.
    void Draw(GameGraphic* graphic, b2Vec2 position, float textSize);
    // The translucent rounded box round a content `width` wide, at the last Draw's position.
    void DrawBackground(GameGraphic* graphic, float width);

    // The wiggle of the free button; nothing while one runs. It ends by itself after three
    // swells (120 frame units).
    void StartSignal();
    // Ends the wiggle and puts the free button back at rest; nothing when none runs.
    void StopSignal();
    bool IsSignalling() const { return heightTween != 0; }

    // The free button's click: the signal stops and the owner is asked for a video.
    void ButtonClickEventHandler(void* button) override;
    // The end of the signal's last tween ends the signal.
    void DidFinishAction(int actionId) override;

    // The balance in the save data; 0 without one.
    int Balance() const;

    std::unique_ptr<GameActionManager> actionManager;  // runs while paused
    std::unique_ptr<GameSprite> icon;
    std::unique_ptr<GameButton> freeButton;  // with its sprite; polled by the owner
    std::unique_ptr<GameSprite> maskSprite;  // the box's straight strips
    std::unique_ptr<GameSprite> cornerSprite;  // the box's quarter circles
    float textGap = 0.0f;
    float buttonGap = kButtonGap;
    // The balance text's width at the last Draw, world units: the box follows a change in
    // the number of digits one frame late.
    float textWidth = 0.0f;
    b2Vec2 position{0.0f, 0.0f};
    float textSize = 2.5f;
    float lastOpacity = 0.0f;
    // The signal's tweens; the height one is the last, 0 when no signal runs.
    int angleTween = 0;
    int widthTween = 0;
    int heightTween = 0;

protected:
    // Takes `price` from the balance when it holds enough; otherwise toasts `refusal`, plays
    // "blink2" and signals. A negative price is refused without a sound or a toast: it would
    // raise the balance. Does not save.
    bool PayPrice(int price, char const* refusal);
    // The balance text, the icon and the free button over a content `width` wide.
    void DrawBalance(GameGraphic* graphic, float width);
    // The watched video's reward: the balance grows, is saved, rings and is toasted.
    void TakeReward();
    // Tells the owner that the free button asks for a video.
    virtual void RequestFree() = 0;

private:
    // The free button's sprite at rest: unturned, kFreeButtonWidth wide, in proportion.
    void RestFreeButton();

    WalletLook look;
};
