/*
 * Builds the title menu from the progress bar, the map strip, the mode list and the buttons, and
 * keeps them in step with each other and with the save data. Choices come back as callbacks: the
 * strip reports its map and scroll, the bar and the mode list report theirs, and the handlers here
 * pass them on to the other parts. Update takes input just while no slide or fade runs, and
 * DrawContent draws the parts at the positions that UpdateActionButtonPosition gave them. Slide
 * brings the menu in or out; when animated it also runs ProcessUpdate, which looks for new story
 * progress and may open the next level.
 */
#include "screens/title/GameMenu.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Config.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/BlinkEffect.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/GameSlider.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "screens/title/GameMapItem.h"
#include "screens/title/GameMapMenu.h"
#include "screens/title/GameModeItem.h"
#include "screens/title/GameModeMenu.h"
#include "screens/title/GameProgress.h"
#include "screens/MenuActionDelegate.h"
#include "screens/MenuSupport.h"
#include "screens/title/StoryRecords.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr char kFont[] = "comic_sans.ttf";
// The avatar canvas: 150 pixels square, 10 pixels a world unit.
constexpr int kCanvasPixels = 150;
constexpr float kPixelsPerUnit = 10.0f;
// The head fills this share of the avatar button.
constexpr float kHeadShare = 0.7f;
// Frame units between two chances of the head turning round (one in three).
constexpr float kFlipInterval = 60.0f;
constexpr float kX2Pulse = 1.5f;
// The home position is within this distance of (0, 0).
constexpr float kHome = 0.00001f;
// Ratios are floats; a smaller rise than this does not count as progress.
constexpr float kSameRatio = 0.00001f;

// Null without a context. Not const, because the choices made in the menu are written into it.
Setting* Save() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr; }

GameImage* Picture(char const* name)
{
    // Without a context or an image manager the buttons are built with a null picture.
    return GAME_CONTEXT != nullptr && GAME_CONTEXT->imageManager != nullptr ? GAME_CONTEXT->imageManager->FindImage(name)
                                                                            : nullptr;
}

// An image button with the same picture pressed and not, at `w` x `h` world units.
GameButton* ImageButton(char const* name, float w, float h, GameButtonDelegate* delegate)
{
    // The caller owns the new button.
    auto* button = new GameButton();
    GameImage* image = Picture(name);
    button->InitWithImage(image, image, delegate);
    button->sprite->size.Set(w, h);
    return button;
}

GameButton* SpeedButton(char const* label, GameColor const& colour, float x, GameButtonDelegate* delegate)
{
    auto* button = new GameButton(Picture("game_images/menu/btn_speed_bg"), label, kFont, 2.3f, delegate);
    button->sprite->size.Set(18.0f, 5.0f);
    // Half the height of 5 would set the button's edge on the edge of the world; the 0.3 pushes it
    // a little beyond.
    button->sprite->position.Set(x, WORLD_HEIGHT * 0.5f - 2.5f + 0.3f);
    // A finger a little under the button still hits it.
    button->extendBottom = 2.0f;
    button->labelColor = colour;
    return button;
}

bool AtHome(b2Vec2 const& offset) { return offset.Length() < kHome; }

}  // namespace

