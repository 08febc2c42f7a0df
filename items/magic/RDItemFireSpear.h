#pragma once

#include "items/RDItemCommon.h"

#include <memory>
#include <vector>

class AttackEffect;
class FireSpearAura;
class RDExploreEffect;

// The fire spear (type 34): a spear with a flame burning at both ends. When its hand strikes
// it spins about the hand at 0.3 radians per frame unit for as long as the strike lasts, and
// every fighter it touches is thrown by a blast of 200, hit once and gets a burst of smoke
// at its hip. It neither stabs nor cuts. A strike that hit spends its single use; a spent
// spear fades in the hand and dies once its last burst has played.
class RDItemFireSpear : public RDItemCommon {
public:
    std::vector<std::unique_ptr<RDExploreEffect>> explosions;  // one per fighter hit, until played
    std::unique_ptr<FireSpearAura> aura;
    b2Vec2 gripOffset{0.0f, 0.0f};
    bool trailOn = false;          // its hand strikes now
    std::unique_ptr<AttackEffect> trail;
    float length = 18.0f;
    float width = 0.0f;            // 18 x the picture's height / width
    float holdAngle = 0.0f;        // relative to the holding hand
    float spinRate = 0.3f;         // +-0.3 radians per frame unit, drawn at each strike
    float lastAttackTimer = 0.0f;

    // A spear standing point down at `position` in `physics`.
    RDItemFireSpear(PhysicWorld* physics, b2Vec2 position);
    ~RDItemFireSpear() override;

    // From the hand to the tip: half the length minus the grip.
    float GetMeleeDistance() override;
    // Tossed back into the world; answers true.
    bool Respaw() override;
    // Whether its turned 16 x 1 rectangle meets the box.
    bool QueryAABB(b2Vec2 const& centre, b2Vec2 const& halfExtents) override;
    // Taken into a hand at the angle it had.
    void SetOwner(Ragdoll* fighter) override;
    void Update(GameContext* context) override;
    void Draw(GameGraphic* graphic) override;
    // One step of the spin about the hand.
    void UpdateAttackBodyTransform();
    // The hits of one update of the strike.
    void CheckHitTarget();

private:
    void AdvanceExplosions();
    float frameFactor = 1.0f;
};
