#pragma once

#include "app/graphics/GameColor.h"

#include <box2d/box2d.h>

class GameGraphic;
class GameSoundManager;
class GameSprite;

// What every replica does to be heard and felt on a joiner, each step safe to take where the
// game runs without sound, notifications or a context at all (a test, a server with no view).
namespace NetFeedback {

// The running game's frame factor; 1 without a game context.
float FrameFactor();
// Starts a sound once on `sounds`; nothing for a null sound or manager.
void Play(GameSoundManager* sounds, char const* sound);
// The same on the running game's sound manager.
void Play(char const* sound);
// Shakes the view by `strength` through the running game's notifications.
void Shake(float strength);
// The smallest length that still has a direction (a float's epsilon).
inline constexpr float kEpsilon = 1.1920929e-7f;
// The direction of v, or v itself when it is too short to have one: where an effect's streak
// or ring points.
b2Vec2 DirectionOf(b2Vec2 v);
// A burst's ring: `sprite` (null: nothing) square at `centre`, grown from nothing to `fullSize`
// as `clock` falls from 1 to 0, in `colour` whose alpha fades with the clock. The caller
// pushes and pops the colour.
void DrawBurstRing(GameGraphic* graphic, GameSprite* sprite, GameColor const& colour, float clock, float fullSize,
                   b2Vec2 const& centre);

}  // namespace NetFeedback