GameMenu::GameMenu(MenuActionDelegate* owner) : delegate(owner), actionManager(new GameActionManager())
{
    actionManager->runWhilePaused = true;
    avatarSprite = new GameSprite(new GameCustomImage(kCanvasPixels, kCanvasPixels));
    Setting const* save = Save();
    // Without save data the menu opens on practice and the grass map.
    const int game = save != nullptr ? save->selectedGame : PLAY_MODE_PRACTICE;
    const int map = save != nullptr ? save->selectedMap : SCENE_MAP_GRASS;

    // Built before the strip, because the strip's reports end in DidScrollMap, which writes to the
    // bar's slider.
    progress = new GameProgress(this);
    if (game == PLAY_MODE_STORY)
        progress->Show(false);

    mapMenu = new GameMapMenu(this);
    if (!mapMenu->items.empty()) {
        GameMapItem* current = mapMenu->items.front();
        // The loop does not stop at a match, so the last item with the saved map wins; without a
        // match the first item stays.
        for (GameMapItem* item : mapMenu->items)
            if (item->map == map)
                current = item;
        mapMenu->currentItem = current;
        // Takes the item's x off the offset, which centres it once the next line has laid the
        // strip out.
        mapMenu->stripOffset -= current->mapPicture->position.x;
        mapMenu->UpdateHorizonPosition();
        // The strip does not report its scroll by itself yet, so the slider is set by hand.
        DidScrollMap(mapMenu->ScrollFraction(mapMenu->stripOffset));
        // New items start in the story mode, so any other mode narrows the window to the current
        // item's cycle here. The call reports the map as well: the owner's DidSelectMap runs
        // before this constructor has returned.
        mapMenu->SetPlayMode(static_cast<GamePlayMode>(game), false);
    }

    modeMenu = new GameModeMenu(this);
    modeMenu->SelectMode(static_cast<GamePlayMode>(game));
    // Comes last, as placing the buttons reads the bar, the mode list and the strip.
    InitMenuButton();
}

GameMenu::~GameMenu()
{
    // Goes first, so that no tween steps or calls back while the parts are being deleted.
    delete actionManager;
    delete modeMenu;
    delete mapMenu;
    delete progress;
    delete avatarButton;
    delete playButton;
    delete settingButton;
    delete normalButton;
    delete hardcoreButton;
    delete storeBadge;
    delete avatarSprite;
    // DrawX2Score puts the pulse in place of the button and its badge, so some of these three are
    // null, which delete ignores.
    delete x2ScoreButton;
    delete videoBadge;
    delete x2ScoreBlink;
}

void GameMenu::InitMenuButton()
{
    storeBadge = WidgetSupport::MakeSprite("game_images/menu/btn_store");
    storeBadge->size.Set(3.5f, 3.5f);
    videoBadge = WidgetSupport::MakeSprite("game_images/menu/video_icon");
    MenuSupport::SetWidth(videoBadge, 5.0f);
    settingButton = ImageButton("game_images/menu/btn_setting", 10.0f, 10.0f, this);
    playButton = ImageButton("game_images/menu/btn_play", 15.0f, 15.0f, this);
    // The blank picture just gives a touch area; what is seen there is avatarSprite, drawn by
    // DrawAvatar.
    avatarButton = ImageButton("framework_images/blank", 10.0f, 10.0f, this);
    x2ScoreButton = ImageButton("game_images/menu/btn_x2score", 8.0f, 8.0f, this);
    // With a width of 18 the two buttons cover -20 to -2 and 2 to 20, leaving a gap of 4 in the
    // middle.
    normalButton = SpeedButton("NORMAL", GameColor(0.5f, 1.0f, 0.5f, 1.0f), -11.0f, this);
    hardcoreButton = SpeedButton("HARDCORE", GameColor(1.0f, 0.5f, 0.5f, 1.0f), 11.0f, this);
    UpdateActionButtonPosition();
}

void GameMenu::UpdateActionButtonPosition()
{
    // The bar's panel makes its own room: the rows rise by 0.8 of its height and the buttons sink
    // by 1.2. At a height of 10 the map row stands at 2 + 8 = 10 and the buttons at -12 - 13 =
    // -25.
    const float h = progress->panelHeight;
    for (GameModeItem* item : modeMenu->items)
        item->picture->position.y = 0.8f * h + GameModeMenu::kRowY;
    for (GameMapItem* item : mapMenu->items)
        item->mapPicture->position.y = 0.8f * h + GameMapMenu::kRowY;
    const float bottom = -1.2f * h - 13.0f;
    playButton->sprite->position.Set(0.0f, bottom);
    const b2Vec2 avatar(15.0f, bottom);
    // The picture and its touch area are separate objects and have to move together.
    avatarSprite->position = avatar;
    avatarButton->sprite->position = avatar;
    settingButton->sprite->position.Set(-15.5f, bottom);
    storeBadge->position = avatar + b2Vec2(2.0f, -3.0f);
    // The button and its badge are deleted together, so one test covers both.
    if (x2ScoreButton != nullptr) {
        x2ScoreButton->sprite->position = avatar + b2Vec2(13.0f, 0.0f);
        videoBadge->position = x2ScoreButton->sprite->position + b2Vec2(5.5f, -2.0f);
    }
    // The pulse stands exactly where the button stood.
    if (x2ScoreBlink != nullptr)
        x2ScoreBlink->sprite->position = avatar + b2Vec2(13.0f, 0.0f);
}

