/*
 * Runs the button bar of a fight and the pause overlay above it. Update polls the buttons with the
 * frame's touch, and a click comes back through ButtonClickEventHandler, which passes it to the
 * delegate. Tweens write straight into opacities and positions; their ids double as busy flags,
 * which keep the bar deaf until DidFinishAction clears them. `shown` gates input and drawing of
 * bar and overlay alike, while a slide moves the overlay alone. The avatar is rendered ahead of
 * time by UpdateAvatar, so a changed look shows only after that call.
 */
#include "screens/play/MainActionMenu.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/ActionV2Item.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "widgets/HudSupport.h"
#include "screens/MenuActionDelegate.h"
#include "screens/MenuSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using hud::kCube;
using hud::kEaseIn;
using hud::kEaseOut;
using hud::kFourth;
using hud::kLinear;
constexpr float kFadeTime = 30.0f;
constexpr float kNextTime = 10.0f;
// Where the next button comes to rest. The pause button mirrors it at -4, so the two 7-unit
// buttons end up with one unit between them.
constexpr float kNextX = 4.0f;
constexpr int kAvatarPixels = 150;
constexpr float kHeadShare = 0.7f;  // of the avatar button's width

b2Vec2 Centre(GameButton const* button)
{
    return button->sprite != nullptr ? button->sprite->position : b2Vec2(0.0f, 0.0f);
}

void Place(GameButton* button, b2Vec2 centre)
{
    if (button->sprite != nullptr)
        button->sprite->position = centre;
}

}  // namespace

MainActionMenu::MainActionMenu(MenuActionDelegate* owner) : delegate(owner), actionManager(new GameActionManager())
{
    avatarCanvas = new GameCustomImage(kAvatarPixels, kAvatarPixels);
    avatarSprite = new GameSprite(avatarCanvas);
    avatarSprite->position.Set(15.0f, 0.0f);
    actionManager->runWhilePaused = true;
    InitMenuButton();
    // These start transparent and come in through ShowPlayAction and ShowNextButton.
    for (GameButton* b : {pauseButton, nextButton, gemButton, weaponButton})
        b->opacity = 0.0f;
}

MainActionMenu::~MainActionMenu()
{
    // Goes before the buttons, because its tweens write into their opacities and positions.
    delete actionManager;
    for (GameButton* b :
         {settingButton, avatarButton, menuButton, pauseButton, gemButton, weaponButton, replayButton, nextButton})
        delete b;
    delete storeBadge;
    // The sprite deletes the canvas it shows.
    delete avatarSprite;
}

void MainActionMenu::InitMenuButton()
{
    storeBadge = WidgetSupport::MakeSprite("game_images/menu/btn_store");
    storeBadge->size.Set(3.5f, 3.5f);
    storeBadge->position.Set(17.0f, -3.0f);
    menuButton = hud::MakeButton("game_images/menu/btn_menu", this, b2Vec2(-15.5f, 0.0f), 10.0f);
    replayButton = hud::MakeButton("game_images/menu/btn_replay", this, b2Vec2(0.0f, 0.0f), 15.0f);
    settingButton = hud::MakeButton("game_images/menu/btn_setting", this, b2Vec2(8.0f, 12.0f), 8.0f);
    // Only a touch area: the blank button is never drawn, and the avatar sprite shows at the same
    // spot. Move one and the other must follow.
    avatarButton = hud::MakeButton("framework_images/blank", this, b2Vec2(15.0f, 0.0f), 10.0f);

    // The bar sits on the bottom edge of the menu view.
    const float bottom = -WORLD_HEIGHT / 2.0f;
    // Half the button's side of 7 above the edge, so it just touches the bottom. The next button
    // starts at the same place and slides out from there.
    const b2Vec2 pause(0.0f, bottom + 3.5f);
    pauseButton = hud::MakeButton("game_images/menu/btn_pause", this, pause, 7.0f);
    nextButton = hud::MakeButton("game_images/menu/btn_next", this, pause, 7.0f);
    // Half the pause button, half a side button and a gap of 1.5 make 6.75 units from centre to
    // centre.
    const float side = 3.5f + 1.75f + 1.5f;
    const float sideY = bottom + 1.75f + 1.5f;
    gemButton = hud::MakeButton("game_images/menu/btn_gem", this, b2Vec2(side, sideY), 3.5f);
    weaponButton = hud::MakeButton("game_images/menu/btn_store2", this, b2Vec2(-side, sideY), 3.5f);
    gemButton->margin = 1.0f;
    weaponButton->margin = 1.0f;
    // Kept so that the side buttons can ride along when pause and next move apart: (6.75, -0.25)
    // for the gem button, (-6.75, -0.25) for the weapon button.
    gemButtonOffset = Centre(gemButton) - pause;
    weaponButtonOffset = Centre(weaponButton) - pause;
}

