#pragma once

#include "app/GameNotification.h"
#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"
#include "app/ui/GameSliderDelegate.h"

#include <box2d/b2_math.h>

#include <vector>

class GameActionManager;
class GameButton;
class GameGraphic;
class GameInput;
class GameSlider;
class GameSprite;
class MenuActionDelegate;

// The settings panel: sound and music switches, the camera zoom slider, the rate button with
// its caption, "Privacy Setting" once the Java side has said a privacy setting is available
// (native id -5), and done. Every control reports to the main screen. The screen opens and
// closes it by setting the public fields below and calling Slide; it polls it with Update and
// draws it with DrawMenu while `shown`. Menu view: +x right, +y up, world units.
//
// A speed slider and a shaking check box are built and kept up to date but never drawn or
// polled: the player cannot reach them.
class SettingMenu : public GameButtonDelegate,
                    public ActionItemDelegate,
                    public GameSliderDelegate,
                    public NotificationDelegate {
public:
    // The zoom slider's range and step (of the track: 0.02 of zoom).
    static constexpr float kZoomMin = 0.8f;
    static constexpr float kZoomMax = 1.4f;
    static constexpr float kZoomStep = 1.0f / 30.0f;
    static constexpr float kSpeedMin = 0.75f;
    static constexpr float kSpeedMax = 1.25f;
    static constexpr float kSpeedStep = 0.25f;
    static constexpr const char* kRateCaption = "Rate Vorpane";
    static constexpr const char* kPrivacyText = "Privacy Setting";

    // Hidden; the controls take the saved sound, music, shaking, speed and zoom. Listens for
    // native id -5. `delegate` (not owned) hears every control.
    explicit SettingMenu(MenuActionDelegate* delegate);
    // Stops listening; deletes the tweens (no callbacks), the buttons, the sliders and signs.
    ~SettingMenu() override;
    SettingMenu(SettingMenu const&) = delete;
    SettingMenu& operator=(SettingMenu const&) = delete;

    // Builds the buttons and the check box with the saved switches.
    void InitMenuButton();
    // Builds both sliders at the saved speed and zoom, and the minus and plus signs.
    void InitSlider();
    // Places the buttons and the zoom track with its knob and fill.
    void InitPosition();

    // Animated: shown, opaque, and `slideOffset` eases to `target` over 30 frame units (the panel
    // hides itself when that is not (0, 0)). At once: there, shown only at (0, 0).
    void Slide(b2Vec2 const& target, bool animated);
    // Input while shown and neither sliding nor fading: the zoom slider (unless the zoom is
    // fixed), then sound, music, rate, privacy (once available) and done.
    // `input` is the frame's touch record (null: none).
    void Update(GameInput* input);
    // The panel at `menuAlpha`, drawn moved by minus `slideOffset`. Only while shown.
    void DrawMenu(GameGraphic* graphic);
    // The rate button and its caption.
    void DrawRateUs(GameGraphic* graphic);

    void ButtonClickEventHandler(void* button) override;
    // Only the changes while dragging count: the zoom follows the knob step by step.
    void SliderEventHandler(void* slider, int event, float value) override;
    // The slide's end (hidden unless at (0, 0)); the fade's end (hidden).
    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;
    // -5: the privacy button is offered from now on.
    void NotificationCallback(int id, void* data) override;

    MenuActionDelegate* delegate;  // not owned
    GameActionManager* actionManager = nullptr;  // owned; runs while paused
    // The menu that opened the panel; written and compared by the screen only.
    void* opener = nullptr;
    // All owned.
    GameButton* soundButton = nullptr;
    GameButton* musicButton = nullptr;
    GameButton* doneButton = nullptr;
    GameSlider* speedSlider = nullptr;
    GameSlider* zoomSlider = nullptr;
    GameSprite* zoomMinus = nullptr;
    GameSprite* zoomPlus = nullptr;
    GameButton* rateButton = nullptr;
    GameButton* privacyButton = nullptr;
    GameButton* shakingCheckBox = nullptr;
    float menuAlpha = 0.0f;
    int slideTweenId = 0;  // 0 when no slide runs
    // The view centre the panel is drawn in.
    b2Vec2 slideOffset{0.0f, 0.0f};
    bool shown = false;
    // The closing fade, started by the screen on the panel's manager; 0 when none.
    int fadeTweenId = 0;
    // The mode fixes the zoom: the slider is grey and does not move. Set by the screen.
    bool zoomFixed = false;
    // The mode fixes the speed (no effect here). Set by the screen.
    bool speedFixed = false;
    bool privacyAvailable = false;
    // Background choice boxes; none is ever added. Owned.
    std::vector<GameButton*> backgroundBoxes;
};
