#pragma once

#include "app/graphics/GameColor.h"

#include <box2d/box2d.h>

#include <cstdint>

class GameGraphic;
class NetRecordFields;

// What the food and potion replicas share: the five leading fields of their records and the
// gain text that floats over where the eating began.
namespace ConsumableGain {

// A gain fainter than this has run out.
inline constexpr float kSpent = 1e-4f;

// Fields 0-4 as x, y, angle, width (0 or more) and alpha, each finite and bounded; false
// when any is missing or out of range.
bool ParseHead(NetRecordFields const& fields, float& x, float& y, float& angle, float& width, float& alpha);

// "+value" centred at `position` in `colour` at `alpha`, in the pickups' font. Draws nothing
// without a font; the caller moves and fades it either way.
void Draw(GameGraphic* graphic, int32_t value, b2Vec2 const& position, GameColor colour, float alpha);

}  // namespace ConsumableGain
