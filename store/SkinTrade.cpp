/*
 * Fills a picture strip with the built-in and saved custom heads and lets the player add or remove
 * custom ones. The constructor takes the list and the selection from the save; after that
 * ItemStrip handles scrolling and picking and calls back through the protected overrides. An add
 * click only asks the delegate, and AddNewCustomSkin inserts the head when called. A remove click
 * deletes the picture file, the saved entry and the strip item, then falls back to the default
 * head, type 0.
 */
#include "store/SkinTrade.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "platform/FileSystem.h"
#include "widgets/PickerSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace {

// With the divisor 22, an image 44 wide is drawn 44 x 5 / 22 = 10 units wide at opacity 1 and
// grows towards 20 as it fades out.
const ItemStripLayout kSkinStrip{11.0f, 11.0f, 60.0f, 22.0f, b2Vec2(12.0f, 13.0f), 0.35f};

Setting* SavedSetting() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr; }

std::unique_ptr<SkinItem> NewItem(int type, int number)
{
    auto item = std::make_unique<SkinItem>(type, number);
    item->LoadSkin();
    return item;
}

// The built-in heads, then every saved custom head that no custom bot wears.
std::vector<std::unique_ptr<SkinItem>> SavedItems()
{
    // The built-in heads go in without needing a save, so the list is not empty, as ItemStrip
    // requires.
    std::vector<std::unique_ptr<SkinItem>> items;
    for (int type = 0; type < SKIN_TYPE_BUILT_IN_COUNT; ++type)
        items.push_back(NewItem(type, 0));
    if (Setting* setting = SavedSetting()) {
        for (int number : setting->customSkins) {
            const bool botFace = std::any_of(setting->customBots.begin(), setting->customBots.end(),
                                             [number](CustomBot const& bot) {
                                                 return bot.skinType == SKIN_TYPE_CUSTOM && bot.skinNumber == number;
                                             });
            if (!botFace)
                items.push_back(NewItem(SKIN_TYPE_CUSTOM, number));
        }
    }
    return items;
}

// The saved head, searched from the end; null (the first item) when none matches.
SkinItem* SavedSelection(std::vector<std::unique_ptr<SkinItem>> const& items)
{
    Setting* setting = SavedSetting();
    if (setting == nullptr)
        return nullptr;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // The number counts only for custom heads, which share one type. A saved custom head that
        // a bot wears is not in the list and so matches nothing.
        if ((*it)->type == setting->selectedSkin &&
            (setting->selectedSkin != SKIN_TYPE_CUSTOM || (*it)->number == setting->selectedSkinExt))
            return it->get();
    }
    return nullptr;
}

std::unique_ptr<GameButton> SmallButton(char const* picture, b2Vec2 at, GameButtonDelegate* delegate)
{
    auto button = std::make_unique<GameButton>();
    if (GameImage* image = ListedImage(picture))
        button->InitWithImage(image, image, delegate);
    // Without a listed image InitWithImage is not called, so the sprite may be null and is then
    // neither sized nor placed.
    if (button->sprite != nullptr) {
        button->sprite->size.Set(6.0f, 6.0f);
        button->sprite->position = at;
    }
    return button;
}

}  // namespace

SkinTrade::SkinTrade(SkinTradeDelegate* owner)
    : SkinTrade(owner, SavedItems())
{
}

// The list is a parameter so that it exists before the base class is built. std::move here only
// binds a reference, so SavedSelection still sees the full list whichever argument is evaluated
// first, and the item it returns stays at its address when the vector is moved.
SkinTrade::SkinTrade(SkinTradeDelegate* owner, std::vector<std::unique_ptr<SkinItem>> list)
    : ItemStrip<SkinItem>(kSkinStrip, std::move(list), SavedSelection(list)), delegate(owner)
{
    addButton = SmallButton("game_images/menu/btn_add", b2Vec2(5.0f, 18.0f), this);
    removeButton = SmallButton("game_images/menu/btn_close", b2Vec2(-5.0f, 18.0f), this);
}

SkinTrade::~SkinTrade() = default;

void SkinTrade::DidSelect(SkinItem* item)
{
    if (delegate != nullptr)
        delegate->DidSelectSkin(item);
}

void SkinTrade::PollButtons(GameInput* input)
{
    // The same test as in DrawExtras, so the remove button takes touches only while it is drawn.
    if (selectedItem->type == SKIN_TYPE_CUSTOM)
        Poll(removeButton.get(), input);
    Poll(addButton.get(), input);
}

void SkinTrade::OtherButtonClicked(void* button)
{
    if (button == addButton.get()) {
        if (delegate != nullptr)
            delegate->LoadSkinRequest();
        return;
    }
    if (button != removeButton.get())
        return;
    auto found = std::find_if(items.rbegin(), items.rend(),
                              [this](std::unique_ptr<SkinItem> const& item) { return item.get() == selectedItem; });
    if (found != items.rend()) {
        // The number is read from the item, so this must come before the erase.
        RemoveCustomSkin((*found)->number);
        // The base of a reverse iterator lies one past its element. For the item at index 3
        // found.base() is index 4, and stepping once more gives index 3, the one to erase.
        items.erase(std::next(found).base());
    }
    // selectedItem pointed at the erased head, so it needs a new target before UpdateTransform
    // slides it to the middle and the delegate is told.
    selectedItem = LastDefault();
    if (selectedItem == nullptr)
        selectedItem = items.front().get();
    UpdateTransform();
    DidSelect(selectedItem);
}

void SkinTrade::AddNewCustomSkin(int number)
{
    SkinItem* const last = LastDefault();
    auto defaultHead = std::find_if(items.rbegin(), items.rend(),
                                    [last](std::unique_ptr<SkinItem> const& item) { return item.get() == last; });
    // This is the default head's own position, and insert puts the new head in front of it. With
    // the default at index 0 the new head takes index 0; UpdateTransform then rotates the default
    // back to the front, which leaves the new head last, its left neighbour in the endless strip.
    auto at = defaultHead != items.rend() ? std::next(defaultHead).base() : items.end();
    // The vector may reallocate, but it holds pointers, so selectedItem stays valid.
    items.insert(at, NewItem(SKIN_TYPE_CUSTOM, number));
    UpdateTransform();
}

void SkinTrade::RemoveCustomSkin(int number)
{
    platform::FileSystem::Remove(platform::FileSystem::WritablePath() + "CustomSkin" + std::to_string(number) +
                                 ".png");
    Setting* setting = SavedSetting();
    if (setting == nullptr)
        return;
    std::vector<int>& saved = setting->customSkins;
    // Searching from the end drops just one entry: removing 3 from 3, 5, 3 leaves 3, 5.
    auto last = std::find(saved.rbegin(), saved.rend(), number);
    if (last != saved.rend())
        saved.erase(std::next(last).base());
    // The saved selection may be the head just deleted, so it goes back to type 0 before saving.
    setting->selectedSkin = 0;
    setting->selectedSkinExt = 0;
    setting->Save("setting.dat");
}

void SkinTrade::DrawExtras(GameGraphic* graphic)
{
    // The buttons take their alpha from the colour already set, so they fade together with the
    // strip.
    const float alpha = graphic->color.a;
    graphic->SetColor(GameColor(0.5f, 0.5f, 1.0f, alpha));
    addButton->Draw(graphic);
    if (selectedItem->type == SKIN_TYPE_CUSTOM) {
        graphic->SetColor(GameColor(0.8f, 0.2f, 0.2f, alpha));
        removeButton->Draw(graphic);
    }
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha));
}
