/*
 * Holds the toasts in a list: ShowMessage appends a new item, Draw paints the items oldest first
 * so that newer ones cover older ones, and Update deletes those that are no longer alive. Hiding
 * only starts a fade, so a hidden toast stays in the list and is still drawn until an Update finds
 * it dead.
 */
#include "app/ui/ToastMessage.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/ui/GameInput.h"
#include "app/ui/ToastMessageItem.h"
#include "app/ui/WidgetSupport.h"

ToastMessage* TOAST_MESSAGE = nullptr;

ToastMessage::ToastMessage() = default;

ToastMessage::~ToastMessage() {
    for (std::size_t i = items.size(); i-- > 0;) {
        delete items[i];
    }
    items.clear();
}

void ToastMessage::HideAll() {
    for (std::size_t i = items.size(); i-- > 0;) {
        items[i]->HideToastMessage();
    }
}

void ToastMessage::ShowMessage(char const* text, float textSize, b2Vec2 const& position, float displayTime,
                               float delay, bool hideOthers) {
    // Must come before the push, or the new toast would be sent away with the others.
    if (hideOthers) {
        HideAll();
    }
    items.push_back(new ToastMessageItem(text, textSize, position, displayTime, delay));
}

void ToastMessage::Update(GameInput const* input) {
    if (input != nullptr && input->fingers[0].state == 2) {
        HideAll();
    }
    // Walks backwards, so erasing entry i shifts only entries already visited.
    for (std::size_t i = items.size(); i-- > 0;) {
        if (!items[i]->alive) {
            delete items[i];
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void ToastMessage::Draw(GameGraphic* graphic) {
    if (graphic == nullptr) {
        return;
    }
    WidgetSupport::BeginScreenFixed(graphic->camera);
    for (ToastMessageItem* item : items) {
        item->Draw(graphic);
    }
    WidgetSupport::EndScreenFixed(graphic->camera);
}
