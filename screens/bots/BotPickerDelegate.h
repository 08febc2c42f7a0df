#pragma once

// The owner of the bot picker hears when the player is done with the roster, which is saved
// by then.
class BotPickerDelegate {
public:
    virtual ~BotPickerDelegate() = default;
    virtual void DonePickingBots() = 0;
};
