#pragma once

#include "fighters/RDWorldPlugin.h"
#include "fighters/body/FadeParticle.h"

#include <memory>
#include <utility>
#include <vector>

class GameSprite;

// The blur of a defending fighter: its figure shakes from side to side and dark streaks
// hover along its spine, arms and legs; "vibrate" marks the start. Everything moves in the
// drawing pass, on the frame factor alone, so it also runs while the game is paused.
class FadingEffect {
public:
    using FadeParticle = ::FadeParticle;
    static constexpr int kStreaks = 20;

    explicit FadingEffect(Ragdoll* fighter);
    ~FadingEffect();
    FadingEffect(const FadingEffect&) = delete;
    FadingEffect& operator=(const FadingEffect&) = delete;

    // The five segments: head to hip, neck to each hand, hip to each foot.
    void InitParticle();
    // Puts a streak somewhere along a random segment.
    void InitParticleValue(FadeParticle& streak);
    // One step of the strength, the shake and the streaks.
    void EffectUpdate();
    // Steps and draws while the fighter lives and defends or its blur still fades.
    void Draw(GameGraphic* graphic);

    Ragdoll* ragdoll = nullptr;    // not owned
    std::unique_ptr<GameSprite> sprite;
    float maxStrength = 0.6f;
    float strength = 0.0f;  // world units of shake
    float clock = 0.0f;     // frame units; its parity picks the side
    std::vector<std::pair<int, int>> segments;
    FadeParticle streaks[kStreaks];
};

// Keeps one defence blur for every fighter of the world, from its arrival to its departure.
class RDWPFadingEffect : public RDWorldPlugin {
public:
    RDWPFadingEffect() = default;
    ~RDWPFadingEffect() override;
    RDWPFadingEffect(const RDWPFadingEffect&) = delete;
    RDWPFadingEffect& operator=(const RDWPFadingEffect&) = delete;

    // Keeps the world and gives the fighters already in it their blur.
    void SetDelegate(RDWPDelegate* world) override;
    // A blur for a fighter that has none yet.
    void HelloRagdoll(Ragdoll* fighter) override;
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    void Draw(GameGraphic* graphic) override;

    std::vector<std::unique_ptr<FadingEffect>> effects;
};