void GameMenu::Update(GameInput* input)
{
    if (!shown)
        return;
    MenuView view;
    // Input waits until the menu has come to rest, so a button cannot be pressed while it moves or
    // fades.
    if (slideTweenId != 0 || fadeOutId != 0 || fadeInId != 0)
        return;
    if (input == nullptr)
        return;
    // Run on each update that takes input, so that the rows and buttons follow the bar's panel as
    // it opens or closes, and before the polls below test the touch areas.
    UpdateActionButtonPosition();
    // The slider is left alone while its panel moves.
    if (progress->shown && !progress->IsAnimating())
        progress->slider->ProcessInput(input);
    // While the bar is ranking up the slider still works, but the buttons, the strip and the mode
    // list do not.
    if (progress->IsRankingUp())
        return;
    MenuSupport::PollButton(settingButton, input);
    MenuSupport::PollButton(playButton, input);
    MenuSupport::PollButton(avatarButton, input);
    MenuSupport::PollButton(normalButton, input);
    MenuSupport::PollButton(hardcoreButton, input);
    Finger& finger = input->fingers[0];
    const b2Vec2 p(finger.camX, finger.camY);
    // State 2 ends a touch and state 1 begins one. State 0 is passed on as a move just while the
    // strip is held.
    if (finger.state == 2)
        mapMenu->Finger1TouchUp(p);
    else if (finger.state == 1)
        mapMenu->Finger1TouchDown(p);
    else if (finger.state == 0 && mapMenu->touching)
        mapMenu->Finger1TouchMove(p);
    modeMenu->ProcessFinger1(&finger);
    Setting const* save = Save();
    // The same conditions under which DrawX2Score shows the button. Once x2Score is set the button
    // may already be deleted, so it must not be polled.
    if (save != nullptr && save->level >= kX2ScoreLevel && !(CONFIG != nullptr && CONFIG->x2Score))
        MenuSupport::PollButton(x2ScoreButton, input);
}

void GameMenu::DrawContent(GameGraphic* graphic)
{
    graphic->PushColor();
    // The avatar's own picture first, with the store badge over it: it overlaps none of the other
    // buttons, and so the badge goes out with them in one batch of the menu's atlas instead of a
    // batch of its own after the avatar.
    DrawAvatar(graphic);
    // The map items multiply their own alpha by the current one, so menuAlpha fades them along
    // with the menu.
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, menuAlpha));
    DrawSpeedMode(graphic);
    for (GameModeItem* item : modeMenu->items)
        item->Draw(graphic);
    for (GameMapItem* item : mapMenu->items)
        item->Draw(graphic);
    progress->Draw(graphic);
    graphic->SetColor(GameColor(0.5f, 0.5f, 1.0f, menuAlpha));
    settingButton->Draw(graphic);
    playButton->Draw(graphic);
    DrawX2Score(graphic);
    graphic->PopColor();
}

void GameMenu::DrawSpeedMode(GameGraphic* graphic)
{
    graphic->PushColor();
    Setting const* save = Save();
    // Without save data the normal speed counts as chosen.
    const bool hardcore = save != nullptr && save->selectedSpeedMode == SPEED_MODE_HARDCORE;
    const GameColor chosen(0.5f, 0.5f, 1.0f, menuAlpha);
    const GameColor other(0.5f, 0.5f, 0.5f, 0.4f * menuAlpha);
    graphic->SetColor(hardcore ? other : chosen);
    normalButton->Draw(graphic);
    graphic->SetColor(hardcore ? chosen : other);
    hardcoreButton->Draw(graphic);
    graphic->PopColor();
}

