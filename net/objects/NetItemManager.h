#pragma once

#include "fighters/held/RDItemTypeEnum.h"

#include <vector>

class NetItem;
class RagdollWorld;
class RDItem;

// The host mode, told of every replica the registry makes or drops.
class NetItemManagerDelegate {
public:
    virtual ~NetItemManagerDelegate() = default;
    // The replica is about to be freed: take it out of the server's objects now, so that no
    // later snapshot asks it for a record.
    virtual void DidRevemoNetItem(NetItem* replica) = 0;
    // The replica was just appended: give it the server's next object id and list it.
    virtual void DidAddNetItem(NetItem* replica) = 0;
};

// The replicas of a battle's items, on both sides. The host's registry follows the world:
// every loose item, every item in a hand and the food being eaten has one replica, matched
// by item id, and the host mode hears of each that comes or goes. A joiner's registry makes
// a replica for each new item record and frees it when the host drops the object.
class NetItemManager {
public:
    // delegate is not owned: the host mode, null on joiners.
    explicit NetItemManager(NetItemManagerDelegate* delegate = nullptr);
    // Frees every replica, the last first, without telling the delegate.
    virtual ~NetItemManager();
    NetItemManager(NetItemManager const&) = delete;
    NetItemManager& operator=(NetItemManager const&) = delete;

    // Host, once a frame before the server's update: drops the replicas whose items are gone
    // (told first), then makes one for each new item whose type has a replica class.
    void Update(RagdollWorld* world);
    // Host, right before a snapshot is taken: forgets the world item of every replica whose
    // item the world no longer holds, so that no record reads a freed item. Such a replica
    // sends its last values until the next Update drops it.
    void ConfirmSources(RagdollWorld* world);
    // A new replica of the class for that type, in no list yet; null for a type without
    // one. Takes exactly one item id either way of a made replica.
    NetItem* CreateNetItem(RDItemTypeEnum type);
    // Joiner: frees the replica and unlists it; nothing for a pointer not listed.
    void RemoveItem(NetItem* replica);
    // Host: the replica that mirrors the world item, matched by item id (the pointer a
    // replica keeps may be stale), or null.
    NetItem* FindReplicaOf(RDItem const* item) const;

    // Every item of a battle in registry order: the loose ones, each fighter's hands 12 then
    // 13, then what the last food plug-in's eaters hold. An item may come more than once.
    static std::vector<RDItem*> CollectItems(RagdollWorld* world);

    NetItemManagerDelegate* delegate;  // not owned
    // The registered replicas in registration order; owned.
    std::vector<NetItem*> items;

protected:
    // The replica class for an item type, or null when it has none. Each family of replicas
    // adds its types here.
    virtual NetItem* MakeReplica(RDItemTypeEnum type);
};
