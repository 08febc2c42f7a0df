#pragma once

class GameImage;
class GameSprite;

// The picture of `name` from the image list as a new sprite (the caller owns it), or a
// transparent pixel of the sprite's own when there is no image list at all (tests without
// data), so that scene objects always have their sprites.
GameSprite* MakeSceneSprite(char const* name);
// A sprite of one transparent pixel of its own.
GameSprite* MakeClearSprite();
// Makes the sprite repeat its picture over its size, one tile the picture's world size, with
// linear filtering and repeat wrapping on its textures.
void TileSprite(GameSprite* sprite);
// The listed picture of `name`, or null without an image list.
GameImage* FindSceneImage(char const* name);
