#include "fighters/RagdollWorld.h"

#include "app/Prefetch.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/RDWorldDelegate.h"
#include "fighters/RDWorldPlugin.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/RDControl.h"
#include "fighters/held/RDItem.h"

#include <algorithm>

namespace {

// How many plug-ins or items ahead of the one updated are asked for.
constexpr size_t kLookAhead = 2;

bool Expired(const Ragdoll* fighter)
{
    return fighter->bone != nullptr && fighter->bone->Health() <= 0.0f && fighter->dyingTime <= 0.0f;
}

}  // namespace

RagdollWorld::RagdollWorld(RDWorldDelegate* owner) : worldDelegate(owner) {}

RagdollWorld::~RagdollWorld()
{
    // First to last, each entry emptied in place before the list itself goes.
    for (std::unique_ptr<Ragdoll>& fighter : ragdolls)
        fighter.reset();
    ragdolls.clear();
    plugins.clear();
    // Front to back, as they were added.
    for (std::unique_ptr<RDItem>& item : items)
        item.reset();
    items.clear();
}

Ragdoll* RagdollWorld::AddRagdoll(std::unique_ptr<Ragdoll> fighter) { return Enlist(std::move(fighter), false); }

Ragdoll* RagdollWorld::InsertRagdollFront(std::unique_ptr<Ragdoll> fighter) { return Enlist(std::move(fighter), true); }

Ragdoll* RagdollWorld::Enlist(std::unique_ptr<Ragdoll> fighter, bool first)
{
    if (fighter == nullptr)
        return nullptr;
    Ragdoll* added = fighter.get();
    ragdolls.insert(first ? ragdolls.begin() : ragdolls.end(), std::move(fighter));
    added->world = this;
    for (size_t i = 0, n = plugins.size(); i < n && i < plugins.size(); ++i)
        plugins[i]->HelloRagdoll(added);
    return added;
}

std::unique_ptr<Ragdoll> RagdollWorld::RemoveRagdoll(Ragdoll* fighter)
{
    return TakeOutOfList(ragdolls, fighter);
}

void RagdollWorld::Install(std::unique_ptr<RDWorldPlugin> plugin, bool first)
{
    if (plugin == nullptr)
        return;
    RDWorldPlugin* installed = plugin.get();
    plugins.insert(first ? plugins.begin() : plugins.end(), std::move(plugin));
    installed->SetDelegate(this);
}

std::unique_ptr<RDWorldPlugin> RagdollWorld::RemovePlugin(RDWorldPlugin* plugin)
{
    return TakeOutOfList(plugins, plugin);
}

RDItem* RagdollWorld::AddItem(std::unique_ptr<RDItem> item)
{
    if (item == nullptr)
        return nullptr;
    RDItem* added = item.get();
    items.push_back(std::move(item));
    AddWorldDelegateForItem(added);
    return added;
}

void RagdollWorld::RemoveExpired()
{
    for (size_t f = ragdolls.size(); f-- > 0;) {
        if (f >= ragdolls.size())
            continue;
        Ragdoll* leaving = ragdolls[f].get();
        if (!Expired(leaving))
            continue;
        // A plug-in may take others out of the list (and delete them) as it hears of the
        // departure: only those still listed are told, each once.
        const std::vector<RDWorldPlugin*> told = Plugins().ToVector();
        for (size_t i = told.size(); i-- > 0;) {
            const OwnedView<RDWorldPlugin> listed = Plugins();
            if (std::find(listed.begin(), listed.end(), told[i]) != listed.end())
                told[i]->GoodbyeRagdoll(leaving);
        }
        for (size_t i = items.size(); i-- > 0;)
            items[i]->GoodbyeRagdoll(leaving);
        for (size_t g = ragdolls.size(); g-- > 0;) {
            Ragdoll* other = ragdolls[g].get();
            if (other == leaving || Expired(other))
                continue;
            if (other->bone != nullptr)
                other->bone->GoodbyeRagdoll(leaving->bone);
            if (other->control != nullptr)
                other->control->GoodbyeRagdoll(leaving);
            if (other->LeftItem() != nullptr)
                other->LeftItem()->GoodbyeRagdoll(leaving);
            if (other->RightItem() != nullptr)
                other->RightItem()->GoodbyeRagdoll(leaving);
        }
        if (worldDelegate != nullptr)
            worldDelegate->GoodbyeRagdoll(leaving);
        // Out of the list before it is deleted, as everybody was told.
        std::unique_ptr<Ragdoll> gone = RemoveRagdoll(leaving);
    }
}

