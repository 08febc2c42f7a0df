#pragma once

#include "fighters/RDWorldPlugin.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class GameSprite;

// A fading puff of smoke on every body part hit, red for stabbing items. Puffs swell and
// fade with the game speed.
class RDWPSmokeEffect : public RDWorldPlugin {
public:
    struct SmokeParticle {
        b2Vec2 position{0.0f, 0.0f};
        float size = 1.0f;        // width and height, world units
        float targetSize = 0.0f;  // swelling is fast until this size, slow after
        float angle = 0.0f;       // radians
        float life = 1.0f;
        float alpha = 0.0f;       // the puff's strength
        bool red = false;
    };

    // Loads the smoke picture.
    RDWPSmokeEffect();
    ~RDWPSmokeEffect() override;
    RDWPSmokeEffect(const RDWPSmokeEffect&) = delete;
    RDWPSmokeEffect& operator=(const RDWPSmokeEffect&) = delete;

    // Appends a puff at `position` that swells to about `size`.
    void AddSmoke(b2Vec2 const& position, float size, float alpha, bool red);

    // Normal and strong hits and item hits leave a puff on the part hit.
    void RagdollBeAttacked(Ragdoll* victim, b2Body* body, float damage, b2Vec2 const& direction, HitType type,
                           void* source) override;
    void Update(GameContext* context) override;
    void Draw(GameGraphic* graphic) override;

    std::unique_ptr<GameSprite> sprite;
    std::vector<SmokeParticle> particles;
};
