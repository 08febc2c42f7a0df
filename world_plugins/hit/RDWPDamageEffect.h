#pragma once

#include "fighters/RDWorldPlugin.h"

#include <memory>

class ScoreEffect;

// A red number over the victim of every damaging hit: minus the damage, cut toward zero (so
// a hit of 0.6 shows "0"). The modes that show damage install it.
class RDWPDamageEffect : public RDWorldPlugin {
public:
    RDWPDamageEffect();
    ~RDWPDamageEffect() override;
    RDWPDamageEffect(const RDWPDamageEffect&) = delete;
    RDWPDamageEffect& operator=(const RDWPDamageEffect&) = delete;

    void RagdollBeAttacked(Ragdoll* victim, b2Body* body, float damage, b2Vec2 const& direction, HitType type,
                           void* source) override;
    void Update(GameContext* context) override;
    void Draw(GameGraphic* graphic) override;

    std::unique_ptr<ScoreEffect> scoreEffect;
};
