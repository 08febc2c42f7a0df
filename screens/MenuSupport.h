#pragma once

#include "app/ui/ActionItemDef.h"

#include <box2d/b2_math.h>

class GameActionManager;
class GameButton;
class GameCamera;
class GameInput;
class GameSprite;

// The view every hand-drawn menu lays out, polls and draws in, for the length of a scope: zoom
// 1 centred on the menu's slide offset, so that it spans WORLD_WIDTH x WORLD_HEIGHT with +x
// right and +y up round the screen's centre, and the fingers read in it. The camera's view is
// restored at the end of the scope.
class MenuView {
public:
    // On the game context's camera; without one the scope does nothing.
    explicit MenuView(b2Vec2 const& centre = b2Vec2(0.0f, 0.0f));
    MenuView(GameCamera* camera, b2Vec2 const& centre);
    ~MenuView();
    MenuView(MenuView const&) = delete;
    MenuView& operator=(MenuView const&) = delete;

private:
    GameCamera* camera_;
};

// What the menus share: polling their buttons, stopping the tweens they wait for, their
// pictures' proportions and the context's frame factor and sounds.
class MenuSupport {
public:
    // Below this opacity a button is neither drawn nor polled.
    static constexpr float kInvisible = 0.00001f;
    // Frame units of every fade the main screen gives a menu (shown, hidden, faded in place).
    static constexpr float kFadeTime = 30.0f;

    // Polls `button` on finger 0 unless it is invisible; a button still held afterwards is
    // reported to its delegate as held (event 3). The delegate may delete the button.
    static void PollButton(GameButton* button, GameInput* input);

    // Stops the tween `id` (which then reports nothing more) and clears the stored id, so
    // that no menu goes on waiting for it. 0 stops nothing.
    static void StopTween(GameActionManager* manager, int& id);

    // A tween played once from `from` to `to`: curve 0 linear, 1 ease-out, 2 ease-in; power 0
    // square, 1 cube, 2 fourth power; frame units.
    static ActionItemDef Tween(int curve, int power, float duration, float from, float to, float delay = 0.0f);

    // Whether p lies on a strip's row: within half the height of its first picture.
    static bool OnRow(GameSprite const* first, b2Vec2 const& p);
    // One frame of a finger held at p on a strip: nothing until it has gone more than
    // `threshold` sideways from `last` (the drag then starts from there, so that the strip does
    // not jump), then `offset` follows it. Returns whether the strip moved.
    static bool DragStrip(b2Vec2 const& p, float threshold, b2Vec2& last, bool& dragging, float& offset);

    // The height `sprite` has at `width` in its picture's proportion (`width` for a sprite
    // without a picture).
    static float HeightAt(GameSprite const* sprite, float width);
    // Sets the sprite's width and its height in proportion.
    static void SetWidth(GameSprite* sprite, float width);

    // Whether the menu-view point p lies on the sprite (its turned, anchored rectangle).
    static bool Hits(GameSprite const* sprite, b2Vec2 const& p);

    // The context's frame factor (1 without a context) and click sounds.
    static float FrameFactor();
    static void PlaySound(char const* name);
};
