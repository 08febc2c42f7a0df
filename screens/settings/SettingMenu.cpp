/*
 * Builds, places, draws and polls the controls of the settings panel, and passes what the player
 * does to a delegate. The constructor creates the controls from the saved settings, then positions
 * them. Slide moves the panel in or out by tweening `slideOffset`, which DrawMenu uses as its view
 * centre. Update reads input only when no slide or fade id is set, and DidFinishAction clears
 * those ids and decides whether the panel stays shown. Clicks and slider changes are told apart by
 * comparing the sender's pointer with the members, so the handlers depend on the controls being
 * those built here.
 */
#include "screens/settings/SettingMenu.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/NativeUtils.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameSlider.h"
#include "app/ui/WidgetSupport.h"
#include "screens/MenuActionDelegate.h"
#include "widgets/HudSupport.h"
#include "widgets/MenuView.h"

#include <algorithm>

namespace {

const char* const kFont = "comic_sans.ttf";
const GameColor kButtonColour(0.5f, 0.5f, 1.0f, 1.0f);
const GameColor kDoneColour(0.2f, 0.8f, 0.2f, 1.0f);
constexpr float kCaptionSize = 2.6f;
constexpr float kPrivacySize = 2.2f;
constexpr float kPrivacyHeight = 8.0f;
// The rate button's touch area reaches over its caption.
constexpr float kRateReach = 18.0f;
// Measured from the rate picture's centre. The picture is 8 wide, so 4 to the right is its edge
// and the caption begins right there.
const b2Vec2 kCaptionOffset(4.0f, -0.5f);
const b2Vec2 kTrackSize(40.0f, 1.4f);
const b2Vec2 kKnobSize(7.0f, 7.0f);
const b2Vec2 kZoomTrack(0.0f, 9.0f);
const b2Vec2 kSpeedTrack(0.0f, -12.0f);
const b2Vec2 kSignSize(3.0f, 3.0f);

// `c` is a copy, so the shared colour constants keep their own alpha.
GameColor WithAlpha(GameColor c, float alpha)
{
    c.a = alpha;
    return c;
}

// A slider over the shared track and fill pictures with its own knob, reporting to `owner`.
GameSlider* MakeSlider(char const* knob, float low, float high, float step, b2Vec2 const& centre,
                       GameSliderDelegate* owner)
{
    auto* slider = new GameSlider();
    slider->delegate = owner;
    slider->track = WidgetSupport::MakeSprite("game_images/slider/slider_bar");
    slider->fill = WidgetSupport::MakeSprite("game_images/slider/slider_process");
    slider->knob = WidgetSupport::MakeSprite(knob);
    slider->track->size = kTrackSize;
    // Only the track gets a position here. InitSlider sets the value of each new slider right
    // afterwards.
    slider->track->position = centre;
    slider->fill->size = kTrackSize;
    slider->knob->size = kKnobSize;
    slider->minValue = low;
    slider->maxValue = high;
    slider->step = step;
    slider->lowLimit = 0.0f;
    slider->highLimit = 1.0f;
    slider->grabKnobOnly = false;
    return slider;
}

// A two-frame switch showing its second frame while `on`.
void SetSwitch(GameButton* button, bool on)
{
    button->toggled = on;
    // The count is checked so that a sprite with a single frame stays on frame 0 instead of
    // pointing past its end.
    button->sprite->frameIndex = on && button->sprite->frameCount > 1 ? 1 : 0;
}

}  // namespace

SettingMenu::SettingMenu(MenuActionDelegate* delegate) : delegate(delegate)
{
    actionManager = new GameActionManager();
    actionManager->runWhilePaused = true;
    // The order counts: InitPosition uses the sprites of the buttons and the zoom slider without a
    // null test, so both builders must have run.
    InitMenuButton();
    InitSlider();
    InitPosition();
    GameNotification* centre = GAME_CONTEXT != nullptr ? GAME_CONTEXT->notification : nullptr;
    if (centre != nullptr)
        centre->AddObserver(this, NATIVE_DID_PRIVACY_SETTING_AVAILABLE);
}

SettingMenu::~SettingMenu()
{
    // Removes the pointer to this panel that the constructor handed to the notification centre.
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr)
        GAME_CONTEXT->notification->RemoveAllObservers(this);
    delete actionManager;
    for (GameButton* button : {soundButton, musicButton, doneButton, rateButton, privacyButton, shakingCheckBox})
        delete button;
    delete speedSlider;
    delete zoomSlider;
    delete zoomMinus;
    delete zoomPlus;
    for (GameButton* box : backgroundBoxes)
        delete box;
}

