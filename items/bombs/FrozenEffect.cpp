/*
 * Runs a short burst of smoke sprites around a centre. InitParticles seeds them, Update moves and
 * fades them each frame and clears the active flag with the last one, and Draw derives size and
 * alpha from the remaining life. Dead particles stay in the vector and are skipped.
 */
#include "items/bombs/FrozenEffect.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDClothes.h"
#include "fighters/physics/FrameClock.h"
#include "items/ItemStrike.h"

#include <algorithm>
#include <cmath>

FrozenEffect::FrozenEffect() : sprite(RDClothes::MakeSprite("game_images/rdworld/smoke")) {}

FrozenEffect::~FrozenEffect() = default;

void FrozenEffect::InitParticles()
{
    for (int i = 0; i < 6; ++i) {
        // Drawn in this order: distance, rotation, direction, speed.
        const float r1 = ItemStrike::Uniform(0.0f, 1.0f);
        const float r2 = ItemStrike::Uniform(0.0f, 1.0f);
        const float r3 = ItemStrike::Uniform(0.0f, 1.0f);
        const float r4 = ItemStrike::Uniform(0.0f, 1.0f);
        Particle p;
        p.rotation = r2 * 6.2832f - 3.1416f;
        // For i = 2 the angle lies between 2.0944 and 3.1416, the sector from 120 to 180 degrees.
        const float theta = 1.0472f * static_cast<float>(i) + 1.0472f * r3;
        const b2Vec2 u(std::cos(theta), std::sin(theta));
        p.position = centre + (r1 + 2.0f) * u;
        p.velocity = (0.8f + 0.2f * r4) * u;
        p.life = 1.0f;
        particles.push_back(p);
    }
}

void FrozenEffect::Update()
{
    if (!active)
        return;
    const float ff = FrameClock::FrameFactor();
    bool living = false;
    for (Particle& p : particles) {
        if (p.life <= 0.0f)
            continue;
        p.position += p.velocity;
        // Losing a tenth per call bounds the drift: a starting speed of 1 covers less than 10
        // units in total.
        p.velocity *= 0.9f;
        p.life -= 0.5f * ff * (0.025f * WORLD_SPEED_RATIO + 0.02f);
        living = living || p.life > 0.0f;
    }
    active = living;
}

void FrozenEffect::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr || sprite == nullptr)
        return;
    graphic->PushColor();
    for (Particle const& p : particles) {
        if (p.life <= 0.0f)
            continue;
        // Alpha holds at 0.3 until life drops below two thirds; at life 0.4 it is 0.18 and the
        // side is 30.
        graphic->SetColor(GameColor(tint.r, tint.g, tint.b, 0.3f * std::min(1.5f * p.life, 1.0f)));
        const float side = 40.0f - 25.0f * p.life;
        sprite->size.Set(side, side);
        sprite->position = p.position;
        sprite->angle = p.rotation;
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}
