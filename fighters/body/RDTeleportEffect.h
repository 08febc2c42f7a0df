#pragma once

#include "fighters/body/FadeParticle.h"

#include <box2d/b2_math.h>

#include <memory>
#include <utility>
#include <vector>

class GameCustomImage;
class GameGraphic;
class GameSprite;
class Ragdoll;

// The streaks a teleporting fighter leaves at each end of its jump: twenty dark lines along
// the direction of travel over the five segments of its stick figure, and at the end it
// left a fading copy of the figure. Its life starts at 30 and falls by the frame factor each
// time it is drawn; the owner deletes it at 0 or below.
class RDTeleportEffect {
public:
    using FadeParticle = ::FadeParticle;
    static constexpr int kStreaks = 20;

    b2Vec2 direction{1.0f, 0.0f};
    std::unique_ptr<GameSprite> lineSprite;  // turned to the direction
    float maxLife = 30.0f;
    float life = 30.0f;  // frame units
    // The fighter's figure when it left, rendered into its skin's canvas. The canvas pool
    // keeps every canvas for the whole run, so it outlives the skin; a later capture may
    // draw over it.
    GameCustomImage* canvas = nullptr;
    b2Vec2 shadowCentre{0.0f, 0.0f};
    b2Vec2 shadowSize{0.0f, 0.0f};
    // Head to hip, neck to each hand, hip to each foot, moved to the effect's point.
    std::vector<std::pair<b2Vec2, b2Vec2>> segments;
    std::vector<FadeParticle> streaks;

    // A streak at `at` along `dir` (unit); `withShadow` marks the end the fighter left.
    RDTeleportEffect(Ragdoll* fighter, b2Vec2 const& at, b2Vec2 const& dir, bool withShadow);
    ~RDTeleportEffect();
    RDTeleportEffect(const RDTeleportEffect&) = delete;
    RDTeleportEffect& operator=(const RDTeleportEffect&) = delete;

    // Renders the fighter's figure into its skin's canvas under a camera fitted to its body,
    // to show at `at`. A figure without extent gives no shadow.
    void CreateReferRagdollShadow(Ragdoll* fighter, b2Vec2 const& at);
    // The five segments of the figure, moved so that its hip is at `at`.
    void InitParticle(Ragdoll* fighter, b2Vec2 const& at);
    // Steps the effect, then draws the shadow and the streaks; nothing once life is 0.
    void Draw(GameGraphic* graphic);
    // One step: the life, the streaks (narrowing as the effect ends), new places for the
    // spent ones.
    void EffectUpdate();
    // Puts a streak somewhere along a random segment.
    void InitParticleValue(FadeParticle& streak);
};