void GameMenu::DrawAvatar(GameGraphic* graphic)
{
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, menuAlpha));
    avatarFlipTimer -= MenuSupport::FrameFactor();
    if (avatarFlipTimer <= 0.0f) {
        // Restarted whether or not the head turns, so a missed chance costs another 60 frame
        // units; on average a turn comes every 180.
        avatarFlipTimer = kFlipInterval;
        // Now and then the head looks the other way.
        if (std::rand() % 3 == 0)
            avatarSprite->flip = avatarSprite->flip == FLIP_NONE ? FLIP_HORIZONTAL : FLIP_NONE;
    }
    avatarSprite->Draw(graphic);
    storeBadge->Draw(graphic);
    graphic->PopColor();
}

void GameMenu::DrawX2Score(GameGraphic* graphic)
{
    Setting const* save = Save();
    if (save == nullptr || save->level < kX2ScoreLevel)
        return;
    graphic->PushColor();
    if (CONFIG != nullptr && CONFIG->x2Score) {
        // Runs once, on the first draw after the offer is taken. The pulse copies the button's
        // sprite, so it has to be built before the button is deleted, and the null button then
        // keeps this block from running again.
        if (x2ScoreBlink == nullptr && x2ScoreButton != nullptr) {
            // The offer is taken for the rest of the run: a pulsing badge stands in its place.
            x2ScoreBlink = new BlinkEffect(std::make_unique<GameSprite>(x2ScoreButton->sprite), kX2Pulse);
            x2ScoreBlink->StartBlink();
            delete x2ScoreButton;
            x2ScoreButton = nullptr;
            delete videoBadge;
            videoBadge = nullptr;
        }
        if (x2ScoreBlink != nullptr) {
            graphic->SetColor(GameColor(0.9f, 0.6f, 1.0f, menuAlpha));
            x2ScoreBlink->Draw(graphic, false);
        }
    } else if (x2ScoreButton != nullptr) {
        // Until then the button shows with its video badge, the badge in a slightly darker tint.
        graphic->SetColor(GameColor(0.4f, 0.4f, 1.0f, menuAlpha));
        videoBadge->Draw(graphic);
        graphic->SetColor(GameColor(0.5f, 0.5f, 1.0f, menuAlpha));
        x2ScoreButton->Draw(graphic);
    }
    graphic->PopColor();
}

GameCustomImage* GameMenu::AvatarCanvas() const
{
    GameImage* image = avatarSprite->CurrentImage();
    // The cast holds only for a custom image, hence the test before it; callers have to expect
    // null.
    return image != nullptr && image->IsCustomImage() ? static_cast<GameCustomImage*>(image) : nullptr;
}

void GameMenu::UpdateAvatarCanvas(RDSkin* skin, float size)
{
    int width = kCanvasPixels;
    int height = kCanvasPixels;
    if (skin->customSkin && skin->skinSprite != nullptr && skin->headSprite != nullptr &&
        skin->headSprite->naturalSize.x != 0.0f) {
        // A photo head keeps its own proportion: the canvas fits it with a pixel to spare.
        GameSprite* face = skin->skinSprite.get();
        // Scales the face so that the head sprite's width would come to size. With size 7 and a
        // head 14 wide the factor is 0.5: a face of 16 x 20 becomes 8 x 10 units and the canvas 82
        // x 102 pixels. This changes the skin's own sprite, not a copy.
        face->size = (size / skin->headSprite->naturalSize.x) * face->naturalSize;
        width = static_cast<int>(std::lround(face->size.x * kPixelsPerUnit)) + 2;
        height = static_cast<int>(std::lround(face->size.y * kPixelsPerUnit)) + 2;
    }
    GameCustomImage const* canvas = AvatarCanvas();
    // A canvas of the right size is kept and simply drawn on again.
    if (canvas != nullptr && canvas->pixelWidth == width && canvas->pixelHeight == height)
        return;
    // The new sprite has to take over the place, which is otherwise set only by
    // UpdateActionButtonPosition.
    const b2Vec2 at = avatarSprite->position;
    delete avatarSprite;
    avatarSprite = new GameSprite(new GameCustomImage(width, height));
    avatarSprite->position = at;
}

