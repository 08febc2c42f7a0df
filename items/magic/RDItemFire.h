#pragma once

#include "items/magic/RDItemMagic.h"

#include <memory>

class FireItemAura;
class RDExploreEffect;

// The fireball (type 5): cast by the holder's strike, it flies 1.6 per frame unit of game
// time through anything for 100 frame units, fading with its time; at the first fighter it
// touches it bursts into smoke and stays there until the smoke has played, hitting every
// fighter that touches it once, each thrown by a blast of 200.
class RDItemFire : public RDItemMagic {
public:
    std::unique_ptr<RDExploreEffect> explosion;
    std::unique_ptr<FireItemAura> aura;
    bool burst = false;
    float flightTime = 100.0f;
    float flightLeft = 0.0f;
    b2Vec2 direction{0.0f, 1.0f};
    b2Vec2 previousPosition{0.0f, 0.0f};

    // A fireball lying at `position` in `physics`.
    RDItemFire(PhysicWorld* physics, b2Vec2 position);
    ~RDItemFire() override;

    // Held: follows the hand and casts itself; cast: hits, flies or burns out.
    void Update(GameContext* context) override;
    // The smoke and the glow, faded by the remaining flight once cast.
    void Draw(GameGraphic* graphic) override;
    // The hit check of one update of the cast fireball.
    void CheckHitTarget();

protected:
    // Casts along the holder's strike.
    void CastFromHand() override;
};