void SettingMenu::InitMenuButton()
{
    Setting* setting = GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr;
    // This button has no second state, so the same picture is given for both frames.
    doneButton =
        menu::MakeImageButton("game_images/menu/btn_done", "game_images/menu/btn_done", b2Vec2(10.0f, 10.0f), this);
    // The "off" picture comes first because SetSwitch shows frame 0 for off and frame 1 for on.
    // Without settings the switch starts off.
    soundButton = menu::MakeImageButton("game_images/menu/btn_sound_off", "game_images/menu/btn_sound_on",
                                        b2Vec2(6.0f, 6.0f), this);
    SetSwitch(soundButton, setting != nullptr && setting->soundOn);
    musicButton = menu::MakeImageButton("game_images/menu/btn_music_off", "game_images/menu/btn_music_on",
                                        b2Vec2(6.0f, 6.0f), this);
    SetSwitch(musicButton, setting != nullptr && setting->musicOn);
    rateButton =
        menu::MakeImageButton("game_images/menu/btn_rate", "game_images/menu/btn_rate", b2Vec2(8.0f, 8.0f), this);
    // The button is 8 wide and centred at x = -10, so its picture ends at -6, where the caption
    // starts. The extra reach of 18 is there so that a touch on the words counts too.
    rateButton->extendRight = kRateReach;
    // A text button takes its label's width at its first draw; its height is fixed here.
    privacyButton = new GameButton(kPrivacyText, kFont, kPrivacySize, this);
    privacyButton->sprite->size.y = kPrivacyHeight;
    shakingCheckBox = menu::MakeImageButton("game_images/weapon_trade/uncheck", "game_images/weapon_trade/check",
                                            b2Vec2(5.0f, 5.0f), this);
    SetSwitch(shakingCheckBox, setting != nullptr && setting->shakingEffect);
}

void SettingMenu::InitSlider()
{
    Setting* setting = GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr;
    speedSlider = MakeSlider("game_images/slider/speed_thumb", kSpeedMin, kSpeedMax, kSpeedStep, kSpeedTrack, this);
    // Without settings the speed falls back to 1, the middle of its range from 0.75 to 1.25.
    speedSlider->SetValue(setting != nullptr ? setting->speed : 1.0f);
    zoomSlider = MakeSlider("game_images/slider/zoom_thumb", kZoomMin, kZoomMax, kZoomStep, kZoomTrack, this);
    zoomSlider->SetValue(setting != nullptr ? setting->zoom : Setting::kFirstRunZoom);
    zoomMinus = WidgetSupport::MakeSprite("game_images/slider/minus");
    zoomMinus->size = kSignSize;
    zoomPlus = WidgetSupport::MakeSprite("game_images/slider/plus");
    zoomPlus->size = kSignSize;
}

void SettingMenu::InitPosition()
{
    soundButton->sprite->position.Set(-6.0f, 18.0f);
    musicButton->sprite->position.Set(6.0f, 18.0f);
    doneButton->sprite->position.Set(0.0f, -15.0f);
    rateButton->sprite->position.Set(-10.0f, -2.0f);
    // Placed from the top right of the world, so it follows the world's size. At a height of 8 its
    // upper edge is 5 - 4 = 1 unit below the top.
    privacyButton->sprite->position.Set(WORLD_WIDTH * 0.5f - 12.0f, WORLD_HEIGHT * 0.5f - 5.0f);
    zoomSlider->track->position = kZoomTrack;
    // Sets the value it already has, so that the knob and fill follow the track to its place.
    zoomSlider->SetValue(zoomSlider->value);
}

void SettingMenu::Slide(b2Vec2 const& target, bool animated)
{
    // Two slides would pull the offset both ways: the newer one takes over.
    actionManager->StopAction(slideTweenId);
    // The jump below starts no tween, so an old id left here would keep Update from reading input.
    slideTweenId = 0;
    if (!animated) {
        slideOffset = target;
        // A jump to (0, 0) opens the panel at full alpha, and a jump to any other place hides it
        // at alpha 0.
        shown = menu::AtRest(target);
        menuAlpha = shown ? 1.0f : 0.0f;
        return;
    }
    // Set before the tween starts, for both directions: a panel that is leaving must stay visible
    // until DidFinishAction hides it.
    menuAlpha = 1.0f;
    shown = true;
    slideTweenId = menu::StartSlide(actionManager, &slideOffset, target, this);
}

void SettingMenu::Update(GameInput* input)
{
    if (!shown)
        return;
    // No offset is passed here, unlike in DrawMenu: input is read only when no slide runs, and a
    // panel still shown after its slide rests at (0, 0). Touches and picture therefore use the
    // same place.
    menu::ViewScope view;
    if (fadeTweenId != 0 || slideTweenId != 0)
        return;
    // A fixed zoom shuts off the slider alone, and the buttons below still answer.
    if (!zoomFixed && input != nullptr)
        zoomSlider->ProcessInput(input);
    hud::PollButton(soundButton, input);
    hud::PollButton(musicButton, input);
    hud::PollButton(rateButton, input);
    if (privacyAvailable)
        hud::PollButton(privacyButton, input);
    hud::PollButton(doneButton, input);
}

