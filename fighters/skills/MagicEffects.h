#pragma once

#include "fighters/skills/AirParticle.h"
#include "fighters/skills/StructFireParticle.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <utility>
#include <vector>

class GameContext;
class RDBone;
class GameGraphic;
class GameSprite;

// What the magic effects, items and skills share: their random numbers, the flame
// particles' fading, the flame drawing, the lightning's segment rule and the ki ball's
// value noise. Random numbers come from rand(), so a seeded run repeats.
namespace MagicEffects {

// Uniform in 0..1 as the game draws it: (rand() & 0x7fff) / 32767.
float Random01();
// A random angle in -3.1416..3.1416.
float RandomAngle();
// The frame factor of `context`, or of the running game when null.
float FrameFactor(GameContext* context = nullptr);

// One update of a flame list, last to first: a particle fading in gains fadeIn until it is
// full; one fading out loses ff x fadeOut and is removed at 0; a survivor moves by
// ff x velocity plus `pull`.
void StepFlames(std::vector<StructFireParticle>& particles, float ff, b2Vec2 pull = b2Vec2(0.0f, 0.0f));
// Draws every particle with `sprite` sized flameSize x (0.9 alpha + 0.1), in the current
// colour times its alpha (red, green, blue x 0.8 for variant 1), inside a pushed colour.
void DrawFlames(GameGraphic* graphic, GameSprite* sprite, std::vector<StructFireParticle> const& particles,
                float flameSize);
// Draws every stream puff with `sprite` at its place, angle and size in the current colour.
void DrawPuffs(GameGraphic* graphic, GameSprite* sprite, std::vector<AirParticle> const& particles);
// Moves a stream with its owner: every puff shifts by the owner's move since `lastPosition`,
// turns and grows with the distance.
void FollowStream(std::vector<AirParticle>& particles, b2Vec2& lastPosition, b2Vec2 const& now);

// The lightning's segment rule: the segment a-b drawn as floor(L / 6) pieces (at least one)
// of `sprite`, each as wide as a piece and turned along the segment.
void DrawSegment(GameGraphic* graphic, GameSprite* sprite, b2Vec2 const& a, b2Vec2 const& b);
// `point` moved by `radius` in a random direction.
b2Vec2 Jitter(b2Vec2 const& point, float radius);

// The integer hash of the value noise: 32-bit wrapping arithmetic, in 0..2.
double NoiseHash(int32_t n);
// Smooth value noise in (0, 1], one lattice step per unit of t.
float ValueNoise(float t);

// Fighter parts `body` touches now, in contact-list order, skipping defending fighters.
std::vector<std::pair<b2Body*, RDBone*>> TouchingFighters(b2Body* body);
// Adds direction x strength x k x inverse mass to every dynamic body of `victim`, last to
// first, with k = 1 - |body - from| / size clamped to 0..1; pushed bodies wake.
void BlastPush(RDBone* victim, b2Vec2 const& from, b2Vec2 const& direction, float strength);

// A random flame-list index in 0..count-1; 0 for an empty list.
int RandomIndex(int count);

}  // namespace MagicEffects
