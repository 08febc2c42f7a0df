/*
 * Lets the player place a photo over a head model and writes the result as a numbered picture.
 * Show loads the photo, takes a number and starts the opening fade; Update then turns touches into
 * slider values and drags that change the picture sprite directly. Done renders that sprite,
 * enlarged, into an off-screen target, and the write ends later in saveToFileCallback, which
 * registers the head, tells the delegate and starts the closing fade. The backdrop's opacity fades
 * the whole editor, and the fade ids and isSaving decide which requests are accepted.
 */
#include "widgets/CustomSkin.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/GameSlider.h"
#include "app/ui/ToastMessage.h"
#include "app/ui/WidgetSupport.h"
#include "platform/FileSystem.h"
#include "platform/RenderTexture.h"
#include "widgets/HudSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>

int CustomSkin::NEXT_SKIN_CODE = 1;

namespace {

constexpr char const* kRawName = "CustomSkinRaw.png";
constexpr float kFadeTime = 30.0f;
constexpr float kPictureSide = 10.0f;  // the photo's larger side when it opens
constexpr float kMostDrag = 5.0f;      // how far the picture may leave the head point
constexpr float kHalfTurn = 1.5708f;

std::string SkinName(int n) { return "CustomSkin" + std::to_string(n); }

// Sizes are given as if the slider lay flat, 25 long and 1.4 thick; the shared angle, a quarter
// turn, then stands all three sprites up. The caller owns the result.
GameSlider* MakeUprightSlider(char const* knobName, b2Vec2 trackCentre, float low, float high, float step,
                              CustomSkin* owner)
{
    GameSlider* slider = new GameSlider();
    slider->track = WidgetSupport::MakeSprite("game_images/slider/slider_bar");
    slider->knob = WidgetSupport::MakeSprite(knobName);
    slider->fill = WidgetSupport::MakeSprite("game_images/slider/slider_process");
    slider->track->size.Set(25.0f, 1.4f);
    slider->knob->size.Set(5.0f, 5.0f);
    slider->fill->size.Set(0.0f, 1.4f);
    for (GameSprite* s : {slider->track, slider->knob, slider->fill})
        s->angle = kHalfTurn;
    slider->track->position = trackCentre;
    slider->minValue = low;
    slider->maxValue = high;
    slider->step = step;
    slider->lowLimit = 0.0f;
    slider->highLimit = 1.0f;
    slider->delegate = owner;
    return slider;
}

void Tint(GameGraphic* graphic, float r, float g, float b, float a) { graphic->SetColor(GameColor(r, g, b, a)); }

}  // namespace

CustomSkin::CustomSkin(CustomSkinDelegate* owner)
    : delegate(owner), actionManager(std::make_unique<GameActionManager>())
{
    actionManager->runWhilePaused = true;

    backdrop.reset(WidgetSupport::MakeSprite("game_images/background"));
    for (GameImage* image : backdrop->frames)
        image->repeat = true;
    if (GameImage* image = backdrop->CurrentImage()) {
        image->ApplyRepeatParameters();
        backdrop->tileSize = image->worldSize;
    }
    backdrop->tiling = true;
    backdrop->opacity = 0.0f;

    frame.reset(WidgetSupport::MakeSprite("game_images/skin_trade/background"));
    frame->size.Set(52.0f, 52.0f);
    frame->position = centre;

    headModel.reset(WidgetSupport::MakeSprite("game_images/skin_trade/model"));
    hud::FitWidth(headModel.get(), 20.0f);
    headModel->position = centre;
    // The middle of the model's edge towards +y. Photos open here, drags are limited around it,
    // and it becomes the middle of the saved picture.
    headPoint.Set(centre.x, centre.y + headModel->size.y / 2.0f);

    // The zoom value is the length of the photo's larger side. The 10 set here, in Show and in
    // LoadRawSkin has to match kPictureSide, or the knob would not show the size a photo opens
    // with.
    zoomSlider.reset(
        MakeUprightSlider("game_images/slider/zoom_thumb", centre + b2Vec2(16.0f, 0.0f), 5.0f, 15.0f, 0.01f, this));
    zoomSlider->SetValue(10.0f);
    rotationSlider.reset(MakeUprightSlider("game_images/slider/rot_thumb", centre + b2Vec2(-16.0f, 0.0f), -3.1416f,
                                       3.1416f, 0.0027777778f, this));
    rotationSlider->SetValue(0.0f);

    minusSign.reset(WidgetSupport::MakeSprite("game_images/slider/minus"));
    plusSign.reset(WidgetSupport::MakeSprite("game_images/slider/plus"));
    minusSign->size.Set(3.0f, 3.0f);
    plusSign->size.Set(3.0f, 3.0f);

    closeButton.reset(hud::MakeButton("game_images/menu/btn_close", this, centre + b2Vec2(-6.5f, -17.0f), 10.0f));
    doneButton.reset(hud::MakeButton("game_images/menu/btn_done", this, centre + b2Vec2(6.5f, -17.0f), 10.0f));
}

