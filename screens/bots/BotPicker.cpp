#include "screens/bots/BotPicker.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/NativeUtils.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "fighters/body/RDSkin.h"
#include "widgets/HudSupport.h"
#include "platform/FileSystem.h"
#include "screens/MenuSupport.h"
#include "widgets/BotFace.h"
#include "widgets/BotPickerItem.h"
#include "widgets/MenuView.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kSlotWidth = 10.0f;
constexpr float kSlotGap = 1.0f;
constexpr float kRowY = 2.0f;
constexpr float kAddSide = 8.0f;
constexpr float kDoneSide = 10.0f;
const b2Vec2 kDonePosition(0.0f, -12.0f);
// How much of a mark's side lies over the face at its corner.
constexpr float kBadgeOverlap = 0.25f;
constexpr char kSaveFile[] = "setting.dat";

// Where a mark of `badge` size sits at the face corner `centre + corner`: moved out past the
// corner so that only a quarter of its side lies over the face, whatever the face's size.
b2Vec2 CornerBadge(b2Vec2 centre, b2Vec2 corner, b2Vec2 badge)
{
    const float outX = (0.5f - kBadgeOverlap) * std::fabs(badge.x);
    const float outY = (0.5f - kBadgeOverlap) * std::fabs(badge.y);
    return b2Vec2(centre.x + corner.x + (corner.x < 0.0f ? -outX : outX),
                  centre.y + corner.y + (corner.y < 0.0f ? -outY : outY));
}

Setting* Saved() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr; }

GameNotification* Notifications() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->notification : nullptr; }

}  // namespace

BotPicker::BotPicker(BotPickerDelegate* delegate) : delegate(delegate)
{
    actionManager = new GameActionManager();
    actionManager->runWhilePaused = true;
    editor = new CustomSkin(this);
    doneButton = menu::MakeImageButton("game_images/menu/btn_done", "game_images/menu/btn_done",
                                       b2Vec2(kDoneSide, kDoneSide), this);
    addButton = menu::MakeImageButton("game_images/menu/btn_add", "game_images/menu/btn_add",
                                      b2Vec2(kAddSide, kAddSide), this);
    LoadConfig();
}

BotPicker::~BotPicker()
{
    if (GameNotification* notification = Notifications())
        notification->RemoveAllObservers(this);
    delete actionManager;
    delete doneButton;
    delete addButton;
    delete editor;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        delete *it;
}

void BotPicker::LoadConfig()
{
    for (BotPickerItem* item : items)
        delete item;
    items.clear();
    if (Setting* setting = Saved()) {
        // A damaged save may list any number of bots: the roster and the list it is saved to
        // keep the first ones the roster can show.
        if (setting->customBots.size() > static_cast<size_t>(maximum))
            setting->customBots.resize(static_cast<size_t>(maximum));
        for (CustomBot const& bot : setting->customBots)
            items.push_back(new BotPickerItem(static_cast<SkinType>(bot.skinType), bot.skinNumber, bot.flag));
    }
    UpdateTrasnform();
}

void BotPicker::UpdateTrasnform()
{
    const int n = static_cast<int>(items.size());
    const int m = n < maximum ? n + 1 : n;
    auto slotX = [m](int i) {
        return kSlotWidth * 0.5f - ((kSlotWidth + kSlotGap) * m - kSlotGap) * 0.5f + (kSlotWidth + kSlotGap) * i;
    };
    for (int i = 0; i < n; ++i) {
        BotPickerItem* item = items[static_cast<size_t>(i)];
        const b2Vec2 at(slotX(i), kRowY);
        item->picture->position = at;
        item->selectButton->sprite->position = at;
        // A photo face is as large as it was placed in the skin editor, so the marks hang
        // off the corners of the face as drawn rather than at fixed distances from its centre.
        GameSprite const* face = item->picture.get();
        const b2Vec2 half = 0.5f * b2Vec2(std::fabs(face->size.x), std::fabs(face->size.y));
        const b2Vec2 centre(at.x - face->anchor.x * face->size.x, at.y - face->anchor.y * face->size.y);
        item->checkMark->position = CornerBadge(centre, b2Vec2(-half.x, half.y), item->checkMark->size);
        item->closeButton->sprite->position =
            CornerBadge(centre, b2Vec2(-half.x, -half.y), item->closeButton->sprite->size);
    }
    addButton->sprite->position.Set(slotX(n), kRowY);
    doneButton->sprite->position = kDonePosition;
}

void BotPicker::Update(GameInput* input)
{
    if (!visible)
        return;
    menu::ViewScope view;
    if (fadeTweenId != 0 || slideTweenId != 0)
        return;
    editor->Update(input);
    hud::PollButton(doneButton, input);
    if (static_cast<int>(items.size()) < maximum)
        hud::PollButton(addButton, input);
    for (BotPickerItem* item : items)
        item->Update(input);
    RemoveClosedItems();
    UpdateTrasnform();
    // Nothing under the roster sees the touch.
    if (input != nullptr)
        input->fingers[0].state = 0;
}

