#pragma once

#include "items/RDItemCommon.h"

// A plain practice stick: it lies on the ground, is picked up, follows the hand, hits the
// fighters its swing touches with the common rule, wears out after as many swings that hit
// as it has uses, and is tossed back when its holder leaves.
class RDItemTraining : public RDItemCommon {
public:
    static constexpr float kHalfLength = 2.0f;
    static constexpr float kHalfThickness = 0.25f;

    bool swinging = false;     // its hand's strike is under way
    bool swingHit = false;     // the current swing has hit somebody
    float lastStrikeTimer = 0.0f;

    // A stick lying at `position` in `physics`.
    RDItemTraining(PhysicWorld* physics, b2Vec2 const& position);

    // Tossed back into the world.
    bool Respaw() override;
    float GetMeleeDistance() override;
    // Lying, held or swinging, as the common life cycle says.
    void Update(GameContext* context) override;
};
