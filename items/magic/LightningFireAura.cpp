/*
 * Draws a jagged bolt between two fixed ends. Countdown picks new bends from time to time, while
 * Draw shakes copies of them on each call, so the bolt trembles between the larger changes.
 * Nothing shows until Countdown has run once, because the counter starts below zero.
 */
#include "items/magic/LightningFireAura.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDClothes.h"
#include "fighters/skills/MagicEffects.h"

#include <algorithm>
#include <cmath>

using MagicEffects::Random01;

LightningFireAura::LightningFireAura(b2Vec2 const& start, b2Vec2 const& end)
    : boltSprite(RDClothes::MakeSprite("game_images/rdworld/lightning")),
      glowSprite(RDClothes::MakeSprite("game_images/rdworld/particle")),
      starSprite(RDClothes::MakeSprite("game_images/rdworld/lightning_aura")),
      from(start),
      to(end)
{
    for (b2Vec2& p : points)
        p = start;
}

LightningFireAura::~LightningFireAura() = default;

void LightningFireAura::Countdown()
{
    // The starting -1 lands here, so the first call places the bends at once.
    if (countdown <= 0) {
        countdown = 9;
        UpdateLightningPoint();
    } else {
        // The cast drops the fraction: with a factor of 0.5, 9 becomes 8.5 and is stored as 8.
        countdown = static_cast<int32_t>(static_cast<float>(countdown) - MagicEffects::FrameFactor());
    }
}

void LightningFireAura::UpdateLightningPoint()
{
    points[0] = from;
    const b2Vec2 d = to - from;
    float length = d.Length();
    b2Vec2 u = d;
    // For ends that coincide the division is skipped; length 0 then puts all three bends on the
    // midpoint.
    if (length < 1.1920929e-7f)
        length = 0.0f;
    else
        u = (1.0f / length) * d;
    const b2Vec2 v(-u.y, u.x);
    const b2Vec2 m = 0.5f * (from + to);
    // The sideways reach grows with the bolt up to a cap: length 20 allows 1.6, and from 50 on it
    // stays 4.
    const float w = std::min(0.08f * length, 4.0f);
    const float starts[3] = {-0.3f, -0.1f, 0.1f};
    for (int i = 0; i < 3; ++i) {
        // Measured from the middle, in slots that don't overlap, so the bends keep their order.
        // For length 10 the first lies 2 to 4 from the start.
        const float along = length * (starts[i] + 0.2f * Random01());
        const float side = 2.0f * w * Random01() - w;
        points[i + 1] = m + along * u + side * v;
    }
}

void LightningFireAura::Draw(GameGraphic* graphic)
{
    if (countdown < 0 || graphic == nullptr)
        return;
    if (boltSprite != nullptr) {
        boltSprite->size.y = 4.0f;
        const float j = 0.2f + 0.3f * WORLD_SPEED_RATIO;
        // Each bend is shaken once and shared by the two segments that meet there; shaking it per
        // segment would tear the bolt apart.
        const b2Vec2 b1 = MagicEffects::Jitter(points[1], j);
        const b2Vec2 b2 = MagicEffects::Jitter(points[2], j);
        const b2Vec2 b3 = MagicEffects::Jitter(points[3], j);
        MagicEffects::DrawSegment(graphic, boltSprite.get(), from, b1);
        MagicEffects::DrawSegment(graphic, boltSprite.get(), b1, b2);
        MagicEffects::DrawSegment(graphic, boltSprite.get(), b2, b3);
        MagicEffects::DrawSegment(graphic, boltSprite.get(), b3, to);
    }
    // Read before the glow changes the colour below.
    const float a = graphic->color.a;
    if (starSprite != nullptr) {
        starSprite->size.y = 5.0f;
        const float e = a * (1.5f + 1.5f * Random01()) + 0.5f;
        // The angles are drawn outside the loop, so both ends show the same star.
        const float a1 = MagicEffects::RandomAngle();
        const float a2 = MagicEffects::RandomAngle();
        const float a3 = MagicEffects::RandomAngle();
        for (const b2Vec2& p : {to, from}) {
            MagicEffects::DrawSegment(graphic, starSprite.get(), p, p + b2Vec2(e * std::cos(a1), e * std::sin(a1)));
            MagicEffects::DrawSegment(graphic, starSprite.get(), p + b2Vec2(e * std::cos(a2), e * std::sin(a2)),
                                      p + b2Vec2(e * std::cos(a3), e * std::sin(a3)));
        }
    }
    if (glowSprite != nullptr) {
        graphic->SetColor(GameColor(0.45f, 0.57f, 0.78f, 0.5f * a));
        const float side = 15.0f + 10.0f * Random01();
        glowSprite->size.Set(side, side);
        glowSprite->position = to;
        glowSprite->Draw(graphic);
    }
}
