/*
 * Hands the shot's measurements to AirFireAura together with the fire_aura image.
 */
#include "items/magic/IceFireAura.h"

IceFireAura::IceFireAura(float length, float width, b2Vec2 const& position, b2Vec2 const& direction)
    : AirFireAura("game_images/rdworld/fire_aura", length, width, position, direction)
{
}