CustomSkin::~CustomSkin()
{
    if (saveTicket != 0)
        platform::RenderTexture::CancelSave(saveTicket);
}

void CustomSkin::TellRefusal(char const* text)
{
    if (TOAST_MESSAGE != nullptr && text != nullptr)
        TOAST_MESSAGE->ShowMessage(text, 3.0f, b2Vec2(0.0f, 0.0f), 180.0f, 0.0f, true);
}

void CustomSkin::Show(bool dim)
{
    dimBackground = dim;
    // A photo that arrives while one is being written waits for the player to pick it again:
    // replacing the picture now would save the old file under the wrong name.
    if (showActionId != 0 || isSaving)
        return;
    // A load keeps no more heads than the store shows: one more would be lost at the next start.
    GameContext* context = GAME_CONTEXT;
    if (context != nullptr && context->setting != nullptr &&
        context->setting->customSkins.size() >= Setting::kMaxCustomSkins) {
        TellRefusal(kFullText);
        return;
    }
    // Without a usable photo the editor stays as it was, a closing fade included; the player
    // hears why, or the plus button would seem to do nothing.
    if (!LoadRawSkin()) {
        TellRefusal(refusal);
        return;
    }
    // A closing fade left running would end in DidFinishAction and hide the editor just reopened.
    if (hideActionId != 0) {
        actionManager->StopAction(hideActionId);
        hideActionId = 0;
    }
    // Opening uses up the number, whether or not the photo is ever saved, so saved numbers may
    // have gaps. Done pressed again after a failed write keeps the same one.
    number = NEXT_SKIN_CODE++;
    isShown = true;
    isPressed = false;
    isMoving = false;
    backdrop->opacity = 0.0f;
    zoomSlider->SetValue(10.0f);
    rotationSlider->SetValue(0.0f);
    showActionId = hud::Tween(actionManager.get(), backdrop->opacity, 0.0f, 1.0f, kFadeTime, 0.0f, this);
}

// Decodes into a local image and replaces the members only after the checks have passed, which is
// how a refused photo leaves the former picture in place.
bool CustomSkin::LoadRawSkin()
{
    const std::string path = platform::FileSystem::WritablePath() + kRawName;
    refusal = kMissingPhotoText;
    if (!platform::FileSystem::Exists(path))
        return false;
    auto loaded = std::make_unique<GameImage>(path.c_str(), "CustomSkinRaw", false, true);
    // An undecodable, empty or oversized file is no photo: sizing it would divide by zero or
    // ask for a render target no device can make.
    const bool large = loaded->pixelWidth > kMaxPhotoSide || loaded->pixelHeight > kMaxPhotoSide;
    if (!loaded->HasTexture() || loaded->pixelWidth <= 0 || loaded->pixelHeight <= 0 || large) {
        refusal = large ? kLargePhotoText : kUnreadablePhotoText;
        return false;
    }
    refusal = nullptr;
    // The old picture shows the old image: it goes first.
    picture.reset();
    rawImage = std::move(loaded);
    hasTransparency = IsAlphaImage(rawImage.get());
    picture = std::make_unique<GameSprite>(rawImage.get());
    // Keeps the proportions: a world size of 8 x 4 gives the factor 10 / 8 and a picture of 10 x
    // 5.
    const float larger = std::max(rawImage->worldSize.x, rawImage->worldSize.y);
    picture->size = (kPictureSide / larger) * rawImage->worldSize;
    picture->position = headPoint;
    picture->angle = 0.0f;
    zoomSlider->SetValue(10.0f);
    return true;
}

