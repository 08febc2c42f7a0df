#pragma once

#include "fighters/RDWorldPlugin.h"

#include <memory>
#include <vector>

class RDExploreEffect;

// An orange burst of three puffs at the part hit by every fire-skill hit.
class RDWPExploreEffect : public RDWorldPlugin {
public:
    RDWPExploreEffect();
    // Deletes the bursts still running.
    ~RDWPExploreEffect() override;
    RDWPExploreEffect(const RDWPExploreEffect&) = delete;
    RDWPExploreEffect& operator=(const RDWPExploreEffect&) = delete;

    void RagdollBeAttacked(Ragdoll* victim, b2Body* body, float damage, b2Vec2 const& direction, HitType type,
                           void* source) override;
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    // Steps every burst; ended ones are deleted.
    void Update(GameContext* context) override;
    void Draw(GameGraphic* graphic) override;

    std::vector<std::unique_ptr<RDExploreEffect>> effects;
};
