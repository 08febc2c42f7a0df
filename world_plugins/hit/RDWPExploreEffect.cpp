/*
 * Each fire hit that names a body starts its own burst there, so several may run at once, even on
 * one fighter. Update steps them and deletes the ended ones; Draw paints the rest. A burst is
 * given only the position of the body, which is why a departing fighter needs no handling.
 */
#include "world_plugins/hit/RDWPExploreEffect.h"

#include "items/RDExploreEffect.h"

#include <box2d/box2d.h>

RDWPExploreEffect::RDWPExploreEffect() = default;

RDWPExploreEffect::~RDWPExploreEffect() = default;

void RDWPExploreEffect::RagdollBeAttacked(Ragdoll* /*victim*/, b2Body* body, float /*damage*/,
                                          b2Vec2 const& /*direction*/, HitType type, void* /*source*/)
{
    if (type != HIT_FIRE || body == nullptr)
        return;
    auto burst = std::make_unique<RDExploreEffect>();
    burst->active = true;
    burst->centre = body->GetPosition();
    burst->InitParticles(0.5f);
    effects.push_back(std::move(burst));
}

void RDWPExploreEffect::GoodbyeRagdoll(Ragdoll* /*fighter*/) {}

void RDWPExploreEffect::Update(GameContext* /*context*/)
{
    for (size_t i = effects.size(); i-- > 0;) {
        // The step returns an object whose active flag tells whether the burst goes on. Going
        // backwards keeps the unvisited indices valid after an erase.
        if (effects[i]->Update()->active)
            continue;
        effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void RDWPExploreEffect::Draw(GameGraphic* graphic)
{
    for (std::unique_ptr<RDExploreEffect> const& effect : effects)
        effect->Draw(graphic);
}
