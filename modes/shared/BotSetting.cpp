/*
 * Runs a fold-out panel whose buttons and sliders report here and whose accepted changes go
 * straight on to the owner. The flag open decides whether the panel takes input and is drawn,
 * while openness is its alpha, tweened between 0 and 1. A nonzero tween id marks a slide in
 * progress: Update then ignores input until DidFinishAction clears the id. The bot count lives
 * here and the other settings in their sliders.
 */
#include "modes/shared/BotSetting.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/graphics/TextDrawing.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/GameSlider.h"
#include "app/ui/WidgetSupport.h"
#include "widgets/HudSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr float kBarWidth = 32.0f;
constexpr float kBarHeight = 1.4f;
constexpr float kThumb = 5.0f;

GameSlider* MakeSlider(char const* thumb, float low, float high, float step, float value, float y, float right,
                       GameSliderDelegate* owner)
{
    auto* slider = new GameSlider();
    slider->delegate = owner;
    slider->track = WidgetSupport::MakeSprite("game_images/slider/slider_bar");
    slider->track->size.Set(kBarWidth, kBarHeight);
    slider->fill = WidgetSupport::MakeSprite("game_images/slider/slider_process");
    slider->fill->size.Set(kBarWidth, kBarHeight);
    slider->knob = WidgetSupport::MakeSprite(thumb);
    slider->knob->size.Set(kThumb, kThumb);
    slider->minValue = low;
    slider->maxValue = high;
    slider->step = step;
    slider->lowLimit = 0.0f;
    slider->highLimit = 1.0f;
    // Puts the wider of bar and knob flush with right: a bar of 32 is centred 16 to its left.
    slider->track->position.Set(right - std::max(kBarWidth, kThumb) / 2.0f, y);
    // Set last, so the range, step and track position are in place by then.
    slider->SetValue(value);
    return slider;
}

// Halves away from zero, as the panel reports whole values.
int Nearest(float value) { return static_cast<int>(std::lround(value)); }

}  // namespace

BotSetting::BotSetting(BotSettingDelegate* owner)
    : delegate(owner), actionManager(std::make_unique<GameActionManager>())
{
    actionManager->runWhilePaused = true;
    // Everything hangs from a point 5 units in from the top right corner. For the buttons b is a
    // centre, for the sliders it is the right end.
    const float b = WORLD_WIDTH / 2.0f - 5.0f;
    const float a = WORLD_HEIGHT / 2.0f - 5.0f;
    const float a1 = a - 1.0f;
    settingButton.reset(hud::MakeButton("game_images/menu/btn_setting", this, b2Vec2(b, a), 7.0f));
    removeButton.reset(hud::MakeButton("game_images/menu/btn_sub", this, b2Vec2(b, a1), 6.0f));
    const float removeWidth = removeButton->sprite != nullptr ? removeButton->sprite->size.x : 6.0f;
    // With both buttons 6 wide, their centres lie 17 apart, which leaves 11 units between them for
    // the count and the face.
    addButton.reset(hud::MakeButton("game_images/menu/btn_add", this, b2Vec2(b - (removeWidth + 11.0f), a1), 6.0f));
    botFace.reset(WidgetSupport::MakeSprite("game_images/info/bot_face"));
    hud::FitWidth(botFace.get(), 4.0f);
    // The face's left edge falls midway between the two button centres, and the count is written
    // up to that edge.
    botFace->position.Set(b - (removeWidth + 11.0f) / 2.0f + botFace->size.x / 2.0f, a1);
    minusSprite.reset(WidgetSupport::MakeSprite("game_images/slider/minus"));
    minusSprite->size.Set(3.0f, 3.0f);
    plusSprite.reset(WidgetSupport::MakeSprite("game_images/slider/plus"));
    plusSprite->size.Set(3.0f, 3.0f);
    // Steps are fractions of the range: 1/9 of the span from 1 to 10 is one health point, and 1/10
    // of 0 to 10 below is one level.
    healthSlider.reset(MakeSlider("game_images/slider/life_thumb", 1.0f, 10.0f, 1.0f / 9.0f, 3.0f, a1 - 7.0f, b, this));
    levelSlider.reset(
        MakeSlider("game_images/slider/level_thumb", 0.0f, 10.0f, 1.0f / 10.0f, 1.0f, a1 - 13.0f, b, this));
    speedSlider.reset(
        MakeSlider("game_images/slider/speed_thumb", 0.5f, 1.0f, 1.0f / 30.0f, 1.0f, a1 - 19.0f, b, this));
    if (delegate == nullptr)
        return;
    // Bots come before the values, so the owner already has its bot when health and level arrive.
    // These calls run inside the constructor, before the owner can have stored a pointer to this
    // panel.
    for (int i = 0; i < botCount; ++i)
        delegate->DidAddBot();
    delegate->ChangeBotHealthAction(Nearest(healthSlider->value));
    delegate->ChangeBotLevelAction(Nearest(levelSlider->value));
    delegate->ChangeSpeedAction(speedSlider->value);
}

BotSetting::~BotSetting() = default;

