#pragma once

#include <box2d/b2_math.h>

class GameCamera;
class GameSprite;

// What the widgets and overlays share: their hit rectangles, their pictures by name and the
// screen-fixed view they draw in.
class WidgetSupport {
public:
    // Whether p lies strictly inside the rectangle of `size` centred at `centre` and turned by
    // `angle` radians counter-clockwise (negative sizes count by their length).
    static bool InsideTurnedRectangle(b2Vec2 const& p, b2Vec2 const& centre, b2Vec2 const& size, float angle);

    // A new one-frame sprite over the listed picture `name` (an unknown name gives the default
    // picture). Without any listed picture the sprite has no frame and draws nothing. Owned by
    // the caller.
    static GameSprite* MakeSprite(char const* name);

    // Saves the view and switches to the screen-fixed one: zoom 1, centre (0, 0). Pair with
    // EndScreenFixed.
    static void BeginScreenFixed(GameCamera* camera);
    // Back to the view saved by BeginScreenFixed.
    static void EndScreenFixed(GameCamera* camera);
};