void BotPicker::RemoveClosedItems()
{
    for (size_t i = items.size(); i-- > 0;) {
        BotPickerItem* item = items[i];
        if (item->alive)
            continue;
        if (item->IsPhoto())
            ForgetPhoto(item->skinNumber);
        delete item;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void BotPicker::ForgetPhoto(int number)
{
    // A file already gone is no error: its numbers go all the same.
    platform::FileSystem::Remove(platform::FileSystem::WritablePath() + BotFace::PhotoName(number) + ".png");
    Setting* setting = Saved();
    if (setting == nullptr)
        return;
    std::vector<int>& skins = setting->customSkins;
    auto skin = std::find(skins.rbegin(), skins.rend(), number);
    if (skin != skins.rend())
        skins.erase(std::next(skin).base());
    std::vector<CustomBot>& bots = setting->customBots;
    auto bot = std::find_if(bots.rbegin(), bots.rend(), [number](CustomBot const& b) {
        return b.skinType == SKIN_TYPE_CUSTOM && b.skinNumber == number;
    });
    if (bot != bots.rend())
        bots.erase(std::next(bot).base());
    setting->Save(kSaveFile);
}

void BotPicker::Draw(GameGraphic* graphic)
{
    if (!visible || graphic == nullptr)
        return;
    menu::ViewScope view(slideOffset);
    // The roster gives way to the editor as it fades in.
    const float editorFade = editor->IsShown() ? editor->backdrop->opacity : 0.0f;
    const float w = opacity * (1.0f - editorFade);
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, w));
    for (BotPickerItem* item : items)
        item->Draw(graphic);
    if (static_cast<int>(items.size()) < maximum) {
        graphic->SetColor(GameColor(0.5f, 0.5f, 1.0f, w));
        addButton->Draw(graphic);
    }
    graphic->SetColor(GameColor(0.2f, 0.8f, 0.2f, w));
    doneButton->Draw(graphic);
    graphic->PopColor();
    editor->Draw(graphic);
}

void BotPicker::Slide(b2Vec2 const& offset, bool animated)
{
    MenuSupport::StopTween(actionManager, slideTweenId);
    if (!animated) {
        slideOffset = offset;
        visible = menu::AtRest(offset);
        opacity = visible ? 1.0f : 0.0f;
        return;
    }
    opacity = 1.0f;
    visible = true;
    slideTweenId = menu::StartSlide(actionManager, &slideOffset, offset, this);
}

void BotPicker::ButtonClickEventHandler(void* button)
{
    GameNotification* notification = Notifications();
    if (button == doneButton) {
        if (notification != nullptr) {
            for (int id : kPhotoAnswers)
                notification->RemoveObserver(this, id);
        }
        if (Setting* setting = Saved()) {
            setting->customBots.clear();
            for (BotPickerItem const* item : items)
                setting->customBots.push_back({item->skinType, item->skinNumber, item->selected});
            setting->Save(kSaveFile);
        }
        if (delegate != nullptr)
            delegate->DonePickingBots();
    } else if (button == addButton) {
        // One registration, and the newest: a photo asked for here must reach the picker even
        // when another screen observed the photo picker since.
        if (notification != nullptr) {
            for (int id : kPhotoAnswers) {
                notification->RemoveObserver(this, id);
                notification->AddObserver(this, id);
            }
        }
        NativeUtils::LoadImage();
    }
}

void BotPicker::NotificationCallback(int id, void*)
{
    // A photo that arrives once the roster is full would make a bot it has no room for.
    if (id == NATIVE_DID_LOAD_IMAGE && static_cast<int>(items.size()) < maximum)
        editor->Show(false);
    else if (id == NATIVE_DID_FAIL_LOAD_IMAGE)
        CustomSkin::TellRefusal(CustomSkin::kMissingPhotoText);
    else if (id == NATIVE_DID_AWAIT_IMAGE_DROP)
        CustomSkin::TellRefusal(CustomSkin::kDropPhotoText);
}

void BotPicker::DidCreateSkin(int number)
{
    // The face itself is kept among the custom skins by the editor either way.
    if (static_cast<int>(items.size()) >= maximum)
        return;
    if (Setting* setting = Saved()) {
        setting->customBots.push_back({SKIN_TYPE_CUSTOM, number, true});
        setting->Save(kSaveFile);
    }
    items.push_back(new BotPickerItem(SKIN_TYPE_CUSTOM, number, true));
    UpdateTrasnform();
}

void BotPicker::DidFinishAction(int id)
{
    if (id == 0)
        return;
    if (id == slideTweenId) {
        slideTweenId = 0;
        if (!menu::AtRest(slideOffset))
            visible = false;
    } else if (id == fadeTweenId) {
        fadeTweenId = 0;
        visible = false;
    }
}

void BotPicker::ActionStateChange(int, float) {}
