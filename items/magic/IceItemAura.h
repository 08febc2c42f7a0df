#pragma once

#include "fighters/skills/StructFireParticle.h"

#include <box2d/box2d.h>

#include <memory>
#include <vector>

class GameGraphic;
class GameSprite;

// The ice shot's glow: cold flames that drift about the item, spawned faster once fired.
class IceItemAura {
public:
    std::unique_ptr<GameSprite> sprite;  // "fire_aura"
    std::vector<StructFireParticle> particles;  // at most 20
    b2Vec2 centre{0.0f, 0.0f};
    float flameSize = 2.5f;
    bool fired = false;
    float spawnTimer = 0.0f;

    IceItemAura();
    ~IceItemAura();
    IceItemAura(const IceItemAura&) = delete;
    IceItemAura& operator=(const IceItemAura&) = delete;

    // One update at the item's point; the owner sets centre := point afterwards. While the
    // list is full the timer is not re-armed, so a new flame follows as soon as one dies.
    void UpdateAura(b2Vec2 const& point);
    // A flame near the middle of from-to, drifting slowly.
    void InitParticleValue(StructFireParticle& p, b2Vec2 const& from, b2Vec2 const& to);
    // The flames in the current colour.
    void Draw(GameGraphic* graphic);
};
