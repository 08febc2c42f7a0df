/*
 * Runs a dialog in which the player picks one of three game modes and two levels, then confirms or
 * closes. Update polls the buttons and sliders, and clicks come back through
 * ButtonClickEventHandler, which changes the mode, passes the choice to the delegate or starts the
 * fade out. Draw reads the same mode and slider values each frame, so a change shows without
 * further notice. The two fade ids act as state: while either is non-zero, input is ignored.
 */
#include "net/dialog/ServerModeSelection.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/GameSlider.h"
#include "app/ui/WidgetSupport.h"
#include "net/dialog/ServerModeDelegate.h"
#include "widgets/HudSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kTrackWidth = 38.0f;
constexpr float kTrackHeight = 1.4f;
constexpr float kKnob = 5.0f;
constexpr float kIconWidth = 10.0f;
constexpr float kTextSize = 2.0f;
constexpr char const* kFont = "comic_sans.ttf";
// Room between the knob at the end of its way and the sign beyond it.
constexpr float kSignGap = 0.3f;

GameButton* MakeIcon(char const* name, ServerModeSelection* owner, b2Vec2 position)
{
    GameButton* icon = hud::MakeButton(name, owner, position, kIconWidth);
    if (icon->sprite != nullptr)
        hud::FitWidth(icon->sprite, kIconWidth);
    return icon;
}

// The caller owns the returned slider; here the destructor deletes both.
GameSlider* MakeSlider(b2Vec2 position, GameSliderDelegate* owner)
{
    auto* slider = new GameSlider();
    slider->delegate = owner;
    slider->track = WidgetSupport::MakeSprite("game_images/slider/slider_bar");
    slider->track->size.Set(kTrackWidth, kTrackHeight);
    slider->track->position = position;
    slider->fill = WidgetSupport::MakeSprite("game_images/slider/slider_process");
    slider->fill->size.Set(kTrackWidth, kTrackHeight);
    slider->knob = WidgetSupport::MakeSprite("game_images/slider/level_thumb");
    slider->knob->size.Set(kKnob, kKnob);
    slider->minValue = ServerModeSelection::kMinSetting;
    slider->maxValue = ServerModeSelection::kMaxSetting;
    // The knob snaps to whole values.
    slider->step = 1.0f / (ServerModeSelection::kMaxSetting - ServerModeSelection::kMinSetting);
    // The limits are fractions of the track, as is the step. With settings from 1 to 50 the step
    // is 1/49, about 0.0204, so the knob has 50 stops.
    slider->lowLimit = 0.0f;
    slider->highLimit = 1.0f;
    slider->SetValue(ServerModeSelection::kMinSetting);
    return slider;
}

// The bottom edge of an icon, where its caption hangs.
float BottomOf(GameButton const* icon)
{
    // Without a picture, the row's height of 16 less half the icon width gives 11. The 16 must
    // match the y given to the icons in the constructor.
    if (icon->sprite == nullptr)
        return 16.0f - kIconWidth / 2.0f;
    return icon->sprite->position.y - icon->sprite->size.y / 2.0f;
}

}  // namespace

ServerModeSelection::ServerModeSelection(ServerModeDelegate* owner)
    : delegate(owner), actionManager(new GameActionManager())
{
    // Lets the fades advance while the game is paused; otherwise fadeIn would stay set and Update
    // would keep ignoring input.
    actionManager->runWhilePaused = true;
    versusIcon = MakeIcon("game_images/map/mode_vsplayer", this, b2Vec2(15.0f, 16.0f));
    wavesIcon = MakeIcon("game_images/map/mode_vsInfinite", this, b2Vec2(0.0f, 16.0f));
    extremeIcon = MakeIcon("game_images/map/mode_story", this, b2Vec2(-15.0f, 16.0f));
    confirmButton = hud::MakeButton("game_images/menu/btn_done", this, b2Vec2(8.0f, -18.0f), 10.0f);
    closeButton = hud::MakeButton("game_images/menu/btn_close", this, b2Vec2(-8.0f, -18.0f), 10.0f);
    firstSlider = MakeSlider(b2Vec2(3.0f, 3.0f), this);
    secondSlider = MakeSlider(b2Vec2(3.0f, -4.0f), this);
    minusSign = WidgetSupport::MakeSprite("game_images/slider/minus");
    minusSign->size.Set(3.0f, 3.0f);
    plusSign = WidgetSupport::MakeSprite("game_images/slider/plus");
    plusSign->size.Set(3.0f, 3.0f);
}

