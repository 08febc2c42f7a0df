/*
 * Drawing drives the whole effect: the plug-in's Draw calls each fighter's FadingEffect, which
 * takes one step in EffectUpdate and then paints its streaks. The strength links the two halves,
 * being both the width of the shake written to the skin and a factor in the opacity of the
 * streaks. Effects are made when a fighter arrives or the world is set, and they keep a bare
 * pointer, so GoodbyeRagdoll must come before the fighter is destroyed.
 */
#include "world_plugins/hit/RDWPFadingEffect.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/RDWPDelegate.h"
#include "fighters/body/RDClothes.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/FrameClock.h"
#include "world_plugins/BodyParts.h"

#include <cmath>
#include <cstdlib>

namespace {

// A missing part counts as lying at the world origin, which spares the callers a null test.
b2Vec2 PositionOf(RDBone* bone, int part)
{
    const b2Body* body = body_parts::Body(bone, part);
    return body != nullptr ? body->GetPosition() : b2Vec2(0.0f, 0.0f);
}

}  // namespace

FadingEffect::FadingEffect(Ragdoll* fighter) : ragdoll(fighter), sprite(RDClothes::MakeSprite("framework_images/line_mask")) { InitParticle(); }

// Defined here because deleting the sprite needs the full GameSprite type, which the header only
// declares.
FadingEffect::~FadingEffect() {}

void FadingEffect::InitParticle()
{
    segments = {{BODY_HEAD, BODY_HIP},
                {BODY_NECK, BODY_LEFT_HAND},
                {BODY_NECK, BODY_RIGHT_HAND},
                {BODY_HIP, BODY_LEFT_FOOT},
                {BODY_HIP, BODY_RIGHT_FOOT}};
}

void FadingEffect::InitParticleValue(FadeParticle& streak)
{
    // The 5 must match the number of pairs laid down by InitParticle, which has to have run
    // before; pair 0 is the spine, the one raised at its head end below.
    const int pick = std::rand() % 5;
    RDBone* bone = ragdoll->bone;
    b2Vec2 a = PositionOf(bone, segments[static_cast<size_t>(pick)].first);
    const b2Vec2 b = PositionOf(bone, segments[static_cast<size_t>(pick)].second);
    if (pick == 0)  // from above the head
        a.y += 1.0f;
    const b2Vec2 along = FadeParticle::AlongSegment(a, b);
    const float sideways = GameRandom() * 2.0f - 1.0f;
    const float upward = GameRandom() * 0.6f - 0.3f;
    streak.position = along + b2Vec2(sideways, upward);
    streak.life = 1.0f;
    // A streak is replaced once its life falls from 1 to 0.1, so a rate of 0.1 gives it about 9
    // frame units.
    streak.fadeRate = 0.1f + GameRandom() * 0.1f;
    streak.width = 1.5f + GameRandom();
    streak.height = 0.1f + GameRandom() * 0.1f;
    streak.velocity.Set(GameRandom() * 0.1f - 0.05f, 0.0f);
}

void FadingEffect::EffectUpdate()
{
    const float f = FrameClock::FrameFactor();
    // A tenth of the full strength per frame unit: with 0.6 that is 0.06, so the blur builds up in
    // about 10 units and fades at the same pace.
    const float s = f * maxStrength / 10.0f;
    RDBone* bone = ragdoll->bone;
    // The rounded clock picks the side: 0.6 rounds to 1, which is odd and gives plus strength,
    // while 1.6 rounds to 2 and gives minus.
    auto side = [&] { return std::lround(clock) % 2 != 0 ? strength : -strength; };
    float shake = 0.0f;
    if (bone->Defending()) {
        if (strength == 0.0f && GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
            GAME_CONTEXT->soundManager->PlaySound("vibrate", 1.0f, false);
        if (strength < maxStrength)
            strength += s;
        // Now and then a frame of the shake shows the figure centred.
        if (std::rand() % 100 != 0) {
            // The clock advances only inside this branch, so a centred frame also holds the rhythm
            // of the shake.
            clock += f;
            shake = side();
        }
    } else {
        if (strength <= 0.0f) {
            strength = 0.0f;
            return;
        }
        strength -= s;
        clock += f;
        shake = side();
    }
    // The offset is overwritten at each step, not added to, so the figure cannot drift away from
    // its body.
    if (ragdoll->skin != nullptr)
        ragdoll->skin->shakeOffset.Set(shake, 0.0f);
    for (FadeParticle& streak : streaks) {
        streak.position += f * streak.velocity;
        streak.life -= f * streak.fadeRate;
        // Spent streaks are refilled in place, which keeps their number fixed and needs no
        // allocation while drawing.
        if (streak.life <= 0.1f)
            InitParticleValue(streak);
    }
}

void FadingEffect::Draw(GameGraphic* graphic)
{
    RDBone* bone = ragdoll->bone;
    // This test also protects EffectUpdate, which uses the bone without checking it.
    if (bone == nullptr || bone->Health() <= 0.0f)
        return;
    if (!bone->Defending() && strength <= 0.0f)
        return;
    // The step comes before the tests for graphic and sprite, so shake and sound go on even when
    // no streak can be painted.
    EffectUpdate();
    if (graphic == nullptr || sprite == nullptr)
        return;
    graphic->PushColor();
    for (const FadeParticle& streak : streaks) {
        // Opacity follows both the blur and the streak's own life: strength 0.3 of 0.6 and life
        // 0.5 give 0.5 * 0.5 * 0.4 = 0.1.
        graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, strength / maxStrength * streak.life * 0.4f));
        sprite->position = streak.position;
        sprite->size.Set(streak.width, streak.height);
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}

RDWPFadingEffect::~RDWPFadingEffect() = default;

void RDWPFadingEffect::SetDelegate(RDWPDelegate* world)
{
    RDWorldPlugin::SetDelegate(world);
    if (world == nullptr)
        return;
    // Fighters already present go through HelloRagdoll like new ones, so its check for an existing
    // blur covers them too.
    const std::vector<Ragdoll*> fighters = world->GetRagdollList();
    for (size_t i = fighters.size(); i-- > 0;)
        HelloRagdoll(fighters[i]);
}

void RDWPFadingEffect::HelloRagdoll(Ragdoll* fighter)
{
    if (fighter == nullptr)
        return;
    // Installing the plug-in twice over the same world must not double a fighter's blur
    // (and its "vibrate").
    for (std::unique_ptr<FadingEffect> const& effect : effects) {
        if (effect->ragdoll == fighter)
            return;
    }
    effects.push_back(std::make_unique<FadingEffect>(fighter));
}

void RDWPFadingEffect::GoodbyeRagdoll(Ragdoll* fighter)
{
    // The first match is enough, since HelloRagdoll admits one effect per fighter.
    for (size_t i = 0; i < effects.size(); ++i) {
        if (effects[i]->ragdoll == fighter) {
            effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void RDWPFadingEffect::Draw(GameGraphic* graphic)
{
    for (std::unique_ptr<FadingEffect> const& effect : effects)
        effect->Draw(graphic);
}
