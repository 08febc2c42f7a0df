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

// A big text or picture over a space-ship map, placed in flight coordinates above the view so
// that the flight brings it in and carries it away. Fades in quickly, out when told.
class SpaceMessage : public ActionItemDelegate {
public:
    ~SpaceMessage() override = default;
    virtual bool IsActive() = 0;
    // Fades out over 50 frames of world time after `delay`.
    virtual void Fade(float delay) = 0;
    virtual float GetTop() = 0;
    virtual float GetBottom() = 0;
    virtual b2Vec2 GetPosition() = 0;
    virtual void Update() {}
    virtual void Draw(GameGraphic* graphic) = 0;
};

// The fade in and out both space messages share.
class SpaceMessageFade {
public:
    static constexpr float kFadeInTime = 10.0f;
    static constexpr float kFadeOutTime = 50.0f;

    // alpha from 0 to `to` over 10 frames of world time.
    void FadeIn(GameActionManager* actions, ActionItemDelegate* owner, float& alpha, float to);
    // Stops the fade-in; alpha from where it is to 0 over 50 frames after `delay`.
    void FadeOut(GameActionManager* actions, ActionItemDelegate* owner, float& alpha, float delay);
    // A tween ended; true when it was the fade-out, after which the message is gone.
    bool Finished(int id);

    int fadeInAction = 0;
    int fadeOutAction = 0;
};

// A text message: comic font at 0.2 of its alpha, measured at every draw.
class SpaceMessageText : public SpaceMessage {
public:
    SpaceMessageText(char const* text, float size, GameColor color, b2Vec2 const& position);
    ~SpaceMessageText() override;
    SpaceMessageText(SpaceMessageText const&) = delete;
    SpaceMessageText& operator=(SpaceMessageText const&) = delete;

    bool IsActive() override { return isActive; }
    void Fade(float delay) override;
    float GetTop() override { return position.y + 0.5f * textHeight; }
    float GetBottom() override { return position.y - 0.5f * textHeight; }
    b2Vec2 GetPosition() override { return position; }
    void Draw(GameGraphic* graphic) override;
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
    SpaceMessageFade fade;
};

// A picture message: always pulsing, faded in to full alpha whatever the colour's alpha.
class SpaceMessageImage : public SpaceMessage {
public:
    // The blink effect takes the sprite (maximum scale 1.5) and starts pulsing at once.
    SpaceMessageImage(std::unique_ptr<GameSprite> sprite, GameColor color);
    ~SpaceMessageImage() override;
    SpaceMessageImage(SpaceMessageImage const&) = delete;
    SpaceMessageImage& operator=(SpaceMessageImage const&) = delete;

    bool IsActive() override { return isActive; }
    void Fade(float delay) override;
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
    SpaceMessageFade fade;
};

// The scene's space messages, oldest first; owns them.
class SpaceMessages {
public:
    SpaceMessages() = default;
    ~SpaceMessages();
    SpaceMessages(SpaceMessages const&) = delete;
    SpaceMessages& operator=(SpaceMessages const&) = delete;

    // Newest to oldest: Update, then delete those no longer active or whose top lies below
    // `bottom` (carried out of the view by the flight).
    void Update(float bottom);

    std::vector<std::unique_ptr<SpaceMessage>> items;
};
