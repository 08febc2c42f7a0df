/*
 * Surrounds a body with flame sprites that rise from its line segments. Start switches the aura on
 * at full intensity; each Update then spawns flames, drifts a shared sway value and steps the
 * particles, and Draw renders them with one reused sprite. Once `active` is cleared, the intensity
 * fades out, and both Update and Draw stop when it reaches zero.
 */
#include "fighters/skills/FireAura.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDClothes.h"
#include "fighters/skills/MagicEffects.h"

#include <algorithm>
#include <cstdlib>

using MagicEffects::Random01;

FireAura::FireAura() : sprite(RDClothes::MakeSprite("game_images/rdworld/fire_aura")) {}

FireAura::~FireAura() = default;

void FireAura::Start(b2Vec2 const& centre)
{
    active = true;
    spawnTimer = 0.0f;
    intensity = 1.0f;
    lastCentre = centre;
}

void FireAura::Update(b2Vec2 const& centre, std::vector<std::vector<b2Vec2>> const& segments)
{
    if (!active && intensity <= 0.0f)
        return;
    const float ff = MagicEffects::FrameFactor();
    // From full intensity the fade lasts 20 frame units; flames still spawn meanwhile.
    if (!active)
        intensity -= ff * 0.05f;
    spawnTimer -= ff;
    if (spawnTimer <= 0.0f && particles.size() < 50) {
        // With no flames left, the centre's earlier movement is dropped, so new ones don't start
        // with a jump.
        if (particles.empty())
            lastCentre = centre;
        // Adding instead of assigning carries the overshoot into the next interval: a timer at
        // -0.25 becomes 0.75.
        spawnTimer += 1.0f;
        for (int i = 0; i < 2; ++i) {
            StructFireParticle p;
            InitParticleValue(p, segments);
            particles.push_back(p);
        }
    }
    const b2Vec2 moved = centre - lastCentre;
    lastCentre = centre;
    // A random walk in steps of 0.05, clamped below to -1..1, so flames spawned close together in
    // time lean a similar way.
    sway += (ff * static_cast<float>(std::rand() % 2) == 0.0f) ? -0.05f : 0.05f;
    sway = std::clamp(sway, -1.0f, 1.0f);
    MagicEffects::StepFlames(particles, ff, (ff * 0.2f) * moved);
}

void FireAura::InitParticleValue(StructFireParticle& p, std::vector<std::vector<b2Vec2>> const& segments)
{
    b2Vec2 a(0.0f, 0.0f);
    b2Vec2 b(0.0f, 0.0f);
    if (!segments.empty()) {
        const auto& s = segments[static_cast<size_t>(MagicEffects::RandomIndex(static_cast<int>(segments.size())))];
        // A segment with one point gives a zero length, and the flame then starts around that
        // point.
        if (!s.empty())
            a = b = s[0];
        if (s.size() > 1)
            b = s[1];
    }
    const b2Vec2 d = b - a;
    const float length = d.Length();
    const b2Vec2 unit = length > 0.0f ? (1.0f / length) * d : b2Vec2(0.0f, 0.0f);
    // Reaches 0.75 of the length either side of the middle: on a segment of length 4, up to 3 from
    // the middle, which is 1 past either end.
    const float along = (Random01() - 0.5f) * 1.5f * length;
    p.alpha = 0.0f;
    p.fadeIn = 0.15f;
    p.fadeOut = 0.05f + Random01() * 0.05f;
    p.position = 0.5f * (a + b) + along * unit + b2Vec2(Random01() * 3.0f - 1.5f, -1.0f);
    p.velocity.Set(sway * (0.1f + Random01() * 0.1f), 0.15f + Random01() * 0.1f);
    p.angle = MagicEffects::RandomAngle();
    p.variant = std::rand() % 2;
}

void FireAura::Draw(GameGraphic* graphic)
{
    if ((!active && intensity <= 0.0f) || graphic == nullptr || sprite == nullptr)
        return;
    graphic->PushColor();
    // The caller's alpha scales every flame, so the aura fades along with whatever it is drawn in.
    const float incoming = graphic->color.a;
    for (const StructFireParticle& p : particles) {
        // The side grows with alpha, from 0.25 at 0 to 2.5 at 1, so flames swell as they appear.
        const float side = (p.alpha * 0.9f + 0.1f) * 2.5f;
        sprite->size.Set(side, side);
        sprite->position = p.position;
        sprite->angle = p.angle;
        const float shade = p.variant == 1 ? 0.8f : 1.0f;
        graphic->SetColor(GameColor(colour[0] * shade, colour[1] * shade, colour[2] * shade,
                                    incoming * intensity * p.alpha));
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}
