/*
 * Burns flames at two points given afresh on each update. Update adds a pair whenever the timer
 * has run out and the list has room, lets the shared lean wander, then steps the whole list, which
 * Draw later paints. The lean is read only at spawn, so a change bends new flames and not those
 * already burning.
 */
#include "items/magic/FireSpearAura.h"

#include "app/graphics/GameSprite.h"
#include "fighters/body/RDClothes.h"
#include "fighters/skills/MagicEffects.h"

#include <algorithm>
#include <cstdlib>

using MagicEffects::Random01;

FireSpearAura::FireSpearAura() : sprite(RDClothes::MakeSprite("game_images/rdworld/fire_aura")) {}

FireSpearAura::~FireSpearAura() = default;

void FireSpearAura::Update(b2Vec2 const& a, b2Vec2 const& b)
{
    const float ff = MagicEffects::FrameFactor();
    spawnTimer -= ff;
    // The size is tested before a pair is added, so 49 flames can still become 51.
    if (spawnTimer <= 0.0f && particles.size() <= 49) {
        spawnTimer += 1.0f;
        for (int i = 0; i < 2; ++i) {
            StructFireParticle p;
            InitParticleValue(p, a, b);
            particles.push_back(p);
        }
    }
    // A random walk held within -1..1, so a new flame's sideways speed stays at or below 0.1.
    sway += (std::rand() % 2 == 0) ? -0.05f : 0.05f;
    sway = std::clamp(sway, -1.0f, 1.0f);
    MagicEffects::StepFlames(particles, ff);
}

void FireSpearAura::InitParticleValue(StructFireParticle& p, b2Vec2 const& a, b2Vec2 const& b)
{
    const b2Vec2 base = (std::rand() % 2 == 1) ? b : a;
    p.position = base + b2Vec2(2.0f * Random01() - 1.0f, 2.0f * Random01() - 1.0f);
    p.alpha = 0.0f;
    p.fadeIn = 0.15f;
    p.fadeOut = 0.02f + 0.03f * Random01();
    p.velocity.Set(sway * (0.05f + 0.05f * Random01()), 0.1f + 0.1f * Random01());
    p.angle = MagicEffects::RandomAngle();
    p.variant = std::rand() % 2;
}

void FireSpearAura::Draw(GameGraphic* graphic)
{
    MagicEffects::DrawFlames(graphic, sprite.get(), particles, flameSize);
}
