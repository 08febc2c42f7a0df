#pragma once

#include "fighters/RDWorldPlugin.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class GameSprite;

// A dark shockwave flashed on the part hit by normal, strong and glove hits and at every
// blocked blow. Each shockwave is its own sprite, whose opacity is its life.
class RDWPSmackEffect : public RDWorldPlugin {
public:
    RDWPSmackEffect();
    ~RDWPSmackEffect() override;
    RDWPSmackEffect(const RDWPSmackEffect&) = delete;
    RDWPSmackEffect& operator=(const RDWPSmackEffect&) = delete;

    // Appends a shockwave at `position`, `scale` times the usual 15 to 25 wide.
    void AddSmack(b2Vec2 const& position, float scale);

    void RagdollBeAttacked(Ragdoll* victim, b2Body* body, float damage, b2Vec2 const& direction, HitType type,
                           void* source) override;
    void RagdollBeBlocked(Ragdoll* defender, Ragdoll* attacker, b2Vec2 const& point) override;
    // Fades and widens every shockwave; most of the fade follows the game speed.
    void Update(GameContext* context) override;
    void Draw(GameGraphic* graphic) override;

    std::vector<std::unique_ptr<GameSprite>> sprites;
};
