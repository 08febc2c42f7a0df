#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"
#include "app/ui/GameSliderDelegate.h"
#include "widgets/ActionBarButtons.h"
#include "widgets/HudSupport.h"
#include "widgets/SlidingPanel.h"

#include <box2d/b2_math.h>

class GameActionManager;
class GameButton;
class GameCustomImage;
class GameGraphic;
class GameInput;
class GameSprite;
class MenuActionDelegate;
class RDSkin;
class Ragdoll;

// The in-game action bar (pause, next, and the gem and weapon buttons beside them) and the
// pause overlay (replay, menu, settings and the player's avatar). Drawn by hand in the menu
// view; every button reports to the main screen. The screen fades the overlay through
// `overlayAlpha` with `fadeInId`/`fadeOutId`, and the modes read the pause button's opacity to
// fade their HUD with the bar (through ActionBarButtons).
class MainActionMenu : public GameButtonDelegate,
                       public ActionItemDelegate,
                       public GameSliderDelegate,
                       public ActionBarButtons {
public:
    explicit MainActionMenu(MenuActionDelegate* owner);
    ~MainActionMenu() override;
    MainActionMenu(MainActionMenu const&) = delete;
    MainActionMenu& operator=(MainActionMenu const&) = delete;

    // Makes the store badge and the eight buttons where the layout puts them.
    void InitMenuButton();

    // Polls the buttons: the overlay's from the moment it shows until it fades out or slides,
    // the bar's while none of the menu's tweens runs; a tap outside the overlay's buttons
    // resumes while `tapToResume`.
    // `input` is the frame's touch record as the main screen hands it on (null: none).
    void Update(GameInput* input);
    void Draw(GameGraphic* graphic);

    void ButtonClickEventHandler(void* button) override;
    void DidFinishAction(int actionId) override;
    void ActionStateChange(int actionId, float value) override;
    using ActionItemDelegate::ActionStateChange;

    // ActionBarButtons, for the modes.
    float PauseOpacity() const override;
    void EnableGemButton(bool enabled) override;

    // Slides the overlay so that the view is centred on `target`; a slide away from the
    // origin hides the menu when it ends.
    void Slide(b2Vec2 const& target, bool animated);
    // Fades the pause button (and the side buttons) in or out.
    void ShowPlayAction(bool animated);
    void HidePlayAction(bool animated);
    void ShowSideButton(bool animated);
    void HideSideButton(bool animated);
    // The next button comes out of the pause button's place (which moves left) or goes back.
    void ShowNextButton(bool animated);
    void HideNextButton(bool animated);

    // Renders the head of the fighter's look into the avatar canvas.
    void UpdateAvatar(Ragdoll* fighter);
    // Gives the canvas the pixel size the skin's head needs at `headSize`.
    void UpdateAvatarCanvas(RDSkin* skin, float headSize);
    void DrawAvatar(GameGraphic* graphic);

    MenuActionDelegate* delegate;
    GameActionManager* actionManager;
    GameButton* settingButton = nullptr;
    GameButton* avatarButton = nullptr;
    GameButton* menuButton = nullptr;
    GameButton* pauseButton = nullptr;
    GameButton* gemButton = nullptr;
    GameButton* weaponButton = nullptr;
    GameButton* replayButton = nullptr;
    GameButton* nextButton = nullptr;
    GameSprite* storeBadge = nullptr;
    GameSprite* avatarSprite = nullptr;
    // The canvas the avatar sprite shows (owned by that sprite).
    GameCustomImage* avatarCanvas = nullptr;
    float avatarFlipTimer = 0.0f;
    float overlayAlpha = 0.0f;
    b2Vec2 weaponButtonOffset{-6.75f, -0.25f};
    b2Vec2 gemButtonOffset{6.75f, -0.25f};
    int fadeInId = 0;
    int fadeOutId = 0;
    int playTweenId = 0;
    int nextTweenId = 0;
    int sideTweenId = 0;
    // The first tweens of the next button's and the side buttons' moves.
    SlidingPanel nextPanel;
    SlidingPanel sidePanel;
    int slideTweenId = 0;
    b2Vec2 slideOffset{0.0f, 0.0f};
    bool tapToResume = true;
    bool shown = false;
    bool gemShown = false;
    bool weaponShown = true;

private:
    // Starts a tween of `value` to `to` from where it stands.
    int FadeTo(float& value, float to, hud::Curve curve, hud::Power power, float duration);
    // Whether any tween of the menu runs (it then takes no input).
    bool Busy() const;
};