ServerModeSelection::~ServerModeSelection()
{
    delete actionManager;
    delete versusIcon;
    delete wavesIcon;
    delete extremeIcon;
    delete confirmButton;
    delete closeButton;
    delete firstSlider;
    delete secondSlider;
    delete minusSign;
    delete plusSign;
}

int ServerModeSelection::SettingOf(GameSlider const* slider) { return static_cast<int>(std::lround(slider->value)); }

// Index 0 is the first slider, 1 the second. The same pair of numbers therefore means health and
// strength in versus, but enemy and player level in both co-op modes.
char const* ServerModeSelection::SettingLabel(NetMode chosen, int index)
{
    if (chosen == NetModeVersus)
        return index == 0 ? "Health Level" : "Strength Level";
    return index == 0 ? "Enemy Level" : "Player Level";
}

void ServerModeSelection::Open()
{
    visible = true;
    // A second call during the fade in leaves the running tween alone. Mode and sliders are not
    // reset, so the dialog reopens with the last choice.
    if (fadeIn == 0)
        fadeIn = hud::Tween(actionManager, opacity, 0.0f, 1.0f, kFadeTime, 0.0f, this);
}

void ServerModeSelection::Update(GameInput* input)
{
    if (!visible || fadeIn != 0 || fadeOut != 0)
        return;
    // Draw sets up the same screen space, so touches are tested where the buttons appear.
    hud::ScreenSpace screen;
    if (input == nullptr)
        return;
    // Each poll may answer with a click that closes the dialog; the later ones then see a
    // fade running and a finger already taken.
    hud::PollButton(wavesIcon, input);
    hud::PollButton(extremeIcon, input);
    hud::PollButton(versusIcon, input);
    firstSlider->ProcessInput(input);
    secondSlider->ProcessInput(input);
    // Polled after the sliders, so a confirmation reads the values they hold after this frame's
    // input.
    hud::PollButton(confirmButton, input);
    hud::PollButton(closeButton, input);
    // Nothing drawn under the dialog reacts to this frame's touch.
    input->fingers[0].state = 0;
}

// Both levels return to the minimum, even when the chosen mode is picked again, so a level set
// under one label is not carried over to another.
void ServerModeSelection::ChooseMode(NetMode chosen)
{
    mode = chosen;
    firstSlider->SetValue(kMinSetting);
    secondSlider->SetValue(kMinSetting);
}

// The sender is recognised by its address; an unknown pointer does nothing.
void ServerModeSelection::ButtonClickEventHandler(void* button)
{
    if (button == wavesIcon) {
        ChooseMode(NetModeCoopWave);
    } else if (button == extremeIcon) {
        ChooseMode(NetModeCoopExtreme);
    } else if (button == versusIcon) {
        ChooseMode(NetModeVersus);
    } else if (button == confirmButton) {
        // The delegate must not delete this dialog inside the call, because Update goes on to poll
        // closeButton. The list order is fixed: first slider, then second.
        if (delegate != nullptr)
            delegate->DidSelectServerMode(mode, {SettingOf(firstSlider), SettingOf(secondSlider)});
    } else if (button == closeButton) {
        // The dialog must survive this call too, as its fade is started right after it.
        if (delegate != nullptr)
            delegate->DidCacelServerMode();
        if (fadeOut == 0)
            fadeOut = hud::Tween(actionManager, opacity, 1.0f, 0.0f, kFadeTime, 0.0f, this);
    }
}

void ServerModeSelection::DidFinishAction(int id)
{
    // The fade fields hold 0 when idle, so id 0 would be mistaken for one of them.
    if (id == 0)
        return;
    if (id == fadeIn) {
        fadeIn = 0;
    } else if (id == fadeOut) {
        fadeOut = 0;
        // Cleared only now, so that Draw keeps showing the dialog throughout the fade out.
        visible = false;
    }
}

void ServerModeSelection::Draw(GameGraphic* graphic)
{
    if (!visible || graphic == nullptr)
        return;
    hud::ScreenSpace screen;
    graphic->PushColor();
    // Read before any SetColor below replaces it. The caller's alpha multiplies the fade: 0.5 from
    // the caller at half opacity gives 0.25. The helpers receive the result and set colours
    // freely, as PopColor restores the caller's.
    float const a = graphic->color.a * opacity;
    DrawHeader(graphic, a);
    graphic->SetColor(GameColor(0.2f, 0.8f, 0.2f, a));
    confirmButton->Draw(graphic);
    graphic->SetColor(GameColor(0.8f, 0.2f, 0.2f, a));
    closeButton->Draw(graphic);
    DrawRoomMode(graphic, a);
    DrawSetting(graphic, a);
    graphic->PopColor();
}

