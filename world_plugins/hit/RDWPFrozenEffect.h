#pragma once

#include "fighters/RDWorldPlugin.h"

#include <memory>
#include <vector>

class GameSprite;
class RDBone;

// One ice chunk, spanning two parts of a fighter (or lying on one) while the ice holds, and
// flying free once it breaks.
class FrozenParticle {
public:
    // A chunk over parts a and b (BodyTypeEnum) of `bone`, placed at once.
    FrozenParticle(RDBone* bone, int a, int b);

    // Follows the parts in the fighter's current body.
    void UpdateAttaching(RDBone* bone);

    int partA = 0;  // 0 once the ice broke
    int partB = 0;
    b2Vec2 offset{0.0f, 0.0f};  // in the frame of the segment a to b
    float fraction = 1.0f;
    float angleOffset = 0.0f;  // radians
    float width = 0.0f;
    float height = 0.0f;
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;  // radians
    b2Vec2 velocity{0.0f, 0.0f};
};

// The ice over a fighter struck by ice: 17 chunks that follow its limbs, fading in, until
// the fighter thaws, is hit by anything else or leaves; then the chunks fly apart and fade.
class FrozenAura {
public:
    explicit FrozenAura(Ragdoll* fighter);
    ~FrozenAura();
    FrozenAura(const FrozenAura&) = delete;
    FrozenAura& operator=(const FrozenAura&) = delete;

    // Lays the 17 chunks over the fighter.
    void DoFrozen();
    // Breaks the ice with "ice_broken"; the chunks fly along `push` plus a random unit
    // vector. Nothing once broken.
    void StopFrozen(b2Vec2 const& push);
    void Update();
    void Draw(GameGraphic* graphic);

    Ragdoll* ragdoll = nullptr;    // not owned; cleared when the ice breaks
    std::unique_ptr<GameSprite> sprite;
    std::vector<FrozenParticle> particles;
    float alpha = 0.0f;
    bool broken = false;
    bool active = true;
};

// Keeps the ice covers of the fighters struck by ice or a frozen bomb.
class RDWPFrozenEffect : public RDWorldPlugin {
public:
    RDWPFrozenEffect() = default;
    ~RDWPFrozenEffect() override;
    RDWPFrozenEffect(const RDWPFrozenEffect&) = delete;
    RDWPFrozenEffect& operator=(const RDWPFrozenEffect&) = delete;

    // Ice covers an uncovered fighter; any other hit on a covered one breaks its ice.
    void RagdollBeAttacked(Ragdoll* victim, b2Body* body, float damage, b2Vec2 const& direction, HitType type,
                           void* source) override;
    // A leaving fighter's ice breaks; its shards fade as usual.
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    void Update(GameContext* context) override;
    // Draws the covers last first.
    void Draw(GameGraphic* graphic) override;

    // The fighter's unbroken cover, or null.
    FrozenAura* CoverOf(Ragdoll* fighter) const;

    std::vector<std::unique_ptr<FrozenAura>> covers;
};