bool CustomSkin::IsAlphaImage(GameImage* image)
{
    if (image == nullptr || image->pixels == nullptr)
        return false;
    const int w = image->pixelWidth;
    const int h = image->pixelHeight;
    if (w <= 0 || h <= 0 || image->pixelBytes / (w * h) != 4)
        return false;
    auto clampInto = [](int v, int size) { return std::min(std::max(v, 0), size - 1); };
    // For a width of 100 the sampled columns are 0, 25, 50, 75 and 99. A clear spot lying between
    // the samples goes unnoticed.
    const int columns[5] = {0, w / 4, w / 2, 3 * w / 4, w - 1};
    const int rows[5] = {0, h / 4, h / 2, 3 * h / 4, h - 1};
    for (int row : rows) {
        for (int column : columns) {
            // The fourth byte of a pixel is its alpha: at a width of 100, row 2 and column 25 give
            // (200 + 25) * 4 + 3 = 903. An alpha of 127 counts as transparent, 128 does not.
            const size_t at = (static_cast<size_t>(clampInto(row, h)) * w + clampInto(column, w)) * 4 + 3;
            if (image->pixels[at] / 255.0f < 0.5f)
                return true;
        }
    }
    return false;
}

void CustomSkin::Update(GameInput* input)
{
    if (!isShown)
        return;
    if (input == nullptr)
        return;
    // The sliders rest during a save, but the buttons are still polled, so the editor can be
    // closed meanwhile.
    if (!isSaving) {
        zoomSlider->ProcessInput(input);
        rotationSlider->ProcessInput(input);
    }
    hud::PollButton(doneButton.get(), input);
    hud::PollButton(closeButton.get(), input);

    // A reference, so that the state cleared at the end reaches the shared record. Other readers
    // of the record must run after this call to find the touch gone.
    Finger& finger = input->fingers[0];
    const b2Vec2 p(finger.camX, finger.camY);
    if (finger.state == 2) {
        isPressed = false;
        isMoving = false;
    } else if (finger.state == 1) {
        isPressed = true;
        lastTouch = p;
    } else if (finger.state == 0 && isPressed && picture != nullptr) {
        if (!isMoving) {
            // A finger that only trembles does not drag.
            if ((p - lastTouch).Length() > 1.0f) {
                isMoving = true;
                // Starting from the present point drops the distance already covered, so the
                // picture does not jump when the drag begins.
                lastTouch = p;
            }
        } else {
            picture->position += p - lastTouch;
            b2Vec2 away = picture->position - headPoint;
            const float distance = away.Length();
            // Pulls the picture back onto a circle around the head point: 8 units away to the
            // right, the offset (8, 0) is multiplied by 5 / 8 and becomes (5, 0).
            if (distance > kMostDrag) {
                away *= kMostDrag / distance;
                picture->position = headPoint + away;
            }
            // Updated even at the limit, so a finger that turns back moves the picture at once
            // instead of first retracing its overshoot.
            lastTouch = p;
        }
    }
    // Nothing behind the editor sees a touch while it is open.
    finger.state = 0;
}

// Scales the photo's natural size rather than the present one, so repeated zooming cannot pile up
// rounding errors or distort the proportions.
void CustomSkin::ScalePicture(float side)
{
    if (picture == nullptr || rawImage == nullptr)
        return;
    const b2Vec2 natural = rawImage->worldSize;
    const float larger = std::max(natural.x, natural.y);
    if (larger <= 0.0f)
        return;
    picture->size = (side / larger) * natural;
}

void CustomSkin::SliderEventHandler(void* slider, int event, float value)
{
    if (event != 0 || picture == nullptr)
        return;
    if (slider == zoomSlider.get())
        ScalePicture(value);
    else if (slider == rotationSlider.get())
        picture->angle = value;
}

void CustomSkin::ButtonClickEventHandler(void* button)
{
    if (button == doneButton.get())
        SaveToFile();
    else if (button == closeButton.get() && hideActionId == 0)
        StartClosing();
}

void CustomSkin::StartClosing()
{
    // Both fades drive the same opacity, so the opening one has to stop before the closing one
    // starts.
    if (showActionId != 0) {
        actionManager->StopAction(showActionId);
        showActionId = 0;
    }
    hideActionId = hud::Tween(actionManager.get(), backdrop->opacity, 1.0f, 0.0f, kFadeTime, 0.0f, this);
}

