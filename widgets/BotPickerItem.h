#pragma once

#include "app/ui/GameButtonDelegate.h"
#include "widgets/SkinItem.h"

#include <memory>

class GameButton;
class GameGraphic;
class GameInput;
class GameSprite;

// One bot of the custom-bot roster: its face, a check mark while it is switched on and, for a
// face made from a photo, a close button that removes it. A tap on the face switches the bot
// on or off. The picker lays the parts out, polls and draws the item in the menu view.
class BotPickerItem : public GameButtonDelegate {
public:
    // The face of `type`: "CustomSkin<number>" for a photo, the built-in cat for type 0, the
    // blank picture for any other type; the default picture for a name that is not loaded.
    BotPickerItem(SkinType type, int number, bool selected);
    ~BotPickerItem() override;
    BotPickerItem(BotPickerItem const&) = delete;
    BotPickerItem& operator=(BotPickerItem const&) = delete;

    // The close button ends the item (the picker removes it); a tap on the face switches it.
    void ButtonClickEventHandler(void* button) override;
    // While alive: the close button (photo faces only) before the face, so that a tap where
    // they overlap removes the bot.
    // `input` is the frame's touch record (null: none).
    void Update(GameInput* input);
    // While alive, at the current colour's alpha: the face (greyed when off), the check mark
    // when on, the close button of a photo face.
    void Draw(GameGraphic* graphic);

    // Whether the face came from a photo and can be removed.
    bool IsPhoto() const { return skinType == SKIN_TYPE_CUSTOM; }

    std::unique_ptr<GameButton> closeButton;  // 5 x 5
    std::unique_ptr<GameButton> selectButton;  // the face's 10 x 10 touch area, never drawn
    std::unique_ptr<GameSprite> checkMark;  // 4 wide
    std::unique_ptr<GameSprite> picture;  // half its picture's world size
    SkinType skinType;
    int skinNumber;
    bool alive = true;
    bool selected;
};