void BotSetting::Update(GameInput* input)
{
    if (IsSliding())
        return;
    hud::ScreenSpace screen;
    if (input == nullptr)
        return;
    // While closed, only the settings button listens. Returning here keeps the touch that opens
    // the panel from reaching the closing test below.
    if (!open) {
        hud::PollButton(settingButton.get(), input);
        return;
    }
    levelSlider->ProcessInput(input);
    healthSlider->ProcessInput(input);
    speedSlider->ProcessInput(input);
    // Limits are refreshed before polling, so a click from the last frame that reached one takes
    // effect here.
    addButton->enabled = botCount < maxBots;
    removeButton->enabled = botCount > 0;
    for (GameButton* button : {addButton.get(), removeButton.get()}) {
        // A button disabled while held down must not stay pressed until it is enabled again.
        if (!button->enabled)
            button->pressed = false;
    }
    hud::PollButton(addButton.get(), input);
    hud::PollButton(removeButton.get(), input);
    // A touch nothing took closes the panel and goes no further.
    if (input->fingers[0].state == 1) {
        input->fingers[0].state = 0;
        // The flag open stays true during the fade-out, so Draw goes on showing the panel until
        // DidFinishAction clears it.
        closeTween = hud::Tween(actionManager.get(), openness, 1.0f, 0.0f, kSlideTime, 0.0f, this);
    }
}

void BotSetting::ButtonClickEventHandler(void* button)
{
    if (button == settingButton.get()) {
        // Set at the start of the slide, not its end, or the fade-in would not be drawn.
        open = true;
        openTween = hud::Tween(actionManager.get(), openness, 0.0f, 1.0f, kSlideTime, 0.0f, this);
    } else if (button == addButton.get()) {
        // Checked here too, so the count keeps its limit even if the handler is called without
        // Update having disabled the button.
        if (botCount < maxBots) {
            // Counted before the report, so an owner that reads botCount in its callback sees the
            // new number.
            ++botCount;
            if (delegate != nullptr)
                delegate->DidAddBot();
        }
    } else if (botCount - 1 >= 0) {
        --botCount;
        if (delegate != nullptr)
            delegate->DidRemoveBot();
    }
}

void BotSetting::SliderEventHandler(void* slider, int event, float value)
{
    // Every new value while dragging counts; the release repeats the last one.
    if (event != 0 || delegate == nullptr)
        return;
    // The sender is known by its address. Health and level go out as whole numbers, speed as it
    // is.
    if (slider == healthSlider.get())
        delegate->ChangeBotHealthAction(Nearest(value));
    else if (slider == levelSlider.get())
        delegate->ChangeBotLevelAction(Nearest(value));
    else if (slider == speedSlider.get())
        delegate->ChangeSpeedAction(value);
}

void BotSetting::ActionStateChange(int id, float value)
{
    // The settings button fades against the panel: at an openness of 0.25 its opacity is 0.75. The
    // test for 0 keeps idle ids from matching.
    if (id != 0 && (id == openTween || id == closeTween))
        settingButton->opacity = 1.0f - value;
}

void BotSetting::DidFinishAction(int id)
{
    if (id == 0)
        return;
    if (id == openTween) {
        openTween = 0;
    } else if (id == closeTween) {
        closeTween = 0;
        open = false;
    }
}

void BotSetting::DrawSlider(GameGraphic* graphic, GameSlider* slider)
{
    const b2Vec2 bar = slider->track->position;
    // With a bar of 32 and a knob of 5 the reach is 16 + 1 = 17, so the signs are centred 17 units
    // either side of the bar's centre.
    const float reach = std::max(slider->track->size.x, slider->knob->size.x) / 2.0f + 1.0f;
    // One minus and one plus sprite serve all three sliders, so they are placed anew before each
    // drawing.
    minusSprite->position.Set(bar.x - reach, bar.y);
    minusSprite->Draw(graphic);
    plusSprite->position.Set(bar.x + reach, bar.y);
    plusSprite->Draw(graphic);
    // Drawn from back to front: the fill covers the track and the knob lies over both.
    slider->track->Draw(graphic);
    slider->fill->Draw(graphic);
    slider->knob->Draw(graphic);
}

void BotSetting::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    hud::ScreenSpace screen;
    graphic->PushColor();
    graphic->SetColor(GameColor(0.5f, 0.5f, 1.0f, 1.0f));
    settingButton->Draw(graphic);
    hud::ReserveArea(settingButton.get());
    if (open) {
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, openness));
        for (GameSlider* slider : {healthSlider.get(), levelSlider.get(), speedSlider.get()})
            DrawSlider(graphic, slider);
        // The colour carries openness as its alpha and is set again for each group, so every part
        // of the panel fades together.
        graphic->SetColor(GameColor(0.5f, 0.5f, 1.0f, openness));
        addButton->Draw(graphic);
        removeButton->Draw(graphic);
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, openness));
        botFace->Draw(graphic);
        graphic->SetColor(GameColor(0.3f, 0.7f, 0.3f, openness));
        graphic->text.SetFont("comic_sans.ttf");
        graphic->text.SetFontSize(2.5f);
        char text[32];
        std::snprintf(text, sizeof(text), "%d x ", botCount);
        // Right-aligned at the face's left edge, so a longer count grows to the left and never
        // runs into the face.
        graphic->DrawString(text, b2Vec2(botFace->position.x - botFace->size.x / 2.0f, botFace->position.y), 0.0f,
                            TEXT_HALIGNMENT_RIGHT, TEXT_VALIGNMENT_CENTER, false, false, false);
    }
    graphic->PopColor();
}
