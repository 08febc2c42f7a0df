/*
 * Surrounds a moving point with slowly drifting flames. UpdateAura spawns at most one flame per
 * call, between the stored centre and the new point, then steps the list that Draw paints. The
 * owner must move centre only after the call, or the stretch just travelled is lost.
 */
#include "items/magic/IceItemAura.h"

#include "app/graphics/GameSprite.h"
#include "fighters/body/RDClothes.h"
#include "fighters/skills/MagicEffects.h"

#include <cstdlib>

using MagicEffects::Random01;

IceItemAura::IceItemAura() : sprite(RDClothes::MakeSprite("game_images/rdworld/fire_aura")) {}

IceItemAura::~IceItemAura() = default;

void IceItemAura::UpdateAura(b2Vec2 const& point)
{
    const float ff = MagicEffects::FrameFactor();
    spawnTimer -= ff;
    if (spawnTimer <= 0.0f && particles.size() <= 19) {
        spawnTimer += fired ? 1.0f : 1.5f;
        // With no flames left the old centre may be far away; resetting it starts the trail at the
        // item.
        if (particles.empty())
            centre = point;
        StructFireParticle p;
        InitParticleValue(p, centre, point);
        particles.push_back(p);
    }
    MagicEffects::StepFlames(particles, ff);
}

void IceItemAura::InitParticleValue(StructFireParticle& p, b2Vec2 const& from, b2Vec2 const& to)
{
    const b2Vec2 d = to - from;
    p.alpha = 0.0f;
    p.fadeIn = 0.15f;
    p.fadeOut = 0.03f + 0.045f * Random01();
    // Picks a spot anywhere along the path: a random 0 gives from, 0.5 the middle, 1 gives to.
    p.position = 0.5f * (from + to) + (Random01() - 0.5f) * d;
    p.position += b2Vec2(2.0f * Random01() - 1.0f, 2.0f * Random01() - 1.0f);
    p.velocity.Set((0.02f * Random01() - 0.01f) * 5.0f, (0.02f * Random01() - 0.01f) * 5.0f);
    p.angle = MagicEffects::RandomAngle();
    p.variant = std::rand() % 2;
}

void IceItemAura::Draw(GameGraphic* graphic) { MagicEffects::DrawFlames(graphic, sprite.get(), particles, flameSize); }
