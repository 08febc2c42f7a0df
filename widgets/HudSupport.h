#pragma once

#include <box2d/b2_math.h>

class ActionItemDelegate;
class GameActionManager;
class GameButton;
class GameButtonDelegate;
class GameCamera;
class GameGraphic;
class GameInput;
class GameSprite;

// What the HUD objects of the modes and the menus share: the screen-fixed view they draw and
// take touches in, the way they poll a button, their pictures by name and the fill of their bars.
namespace hud {

// The game camera switched to the screen-fixed view (zoom 1, centre (0, 0), world units from
// the screen's centre) for the length of a scope, the fingers re-projected into it. Does
// nothing without a game context.
class ScreenSpace {
public:
    ScreenSpace();
    ~ScreenSpace();
    ScreenSpace(ScreenSpace const&) = delete;
    ScreenSpace& operator=(ScreenSpace const&) = delete;

private:
    GameCamera* camera;
};

// A visible button (opacity at least 1e-5) takes finger 0 of `input` (nothing without one);
// while held its delegate is also told ButtonEventHandler(button, 3). The delegate must not
// delete the button from them. The HUD pieces are handed the frame's touches by their mode;
// none reads the game's input record itself.
void PollButton(GameButton* button, GameInput* input);

// A new image button showing the listed picture `name` on both frames, its sprite sized
// `size` x `size` at `position`. Owned by the caller.
GameButton* MakeButton(char const* name, GameButtonDelegate* delegate, b2Vec2 position, float size);

// Tells the battle camera that this sprite, as it stands in the screen-fixed view, is part of
// the HUD that fighters should not stand under. Nothing for a missing or unseen sprite (an
// alpha of `opacity` below 1e-5) or without a game context.
void ReserveArea(GameSprite const* sprite, float opacity = 1.0f);
// The same for a visible button's picture.
void ReserveArea(GameButton const* button);

// Draws `text` of the current font with its left end and bottom at `at`, `size` high, or as
// much smaller as it takes not to run past x = `right` (a price inside its tag). The text's
// box is then the font's lastSize, as after any DrawString.
void DrawTextWithin(GameGraphic* graphic, char const* text, b2Vec2 at, float size, float right);

// Curves and exponents of the HUD's tweens, as the action manager numbers them.
enum Curve { kLinear = 0, kEaseOut = 1, kEaseIn = 2 };
enum Power { kSquare = 0, kCube = 1, kFourth = 2 };

// A tween of `value` (which must outlive it) from `from` to `to` over `duration` frame units
// after `delay`, on `manager`, reported to `owner`; returns its id.
int Tween(GameActionManager* manager, float& value, float from, float to, float duration, float delay,
          ActionItemDelegate* owner, Curve curve = kLinear, Power power = kSquare);

// Scales the sprite to `width` keeping its picture's aspect.
void FitWidth(GameSprite* sprite, float width);
// Scales the sprite to `height` keeping its picture's aspect.
void FitHeight(GameSprite* sprite, float height);

// How full a bar of `value` out of `maximum` is drawn: nothing for a maximum below 1 (an empty
// or broken gauge), else the ratio held to 0..1, so that no bar divides by zero or draws a
// negative or overlong fill.
float BarFraction(float value, float maximum);

}  // namespace hud
