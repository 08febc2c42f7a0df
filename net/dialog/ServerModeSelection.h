#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"
#include "app/ui/GameSliderDelegate.h"
#include "net/dialog/NetMode.h"

class GameInput;

class GameActionManager;
class GameButton;
class GameGraphic;
class GameSlider;
class GameSprite;
class ServerModeDelegate;

// The dialog in which the player sets up a room before hosting it: three mode icons, two
// settings of 1 to 50, confirm and close. A screen-space overlay over the room list; it fades
// in and out over kFadeTime and takes no input while a fade runs. While open it swallows
// finger 0, so nothing under it reacts to a touch.
class ServerModeSelection : public ActionItemDelegate, public GameButtonDelegate, public GameSliderDelegate {
public:
    // Frame units, not seconds; the fades do not follow the game speed.
    static constexpr float kFadeTime = 15.0f;
    static constexpr float kMinSetting = 1.0f;
    static constexpr float kMaxSetting = 50.0f;

    // Builds everything hidden, co-op waves chosen, both settings at 1. delegate is not owned.
    explicit ServerModeSelection(ServerModeDelegate* delegate);
    ~ServerModeSelection() override;
    ServerModeSelection(ServerModeSelection const&) = delete;
    ServerModeSelection& operator=(ServerModeSelection const&) = delete;

    // Shows the dialog and fades it in, unless a fade-in runs already.
    void Open();
    // The dialog's input for one frame; nothing while hidden or fading.
    void Update(GameInput* input);
    // Draws the dialog in the screen view at the current alpha times its opacity.
    void Draw(GameGraphic* graphic);

    void ButtonClickEventHandler(void* button) override;
    void DidFinishAction(int id) override;
    using ActionItemDelegate::ActionStateChange;

    // A setting as the room takes it: the slider's value to the nearest whole number, halves
    // away from zero.
    static int SettingOf(GameSlider const* slider);
    // The label of the first or second setting for mode.
    static char const* SettingLabel(NetMode mode, int index);

    ServerModeDelegate* delegate = nullptr;      // not owned
    GameActionManager* actionManager = nullptr;  // owned; runs while the game is paused
    GameButton* versusIcon = nullptr;            // owned, as every control and sprite below
    GameButton* wavesIcon = nullptr;
    GameButton* extremeIcon = nullptr;
    GameButton* confirmButton = nullptr;
    GameButton* closeButton = nullptr;
    NetMode mode = NetModeCoopWave;
    int fadeIn = 0;   // action id, 0 when none runs
    int fadeOut = 0;  // action id, 0 when none runs
    bool visible = false;
    float opacity = 0.0f;
    GameSlider* firstSlider = nullptr;
    GameSlider* secondSlider = nullptr;
    GameSprite* minusSign = nullptr;
    GameSprite* plusSign = nullptr;

private:
    void ChooseMode(NetMode chosen);
    void DrawHeader(GameGraphic* graphic, float alpha);
    void DrawRoomMode(GameGraphic* graphic, float alpha);
    void DrawSetting(GameGraphic* graphic, float alpha);
};