bool MainActionMenu::Busy() const
{
    // One running tween is enough to hold back all the bar's buttons, so none is pressed while it
    // moves or fades.
    return fadeInId != 0 || fadeOutId != 0 || slideTweenId != 0 || sideTweenId != 0 || playTweenId != 0 ||
           nextTweenId != 0;
}

void MainActionMenu::Update(GameInput* input)
{
    if (!shown)
        return;
    MenuView view;
    // The overlay answers from the moment it is on its way in, while it fades in and while
    // the pause button fades out under it: a tap it ignored would look like a dead button.
    // Only a fade-out or a slide (the overlay on its way off) leaves it deaf.
    const bool overlayUp = overlayAlpha > MenuSupport::kInvisible || fadeInId != 0;
    if (overlayUp && fadeOutId == 0 && slideTweenId == 0) {
        for (GameButton* b : {settingButton, menuButton, avatarButton, replayButton})
            MenuSupport::PollButton(b, input);
        // The overlay's buttons took their own presses first.
        if (tapToResume && input != nullptr && input->fingers[0].state == 1) {
            // The touch is used up here, so the pause button polled further down does not take the
            // same press and pause again.
            input->fingers[0].state = 0;
            if (delegate != nullptr)
                delegate->ResumeAction();
        }
    }
    // Asked only after the overlay's turn: a tween started by one of its clicks holds the bar back
    // within the same frame.
    if (Busy())
        return;
    MenuSupport::PollButton(pauseButton, input);
    MenuSupport::PollButton(nextButton, input);
    if (weaponShown)
        MenuSupport::PollButton(weaponButton, input);
    if (gemShown)
        MenuSupport::PollButton(gemButton, input);
}

void MainActionMenu::Draw(GameGraphic* graphic)
{
    if (!shown || graphic == nullptr)
        return;
    graphic->PushColor();
    {
        // The block ends the shifted view before the bar opens its own, unshifted one.
        MenuView overlay(slideOffset);
        if (overlayAlpha > MenuSupport::kInvisible) {
            DrawAvatar(graphic);
            graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, overlayAlpha));
            storeBadge->Draw(graphic);
            graphic->SetColor(GameColor(0.5f, 0.5f, 1.0f, overlayAlpha));
            menuButton->Draw(graphic);
            replayButton->Draw(graphic);
            settingButton->Draw(graphic);
        }
    }
    {
        // The bar stays where it is while the overlay slides.
        MenuView bar;
        graphic->SetColor(GameColor(0.5f, 0.5f, 1.0f, 1.0f));
        pauseButton->Draw(graphic);
        // This alpha stays set for the next, weapon and gem buttons, so all three dim with the
        // pause button on top of their own opacity changes.
        graphic->SetColor(GameColor(0.5f, 0.5f, 1.0f, pauseButton->opacity));
        nextButton->Draw(graphic);
        if (weaponShown)
            weaponButton->Draw(graphic);
        if (gemShown)
            gemButton->Draw(graphic);
        hud::ReserveArea(pauseButton);
        hud::ReserveArea(nextButton);
        if (weaponShown)
            hud::ReserveArea(weaponButton);
        if (gemShown)
            hud::ReserveArea(gemButton);
    }
    graphic->PopColor();
}