void GameMenu::UpdateAvatar(Ragdoll* fighter)
{
    if (fighter == nullptr || fighter->skin == nullptr || GAME_CONTEXT == nullptr || GAME_CONTEXT->graphic == nullptr)
        return;
    GameGraphic* graphic = GAME_CONTEXT->graphic;
    GameCamera* camera = graphic->camera;
    graphic->PushColor();
    // Keeps a tint left by earlier drawing out of the stored picture.
    graphic->SetColor(GameColor());
    // The button is 10 units wide, so the head gets 7.
    const float size = avatarButton->sprite->size.x * kHeadShare;
    UpdateAvatarCanvas(fighter->skin.get(), size);
    // Fetched after UpdateAvatarCanvas, which may have deleted the sprite and made a new canvas.
    GameCustomImage* canvas = AvatarCanvas();
    if (canvas != nullptr && canvas->renderTarget != nullptr && camera != nullptr) {
        // The camera is shared with the rest of the drawing, so it is put back after the avatar is
        // done. The target is popped before that, in the reverse order of the set-up.
        camera->BackupCamera();
        camera->AimAtCanvas(*canvas, 1.0f, b2Vec2(0.0f, 0.0f));
        graphic->PushTarget(canvas);
        fighter->skin->DrawAvartar(graphic, size, b2Vec2(0.0f, 0.0f), true);
        graphic->PopTarget();
        camera->RestoreCamera();
    }
    graphic->PopColor();
}

void GameMenu::Slide(b2Vec2 const& target, bool animated)
{
    const bool home = AtHome(target);
    // An earlier slide must not go on writing slideOffset and menuAlpha beside the new values.
    slidePanel.Stop(actionManager, slideTweenId);
    if (!animated) {
        slideOffset = target;
        shown = home;
        menuAlpha = home ? 1.0f : 0.0f;
        // No tween will end here to do it, so the hidden state is entered at once.
        if (!home)
            HideContent();
        return;
    }
    menuAlpha = 1.0f;
    // Also set on the way out: the menu counts as shown until DidFinishAction finds it away from
    // home and hides it.
    shown = true;
    ActionItemDef move = MenuSupport::Tween(1, 1, kSlideTime, 0.0f, 0.0f);
    // Starts from where the menu is, so turning back halfway does not make it jump. The alpha, in
    // contrast, starts from 0 or 1 each time.
    move.startPoint = slideOffset;
    move.endPoint = target;
    const int slide = actionManager->AddItem(std::make_unique<ActionV2Item>(&slideOffset, move), this);
    slideTweenId = slidePanel.Moved(
        slide, actionManager->AddAction(
                   menuAlpha, MenuSupport::Tween(0, 0, kSlideTime, home ? 0.0f : 1.0f, home ? 1.0f : 0.0f), this));
    ProcessUpdate();
}

