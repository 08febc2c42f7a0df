#pragma once

#include "app/graphics/GameColor.h"
#include "app/ui/ActionItemDelegate.h"

#include <box2d/b2_math.h>

#include <memory>
#include <string>
#include <vector>

class BlinkEffect;
class GameActionManager;
class GameGraphic;
class GameSprite;

// A big text or picture over a scenery map, drawn in the scene's fixed screen view: it waits,
// rises a little while fading in, stays, and rises again while fading out, unless told to keep
// showing until Fade. Times are frame units.
class SceneMessage : public ActionItemDelegate {
public:
    ~SceneMessage() override = default;
    // False once faded out: the scene's list then deletes it.
    virtual bool IsActive() = 0;
    // Leaves from where it is now: rises by 3 and fades out over 60 frames after `delay`.
    virtual void Fade(float delay) = 0;
    // Starts a pulse around a picture; texts do not blink.
    virtual void Blink() {}
    // True while no fade-out is scheduled.
    virtual bool IsKeepShowing() = 0;
    // Cancels the scheduled leave: the message stays until Fade.
    virtual void KeepShowing() = 0;
    virtual float GetTop() = 0;
    virtual float GetBottom() = 0;
    virtual b2Vec2 GetPosition() = 0;
    virtual void Update() {}
    virtual void Draw(GameGraphic* graphic) = 0;
    // Drawn once more over the pause darkening, which leaves a dark message on a dark scene:
    // faded in with the darkening's `level` (0 to 1). Pictures keep to their one draw.
    virtual void DrawOverDarkening(GameGraphic*, float) {}

    // The share of the message that a menu over the view leaves showing, set by the scene
    // before each draw (1: all of it).
    float uncovered = 1.0f;
};

// The timed rise and fade both scene messages share, on the message's own manager. The y and
// alpha it moves belong to the message.
class SceneMessageMotion {
public:
    static constexpr float kShowTime = 60.0f;
    static constexpr float kRiseIn = 2.0f;
    static constexpr float kRiseOut = 3.0f;

    // Schedules rise-in and fade-in after `delay`, rise-out and fade-out `duration` after the
    // showing began, then puts the message 2 below its rest place at alpha 0.
    void Show(GameActionManager* actions, ActionItemDelegate* owner, float& y, float& alpha, float delay,
              float duration);
    // Stops all four tweens and leaves from the current y and alpha after `delay`.
    void Fade(GameActionManager* actions, ActionItemDelegate* owner, float& y, float& alpha, float delay);
    // Stops the scheduled leave.
    void KeepShowing(GameActionManager* actions);
    bool IsKeepShowing() const { return fadeOutAction == 0; }
    // A tween ended; true when it was the fade-out, after which the message is gone.
    bool Finished(int id);

    int fadeInAction = 0;
    int fadeOutAction = 0;
    int riseInAction = 0;
    int riseOutAction = 0;
};

// A text message: comic font, centred on its position, drawn at 0.3 of its alpha.
class SceneMessageText : public SceneMessage {
public:
    // Copies the text and starts Show(delay, duration). `size` is the text height in world units.
    SceneMessageText(char const* text, float size, GameColor color, b2Vec2 const& position, float delay,
                     float duration);
    ~SceneMessageText() override;
    SceneMessageText(SceneMessageText const&) = delete;
    SceneMessageText& operator=(SceneMessageText const&) = delete;

    void Show(float delay, float duration);
    bool IsActive() override { return isActive; }
    void Fade(float delay) override;
    bool IsKeepShowing() override { return motion.IsKeepShowing(); }
    void KeepShowing() override;
    // Half the height of the first draw above and below the position; 0 before it is drawn.
    float GetTop() override { return position.y + 0.5f * textHeight; }
    float GetBottom() override { return position.y - 0.5f * textHeight; }
    b2Vec2 GetPosition() override { return position; }
    void Draw(GameGraphic* graphic) override;
    // Its colour lifted towards white and more opaque, so that it reads on the darkened scene.
    void DrawOverDarkening(GameGraphic* graphic, float level) override;
    void DidFinishAction(int id) override;
    using ActionItemDelegate::ActionStateChange;

    float textSize;
    b2Vec2 position;
    std::string text;
    // Freezes while the game is paused.
    std::unique_ptr<GameActionManager> actionManager;
    GameColor color;
    float textHeight = 0.0f;
    bool isActive = true;
    SceneMessageMotion motion;
};

// A picture message: the sprite with its blink pulse, at 0.4 of its alpha; keeps moving while
// the game is paused.
class SceneMessageImage : public SceneMessage {
public:
    // The blink effect takes the sprite (maximum scale 1.5); the pulse starts only with Blink.
    SceneMessageImage(std::unique_ptr<GameSprite> sprite, GameColor color, float delay, float duration);
    ~SceneMessageImage() override;
    SceneMessageImage(SceneMessageImage const&) = delete;
    SceneMessageImage& operator=(SceneMessageImage const&) = delete;

    void Show(float delay, float duration);
    bool IsActive() override { return isActive; }
    void Fade(float delay) override;
    void Blink() override;
    bool IsKeepShowing() override { return motion.IsKeepShowing(); }
    void KeepShowing() override;
    float GetTop() override;
    float GetBottom() override;
    b2Vec2 GetPosition() override;
    void Draw(GameGraphic* graphic) override;
    void DidFinishAction(int id) override;
    using ActionItemDelegate::ActionStateChange;

    // Runs while paused.
    std::unique_ptr<GameActionManager> actionManager;
    // Owns the sprite it was made over.
    std::unique_ptr<BlinkEffect> blinkEffect;
    GameColor color;
    bool isActive = true;
    SceneMessageMotion motion;
};

// The scene's scene messages, oldest first; owns them.
class SceneMessages {
public:
    SceneMessages() = default;
    ~SceneMessages();
    SceneMessages(SceneMessages const&) = delete;
    SceneMessages& operator=(SceneMessages const&) = delete;

    // Newest to oldest: Update, then delete those no longer active.
    void Update();

    std::vector<std::unique_ptr<SceneMessage>> items;
};
