#pragma once

#include "app/graphics/GameColor.h"
#include "app/ui/ActionItemDef.h"

#include <box2d/b2_math.h>

class GameGraphic;
class GameSprite;

// The vertical band around the camera that every space decoration lives in, in flight
// coordinates: a decoration at height y is seen at y - the scene's flight distance. Set at
// every map change from the new map.
struct SpaceBand {
    float width = 0.0f;   // W: the map's width + 20, but 220 for maps wider than 200
    float height = 0.0f;  // H: the map's height
    float base = 0.0f;    // Y0: the y of the map's fixed point

    static SpaceBand ForMap(b2Vec2 mapSize, float fixedPointY);
};

// A random row of the star colours (opaque).
GameColor SpaceStarColour();
// A random row of the planet colours (opaque); planets, satellites, astronauts, meteors,
// fireworks and the congratulation ship share them.
GameColor SpacePlanetColour();

// Frame units of this frame at the game speed: what the decorations move and count by.
float SpaceWorldStep();
// The game camera's centre x (0 without a game context): the band follows it sideways.
float SpaceBandCentreX();
// A rand() coin.
bool SpaceCoin();
// Whether something `extent` wide at x, moving the way `speedX` says, has left the band of
// width `bandWidth` on the far side.
bool SpaceHasPassed(float x, float extent, float speedX, float bandWidth);

// The alpha of the colour in effect, which decorations scale their own by.
float SpaceAlphaInEffect(GameGraphic const* graphic);
// Draws the sprite in (r, g, b) of `colour` at `alpha`, the graphic's colour kept.
void SpaceDrawTinted(GameGraphic* graphic, GameSprite* sprite, GameColor const& colour, float alpha);
// Sets the sprite `width` wide at its picture's own proportions.
void SpaceSizeToWidth(GameSprite* sprite, float width);
// A linear tween from `from` to `to` over `duration` frames at the game speed, run once;
// the callers make it repeat, swing or wait.
ActionItemDef SpaceTween(float from, float to, float duration);
