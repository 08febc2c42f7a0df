/*
 * Loads the glow at once and the beam and tail only when fired. Fire places both along one unit
 * vector, so the tail lines up with the beam; calling it again replaces both sprites.
 */
#include "items/magic/LazerBeam.h"

#include "app/graphics/GameSprite.h"
#include "fighters/body/RDClothes.h"

#include <cmath>

LazerBeam::LazerBeam() : glow(RDClothes::MakeSprite("game_images/rdworld/particle")) {}

LazerBeam::~LazerBeam() = default;

void LazerBeam::Fire(float length, b2Vec2 const& centre, float angle)
{
    beamSprite = RDClothes::MakeSprite("game_images/rdworld/lazerbeam");
    tailSprite = RDClothes::MakeSprite("game_images/rdworld/lazerbeamtail");
    const b2Vec2 u(std::cos(angle), std::sin(angle));
    if (beamSprite != nullptr) {
        beamSprite->size.Set(length, 2.0f);
        beamSprite->angle = angle;
        beamSprite->position = centre + 2.0f * u;
    }
    if (tailSprite != nullptr) {
        const b2Vec2 natural = tailSprite->naturalSize;
        // Keeps the image's proportions at height 2: a 64 by 32 image gives width 4. Without a
        // natural height the tail is square.
        const float tailWidth = natural.y > 0.0f ? natural.x * 2.0f / natural.y : 2.0f;
        tailSprite->size.Set(tailWidth, 2.0f);
        tailSprite->angle = angle;
        const b2Vec2 beamAt = beamSprite != nullptr ? beamSprite->position : centre + 2.0f * u;
        // Half of each length makes the ends meet: a beam of 20 and a tail of 4 lie 12 apart,
        // centre to centre.
        tailSprite->position = beamAt - (length * 0.5f + tailWidth * 0.5f) * u;
    }
}
