#pragma once

#include "app/graphics/GameColor.h"

#include <box2d/b2_math.h>

class GameButtonDelegate;
class GameGraphic;
class GameImage;
class GameInput;
class GameSoundManager;
class GameSprite;

// A button polled once per frame on finger 0 in the current camera's space. A touch-down on it
// is taken (finger 0's state is cleared, even when disabled) so that nothing polled after it
// sees the press; a release on it after a press is a click, which also flips `toggled` and the
// picture's frame (two-frame buttons act as switches) and plays "button" on the press.
class GameButton {
public:
    // Values of `state`.
    static constexpr int kStateNormal = 0;
    static constexpr int kStateHeld = 3;
    static constexpr int kLabelCapacity = 256;

    // An empty button without picture or label; InitWithImage makes it an image button.
    GameButton();
    // A one-frame button over `image` whose sprite is sized (0, 0) until the owner sizes it, with
    // `label` (at most 255 characters, copied; null for none) drawn in `fontName` (not owned) at
    // `fontSize` world units. A null image gives a button without picture.
    GameButton(GameImage* image, char const* label, char const* fontName, float fontSize,
               GameButtonDelegate* delegate);
    // A text-only button over the transparent "framework_images/blank": its hit area takes the
    // label's measured size at its first Draw.
    GameButton(char const* label, char const* fontName, float fontSize, GameButtonDelegate* delegate);
    // Deletes the sprite.
    ~GameButton();
    GameButton(const GameButton&) = delete;
    GameButton& operator=(const GameButton&) = delete;

    // Replaces the picture by a two-frame sprite (normal, second) at the first image's size and
    // resets every field to its start value: no label, margins 0, enabled, not pressed.
    void InitWithImage(GameImage* normal, GameImage* second, GameButtonDelegate* delegate);

    // Polls finger 0 of `input`. The delegate may delete the button from its callbacks.
    void ProcessInput(GameInput* input);

    // Draws the picture and the label in the current colour times `opacity` (0.3 of it while
    // disabled or held); nothing below an opacity of 0.00001.
    void Draw(GameGraphic* graphic);

    // Whether the camera-space point p is on the button: the sprite's turned rectangle widened
    // by `margin` on every side and by the four extends on their side.
    bool HitTest(b2Vec2 const& p) const;

    // Plays the click; from the context at construction, may be null.
    GameSoundManager* soundManager = nullptr;
    // Not owned; may be null.
    GameButtonDelegate* delegate = nullptr;
    bool enabled = true;
    // Owned; null for an empty button.
    GameSprite* sprite = nullptr;
    // Finger 0 went down on the button and has not gone up yet.
    bool pressed = false;
    // kStateNormal, or kStateHeld while the finger is down on the button.
    int state = kStateNormal;
    // Flips on every click.
    bool toggled = false;
    // Text drawn on the button; empty for none.
    char label[kLabelCapacity] = {};
    // Font file of the label; not owned.
    char const* fontName = nullptr;
    // Label size in world units.
    float fontSize = 0.0f;
    // Above 0: the label is rendered at this size (world units) and scaled to fontSize.
    float labelRasterSize = 0.0f;
    bool labelBold = false;
    bool labelOutline = false;
    // Label position relative to the sprite's position.
    b2Vec2 labelOffset{0.0f, 0.0f};
    // An alpha of 0 draws the label in the button's own colour.
    GameColor labelColor{0.0f, 0.0f, 0.0f, 0.0f};
    // Below 0.00001 the button is not drawn.
    float opacity = 1.0f;
    // Widens the hit area on all sides, world units.
    float margin = 0.0f;
    // Widen the hit area on one side, world units.
    float extendTop = 0.0f;
    float extendBottom = 0.0f;
    float extendLeft = 0.0f;
    float extendRight = 0.0f;

private:
    void SetLabel(char const* text);
    // Fields other than the sprite back to their start values.
    void ResetFields();
};
