#pragma once

// The item parts of a host mode and a joiner mode, for the fights the tests replicate over an
// in-memory network; each test logs what it needs through the hooks.

#include "net/replication/NetClient.h"
#include "net/replication/NetData.h"
#include "net/replication/NetServer.h"
#include "net/objects/NetItem.h"
#include "net/objects/NetItemManager.h"

class RagdollWorld;

namespace item_lan {

// A host mode's item part: every replica its registry makes is listed with the server until
// the registry drops it; the registry confirms the world's items before each snapshot.
class ItemHost : public NetServerDelegate, public NetItemManagerDelegate {
public:
    void WelcomeNewPlayer(int) override {}
    void GoodbyePlayer(int) override {}
    void ActionFromPlayer(int, char*) override {}
    void WillSendSnapshot() override { items->ConfirmSources(world); }
    void DidAddNetItem(NetItem* replica) override
    {
        server->AddObject(replica);
        Added(*replica);
    }
    void DidRevemoNetItem(NetItem* replica) override
    {
        server->RemoveObject(replica);
        Dropped(*replica);
    }
    NetServer* server = nullptr;
    NetItemManager* items = nullptr;
    RagdollWorld* world = nullptr;

protected:
    virtual void Added(NetItem const&) {}
    virtual void Dropped(NetItem const&) {}
};

// A joiner mode's item part: a replica for each new item record of a type that has one,
// fitted by Fit before its first record is applied, freed when the host's markers no longer
// list it.
class ItemJoiner : public NetClientDelegate {
public:
    NetObject* CreateNetObject(NetData const& record) override
    {
        if (record.ints.size() < 3 || record.ints[1] != NetObjectItem)
            return nullptr;
        NetItem* replica = items.CreateNetItem(static_cast<RDItemTypeEnum>(record.ints[2]));
        if (replica == nullptr)
            return nullptr;
        Fit(*replica);
        replica->ApplyNetData(record);
        items.items.push_back(replica);
        Made(record);
        return replica;
    }
    void DestroyNetObject(NetObject* replica) override
    {
        Gone(*replica);
        items.RemoveItem(NetItem::FromObject(replica));
    }
    NetItemManager items;

protected:
    virtual void Fit(NetItem&) {}
    virtual void Made(NetData const&) {}
    virtual void Gone(NetObject const&) {}
};

}  // namespace item_lan
