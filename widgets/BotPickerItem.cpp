/*
 * One entry of the bot picker: a face that a click switches on or off, with a close button on
 * photo faces. Update polls the buttons, ButtonClickEventHandler turns their clicks into changes
 * of `selected` and `alive`, and Draw shows the result. Once `alive` is false, Update and Draw do
 * nothing.
 */
#include "widgets/BotPickerItem.h"

#include "app/graphics/GameColor.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/WidgetSupport.h"
#include "widgets/HudSupport.h"
#include "widgets/MenuView.h"

#include <string>

namespace {

constexpr float kCloseSide = 5.0f;
constexpr float kFaceSide = 10.0f;
constexpr float kCheckWidth = 4.0f;
// A bot that is switched off is drawn dark and faded.
constexpr float kOffGrey = 0.35f;
// Multiplies the opacity in force rather than replacing it: at 0.5 a switched-off bot is drawn at
// 0.375.
constexpr float kOffAlpha = 0.75f;

// Types other than photo and default get the blank picture, so the constructor has a name to load
// for any type.
std::string FaceName(SkinType type, int number)
{
    if (type == SKIN_TYPE_CUSTOM)
        return "CustomSkin" + std::to_string(number);
    if (type == SKIN_TYPE_DEFAULT)
        return "game_images/skin/stick/meme/mycat";
    return "framework_images/blank";
}

}  // namespace

BotPickerItem::BotPickerItem(SkinType type, int number, bool selected)
    : skinType(type), skinNumber(number), selected(selected)
{
    closeButton.reset(menu::MakeImageButton("game_images/menu/btn_close", "game_images/menu/btn_close",
                                            b2Vec2(kCloseSide, kCloseSide), this));
    // The blank picture makes this a bare click area; Draw shows the face and never this button.
    selectButton.reset(menu::MakeImageButton("framework_images/blank", "framework_images/blank",
                                             b2Vec2(kFaceSide, kFaceSide), this));
    checkMark.reset(WidgetSupport::MakeSprite("game_images/menu/check_icon"));
    hud::FitWidth(checkMark.get(), kCheckWidth);
    picture.reset(WidgetSupport::MakeSprite(FaceName(type, number).c_str()));
    // Half the picture's world size, so the proportions stay: 8 x 6 becomes 4 x 3.
    if (GameImage* image = picture->CurrentImage())
        picture->size = 0.5f * image->worldSize;
}

// Defaulted here, where the button and sprite types are complete, as their owning pointers need to
// delete them.
BotPickerItem::~BotPickerItem() = default;

void BotPickerItem::ButtonClickEventHandler(void* button)
{
    // Buttons are told apart by address. Closing only clears the flag; the item is not destroyed
    // inside its own button's event.
    if (button == closeButton.get())
        alive = false;
    else if (button == selectButton.get())
        selected = !selected;
}

void BotPickerItem::Update(GameInput* input)
{
    if (!alive)
        return;
    // The same test guards the close button in Draw, so one that is not shown cannot be pressed.
    if (IsPhoto())
        hud::PollButton(closeButton.get(), input);
    hud::PollButton(selectButton.get(), input);
}

void BotPickerItem::Draw(GameGraphic* graphic)
{
    if (!alive || graphic == nullptr)
        return;
    // Read before the colour changes, so that each part below fades along with whatever the caller
    // is fading.
    const float a = graphic->color.a;
    graphic->PushColor();
    if (selected)
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a));
    else
        graphic->SetColor(GameColor(kOffGrey, kOffGrey, kOffGrey, kOffAlpha * a));
    picture->Draw(graphic);
    if (selected) {
        graphic->SetColor(GameColor(0.0f, 1.0f, 0.0f, a));
        checkMark->Draw(graphic);
    }
    if (IsPhoto()) {
        graphic->SetColor(GameColor(0.8f, 0.2f, 0.2f, a));
        closeButton->Draw(graphic);
    }
    // Gives the caller its colour back. The early return above comes before PushColor, so the two
    // calls stay paired.
    graphic->PopColor();
}
