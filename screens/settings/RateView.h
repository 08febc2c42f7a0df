#pragma once

#include "app/GameNotification.h"
#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"

#include <box2d/b2_math.h>

class GameActionManager;
class GameButton;
class GameGraphic;
class GameInput;
class GameSprite;

// The modal rate-us request, raised by the notification 8 (the story mode's first completion
// of a level, while the saved answer allows asking). Its answer goes to `_rateCode` at once:
// 1 "RATE  IT" (then the store page opens), 2 "LATER", 3 "NO, THANKS". While it is up it
// swallows every new touch; for its first 120 frame units it is invisible but modal already.
class RateView : public ActionItemDelegate, public GameButtonDelegate, public NotificationDelegate {
public:
    // Values of `_rateCode`.
    static constexpr int kRated = 1;
    static constexpr int kLater = 2;
    static constexpr int kNoThanks = 3;
    static constexpr float kShowDelay = 120.0f;
    static constexpr float kFadeTime = 10.0f;

    // Hidden; listens for 8.
    RateView();
    // Stops listening; deletes its tweens (no callbacks), sprites and buttons.
    ~RateView() override;
    RateView(RateView const&) = delete;
    RateView& operator=(RateView const&) = delete;

    // 8: shown, and fading in after kShowDelay.
    void NotificationCallback(int id, void* data) override;
    // An answer: saved, then the view fades out (and the store page opens for "RATE  IT").
    void ButtonClickEventHandler(void* button) override;
    void DidFinishAction(int id) override;

    // The answers while neither fade runs; any new touch is swallowed while shown.
    // `input` is the frame's touch record (null: none).
    void Update(GameInput* input);
    // The panel in the menu view, at `viewAlpha`.
    void Draw(GameGraphic* graphic);
    // A filled rounded rectangle in the current colour, from the strip and corner pictures.
    void DrawRounded(GameGraphic* graphic, b2Vec2 const& centre, float width, float height, float radius);

    GameActionManager* actionManager = nullptr;  // owned; runs while paused
    // Owned. The panel's strips and corners are white, so that the colour they are drawn in
    // shows as it is.
    GameSprite* maskSprite = nullptr;
    GameSprite* cornerSprite = nullptr;
    GameSprite* ratePicture = nullptr;
    float viewAlpha = 0.0f;
    bool shown = false;
    // Owned text buttons.
    GameButton* rateItButton = nullptr;
    GameButton* noThanksButton = nullptr;
    GameButton* laterButton = nullptr;
    // 0 when not running.
    int fadeInId = 0;
    int fadeOutId = 0;

private:
    // Places the buttons from their sizes and the rate picture over "RATE  IT".
    void Layout(b2Vec2 const& centre);
    // The answer `code` saved, then the fade-out.
    void Answer(int code);
};