float MainActionMenu::PauseOpacity() const
{
    const float bar = pauseButton != nullptr ? pauseButton->opacity : 1.0f;
    // The overlay covers the fight too when it comes up by itself after a lost fight, with the
    // pause button still there: what the modes fade with the bar goes under it.
    const float overlay = shown ? std::min(std::max(overlayAlpha, 0.0f), 1.0f) : 0.0f;
    // With the bar at 1 and the overlay at 0.25 this gives 0.75; a full overlay gives 0 whatever
    // the bar shows. A hidden menu counts as having no overlay.
    return bar * (1.0f - overlay);
}

void MainActionMenu::EnableGemButton(bool enabled)
{
    if (gemButton == nullptr)
        return;
    gemButton->enabled = enabled;
    // Disabling in the middle of a press drops the press too, or the button would keep its pressed
    // state while disabled.
    if (!enabled) {
        gemButton->pressed = false;
        gemButton->state = GameButton::kStateNormal;
    }
}

void MainActionMenu::ButtonClickEventHandler(void* button)
{
    if (delegate == nullptr)
        return;
    // Buttons are told apart by address. Settings and avatar pass this menu along as the sender,
    // which lets the receiver tell it from another menu that opens the same screen.
    if (button == menuButton)
        delegate->GameMenuAction();
    else if (button == replayButton)
        delegate->RestartAction();
    else if (button == settingButton)
        delegate->SettingAction(this);
    else if (button == avatarButton)
        delegate->InfoAction(this);
    else if (button == pauseButton)
        delegate->PauseAction();
    else if (button == nextButton)
        delegate->GoNextAction();
    else if (button == gemButton)
        delegate->GemMenuAction();
    else if (button == weaponButton)
        delegate->WeaponMenuAction();
}

void MainActionMenu::DidFinishAction(int actionId)
{
    // Each id is cleared as its tween ends; a missed one would leave Busy true and the bar deaf
    // for good.
    if (actionId == fadeInId) {
        fadeInId = 0;
    } else if (actionId == fadeOutId) {
        fadeOutId = 0;
        // A finished fade-out turns tap-to-resume on again, so switching it off lasts no longer
        // than the overlay it was meant for.
        tapToResume = true;
    } else if (actionId == slideTweenId) {
        slideTweenId = 0;
        // A menu slid away hides itself.
        if (slideOffset.Length() >= 1e-5f)
            shown = false;
    } else if (actionId == playTweenId) {
        playTweenId = 0;
    } else if (actionId == sideTweenId) {
        sideTweenId = 0;
    } else if (actionId == nextTweenId) {
        nextTweenId = 0;
    }
}

void MainActionMenu::ActionStateChange(int actionId, float)
{
    if (actionId != nextTweenId || actionId == 0)
        return;
    // The pause button mirrors the next button; each side button rides with its neighbour.
    const b2Vec2 next = Centre(nextButton);
    // With the next button at x = 4, pause stands at -4, the gem button at 10.75 and the weapon
    // button at -10.75. Only x is mirrored; the pause button keeps its height.
    Place(pauseButton, b2Vec2(-next.x, Centre(pauseButton).y));
    Place(gemButton, next + gemButtonOffset);
    Place(weaponButton, Centre(pauseButton) + weaponButtonOffset);
}

// A zero target brings the overlay in, any other takes it away. At the end of a slide away `shown`
// goes false, which hides the bar as well and stops its input until something shows the menu
// again.
void MainActionMenu::Slide(b2Vec2 const& target, bool animated)
{
    MenuSupport::StopTween(actionManager, slideTweenId);
    if (!animated) {
        slideOffset = target;
        shown = target.Length() < 1e-5f;
        return;
    }
    // Set for both directions, since a menu on its way out must still be drawn until the slide
    // ends.
    shown = true;
    ActionItemDef def;
    def.curve = kEaseOut;
    def.power = kCube;
    // Starts from the present offset, so a slide turned round halfway goes on from where it is
    // without a jump.
    def.startPoint = slideOffset;
    def.endPoint = target;
    def.duration = kFadeTime;
    def.repeat = 1;
    slideTweenId = actionManager->AddItem(std::make_unique<ActionV2Item>(&slideOffset, def), this);
}

