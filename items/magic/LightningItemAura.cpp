/*
 * Flickers two short arcs around a centre that the owner moves. Countdown scatters the arc points
 * now and then, and Draw shakes copies of them, leaving the stored points alone. The points are
 * absolute, so between scatterings they stay put even if the centre moves; only the first arc's
 * start follows it.
 */
#include "items/magic/LightningItemAura.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDClothes.h"
#include "fighters/skills/MagicEffects.h"

using MagicEffects::Random01;

LightningItemAura::LightningItemAura(b2Vec2 const& at)
    : sprite(RDClothes::MakeSprite("game_images/rdworld/lightning_aura")), centre(at)
{
    for (b2Vec2& p : arcPoints)
        p = at;
}

LightningItemAura::~LightningItemAura() = default;

void LightningItemAura::Countdown()
{
    if (countdown <= 0) {
        countdown = 9;
        UpdateAuraLightningPoint();
    } else {
        // Truncated to whole numbers: the arcs change every tenth update at any frame factor.
        countdown = static_cast<int32_t>(static_cast<float>(countdown) - MagicEffects::FrameFactor());
    }
}

void LightningItemAura::UpdateAuraLightningPoint()
{
    // One reach serves all five points. It bounds each axis separately, so the points fill a
    // square: with a reach of 3 a corner lies about 4.2 away.
    const float c = 2.0f + Random01();
    for (b2Vec2& p : arcPoints)
        p = centre + b2Vec2(2.0f * c * Random01() - c, 2.0f * c * Random01() - c);
}

void LightningItemAura::Draw(GameGraphic* graphic)
{
    if (countdown < 0 || graphic == nullptr || sprite == nullptr)
        return;
    sprite->size.y = 5.0f;
    const float j = MagicEffects::FrameFactor() * (0.2f * WORLD_SPEED_RATIO + 0.1f);
    b2Vec2 v[6];
    v[0] = MagicEffects::Jitter(centre, j);
    for (int i = 0; i < 5; ++i)
        v[i + 1] = MagicEffects::Jitter(arcPoints[i], j);
    MagicEffects::DrawSegment(graphic, sprite.get(), v[0], v[1]);
    MagicEffects::DrawSegment(graphic, sprite.get(), v[1], v[2]);
    // No segment joins points 2 and 3, which is what splits the line into two arcs.
    MagicEffects::DrawSegment(graphic, sprite.get(), v[3], v[4]);
    MagicEffects::DrawSegment(graphic, sprite.get(), v[4], v[5]);
}
