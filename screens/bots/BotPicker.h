#pragma once

#include "app/GameNotification.h"
#include "app/data/CustomBot.h"
#include "app/data/Setting.h"
#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"
#include "screens/bots/BotPickerDelegate.h"
#include "widgets/CustomSkin.h"
#include "widgets/SkinItem.h"

#include <box2d/b2_math.h>

#include <vector>

class BotPickerItem;
class GameActionManager;
class GameButton;
class GameGraphic;
class GameInput;
class GameSprite;
class RDSkin;

// The roster behind the custom-bots power-up: up to eight bot faces in a row, each switched
// on or off with a tap, new ones made from a photo with the custom skin editor, those made
// from photos removed with their picture file, and Done. The roster is the saved list
// `customBots`: adding and removing reach the save at once, the switches when Done is pressed.
// The game modes dress the bots of a fight with BotFace. Menu view in world units, +y up;
// times in frame units.
class BotPicker : public GameButtonDelegate,
                  public ActionItemDelegate,
                  public CustomSkinDelegate,
                  public NotificationDelegate {
public:
    // The most bots the roster holds, and the most a load keeps.
    static constexpr int kMaximum = static_cast<int>(Setting::kMaxCustomBots);

    // Invisible at the origin, the roster read from the save data.
    explicit BotPicker(BotPickerDelegate* delegate);
    // Stops observing the photo picker; deletes the tweens (no callbacks), the editor and the
    // items.
    ~BotPicker() override;
    BotPicker(BotPicker const&) = delete;
    BotPicker& operator=(BotPicker const&) = delete;

    // One item per saved custom bot, in saved order (at most kMaximum), then the layout.
    void LoadConfig();
    // The slots of the items and of the add button (while the roster has room) in a row
    // centred on x = 0, and the done button under them.
    void UpdateTrasnform();

    // While visible and still: the editor, Done, the add button while there is room, the
    // items; removed photo bots lose their picture file and their saved entries at once.
    // `input` is the frame's touch record as the main screen hands it on; the roster swallows
    // finger 0 whatever it did.
    void Update(GameInput* input);
    // While visible, moved by minus the slide offset: the roster, fading while the editor
    // opens, then the editor.
    void Draw(GameGraphic* graphic);
    // Animated: visible, the offset eases to `offset` over 30 frame units (invisible at the
    // end unless it is (0, 0)). At once: there, visible only at (0, 0).
    void Slide(b2Vec2 const& offset, bool animated);

    // Done saves the roster and tells the owner; the add button asks for a photo.
    void ButtonClickEventHandler(void* button) override;
    // The photo has arrived: the editor opens on it without its backdrop.
    void NotificationCallback(int id, void* data) override;
    // The editor saved a new face: a new bot, switched on, saved at once.
    void DidCreateSkin(int number) override;
    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;

    BotPickerDelegate* delegate;  // not owned
    GameActionManager* actionManager = nullptr;  // owned; runs while paused
    CustomSkin* editor = nullptr;                // owned
    std::vector<BotPickerItem*> items;           // owned, in roster order
    int maximum = kMaximum;
    GameButton* addButton = nullptr;   // owned; 8 x 8
    GameButton* doneButton = nullptr;  // owned; 10 x 10
    float opacity = 0.0f;
    // 0 when not running; a stopped tween's number is cleared with it.
    int slideTweenId = 0;
    int fadeTweenId = 0;
    // The view centre the picker is drawn in; (0, 0) at rest.
    b2Vec2 slideOffset{0.0f, 0.0f};
    bool visible = false;

private:
    // Takes the items the player closed out of the roster, from the last to the first.
    void RemoveClosedItems();
    // Deletes a photo bot's picture file and its numbers in the saved lists.
    static void ForgetPhoto(int number);
};