// Eases `value` from what it is now to `to` and returns the tween's id. It serves positions as
// well as opacities. The tween writes to the reference after this returns, so `value` must outlive
// it.
int MainActionMenu::FadeTo(float& value, float to, hud::Curve curve, hud::Power power, float duration)
{
    return hud::Tween(actionManager, value, value, to, duration, 0.0f, this, curve, power);
}

void MainActionMenu::ShowPlayAction(bool animated)
{
    MenuSupport::StopTween(actionManager, playTweenId);
    // Needed first: after a slide away or an immediate hide nothing would be drawn, however opaque
    // the buttons.
    shown = true;
    if (animated)
        playTweenId = FadeTo(pauseButton->opacity, 1.0f, kEaseIn, kFourth, kFadeTime);
    else
        pauseButton->opacity = 1.0f;
    ShowSideButton(animated);
}

// The two ways differ in more than time. Animated, only the buttons fade and `shown` stays true,
// so the overlay can still be drawn and pressed; at once, the whole menu goes, overlay included.
void MainActionMenu::HidePlayAction(bool animated)
{
    MenuSupport::StopTween(actionManager, playTweenId);
    if (animated) {
        playTweenId = FadeTo(pauseButton->opacity, 0.0f, kEaseOut, kFourth, kFadeTime);
    } else {
        shown = false;
        pauseButton->opacity = 0.0f;
    }
    HideSideButton(animated);
}

void MainActionMenu::ShowSideButton(bool animated)
{
    sidePanel.Stop(actionManager, sideTweenId);
    if (!animated) {
        gemButton->opacity = 1.0f;
        weaponButton->opacity = 1.0f;
        return;
    }
    // Both buttons start from the weapon button's opacity, so they stay in step even when a fade
    // is cut short: stopped at 0.4, both run from 0.4 to 1.
    const float from = weaponButton->opacity;
    const int gem = hud::Tween(actionManager, gemButton->opacity, from, 1.0f, kFadeTime, 0.0f, this, kEaseIn, kFourth);
    sideTweenId = sidePanel.Moved(
        gem, hud::Tween(actionManager, weaponButton->opacity, from, 1.0f, kFadeTime, 0.0f, this, kEaseIn, kFourth));
}

void MainActionMenu::HideSideButton(bool animated)
{
    sidePanel.Stop(actionManager, sideTweenId);
    if (!animated) {
        gemButton->opacity = 0.0f;
        weaponButton->opacity = 0.0f;
        return;
    }
    const float from = weaponButton->opacity;
    const int gem = hud::Tween(actionManager, gemButton->opacity, from, 0.0f, kFadeTime, 0.0f, this, kEaseOut, kFourth);
    // Two tweens but one flag: sidePanel takes both ids and its answer becomes sideTweenId, which
    // Busy reads and the next Stop is given.
    sideTweenId = sidePanel.Moved(
        gem, hud::Tween(actionManager, weaponButton->opacity, from, 0.0f, kFadeTime, 0.0f, this, kEaseOut, kFourth));
}

void MainActionMenu::ShowNextButton(bool animated)
{
    nextPanel.Stop(actionManager, nextTweenId);
    // Without a sprite there is no position to ease, so the button then takes its final state at
    // once.
    if (!animated || nextButton->sprite == nullptr) {
        nextButton->opacity = 1.0f;
        Place(nextButton, b2Vec2(kNextX, Centre(nextButton).y));
        return;
    }
    // While this runs, ActionStateChange drags the pause button and the side buttons along.
    const int slide = FadeTo(nextButton->sprite->position.x, kNextX, kLinear, kCube, kNextTime);
    nextTweenId = nextPanel.Moved(slide, FadeTo(nextButton->opacity, 1.0f, kLinear, kCube, kNextTime));
}

