#pragma once

#include "app/graphics/GameColor.h"

#include <box2d/b2_math.h>

class ActionItemDelegate;
class GameActionManager;
class GameGraphic;
class GameSprite;

// A rocket pointing up with a flame at its tail, drawn three times in red, green and blue,
// each flickering to its own beat: the congratulation ship and the passing rockets.
class RocketPicture {
public:
    // The ship `shipWidth` wide and the flame half as wide, both at their pictures'
    // proportions; the three flickers start on `manager` (not owned) for `owner`, whose
    // manager must stop them before this picture goes.
    RocketPicture(float shipWidth, GameActionManager* manager, ActionItemDelegate* owner);
    ~RocketPicture();
    RocketPicture(RocketPicture const&) = delete;
    RocketPicture& operator=(RocketPicture const&) = delete;

    // The drawn height of the ship.
    float ShipHeight() const;
    // The ship at `position` turned by `angle` (0 points up), and its flames, in the colour
    // at `alpha`.
    void Draw(GameGraphic* graphic, b2Vec2 position, float angle, GameColor const& colour, float alpha);

    GameSprite* shipSprite;  // owned
    GameSprite* fireSprite;  // owned
    float flameLength[3] = {0.0f, 0.0f, 0.0f};
};