void ServerModeSelection::DrawHeader(GameGraphic* graphic, float a)
{
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.8f * a));
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(3.5f);
    graphic->DrawString("Create New Room", b2Vec2(0.0f, WORLD_HEIGHT / 2.0f - 5.0f), 0.0f, TEXT_HALIGNMENT_CENTER,
                        TEXT_VALIGNMENT_CENTER, false, false, false);
}

void ServerModeSelection::DrawRoomMode(GameGraphic* graphic, float a)
{
    struct Icon {
        GameButton* button;
        NetMode mode;
        char const* caption;
    };
    // Each button must be paired with the mode that ButtonClickEventHandler sets for it, or the
    // highlight lands on the wrong icon. Two entries share a caption and differ only by picture.
    Icon const icons[] = {
        {wavesIcon, NetModeCoopWave, "Co-Op"},
        {extremeIcon, NetModeCoopExtreme, "Co-Op"},
        {versusIcon, NetModeVersus, "Versus"},
    };
    for (Icon const& icon : icons) {
        bool const chosen = icon.mode == mode;
        graphic->SetColor(chosen ? GameColor(0.5f, 1.0f, 0.5f, a) : GameColor(1.0f, 1.0f, 1.0f, 0.5f * a));
        icon.button->Draw(graphic);
    }
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.8f * a));
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(kTextSize);
    // The captions get their own pass, so one colour and font setup serves all three, whichever
    // icon is chosen.
    for (Icon const& icon : icons) {
        float const x = icon.button->sprite != nullptr ? icon.button->sprite->position.x : 0.0f;
        graphic->DrawString(icon.caption, b2Vec2(x, BottomOf(icon.button)), 0.0f, TEXT_HALIGNMENT_CENTER,
                            TEXT_VALIGNMENT_TOP, false, false, false);
    }
}

void ServerModeSelection::DrawSetting(GameGraphic* graphic, float a)
{
    GameSlider* const sliders[] = {firstSlider, secondSlider};
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(kTextSize);
    for (int i = 0; i < 2; ++i) {
        GameSlider* const slider = sliders[i];
        b2Vec2 const track = slider->track->position;
        // With a 38 wide track and a 5 wide knob, m is 38 and sign is 19 + 2.5 + 1.5 + 0.3 = 23.3.
        // The text offset is then 23.3 + 1.5 + 1 = 25.8. For a track at x 3 the signs sit at -20.3
        // and 26.3, the label ends at -22.8 and the value starts at 28.8.
        float const m = std::max(slider->track->size.x, slider->knob->size.x);
        // The signs stand past the knob at either end of its way (level 1 and 50), not under
        // it; the label and the value stand past the signs.
        float const sign = m / 2.0f + slider->knob->size.x / 2.0f + minusSign->size.x / 2.0f + kSignGap;
        float const text = sign + minusSign->size.x / 2.0f + 1.0f;
        // Set again for each row, because the value text of the row before leaves its own colour
        // behind.
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a));
        // One pair of sprites serves both rows, so it has to be moved before each drawing. The
        // signs are pictures only; Update does not poll them.
        minusSign->position.Set(track.x - sign, track.y);
        plusSign->position.Set(track.x + sign, track.y);
        minusSign->Draw(graphic);
        plusSign->Draw(graphic);
        // The order matters: the fill covers the track and the knob lies on top of both.
        slider->track->Draw(graphic);
        slider->fill->Draw(graphic);
        slider->knob->Draw(graphic);
        graphic->DrawString(SettingLabel(mode, i), b2Vec2(track.x - text, track.y), 0.0f,
                            TEXT_HALIGNMENT_RIGHT, TEXT_VALIGNMENT_CENTER, false, false, false);
        std::string const value = "LV  " + std::to_string(SettingOf(slider));
        graphic->SetColor(GameColor(0.8f, 0.5f, 0.9f, a));
        graphic->DrawString(value.c_str(), b2Vec2(track.x + text, track.y), 0.0f, TEXT_HALIGNMENT_LEFT,
                            TEXT_VALIGNMENT_CENTER, false, false, false);
    }
}
