#pragma once

#include "fighters/body/HitType.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class Ragdoll;
class RDItem;
class b2Body;

// The world as a fighter sees it: targets, items, hit tests, taking and returning items,
// and the hits and blocks it reports.
class RagdollDelegate {
public:
    virtual ~RagdollDelegate() = default;

    // The nearest living, active opponent of `seeker` (another body group), or null.
    virtual Ragdoll* GetTargetRagdoll(Ragdoll* seeker) = 0;
    // Every living, active opponent of `seeker`, in list order.
    virtual std::vector<Ragdoll*> GetTargetRagdolls(Ragdoll* seeker) = 0;
    // The same into `into` (its storage kept by the caller).
    virtual void CollectTargetRagdolls(Ragdoll* seeker, std::vector<Ragdoll*>& into)
    {
        into = GetTargetRagdolls(seeker);
    }
    // The items of the world that may be picked up, in list order.
    virtual std::vector<RDItem*> GetUsableItems() = 0;
    // The same into `into` (its storage kept by the caller).
    virtual void CollectUsableItems(std::vector<RDItem*>& into) { into = GetUsableItems(); }
    // A summoned helper appears or goes; the world ignores both.
    virtual void AddSummnonRagdoll(Ragdoll* /*summoner*/, Ragdoll* /*summoned*/) {}
    virtual void RemoveSummnonRagdoll(Ragdoll* /*summoner*/, Ragdoll* /*summoned*/) {}
    // A fighter took a hit: passed to every world plug-in, then to the world's owner.
    virtual void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                                   void* source) = 0;
    // Two strikes clashed: passed to every world plug-in.
    virtual void RagdollBeBlocked(Ragdoll* defender, Ragdoll* attacker, b2Vec2 const& point) = 0;
    // The usable item overlapping the box lower..upper nearest its centre, or null.
    virtual RDItem* GetHittestItem(b2Vec2 const& lower, b2Vec2 const& upper) = 0;
    // A copy of the world's item list.
    virtual std::vector<RDItem*> GetItemList() = 0;
    // Every active fighter, whatever its health.
    virtual std::vector<Ragdoll*> GetRagdollList() = 0;
    // Makes the world the item's delegate.
    virtual void AddWorldDelegateForItem(RDItem* item) = 0;
    // Whether `item` lies in the world, is usable and overlaps the box lower..upper.
    virtual bool CanTakeItem(RDItem* item, b2Vec2 const& lower, b2Vec2 const& upper) = 0;
    // Takes `item` out of the world's list and hands it to the caller (a hand holds it now);
    // null when the world does not list it.
    [[nodiscard]] virtual std::unique_ptr<RDItem> TakeItemOutWorld(RDItem* item) = 0;
    // Appends `item` to the world's list, which owns it from now on (thrown, dropped, fired).
    virtual void ReturnItemToWorld(std::unique_ptr<RDItem> item) = 0;
};