void MainActionMenu::HideNextButton(bool animated)
{
    nextPanel.Stop(actionManager, nextTweenId);
    if (!animated || nextButton->sprite == nullptr) {
        nextButton->opacity = 0.0f;
        Place(nextButton, b2Vec2(0.0f, Centre(nextButton).y));
        return;
    }
    // Back to the centre, where the pause button, mirrored to the same x, meets it.
    const int slide = FadeTo(nextButton->sprite->position.x, 0.0f, kLinear, kCube, kNextTime);
    nextTweenId = nextPanel.Moved(slide, FadeTo(nextButton->opacity, 0.0f, kLinear, kCube, kNextTime));
}

void MainActionMenu::UpdateAvatar(Ragdoll* fighter)
{
    GameContext* context = GAME_CONTEXT;
    if (fighter == nullptr || fighter->skin == nullptr || context == nullptr || context->graphic == nullptr ||
        context->camera == nullptr)
        return;
    GameGraphic* graphic = context->graphic;
    GameCamera* camera = context->camera;
    // A 10-unit avatar button gives a head 7 units wide.
    const float headSize = (avatarButton->sprite != nullptr ? avatarButton->sprite->size.x : 10.0f) * kHeadShare;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
    // Rendering into the canvas changes both camera and colour, so both are kept here and put back
    // below in reverse order.
    camera->BackupCamera();
    // Must come before the camera is aimed and the target pushed: it may delete the canvas and
    // make another, and both need the new one.
    UpdateAvatarCanvas(fighter->skin.get(), headSize);
    camera->AimAtCanvas(*avatarCanvas, 1.0f, b2Vec2(0.0f, 0.0f));
    graphic->PushTarget(avatarCanvas);
    fighter->skin->DrawAvartar(graphic, headSize, b2Vec2(0.0f, 0.0f), true);
    graphic->PopTarget();
    camera->RestoreCamera();
    graphic->PopColor();
}

void MainActionMenu::UpdateAvatarCanvas(RDSkin* skin, float headSize)
{
    int width = kAvatarPixels;
    int height = kAvatarPixels;
    if (skin != nullptr && skin->customSkin && skin->skinSprite != nullptr) {
        // A picture face: the canvas holds the picture at the size the avatar draws it.
        GameSprite* base = skin->faceSprite != nullptr ? skin->faceSprite.get() : skin->headSprite.get();
        const float baseWidth = base != nullptr ? base->naturalSize.x : 0.0f;
        // Scales the picture by the same factor as the head. With a head size of 7 and a base 5
        // wide the factor is 1.4, so a 6 by 8 picture becomes 8.4 by 11.2 world units, then
        // pixels, plus two each way. An unknown or zero base width leaves the natural size.
        const float factor = baseWidth > 0.0f ? headSize / baseWidth : 1.0f;
        skin->skinSprite->size = factor * skin->skinSprite->naturalSize;
        width = static_cast<int>(std::round(skin->skinSprite->size.x * INVERT_WORLD_RATIO)) + 2;
        height = static_cast<int>(std::round(skin->skinSprite->size.y * INVERT_WORLD_RATIO)) + 2;
    }
    // A canvas that already fits is used again, so repeated updates of the same look allocate
    // nothing.
    if (avatarCanvas->pixelWidth == width && avatarCanvas->pixelHeight == height)
        return;
    // Read before the delete, because the position goes with the old sprite.
    const b2Vec2 position = avatarSprite->position;
    delete avatarSprite;  // and its canvas
    avatarCanvas = new GameCustomImage(width, height);
    avatarSprite = new GameSprite(avatarCanvas);
    avatarSprite->position = position;
}

void MainActionMenu::DrawAvatar(GameGraphic* graphic)
{
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, overlayAlpha));
    // Counts down only in frames that draw the overlay. Every 60 frame units there is one chance
    // in three of a turn, so about one in 180 on average.
    avatarFlipTimer -= MenuSupport::FrameFactor();
    if (avatarFlipTimer <= 0.0f) {
        avatarFlipTimer = 60.0f;
        // Now and then the head looks the other way.
        if (std::rand() % 3 == 0)
            avatarSprite->flip = avatarSprite->flip == FLIP_NONE ? FLIP_HORIZONTAL : FLIP_NONE;
    }
    avatarSprite->Draw(graphic);
    graphic->PopColor();
}
