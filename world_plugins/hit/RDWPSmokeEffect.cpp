/*
 * Leaves soft round puffs where blows land and lets them swell and thin out. The puffs are plain
 * records that share one sprite: hits append a record through AddSmoke, Update ages the records,
 * and Draw poses the sprite afresh for each. If the picture failed to load, the records still age
 * and expire but nothing is drawn.
 */
#include "world_plugins/hit/RDWPSmokeEffect.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/RDClothes.h"
#include "fighters/held/RDItem.h"
#include "fighters/physics/FrameClock.h"

#include <box2d/box2d.h>

namespace {

constexpr float kPuffSize = 15.0f;

}  // namespace

RDWPSmokeEffect::RDWPSmokeEffect() : sprite(RDClothes::MakeSprite("game_images/rdworld/smoke")) {}

RDWPSmokeEffect::~RDWPSmokeEffect() {}

void RDWPSmokeEffect::AddSmoke(b2Vec2 const& position, float size, float alpha, bool red)
{
    SmokeParticle puff;
    puff.position = position;
    puff.size = 1.0f;
    // Up to 1 either side of the asked size, so 15 gives 14 to 16.
    puff.targetSize = size + GameRandom() * 2.0f - 1.0f;
    puff.angle = GameRandom() * 6.2832f;
    puff.life = 1.0f;
    puff.alpha = alpha;
    puff.red = red;
    particles.push_back(puff);
}

void RDWPSmokeEffect::RagdollBeAttacked(Ragdoll* /*victim*/, b2Body* body, float /*damage*/,
                                        b2Vec2 const& /*direction*/, HitType type, void* source)
{
    if (body == nullptr)
        return;
    const b2Vec2 at = body->GetPosition();
    switch (type) {
    case HIT_NORMAL: AddSmoke(at, kPuffSize, 0.2f, false); break;
    case HIT_STRONG: AddSmoke(at, kPuffSize, 0.22f, false); break;
    case HIT_ITEM: {
        auto* item = static_cast<RDItem*>(source);
        // An item hit without a source, or with an item of type 0, leaves no puff.
        if (item == nullptr || item->itemType == 0)
            break;
        if (item->IsStabItem())
            AddSmoke(at, kPuffSize, 0.25f, true);
        else
            AddSmoke(at, kPuffSize, 0.22f, false);
        break;
    }
    default: break;
    }
}

void RDWPSmokeEffect::Update(GameContext* /*context*/)
{
    const float d = FrameClock::FrameFactor() * WORLD_SPEED_RATIO;
    for (size_t i = particles.size(); i-- > 0;) {
        SmokeParticle& puff = particles[i];
        // Full size within about three frame units, then a slow swell.
        puff.size += puff.size < puff.targetSize ? d * 5.0f : d * 0.1f;
        // A puff lasts about 133 frame units at world speed 1, and the slow swell adds roughly 13
        // to its size by then. At world speed 0 it neither grows nor fades.
        puff.life -= d * 0.0075f;
        if (puff.life <= 0.0f)
            particles.erase(particles.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void RDWPSmokeEffect::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr || sprite == nullptr)
        return;
    graphic->PushColor();
    for (const SmokeParticle& puff : particles) {
        sprite->position = puff.position;
        sprite->angle = puff.angle;
        sprite->size.Set(puff.size, puff.size);
        // Life scales the strength: a normal hit's 0.2 is down to 0.1 at half life.
        const float a = puff.life * puff.alpha;
        graphic->SetColor(puff.red ? GameColor(1.0f, 0.0f, 0.0f, a) : GameColor(0.0f, 0.0f, 0.0f, a));
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}