// The end of the closing fade is where isShown turns false; until then Update goes on taking
// touches and Draw goes on painting the fading editor.
void CustomSkin::DidFinishAction(int actionId)
{
    if (actionId == showActionId) {
        showActionId = 0;
    } else if (actionId == hideActionId) {
        hideActionId = 0;
        isShown = false;
    }
}

void CustomSkin::ActionStateChange(int, float) {}

// Borrows the on-screen sprite: it is enlarged and moved so that the head point becomes the
// origin, drawn into the target, and put back before returning. The write is only queued here;
// saveToFileCallback gets the outcome.
void CustomSkin::SaveToFile()
{
    GameContext* context = GAME_CONTEXT;
    if (isSaving || picture == nullptr || context == nullptr || context->graphic == nullptr ||
        context->camera == nullptr)
        return;
    doneButton->enabled = false;
    doneButton->pressed = false;
    doneButton->state = GameButton::kStateNormal;
    isSaving = true;
    savingNumber = number;

    const b2Vec2 onScreenSize = picture->size;
    const b2Vec2 onScreenPosition = picture->position;
    // With a saveScale of 0.5 everything doubles: a 10 x 5 picture lying 1 to the right of the
    // head point is rendered as 20 x 10 at offset (2, 0).
    const b2Vec2 size = (1.0f / saveScale) * onScreenSize;
    const b2Vec2 offset = (1.0f / saveScale) * (onScreenPosition - headPoint);
    picture->size = size;
    picture->position = offset;

    // The canvas is centred on the head point, so each side is twice the distance to the farthest
    // edge of the turned picture. Unturned, the example gives 2 * (2 + 10) = 24 units of width and
    // 2 * (0 + 5) = 10 of height, converted to pixels, with 4 pixels to spare.
    const float hw = size.x / 2.0f;
    const float hh = size.y / 2.0f;
    const float c = std::fabs(std::cos(picture->angle));
    const float s = std::fabs(std::sin(picture->angle));
    const int width = static_cast<int>(
        std::floor(INVERT_WORLD_RATIO * 2.0f * (std::fabs(offset.x) + hw * c + hh * s) + 4.0f));
    const int height = static_cast<int>(
        std::floor(INVERT_WORLD_RATIO * 2.0f * (std::fabs(offset.y) + hw * s + hh * c) + 4.0f));
    renderTarget = std::make_unique<GameCustomImage>(width, height);

    GameCamera* camera = context->camera;
    GameGraphic* graphic = context->graphic;
    camera->BackupCamera();
    camera->AimAtCanvas(*renderTarget, 1.0f, b2Vec2(0.0f, 0.0f));
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
    graphic->PushTarget(renderTarget.get());
    picture->Draw(graphic);
    graphic->PopTarget();
    graphic->PopColor();

    const std::string fileName = SkinName(savingNumber) + ".png";
    // A file left under this name by an earlier run must not pass for this save.
    platform::FileSystem::Remove(platform::FileSystem::WritablePath() + fileName);
    if (renderTarget->renderTarget != nullptr) {
        saveTicket = renderTarget->renderTarget->SaveToFileAfterFrame(
            fileName, [this](bool written, std::string const& fullPath) { saveToFileCallback(written, fullPath); });
    }

    camera->RestoreCamera();
    picture->size = onScreenSize;
    picture->position = onScreenPosition;
    // Without a ticket no completion will come, so the failure is reported here; otherwise
    // isSaving would stay set and Done disabled.
    if (saveTicket == 0)
        saveToFileCallback(false, platform::FileSystem::WritablePath() + fileName);
}

void CustomSkin::saveToFileCallback(bool written, std::string const&)
{
    saveTicket = 0;
    doneButton->enabled = true;
    isSaving = false;
    // A failed write leaves the editor open: Done may be tried again.
    if (!written)
        return;
    renderTarget.reset();
    const std::string name = SkinName(savingNumber);
    GameContext* context = GAME_CONTEXT;
    if (context != nullptr && context->imageManager != nullptr)
        context->imageManager->LoadExImage(name.c_str());
    if (context != nullptr && context->setting != nullptr) {
        context->setting->customSkins.push_back(savingNumber);
        context->setting->Save("setting.dat");
    }
    // Told last, after the image was requested and the number stored. The delegate must not delete
    // the editor in this call, since members are still read afterwards.
    if (delegate != nullptr)
        delegate->DidCreateSkin(savingNumber);
    if (hideActionId == 0)
        StartClosing();
}

