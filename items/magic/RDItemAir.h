#pragma once

#include "items/magic/RDItemMagic.h"

#include <memory>

class AirFireAura;
class AirItemAura;

// The air blade (type 6): cast by the holder's strike, a triangle 12 long and 6 wide flies
// 1.65 per frame unit of game time for 70 units of its own time, through everything. Every
// fighter part it touches is swept along at 70 x its direction on each update; each fighter
// takes its damage once.
class RDItemAir : public RDItemMagic {
public:
    std::unique_ptr<AirItemAura> aura;  // gone once cast
    std::unique_ptr<AirFireAura> bladeAura;  // made at the cast
    float flightTime = 70.0f;
    float flightLeft = 0.0f;
    b2Vec2 direction{0.0f, 1.0f};
    b2Vec2 bladePosition{0.0f, 0.0f};
    float bladeWidth = 10.0f;
    float bladeLength = 15.0f;

    // An air blade lying at `position` in `physics`.
    RDItemAir(PhysicWorld* physics, b2Vec2 position);
    ~RDItemAir() override;

    void Update(GameContext* context) override;
    void Draw(GameGraphic* graphic) override;
    // The cast along the unit `v`: the ball becomes the blade. Nothing once cast.
    void StartFire(b2Vec2 v);
    // The sweep and hits of one update of the flying blade.
    void CheckHitTarget();

protected:
    // Takes the blade's start from the ball and casts along the holder's strike.
    void CastFromHand() override;
};
