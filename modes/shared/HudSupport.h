#pragma once

#include <box2d/b2_math.h>

class ActionItemDelegate;
class GameActionManager;
class GameButton;
class GameButtonDelegate;
class GameCamera;
class GameInput;
class GameProcessDelegate;
class GameSprite;

// What the modes' HUD objects share: the screen-fixed view they draw and take touches in,
// the way they poll a button, their pictures by name and the fill of their bars.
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

// Whether the quick weapon menu is on screen: it shows the loadout itself, and the HUD's own
// weapon row under it would show every weapon twice.
bool WeaponMenuShown(GameProcessDelegate* screen);

// The game's input record, or null without a game context.
GameInput* Input();

// A visible button (opacity at least 1e-5) takes finger 0; while held its delegate is also
// told ButtonEventHandler(button, 3). The delegate must not delete the button from them.
void PollButton(GameButton* button);

// A new image button showing the listed picture `name` on both frames, its sprite sized
// `size` x `size` at `position`. Owned by the caller.
GameButton* MakeButton(char const* name, GameButtonDelegate* delegate, b2Vec2 position, float size);

// Curves and exponents of the HUD's tweens, as the action manager numbers them.
enum Curve { kLinear = 0, kEaseOut = 1, kEaseIn = 2 };
enum Power { kSquare = 0, kCube = 1, kFourth = 2 };

// A tween of `value` (which must outlive it) from `from` to `to` over `duration` frame units
// after `delay`, on `manager`, reported to `owner`; returns its id.
int Tween(GameActionManager* manager, float& value, float from, float to, float duration, float delay,
          ActionItemDelegate* owner, Curve curve = kLinear, Power power = kSquare);

// The opacity of the action bar's pause button, with which the modes fade their overlays (0
// while a menu covers the fight); 1 without a screen or a bar.
float ActionBarOpacity(GameProcessDelegate* screen);
// Switches the action bar's gem button on or off (while a revive offer is up); switched off
// it also drops a press under way. Nothing without a screen or a bar.
void SetGemButtonEnabled(GameProcessDelegate* screen, bool enabled);

// Scales the sprite to `width` keeping its picture's aspect.
void FitWidth(GameSprite* sprite, float width);
// Scales the sprite to `height` keeping its picture's aspect.
void FitHeight(GameSprite* sprite, float height);

// How full a bar of `value` out of `maximum` is drawn: nothing for a maximum below 1 (an empty
// or broken gauge), else the ratio held to 0..1, so that no bar divides by zero or draws a
// negative or overlong fill.
float BarFraction(float value, float maximum);

}  // namespace hud
