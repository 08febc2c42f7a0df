/*
 * Burns a flame around an item from a pulsing glow sprite and two lists of flames, a tail along
 * the item's path and a core around the item. UpdateAura spawns and steps both lists, taking
 * `point - centre` as the item's movement, so `centre` must still hold the earlier point when it
 * is called. Pulse only resizes the glow, and Draw puts the glow at `centre` with the flames over
 * it.
 */
#include "items/magic/FireItemAura.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDClothes.h"
#include "fighters/skills/MagicEffects.h"

#include <algorithm>
#include <cstdlib>

using MagicEffects::Random01;

FireItemAura::FireItemAura()
    : coreSprite(RDClothes::MakeSprite("game_images/rdworld/particle")),
      flameSprite(RDClothes::MakeSprite("game_images/rdworld/fire_aura"))
{
    if (coreSprite != nullptr)
        coreSprite->size.Set(5.0f, 5.0f);
}

FireItemAura::~FireItemAura() = default;

void FireItemAura::Pulse()
{
    // Shows the value from the previous call; the step below appears next time. The glow's side
    // swings between 4.5 and 5.5.
    if (coreSprite != nullptr)
        coreSprite->size.Set(5.0f * pulse, 5.0f * pulse);
    pulse += MagicEffects::FrameFactor() * pulseSpeed * WORLD_SPEED_RATIO;
    if (pulse < 0.9f) {
        // Setting the limit before reversing makes the next step lead inward instead of reversing
        // again.
        pulse = 0.9f;
        pulseSpeed = -pulseSpeed;
    } else if (pulse > 1.1f) {
        pulse = 1.1f;
        pulseSpeed = -pulseSpeed;
    }
}

void FireItemAura::UpdateAura(b2Vec2 const& point)
{
    const float ff = MagicEffects::FrameFactor();
    spawnTimer -= ff;
    if (spawnTimer <= 0.0f) {
        // Adding the interval keeps the time overrun, and a call spawns at most one flame per
        // list.
        spawnTimer += 2.0f;
        // The tests come before the push, so the tail holds up to 15 flames and the core up to 8.
        if (tail.size() <= 14) {
            if (tail.empty())
                centre = point;
            StructFireParticle p;
            InitTailParticle(p, centre, point);
            tail.push_back(p);
        }
        if (core.size() <= 7) {
            StructFireParticle p;
            InitCoreParticle(p, point);
            core.push_back(p);
        }
    }
    // A random walk, one step per call whatever the frame length.
    sway += (std::rand() % 2 == 0) ? -0.05f : 0.05f;
    sway = std::clamp(sway, -1.0f, 1.0f);
    MagicEffects::StepFlames(tail, ff);
    // The core keeps up with a moving item.
    MagicEffects::StepFlames(core, ff, 0.9f * (point - centre));
}

void FireItemAura::InitTailParticle(StructFireParticle& p, b2Vec2 const& from, b2Vec2 const& to)
{
    const b2Vec2 d = to - from;
    p.alpha = 0.0f;
    p.fadeIn = 0.15f;
    p.fadeOut = (0.02f + 0.03f * Random01()) * 2.0f;
    // A random spot on the path just covered: from (0, 0) to (4, 0) x falls between 0 and 4,
    // before a scatter of up to 1 on each axis. This fills the gaps behind a fast item.
    p.position = 0.5f * (from + to) + (Random01() - 0.5f) * d;
    p.position += b2Vec2(2.0f * Random01() - 1.0f, 2.0f * Random01() - 1.0f);
    if (fired) {
        p.velocity.Set((0.02f * Random01() - 0.01f) * 3.0f, (0.02f * Random01() - 0.01f) * 3.0f);
        // A fired item's flames drift after it with 15 percent of its movement.
        p.velocity += 0.15f * d;
    } else {
        // Lying or held: the flames rise and lean with the sway.
        p.velocity.Set(sway * (0.05f + 0.05f * Random01()), 0.1f + 0.1f * Random01());
    }
    p.angle = MagicEffects::RandomAngle();
    p.variant = std::rand() % 2;
}

void FireItemAura::InitCoreParticle(StructFireParticle& p, b2Vec2 const& point)
{
    p.alpha = 0.0f;
    p.fadeIn = 0.2f;
    // Between 0.08 and 0.16, against 0.04 to 0.10 in the tail.
    p.fadeOut = (0.02f + 0.02f * Random01()) * 4.0f;
    p.position = point + b2Vec2(2.0f * Random01() - 1.0f, 2.0f * Random01() - 1.0f);
    p.velocity.Set((0.02f * Random01() - 0.01f) * 3.0f, (0.02f * Random01() - 0.01f) * 3.0f);
    p.angle = MagicEffects::RandomAngle();
    p.variant = std::rand() % 2;
}

void FireItemAura::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    graphic->PushColor();
    if (coreSprite != nullptr) {
        coreSprite->position = centre;
        coreSprite->Draw(graphic);
    }
    // The tail goes first, so the core's flames cover it near the item.
    MagicEffects::DrawFlames(graphic, flameSprite.get(), tail, flameSize);
    MagicEffects::DrawFlames(graphic, flameSprite.get(), core, flameSize);
    graphic->PopColor();
}
