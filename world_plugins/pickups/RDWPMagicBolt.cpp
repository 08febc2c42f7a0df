/*
 * Sends bolts at fighters and turns each strike into a grant from the mode. A start adds a bolt to
 * the list, the regular update steps it and removes it once inactive, and its strike comes back
 * here to be sorted by kind. While a bolt is in the list, its target is also kept from dying.
 */
#include "world_plugins/pickups/RDWPMagicBolt.h"

#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"

#include <algorithm>
#include <cmath>

RDWPMagicBolt::RDWPMagicBolt(RDWPMagicBoltDelegate* boltMode, b2Vec2 source) : mode(boltMode), sourcePoint(source) {}

RDWPMagicBolt::~RDWPMagicBolt() = default;

void RDWPMagicBolt::LifeBolt(Ragdoll* fighter) { Start(fighter, GameColor(0.9f, 0.5f, 0.5f, 1.0f), kLife); }

void RDWPMagicBolt::LevelBolt(Ragdoll* fighter) { Start(fighter, GameColor(0.8f, 0.5f, 0.9f, 1.0f), kLevel); }

void RDWPMagicBolt::Start(Ragdoll* fighter, GameColor const& colour, int kind)
{
    if (fighter == nullptr || fighter->GetBone() == nullptr)
        return;
    auto bolt = std::make_unique<MagicBolt>(this);
    bolt->Struck(fighter, sourcePoint, colour, kind);
    bolts.push_back(std::move(bolt));
}

void RDWPMagicBolt::RagdollBeAttacked(Ragdoll* victim, b2Body* /*part*/, float damage, b2Vec2 const& /*point*/,
                                      HitType /*type*/, void* /*source*/)
{
    RDBone* bone = victim != nullptr ? victim->GetBone() : nullptr;
    // The test reads the health left after the hit: above 0 there is nothing to save, and a damage
    // within 1e-5 of zero counts as no hit.
    if (std::fabs(damage) < 1e-5f || bone == nullptr || bone->Health() > 0.0f)
        return;
    for (size_t i = bolts.size(); i-- > 0;) {
        if (bolts[i]->target != victim)
            continue;
        bone->RestoreHealth(1.0f);
        return;
    }
}

void RDWPMagicBolt::GoodbyeRagdoll(Ragdoll* fighter)
{
    // Walking backward keeps the indexes still to visit valid after an erase, so several bolts for
    // one fighter all go.
    for (size_t i = bolts.size(); i-- > 0;) {
        if (bolts[i]->target == fighter) {
            bolts.erase(bolts.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void RDWPMagicBolt::Update(GameContext* /*context*/)
{
    // By index: a grant may start new bolts, which land behind this walk.
    for (size_t i = bolts.size(); i-- > 0;) {
        bolts[i]->Update();
        if (!bolts[i]->active) {
            bolts.erase(bolts.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void RDWPMagicBolt::DidStruckTarget(Ragdoll* target, int kind)
{
    if (mode == nullptr)
        return;
    if (kind == kLife)
        mode->GrantLife(target);
    else if (kind == kLevel)
        mode->GrantLevel(target);
    else
        mode->GrantWish(target, kind);
}
