/*
 * Draws a melee weapon in two layers, a blade whose alpha wavers and a handle that stays steady.
 * Draw advances flickerTime, FlickerAt turns that phase into an alpha factor by blending noise at
 * neighbouring integers, and SetFlip keeps both pictures mirrored alike. Swinging and hitting come
 * unchanged from RDItemMelee.
 */
#include "items/melee/RDItemLightsaber.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/AttackEffect.h"
#include "fighters/body/RDClothes.h"

#include <cmath>
#include <cstdint>

namespace {

// Value noise in [-1, 1) from an integer, in wrapping 32-bit arithmetic.
double Noise(int32_t k)
{
    // Unsigned arithmetic wraps by definition, where the same products in signed integers would
    // overflow with undefined behaviour.
    const uint32_t j = static_cast<uint32_t>(k ^ (k >> 13));
    const uint32_t mixed = j * (j * j * 60493u + 19990303u) + 1376312589u;
    // The masked value runs from 0 to 2147483647: 0 gives 1, 1073741824 gives 0, and the largest
    // gives just above -1.
    return 1.0 - static_cast<double>(mixed & 0x7FFFFFFFu) / 1073741824.0;
}

}  // namespace

RDItemLightsaber::RDItemLightsaber(PhysicWorld* physics, b2Vec2 const& position)
    : RDItemMelee(ITEM_LIGHTSABER, physics, position)
{
    handleSprite = RDClothes::MakeSprite("game_images/rdworld/lightsaber_handle");
}

RDItemLightsaber::~RDItemLightsaber() = default;

void RDItemLightsaber::SetFlip(FlipEnum flip)
{
    RDItemMelee::SetFlip(flip);
    if (handleSprite != nullptr)
        handleSprite->flip = flip;
}

float RDItemLightsaber::FlickerAt(double t)
{
    // The phase only grows; folded back long before it leaves the integers the noise takes.
    if (!(t >= 0.0 && t < 2147483647.0))
        t = std::fmod(std::fabs(t), 2147483647.0);
    const double whole = std::floor(t);
    const double f = t - whole;
    const int32_t i = static_cast<int32_t>(whole);
    // Phase 10.25 blends three quarters of the noise at 10 with one quarter at 11. The limit on t
    // keeps i + 1 within 32 bits.
    const double n = (1.0 - f) * Noise(i) + f * Noise(i + 1);
    // Maps -1 to 0.5, 0 to 0.75 and 1 to 1.
    return static_cast<float>((n + 1.0) * 0.25 + 0.5);
}

void RDItemLightsaber::Draw(GameGraphic* graphic)
{
    if (!alive || sprite == nullptr || body == nullptr)
        return;
    graphic->PushColor();
    sprite->size.Set(length, width);
    sprite->position = body->GetPosition();
    sprite->angle = body->GetAngle();
    // The phase moves per draw, not per update, and Draw has no context, so the factor comes from
    // the frame clock.
    flickerTime += 0.4f * FrameFactor(nullptr);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, opacity * FlickerAt(static_cast<double>(flickerTime))));
    sprite->Draw(graphic);
    if (trailOn)
        trail->Add(sprite.get(), GameColor(1.0f, 1.0f, 1.0f, 0.5f));
    trail->Draw(graphic);
    if (handleSprite != nullptr) {
        handleSprite->size = sprite->size;
        handleSprite->position = sprite->position;
        handleSprite->angle = sprite->angle;
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, opacity));
        handleSprite->Draw(graphic);
    }
    graphic->PopColor();
}
