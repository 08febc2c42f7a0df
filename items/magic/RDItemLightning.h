#pragma once

#include "items/magic/RDItemMagic.h"

#include <memory>

class LightningFireAura;
class LightningItemAura;

// The lightning (type 7): cast by the holder's strike, it strikes at once at the strike's
// target, a zone of radius 5 that stands for 70 frame units of game time. Every fighter in
// it takes its damage once and is stunned again on each update it stays; nobody is hit in
// the first update after the cast, while the zone's contacts are found.
class RDItemLightning : public RDItemMagic {
public:
    std::unique_ptr<LightningItemAura> aura;  // gone once cast
    std::unique_ptr<LightningFireAura> bolt;  // made at the cast
    b2Vec2 handPosition{0.0f, 0.0f};
    float strikeRadius = 5.0f;
    float flightTime = 70.0f;
    float flightLeft = 0.0f;
    b2Vec2 target{0.0f, 0.0f};
    bool skipFirstCheck = true;
    int32_t holdingHand = 0;  // BodyTypeEnum of the holding hand block

    // A lightning lying at `position` in `physics`.
    RDItemLightning(PhysicWorld* physics, b2Vec2 position);
    ~RDItemLightning() override;

    bool IsInstantFire() override;
    bool CanLockTarget() override;
    // Also notes the holding hand.
    void SetOwner(Ragdoll* fighter) override;
    void Update(GameContext* context) override;
    void Draw(GameGraphic* graphic) override;
    // The cast at the point `t`: the body becomes the strike zone there. Nothing once cast.
    void StartFire(b2Vec2 t);
    // The hits of one update of the strike.
    void CheckHitTarget();
};
