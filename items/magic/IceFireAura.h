#pragma once

#include "items/magic/AirFireAura.h"

// The ice shot's stream after the cast: the air blade's stream drawn with cold flames.
class IceFireAura : public AirFireAura {
public:
    // The stream of a shot `length` long and `width` wide at `position` along `direction`.
    IceFireAura(float length, float width, b2Vec2 const& position, b2Vec2 const& direction);
};
