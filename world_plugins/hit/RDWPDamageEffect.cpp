/*
 * Hands the damage of a hit to a ScoreEffect as a negative whole number placed at the victim's
 * position, and passes drawing on to that same object; no state is kept here besides it.
 */
#include "world_plugins/hit/RDWPDamageEffect.h"

#include "fighters/body/Ragdoll.h"
#include "world_plugins/hit/ScoreEffect.h"

#include <cmath>

namespace {

const GameColor kDamageColour(1.0f, 0.1f, 0.1f, 1.0f);
constexpr float kDamageSize = 2.2f;
// Larger damage is shown as this (no hit comes near it).
constexpr float kLargestShown = 1e9f;

}  // namespace

RDWPDamageEffect::RDWPDamageEffect() : scoreEffect(std::make_unique<ScoreEffect>()) {}

RDWPDamageEffect::~RDWPDamageEffect() = default;

void RDWPDamageEffect::RagdollBeAttacked(Ragdoll* victim, b2Body* /*body*/, float damage, b2Vec2 const& /*direction*/,
                                         HitType /*type*/, void* /*source*/)
{
    // Written as a negated comparison so that a NaN damage is turned away along with zero and
    // negative ones.
    if (!(damage > 0.0f) || victim == nullptr)
        return;
    // The cap comes before the cast because converting a float outside the range of int is
    // undefined. A damage of 12.7 is cut to 12 and passed on as -12.
    const int value = -static_cast<int>(std::trunc(std::fmin(damage, kLargestShown)));
    scoreEffect->AddScore(victim->GetPosition(), value, kDamageColour, kDamageSize);
}

void RDWPDamageEffect::Update(GameContext* /*context*/) {}

void RDWPDamageEffect::Draw(GameGraphic* graphic) { scoreEffect->Draw(graphic); }
