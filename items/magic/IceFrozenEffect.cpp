/*
 * Throws a ring of puffs outward and lets them slow, grow and fade. InitParticles only appends, so
 * active must be set by the owner for Update and Draw to do anything. Update clears it again once
 * no puff is left visible.
 */
#include "items/magic/IceFrozenEffect.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDClothes.h"
#include "fighters/skills/MagicEffects.h"

#include <algorithm>
#include <cmath>

using MagicEffects::Random01;

IceFrozenEffect::IceFrozenEffect() : sprite(RDClothes::MakeSprite("game_images/rdworld/smoke")) {}

IceFrozenEffect::~IceFrozenEffect() = default;

void IceFrozenEffect::InitParticles()
{
    for (int i = 0; i < 6; ++i) {
        // 1.0472 is 60 degrees: each puff gets its own sector, so puff 2 lands somewhere between
        // 120 and 180 degrees.
        const float theta = 1.0472f * static_cast<float>(i) + 1.0472f * Random01();
        const float rho = 2.0f + Random01();
        const b2Vec2 o(rho * std::cos(theta), rho * std::sin(theta));
        StructFireParticle p;
        p.alpha = 1.0f;
        p.angle = MagicEffects::RandomAngle();
        p.position = centre + o;
        // Dividing by the length leaves a pure outward speed of 0.4 to 0.5; the length is at least
        // 2, so never zero.
        p.velocity = ((0.8f + 0.2f * Random01()) * 0.5f / o.Length()) * o;
        p.variant = 0;
        particles.push_back(p);
    }
}

void IceFrozenEffect::Update()
{
    if (!active)
        return;
    const float ff = MagicEffects::FrameFactor();
    bool visible = false;
    for (StructFireParticle& p : particles) {
        if (p.alpha <= 0.0f)
            continue;
        p.position += p.velocity;
        p.velocity *= 0.9f;
        // With both factors at 1 a puff loses 0.0225 per update and is gone after 45.
        p.alpha -= ff * (0.025f * WORLD_SPEED_RATIO + 0.02f) * 0.5f;
        visible = visible || p.alpha > 0.0f;
    }
    active = visible;
}

void IceFrozenEffect::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr || sprite == nullptr)
        return;
    graphic->PushColor();
    for (const StructFireParticle& p : particles) {
        if (p.alpha <= 0.0f)
            continue;
        // Opacity holds at 0.3 until alpha drops below two thirds, then fades to nothing.
        graphic->SetColor(GameColor(tint[0], tint[1], tint[2], std::min(1.5f * p.alpha, 1.0f) * 0.3f));
        const float side = (40.0f - 25.0f * p.alpha) * 0.5f;
        sprite->size.Set(side, side);
        sprite->position = p.position;
        sprite->angle = p.angle;
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}