void GameMenu::ProcessUpdate()
{
    std::vector<int> const& scores = StoryRecords::Scores();
    const float ratio = StoryRecords::Ratio(scores);
    const int stars = StoryRecords::StarsSum(scores);
    // Read before UpdateProgress, so that the old ratio is still there for the second test.
    const float before = progress->storyRatio;
    // Nothing to do unless the ratio or the number of stars has grown.
    if (before >= ratio - kSameRatio && progress->starsSum >= stars)
        return;
    progress->UpdateProgress();
    // More stars on a level already won update the bar but open nothing.
    if (before >= ratio - kSameRatio)
        return;
    // A level was won for the first time: the next one is opened, waiting for its map.
    mapMenu->SelectLastActiveMap(false);
    GameMapItem* opened = mapMenu->currentItem;
    // A score other than 0 means that the last open level is already won, as when the whole story
    // is done; it needs no unlock.
    if (opened == nullptr || StoryRecords::Score(StoryRecords::Scores(), opened->index) != 0)
        return;
    // This sets up the flames; the lock itself waits for UnlockIfNeeded.
    opened->WillUnlock();
    if (Setting* save = Save()) {
        // Written to the file here, whereas DidSelectMap and DidSelectMode change just the fields
        // in memory.
        save->selectedMap = opened->map;
        save->Save("setting.dat");
    }
}

void GameMenu::HideContent()
{
    shown = false;
    // Ends the effects of a menu that is out of view. StopUnlock leaves willUnlock alone, so a
    // newly opened level can still fade its lock later.
    progress->StopProgressAnimation();
    for (GameMapItem* item : mapMenu->items)
        item->StopUnlock();
}

void GameMenu::ButtonClickEventHandler(void* button)
{
    if (delegate == nullptr)
        return;
    if (button == playButton) {
        delegate->PlayAction();
    } else if (button == settingButton) {
        delegate->SettingAction(this);
    } else if (button == avatarButton) {
        delegate->InfoAction(this);
    } else if (button == normalButton || button == hardcoreButton) {
        // The owner has to have switched the difficulty when this returns, because the lines after
        // it read the records again.
        delegate->SpeedModeAction(button == normalButton ? SPEED_MODE_NORMAL : SPEED_MODE_HARDCORE);
        // Each difficulty has its own records: bar, belt and strip show the new ones.
        progress->Refresh();
        Setting const* save = Save();
        // Selecting the same mode again is intended: in the story SetPlayMode then looks for the
        // last open level in the new records and moves the strip there by whole cycles.
        DidSelectMode(static_cast<GamePlayMode>(save != nullptr ? save->selectedGame : PLAY_MODE_PRACTICE), true);
    } else if (button == x2ScoreButton) {
        delegate->X2ScoreRequest();
    }
}

bool GameMenu::DidSelectMode(GamePlayMode mode, bool animated)
{
    if (Setting* save = Save())
        save->selectedGame = mode;
    if (mode == PLAY_MODE_STORY) {
        // A first value for the bar; SetPlayMode below reports the strip's scroll, and
        // DidScrollMap then sets the slider to match the picked level.
        progress->slider->SetValue(progress->upperLimit);
        progress->Show(animated);
    } else {
        progress->Hide(animated);
    }
    // The strip is animated whatever the caller asked for; animated applies to the bar alone.
    mapMenu->SetPlayMode(mode, true);
    return true;
}

void GameMenu::DidSelectMap(SceneMapEnum map)
{
    if (Setting* save = Save())
        save->selectedMap = map;
    if (delegate != nullptr)
        delegate->DidSelectMap(map);
}

void GameMenu::DidScrollMap(float fraction)
{
    // Maps 0 to 1 onto the slider's steps: with 40 steps, fraction 1 gives 39.
    progress->slider->SetValue(fraction * static_cast<float>(progress->sliderSteps - 1));
}

// The slider leads here, and Sync switches the strip's reports off so that the two do not drive
// each other. The release snaps the strip to an item.
void GameMenu::DidChangeProcess(float fraction, bool released) { mapMenu->Sync(fraction, released); }

void GameMenu::DidFinishAction(int id)
{
    // Idle ids are 0 and would match the first test.
    if (id == 0)
        return;
    if (id == slideTweenId) {
        slideTweenId = 0;
        // A slide that ended at home leaves the menu shown; one that ended elsewhere hides it.
        if (!AtHome(slideOffset))
            HideContent();
    } else if (id == fadeOutId) {
        fadeOutId = 0;
        HideContent();
    } else if (id == fadeInId) {
        fadeInId = 0;
    }
}
