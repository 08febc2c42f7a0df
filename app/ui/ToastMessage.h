#pragma once

#include <box2d/b2_math.h>

#include <vector>

class GameGraphic;
class GameInput;
class ToastMessageItem;

// The toast centre of the run: short messages that appear, stay a while and go; a release of
// finger 0 anywhere sends every toast away. Drawn in the screen-fixed view.
class ToastMessage {
public:
    ToastMessage();
    // Deletes every toast, newest first.
    ~ToastMessage();
    ToastMessage(const ToastMessage&) = delete;
    ToastMessage& operator=(const ToastMessage&) = delete;

    // With hideOthers every toast on screen starts hiding first; then a toast of `text` (copied)
    // at `textSize` world units, centred at `position`, appears after `delay` and stays
    // `displayTime` frame units.
    void ShowMessage(char const* text, float textSize, b2Vec2 const& position, float displayTime, float delay,
                     bool hideOthers);

    // Once per frame: a release of finger 0 of `input` (may be null) hides every toast; dead
    // toasts are deleted.
    void Update(GameInput const* input);

    // Every toast, oldest first, in the screen-fixed view.
    void Draw(GameGraphic* graphic);

    // Sends every toast on screen away, newest first.
    void HideAll();

    // Owned, oldest first.
    std::vector<ToastMessageItem*> items;
};

// The toast centre of the run; null until the main screen makes it.
extern ToastMessage* TOAST_MESSAGE;
