#pragma once

#include "app/ui/ActionItemDelegate.h"

#include <box2d/b2_math.h>

#include <string>

class GameActionManager;
class GameGraphic;
class GameSprite;

// One toast: a bold white text in a rounded box that slides up and fades in after its delay
// (10 frame units), stays `displayTime` frame units, then slides on and fades out (15). Its
// tweens run on a manager of its own that keeps running while the game is paused.
class ToastMessageItem : public ActionItemDelegate {
public:
    // Copies the text and starts the show tweens after `delay` frame units. `position` is the
    // centre in the screen-fixed view, `textSize` the text height in world units.
    ToastMessageItem(char const* text, float textSize, b2Vec2 const& position, float displayTime, float delay);
    // Frees the manager (no callbacks follow) and both sprites.
    ~ToastMessageItem() override;
    ToastMessageItem(const ToastMessageItem&) = delete;
    ToastMessageItem& operator=(const ToastMessageItem&) = delete;

    // Show finished: the display timer starts. Timer finished: the toast hides. Hide finished:
    // the toast is dead (alive = false) and waits to be deleted by its centre.
    void DidFinishAction(int actionId) override;
    using ActionItemDelegate::ActionStateChange;

    // Starts hiding from wherever the toast is now; nothing while a hide runs.
    void HideToastMessage();

    // The box and the text, in the view the caller set; nothing once dead.
    void Draw(GameGraphic* graphic);
    // The rounded box around the text measured at the last Draw; nothing before the first.
    void DrawBackground(GameGraphic* graphic);

    // Owned; runs while paused.
    GameActionManager* actions = nullptr;
    float textSize = 0.0f;
    b2Vec2 position{0.0f, 0.0f};
    std::string text;
    float opacity = 0.0f;
    // Numbers of the running show tween, display timer and hide tween; 0 when none.
    int showAction = 0;
    int timerAction = 0;
    int hideAction = 0;
    // True until the hide tween has finished.
    bool alive = true;
    // Frame units the toast stays after appearing.
    float displayTime = 0.0f;
    // Owned: the box's fill and one of its rounded corners.
    GameSprite* mask = nullptr;
    GameSprite* corner = nullptr;
    // World size of the text at its last draw; (0, 0) before.
    b2Vec2 textExtent{0.0f, 0.0f};
};
