#pragma once

#include "world_plugins/pickups/RDItemPickup.h"

// Food (item type 26): restores health when eaten. Chewed for 30 frame units of plain time
// with two "eating" words, shrinking to a fifth, then gone in 10.
class RDItemFood : public RDItemPickup {
public:
    static constexpr float kChewTime = 15.0f;  // frame units, for the bite and for the chew

    // Food of `kind` (0-4: its picture) worth `value`, `width` wide, at `position`.
    RDItemFood(int kind, int value, float width, PhysicWorld* physics, b2Vec2 position);

    // Held at the mouth while bitten and chewed, then fading.
    void EatenUpdate(float frameFactor) override;
    // The food, shrinking as it is chewed, then the gain.
    void Draw(GameGraphic* graphic) override;

    int kind = 0;
    float biteTimer = kChewTime;
    float chewTimer = kChewTime;
    float chewStart = kChewTime;
};
