#pragma once

#include "fighters/skills/StructFireParticle.h"

#include <box2d/box2d.h>

#include <memory>
#include <vector>

class GameGraphic;
class GameSprite;

// The fireball's glow: a pulsing core and flames that rise and lean while the ball lies or
// is held, and stream behind it once it flies (fired).
class FireItemAura {
public:
    std::unique_ptr<GameSprite> coreSprite;  // "particle"
    std::unique_ptr<GameSprite> flameSprite;  // "fire_aura"
    b2Vec2 centre{0.0f, 0.0f};
    std::vector<StructFireParticle> tail;  // at most 15
    std::vector<StructFireParticle> core;  // at most 8
    float pulse = 1.0f;
    float pulseSpeed = 0.1f;
    float flameSize = 2.5f;
    bool fired = false;
    float sway = 0.0f;
    float spawnTimer = 0.0f;

    FireItemAura();
    ~FireItemAura();
    FireItemAura(const FireItemAura&) = delete;
    FireItemAura& operator=(const FireItemAura&) = delete;

    // The owner's step before each UpdateAura: sizes the core by the pulse, which swings
    // between 0.9 and 1.1 at game speed.
    void Pulse();
    // One update at the item's point: spawns, sways, fades and moves the flames. The owner
    // sets centre := point afterwards.
    void UpdateAura(b2Vec2 const& point);
    // A tail flame near the middle of from-to.
    void InitTailParticle(StructFireParticle& p, b2Vec2 const& from, b2Vec2 const& to);
    // A core flame about the point.
    void InitCoreParticle(StructFireParticle& p, b2Vec2 const& point);
    // The core at the centre, then the tail and core flames, in the current colour.
    void Draw(GameGraphic* graphic);
};
