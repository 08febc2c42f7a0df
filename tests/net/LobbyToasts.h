#pragma once

// The toasts a lobby view shows, caught while a test lives: the game's toast board is this
// one until it goes, then the earlier one again.

#include "app/ui/ToastMessage.h"
#include "app/ui/ToastMessageItem.h"

#include <string>
#include <vector>

namespace lobby_toasts {

class LobbyToasts : public ToastMessage {
public:
    LobbyToasts() : saved_(TOAST_MESSAGE) { TOAST_MESSAGE = this; }
    ~LobbyToasts() { TOAST_MESSAGE = saved_; }

    // The texts of the toasts on screen that are not hiding, oldest first.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (ToastMessageItem* item : items) {
            if (item->alive && item->hideAction == 0)
                texts.push_back(item->text);
        }
        return texts;
    }

private:
    ToastMessage* saved_;
};

}  // namespace lobby_toasts