void CustomSkin::DrawBackdrop(GameGraphic* graphic, float alpha)
{
    GameCamera* camera = graphic->camera;
    const b2Vec2 tile = backdrop->tileSize;
    if (camera == nullptr || tile.x <= 0.0f || tile.y <= 0.0f)
        return;
    Tint(graphic, 1.0f, 1.0f, 1.0f, 0.75f * alpha);
    const b2Vec2 stored = backdrop->position;
    const b2Vec2 view = camera->viewSize;
    // An odd number of tiles, enough to cover the view even when the middle is half a tile off. A
    // view 100 wide with tiles of 30 takes 2 * 1 + 3 = 5 tiles, 150 units; shifted by 15, they
    // still reach 60 to the nearer side, and 50 are needed.
    backdrop->size.Set(tile.x * (2.0f * std::floor(view.x / 2.0f / tile.x) + 3.0f),
                       tile.y * (2.0f * std::floor(view.y / 2.0f / tile.y) + 3.0f));
    // Moves by whole tiles, so the pattern stands still in the world while the camera travels:
    // from 0, a camera at 70 with tiles of 30 gives round(2.33) * 30 = 60.
    backdrop->position.Set(stored.x + tile.x * std::round((camera->centre.x - stored.x) / tile.x),
                           stored.y + tile.y * std::round((camera->centre.y - stored.y) / tile.y));
    backdrop->Draw(graphic);
    backdrop->position = stored;
}

void CustomSkin::Draw(GameGraphic* graphic)
{
    if (!isShown || graphic == nullptr)
        return;
    const float a = backdrop->opacity;
    graphic->PushColor();
    if (dimBackground)
        DrawBackdrop(graphic, a);
    Tint(graphic, 1.0f, 1.0f, 1.0f, 0.8f * a);
    frame->Draw(graphic);
    if (!hasTransparency) {
        Tint(graphic, 1.0f, 0.5f, 0.0f, a);
        graphic->text.SetFont("comic_sans.ttf");
        graphic->text.SetFontSize(2.0f);
        graphic->DrawString("Tips: It's better to use transparent image",
                            b2Vec2(centre.x, centre.y + frame->size.y / 2.0f - 5.0f), 0.0f, TEXT_HALIGNMENT_CENTER,
                            TEXT_VALIGNMENT_TOP, false, false, false);
    }
    Tint(graphic, 0.35f, 0.35f, 0.35f, a);
    headModel->Draw(graphic);
    if (picture != nullptr) {
        Tint(graphic, 1.0f, 1.0f, 1.0f, a);
        picture->Draw(graphic);
    }
    DrawSizeSlider(graphic);
    Tint(graphic, 0.2f, 0.8f, 0.2f, a);
    doneButton->Draw(graphic);
    Tint(graphic, 0.8f, 0.2f, 0.2f, a);
    closeButton->Draw(graphic);
    graphic->PopColor();
}

void CustomSkin::DrawSizeSlider(GameGraphic* graphic)
{
    const float a = backdrop->opacity;
    graphic->PushColor();
    // Frozen while the picture is written: drawn as dark shadows.
    if (isSaving)
        Tint(graphic, 0.0f, 0.0f, 0.0f, 0.2f * a);
    else
        Tint(graphic, 1.0f, 1.0f, 1.0f, a);
    DrawSlider(graphic, zoomSlider.get());
    DrawSlider(graphic, rotationSlider.get());
    graphic->PopColor();
}

// Both sliders share the two signs, so these are placed anew before each drawing. For the upright
// track, 25 long, d is 12.5 + 1 = 13.5: minus lands that far from the track's centre towards -y,
// plus towards +y.
void CustomSkin::DrawSlider(GameGraphic* graphic, GameSlider* slider)
{
    GameSprite* track = slider->track;
    const b2Vec2 along(std::cos(track->angle), std::sin(track->angle));
    const float d = std::max(track->size.x, slider->knob->size.x) / 2.0f + 1.0f;
    minusSign->position = track->position - d * along;
    plusSign->position = track->position + d * along;
    minusSign->Draw(graphic);
    plusSign->Draw(graphic);
    track->Draw(graphic);
    slider->fill->Draw(graphic);
    slider->knob->Draw(graphic);
}