void SettingMenu::DrawMenu(GameGraphic* graphic)
{
    menu::ViewScope view(slideOffset);
    graphic->PushColor();
    graphic->SetColor(WithAlpha(kButtonColour, menuAlpha));
    soundButton->Draw(graphic);
    musicButton->Draw(graphic);
    DrawRateUs(graphic);
    if (privacyAvailable) {
        graphic->SetColor(WithAlpha(kButtonColour, menuAlpha));
        privacyButton->Draw(graphic);
    }
    // A zoom the mode fixes is greyed.
    graphic->SetColor(zoomFixed ? GameColor(0.5f, 0.5f, 0.5f, menuAlpha * 0.5f)
                                : GameColor(1.0f, 1.0f, 1.0f, menuAlpha));
    // The signs stand one unit beyond the wider of track and knob, wherever the track is.
    GameSprite* track = zoomSlider->track;
    // With a track 40 wide and a knob 7 wide this is 20 + 1 = 21, so the signs are centred at x =
    // -21 and 21 on the track's height.
    const float reach = std::max(track->size.x, zoomSlider->knob->size.x) * 0.5f + 1.0f;
    zoomMinus->position = track->position - b2Vec2(reach, 0.0f);
    zoomPlus->position = track->position + b2Vec2(reach, 0.0f);
    zoomMinus->Draw(graphic);
    zoomPlus->Draw(graphic);
    // Track, fill and knob are drawn in this order so that the knob ends up on top.
    track->Draw(graphic);
    zoomSlider->fill->Draw(graphic);
    zoomSlider->knob->Draw(graphic);
    graphic->SetColor(WithAlpha(kDoneColour, menuAlpha));
    doneButton->Draw(graphic);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, menuAlpha));
    graphic->PopColor();
}

void SettingMenu::DrawRateUs(GameGraphic* graphic)
{
    // The caption needs a colour of its own, and the push and pop keep it from leaking into what
    // DrawMenu draws next.
    graphic->PushColor();
    graphic->SetColor(WithAlpha(kButtonColour, menuAlpha));
    rateButton->Draw(graphic);
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(kCaptionSize);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.8f * menuAlpha));
    graphic->DrawString(kRateCaption, rateButton->sprite->position + kCaptionOffset, 0.0f, TEXT_HALIGNMENT_LEFT,
                        TEXT_VALIGNMENT_CENTER, false, false, false);
    graphic->PopColor();
}

void SettingMenu::ButtonClickEventHandler(void* button)
{
    // This return covers the privacy button as well, although its request goes to NativeUtils and
    // not to the delegate.
    if (delegate == nullptr)
        return;
    if (button == soundButton)
        delegate->SoundAction();
    else if (button == musicButton)
        delegate->MusicAction();
    else if (button == doneButton)
        delegate->DoneSettingAction();
    else if (button == rateButton)
        delegate->RateAction();
    else if (button == privacyButton)
        NativeUtils::RequestReIDFA();
    else if (button == shakingCheckBox)
        delegate->StopMotionAction();
}

void SettingMenu::SliderEventHandler(void* slider, int event, float value)
{
    // Any event other than 0 is dropped, so `value` reaches the delegate only from event 0.
    if (event != 0 || delegate == nullptr)
        return;
    if (slider == speedSlider)
        delegate->ChangeSpeedAction(value);
    else if (slider == zoomSlider)
        delegate->ChangeZoomAction(value);
}

void SettingMenu::DidFinishAction(int id)
{
    // Both id fields are 0 while idle, so without this test an id of 0 would be taken for the end
    // of a slide.
    if (id == 0)
        return;
    if (id == slideTweenId) {
        slideTweenId = 0;
        // The slide has ended, so the offset tells which way it went: at (0, 0) the panel has
        // arrived and stays, anywhere else it has left.
        if (!menu::AtRest(slideOffset))
            shown = false;
    } else if (id == fadeTweenId) {
        fadeTweenId = 0;
        shown = false;
    }
}

void SettingMenu::ActionStateChange(int /*id*/, float /*value*/) {}

void SettingMenu::NotificationCallback(int id, void* /*data*/)
{
    // Nothing in this class sets the flag back, so repeated notices change nothing. Update and
    // DrawMenu both test it, which keeps the button from being touched while it is not drawn.
    if (id == NATIVE_DID_PRIVACY_SETTING_AVAILABLE)
        privacyAvailable = true;
}
