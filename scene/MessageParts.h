#pragma once

#include "app/graphics/GameColor.h"

#include <box2d/b2_math.h>

#include <string>

class BlinkEffect;
class GameGraphic;

// What the scene and space messages share: how a text and a picture are drawn, and where a
// picture stands.
namespace MessageParts {

// The text in the comic font, `size` world units tall, centred on `position`, in `colour`
// with its alpha scaled by `alphaShare`. Returns the drawn height, 0 when nothing was drawn.
float DrawText(GameGraphic* graphic, std::string const& text, float size, b2Vec2 position, GameColor colour,
               float alphaShare);
// The picture with its pulse, in `colour` with its alpha scaled by `alphaShare`.
void DrawPicture(GameGraphic* graphic, BlinkEffect* picture, GameColor colour, float alphaShare);
// The picture's position and the y of its top and bottom edges; zero without a sprite.
b2Vec2 PicturePosition(BlinkEffect* picture);
float PictureTop(BlinkEffect* picture);
float PictureBottom(BlinkEffect* picture);

}  // namespace MessageParts
