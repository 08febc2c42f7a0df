/*
 * Decides which strong blows earn a hit stop and owns one watcher for each. A hit first clears the
 * victim's old watchers, then may add a new one, which Update steps until it turns inactive.
 * Watchers point at both fighters without owning them, so a leaving fighter must be reported
 * through GoodbyeRagdoll.
 */
#include "world_plugins/hit/RDWPStopMotion.h"

#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "world_plugins/hit/StopMotionWatcher.h"

RDWPStopMotion::RDWPStopMotion() = default;

RDWPStopMotion::~RDWPStopMotion() { ClearWatchers(); }

void RDWPStopMotion::ClearWatchers()
{
    watchers.clear();
}

void RDWPStopMotion::RagdollBeAttacked(Ragdoll* victim, b2Body* /*body*/, float /*damage*/,
                                       b2Vec2 const& /*direction*/, HitType type, void* source)
{
    if (!enabled)
        return;
    // Comes before the checks on type, so even a weak hit ends a running freeze.
    RemoveWatcher(victim);
    if (type != HIT_STRONG || source == nullptr || victim == nullptr || victim->bone == nullptr)
        return;
    auto* attackerBone = static_cast<RDBone*>(source);
    auto* attacker = dynamic_cast<Ragdoll*>(attackerBone->Delegate());
    // The striking body must still be the attacker's current one.
    if (attacker == nullptr || attacker == victim || attacker->bone != attackerBone)
        return;
    // Only a strike a quarter through, in the victim's own physics world.
    if (attackerBone->Striker() == nullptr || attackerBone->Physics() != victim->bone->Physics() ||
        attackerBone->StrikeTimer() > 0.75f * attackerBone->StrikeTime())
        return;
    watchers.push_back(std::make_unique<StopMotionWatcher>(attacker, victim));
}

void RDWPStopMotion::GoodbyeRagdoll(Ragdoll* fighter) { RemoveWatcher(fighter); }

void RDWPStopMotion::RemoveWatcher(Ragdoll* fighter)
{
    for (size_t i = watchers.size(); i-- > 0;) {
        StopMotionWatcher* watcher = watchers[i].get();
        if (watcher->attacker != fighter && watcher->victim != fighter)
            continue;
        watcher->RestoreMotion();
        watchers.erase(watchers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void RDWPStopMotion::Update(GameContext* /*context*/)
{
    for (size_t i = watchers.size(); i-- > 0;) {
        if (i >= watchers.size())
            continue;
        StopMotionWatcher* watcher = watchers[i].get();
        watcher->Update();
        if (watcher->active)
            continue;
        // Nothing is restored here, since the watcher has already settled that in its own Update.
        watchers.erase(watchers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