void RagdollWorld::Update(GameContext* context)
{
    if (!ragdolls.empty()) {
        RemoveExpired();
        // Entries appended during a step are first updated in the next tick.
        for (size_t i = 0, n = ragdolls.size(); i < n && i < ragdolls.size(); ++i) {
            // While one fighter updates, the next one's body and the one after's fighter are
            // asked for (the fighter first: the body is found through it).
            if (i + 2 < ragdolls.size())
                PrefetchAhead(ragdolls[i + 2].get());
            if (i + 1 < ragdolls.size())
                PrefetchObject(ragdolls[i + 1]->bone, sizeof(RDBone));
            if (ragdolls[i]->control != nullptr)
                ragdolls[i]->control->SetTouches(touches);
            ragdolls[i]->Update(context);
        }
    }
    // Most plug-ins and items have little to do: a couple ahead are asked for while one runs.
    for (size_t i = 0, n = plugins.size(); i < n && i < plugins.size(); ++i) {
        if (i + kLookAhead < plugins.size())
            PrefetchAhead(plugins[i + kLookAhead].get());
        plugins[i]->Update(context);
    }
    for (size_t i = 0, n = items.size(); i < n && i < items.size(); ++i) {
        if (i + kLookAhead < items.size())
            PrefetchAhead(items[i + kLookAhead].get());
        RDItem* item = items[i].get();
        // An item whose delegate was cleared still learns of its world before it acts.
        if (item->delegate == nullptr)
            AddWorldDelegateForItem(item);
        item->Update(context);
    }
    for (size_t i = items.size(); i-- > 0;) {
        if (!items[i]->alive) {
            // Out of the list before it goes, so that nothing its teardown calls finds it there.
            std::unique_ptr<RDItem> dead = std::move(items[i]);
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void RagdollWorld::Draw(GameGraphic* graphic)
{
    graphic->PushColor();
    for (size_t i = 0; i < ragdolls.size(); ++i)
        ragdolls[i]->Draw(graphic);
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->Draw(graphic);
    for (size_t i = 0; i < plugins.size(); ++i)
        plugins[i]->Draw(graphic);
    graphic->PopColor();
}

bool RagdollWorld::IsTarget(Ragdoll* seeker, Ragdoll* other) const
{
    if (other == nullptr || other->bone == nullptr || !other->active || other->bone->Health() <= 0.0f)
        return false;
    const int seekerGroup = seeker != nullptr && seeker->bone != nullptr ? seeker->bone->Group() : 0;
    return other->bone->Group() != seekerGroup;
}

Ragdoll* RagdollWorld::GetTargetRagdoll(Ragdoll* seeker)
{
    const b2Vec2 from = seeker != nullptr ? seeker->GetPosition() : b2Vec2_zero;
    Ragdoll* nearest = nullptr;
    float best = 0.0f;
    for (std::unique_ptr<Ragdoll> const& listed : ragdolls) {
        Ragdoll* other = listed.get();
        if (!IsTarget(seeker, other))
            continue;
        const float d = b2Distance(from, other->GetPosition());
        if (nearest == nullptr || d < best) {
            nearest = other;
            best = d;
        }
    }
    return nearest;
}

namespace {

// The entries of `all` that `keep` accepts, in their order, into `matching` (cleared first).
// These lists are asked for by every bot and several plug-ins each tick: a fresh list is
// allocated once, at its first entry, with room for all that could follow, instead of growing
// one doubling at a time; a kept one (the bots keep theirs) is reused as it is.
template <typename T>
T* Raw(T* entry)
{
    return entry;
}

template <typename T>
T* Raw(std::unique_ptr<T> const& entry)
{
    return entry.get();
}

// `List` holds `T*` or `std::unique_ptr<T>`.
template <typename List, typename T, typename Keep>
void CollectMatching(List const& all, Keep&& keep, std::vector<T*>& matching)
{
    matching.clear();
    for (size_t i = 0; i < all.size(); ++i) {
        T* entry = Raw(all[i]);
        if (!keep(entry))
            continue;
        if (matching.capacity() == 0)
            matching.reserve(all.size() - i);
        matching.push_back(entry);
    }
}

template <typename T, typename List, typename Keep>
std::vector<T*> Matching(List const& all, Keep&& keep)
{
    std::vector<T*> matching;
    CollectMatching(all, keep, matching);
    return matching;
}

}  // namespace

std::vector<Ragdoll*> RagdollWorld::GetTargetRagdolls(Ragdoll* seeker)
{
    return Matching<Ragdoll>(ragdolls, [&](Ragdoll* other) { return IsTarget(seeker, other); });
}

std::vector<RDItem*> RagdollWorld::GetUsableItems()
{
    return Matching<RDItem>(items, [](RDItem* item) { return item->IsUsable(); });
}

void RagdollWorld::CollectTargetRagdolls(Ragdoll* seeker, std::vector<Ragdoll*>& into)
{
    CollectMatching(ragdolls, [&](Ragdoll* other) { return IsTarget(seeker, other); }, into);
}

void RagdollWorld::CollectUsableItems(std::vector<RDItem*>& into)
{
    CollectMatching(items, [](RDItem* item) { return item->IsUsable(); }, into);
}

void RagdollWorld::RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                                     void* source)
{
    if (hitDepth >= kMaxHitDepth)
        return;
    ++hitDepth;
    // Walked by index over the count taken now: a reaction may report further hits or
    // install plug-ins while the list is walked.
    for (size_t i = 0, n = plugins.size(); i < n && i < plugins.size(); ++i)
        plugins[i]->RagdollBeAttacked(victim, part, damage, point, type, source);
    if (worldDelegate != nullptr)
        worldDelegate->RagdollBeAttacked(victim, part, damage, point, type, source);
    --hitDepth;
}

void RagdollWorld::RagdollBeBlocked(Ragdoll* defender, Ragdoll* attacker, b2Vec2 const& point)
{
    for (size_t i = 0, n = plugins.size(); i < n && i < plugins.size(); ++i)
        plugins[i]->RagdollBeBlocked(defender, attacker, point);
}

RDItem* RagdollWorld::GetHittestItem(b2Vec2 const& lower, b2Vec2 const& upper)
{
    const b2Vec2 centre = 0.5f * (lower + upper);
    const b2Vec2 half = 0.5f * (upper - lower);
    RDItem* nearest = nullptr;
    float best = 0.0f;
    for (size_t i = items.size(); i-- > 0;) {
        RDItem* item = items[i].get();
        if (!item->IsUsable() || !item->QueryAABB(centre, half))
            continue;
        const float d = b2Distance(item->GetPosition(), centre);
        if (nearest == nullptr || d < best) {
            nearest = item;
            best = d;
        }
    }
    return nearest;
}

std::vector<RDItem*> RagdollWorld::GetItemList() { return Items().ToVector(); }

std::vector<Ragdoll*> RagdollWorld::GetRagdollList()
{
    return Matching<Ragdoll>(ragdolls, [](Ragdoll* fighter) { return fighter->active; });
}

void RagdollWorld::AddWorldDelegateForItem(RDItem* item)
{
    if (item != nullptr)
        item->delegate = this;
}

bool RagdollWorld::CanTakeItem(RDItem* item, b2Vec2 const& lower, b2Vec2 const& upper)
{
    const OwnedView<RDItem> listed = Items();
    if (item == nullptr || std::find(listed.rbegin(), listed.rend(), item) == listed.rend())
        return false;
    return item->IsUsable() && item->QueryAABB(0.5f * (lower + upper), 0.5f * (upper - lower));
}

std::unique_ptr<RDItem> RagdollWorld::TakeItemOutWorld(RDItem* item)
{
    auto last = std::find_if(items.rbegin(), items.rend(),
                             [item](std::unique_ptr<RDItem> const& listed) { return listed.get() == item; });
    if (item == nullptr || last == items.rend())
        return nullptr;
    std::unique_ptr<RDItem> taken = std::move(*last);
    items.erase(std::next(last).base());
    return taken;
}

void RagdollWorld::ReturnItemToWorld(std::unique_ptr<RDItem> item)
{
    AddItem(std::move(item));
}
