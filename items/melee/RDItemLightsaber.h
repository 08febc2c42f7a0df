#pragma once

#include "items/melee/RDItemMelee.h"

#include <memory>

// A lightsaber drawn in colour: a flickering blade over a steady handle. It swings the
// long way round a turn of over a quarter, in 17 frame units, with its own hum and hit.
class RDItemLightsaber : public RDItemMelee {
public:
    std::unique_ptr<GameSprite> handleSprite;  // same canvas as the blade
    float flickerTime = 10.0f;           // phase of the blade's flicker

    // Standing blade down at `position` in `physics`.
    RDItemLightsaber(PhysicWorld* physics, b2Vec2 const& position);
    ~RDItemLightsaber() override;

    // Blade at a flickering alpha, its trail, then the handle.
    void Draw(GameGraphic* graphic) override;

    // The blade's alpha factor at flicker phase `t`: between 0.5 and 1.
    static float FlickerAt(double t);

protected:
    // Mirrors both pictures.
    void SetFlip(FlipEnum flip) override;
};
