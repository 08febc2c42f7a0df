#pragma once

#include "fighters/OwnedView.h"
#include "fighters/RDWPDelegate.h"
#include "fighters/RDWorldPlugin.h"
#include "fighters/body/RagdollDelegate.h"
#include "fighters/held/RDItemDelegate.h"

#include <memory>
#include <utility>
#include <vector>

class GameContext;
class GameGraphic;
class GameInput;
class RDItem;
class RDWorldDelegate;

// The container of a battle: its fighters, every item not held in a hand (lying, thrown,
// flying, fired) and the world plug-ins, all owned. Updates and draws them in a fixed order,
// removes the fighters whose dying time has run out after telling everybody, deletes dead
// items, answers the fighters' questions about their world, and hands every hit to all
// plug-ins and then to its owner. Rendering thread only; delete it before its physics world.
class RagdollWorld : public RagdollDelegate, public RDItemDelegate, public RDWPDelegate {
public:
    // How deep hits reported from within hit reactions are passed on; deeper ones are dropped
    // so that a plug-in that answers a hit with a hit cannot recurse for ever.
    static constexpr int kMaxHitDepth = 8;

    RDWorldDelegate* worldDelegate = nullptr;  // the main screen; not owned

    // An empty world reporting to `owner` (may be null).
    explicit RagdollWorld(RDWorldDelegate* owner = nullptr);
    // Deletes every fighter, then every plug-in, then every item (in list order), telling nobody.
    ~RagdollWorld() override;
    RagdollWorld(const RagdollWorld&) = delete;
    RagdollWorld& operator=(const RagdollWorld&) = delete;

    // Appends `fighter` (owned from now on), makes this world its world and greets it to
    // every plug-in. Returns it (null for null) for the caller to keep as a borrowed pointer.
    Ragdoll* AddRagdoll(std::unique_ptr<Ragdoll> fighter);
    // As AddRagdoll, but first in the list: it is updated and drawn before every other fighter.
    Ragdoll* InsertRagdollFront(std::unique_ptr<Ragdoll> fighter);
    // Takes `fighter` out of the list, telling nobody, and hands it back (null when it is not
    // listed): dropping what is returned deletes it. Its world pointer is left as it was, for
    // the caller to add it to a world again or to delete it. Not from within the world's calls:
    // a walk under way would skip a fighter.
    std::unique_ptr<Ragdoll> RemoveRagdoll(Ragdoll* fighter);
    // The fighters in the order they update and draw.
    OwnedView<Ragdoll> Ragdolls() const { return OwnedView<Ragdoll>(ragdolls); }
    // Appends `plugin`, owned by the world while it is listed, and gives it this world.
    // Returns it (null for null) for the installer to keep as a borrowed pointer.
    template <typename T>
    T* AddPlugin(std::unique_ptr<T> plugin)
    {
        T* kept = plugin.get();
        Install(std::move(plugin), false);
        return kept;
    }
    // Puts `plugin` first in the list, so that it hears and draws before every other plug-in,
    // and gives it this world; returned as by AddPlugin.
    template <typename T>
    T* InsertPluginFront(std::unique_ptr<T> plugin)
    {
        T* kept = plugin.get();
        Install(std::move(plugin), true);
        return kept;
    }
    // Takes `plugin` out of the list and hands it back (null when it is not listed): dropping
    // what is returned deletes it. Meant for a mode's start and end: done from inside a plug-in
    // call, the plug-ins that shift may be skipped or called twice by the walk under way, and
    // a plug-in that takes itself out keeps what it gets until its call has returned.
    std::unique_ptr<RDWorldPlugin> RemovePlugin(RDWorldPlugin* plugin);
    // The plug-ins in the order they hear and draw.
    OwnedView<RDWorldPlugin> Plugins() const { return OwnedView<RDWorldPlugin>(plugins); }
    // Appends a loose item (owned from now on) and makes this world its delegate. Returns it
    // (null for null) for the caller to keep as a borrowed pointer.
    RDItem* AddItem(std::unique_ptr<RDItem> item);
    // The items not held in a hand, in the order they update and draw.
    OwnedView<RDItem> Items() const { return OwnedView<RDItem>(items); }

    // The touch record the fighters' controls read from the next update on (not owned; null:
    // no touches). The running mode hands the frame's record over before the world's step.
    void SetTouches(GameInput* record) { touches = record; }
    // One game tick: removes the expired dead, then updates fighters (each control handed the
    // world's touches first), plug-ins and items, then deletes the items no longer alive.
    void Update(GameContext* context);
    // Fighters, then items, then plug-ins.
    void Draw(GameGraphic* graphic);

    // RagdollDelegate
    Ragdoll* GetTargetRagdoll(Ragdoll* seeker) override;
    std::vector<Ragdoll*> GetTargetRagdolls(Ragdoll* seeker) override;
    std::vector<RDItem*> GetUsableItems() override;
    void CollectTargetRagdolls(Ragdoll* seeker, std::vector<Ragdoll*>& into) override;
    void CollectUsableItems(std::vector<RDItem*>& into) override;
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override;
    void RagdollBeBlocked(Ragdoll* defender, Ragdoll* attacker, b2Vec2 const& point) override;
    RDItem* GetHittestItem(b2Vec2 const& lower, b2Vec2 const& upper) override;
    std::vector<RDItem*> GetItemList() override;
    std::vector<Ragdoll*> GetRagdollList() override;
    void AddWorldDelegateForItem(RDItem* item) override;
    bool CanTakeItem(RDItem* item, b2Vec2 const& lower, b2Vec2 const& upper) override;
    [[nodiscard]] std::unique_ptr<RDItem> TakeItemOutWorld(RDItem* item) override;
    void ReturnItemToWorld(std::unique_ptr<RDItem> item) override;

private:
    void Install(std::unique_ptr<RDWorldPlugin> plugin, bool first);
    Ragdoll* Enlist(std::unique_ptr<Ragdoll> fighter, bool first);
    bool IsTarget(Ragdoll* seeker, Ragdoll* other) const;
    void RemoveExpired();
    int hitDepth = 0;
    GameInput* touches = nullptr;
    std::vector<std::unique_ptr<Ragdoll>> ragdolls;
    std::vector<std::unique_ptr<RDWorldPlugin>> plugins;
    std::vector<std::unique_ptr<RDItem>> items;
};
