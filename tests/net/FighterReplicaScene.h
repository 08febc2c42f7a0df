#pragma once

// A host battle and a joiner's battle side by side in one process: the host's fighters are
// real, the joiner's are replicas in a physics world of their own that is never stepped (as
// a joiner's fighters are placed only by the records). The joiner's world tells a log every
// hit and block it replays.

#include "ReplicaRecords.h"
#include "tests/fighters/ragdoll_scene.h"

#include "fighters/body/SoundText.h"
#include "net/objects/NetItem.h"
#include "net/objects/NetItemManager.h"
#include "net/objects/NetRagdoll.h"

#include <map>
#include <string>
#include <vector>

namespace fighter_replica {

// A replica class for swords only, to name an item as a hit's source.
class SwordReplica : public NetItem {
public:
    SwordReplica() : NetItem(ITEM_SWORD) {}
    void ApplyNetData(NetData const&) override {}
    void SyncDisplay(NetData const&, float) override {}
    std::string GetNetData() override { return PackRecord(""); }
};

class SwordRegistry : public NetItemManager {
public:
    using NetItemManager::NetItemManager;

protected:
    NetItem* MakeReplica(RDItemTypeEnum type) override { return type == ITEM_SWORD ? new SwordReplica() : nullptr; }
};

// What the joiner's world hears: hits through its owner, blocks through a plug-in.
struct Heard {
    struct Hit {
        Ragdoll* victim;
        b2Body* part;
        float damage;
        b2Vec2 point;
        int type;
        void* source;
    };
    struct Block {
        Ragdoll* defender;
        Ragdoll* attacker;
        b2Vec2 point;
    };
    std::vector<Hit> hits;
    std::vector<Block> blocks;
};

class HitOwner : public RDWorldDelegate {
public:
    explicit HitOwner(Heard& heard) : heard(heard) {}
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override
    {
        heard.hits.push_back({victim, part, damage, point, type, source});
    }
    void GoodbyeRagdoll(Ragdoll*) override {}
    Heard& heard;
};

class BlockPlugin : public RDWorldPlugin {
public:
    explicit BlockPlugin(Heard& heard) : heard(heard) {}
    void RagdollBeBlocked(Ragdoll* defender, Ragdoll* attacker, b2Vec2 const& point) override
    {
        heard.blocks.push_back({defender, attacker, point});
    }
    Heard& heard;
};

// The sound words shown, by kind.
using replica_records::Words;

// The joiner's objects by id, as its NetClient finds them.
class Objects : public NetObjectDelegate {
public:
    NetObject* FindNetObject(int id) override
    {
        auto const found = byId.find(id);
        return found != byId.end() ? found->second : nullptr;
    }
    std::map<int, NetObject*> byId;
};

class FighterReplicaScene : public ragdoll_test::RagdollScene, protected replica_records::Records {
protected:
    FighterReplicaScene() : joinerOwner(heard) { joinerWorld->AddPlugin(std::make_unique<BlockPlugin>(heard)); }
    ~FighterReplicaScene() override
    {
        delete joinerWorld;
        delete joinerPhysics;
    }

    static NetRagdoll* MakeFighter(PhysicWorld* physicWorld, RagdollWorld* into, float x, int group,
                                   NetItemManager* registry, float y = 4.5f)
    {
        auto bone = std::make_unique<RDBone>();
        bone->CreateRagdollBone(physicWorld, b2Vec2(x, y), 2.0f, group, RDBoneDef());
        bone->ResetHealth(900.0f);
        bone->ResetEnergy(30.0f);
        bone->ResetMana(1000.0f);
        auto* fighter = new NetRagdoll(registry);
        fighter->SetBone(std::move(bone));
        fighter->SetSkin(std::make_unique<RDSkin>());
        fighter->type = 1;
        into->AddRagdoll(std::unique_ptr<Ragdoll>(fighter));
        return fighter;
    }

    NetRagdoll* HostFighter(float x, int group, float y = 4.5f)
    {
        return MakeFighter(physics, world, x, group, &hostItems, y);
    }
    // A joiner replica, placed elsewhere so that applying a record visibly moves it.
    NetRagdoll* JoinerFighter(int id)
    {
        NetRagdoll* replica = MakeFighter(joinerPhysics, joinerWorld, 40.0f, -5, &joinerItems);
        replica->objectId = id;
        replica->delegate = &objects;
        replica->soundText = &words;
        objects.byId[id] = replica;
        return replica;
    }

    static void ExpectSamePose(NetRagdoll* host, NetRagdoll* replica, float tolerance, char const* what)
    {
        std::vector<b2Body*> const a = host->GetSyscBodies();
        std::vector<b2Body*> const b = replica->GetSyscBodies();
        ASSERT_EQ(a.size(), 15u);
        ASSERT_EQ(b.size(), 15u);
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i]->GetPosition().x, b[i]->GetPosition().x, tolerance) << what << " body " << i;
            EXPECT_NEAR(a[i]->GetPosition().y, b[i]->GetPosition().y, tolerance) << what << " body " << i;
            EXPECT_NEAR(a[i]->GetAngle(), b[i]->GetAngle(), tolerance) << what << " body " << i;
        }
    }

    Heard heard;
    HitOwner joinerOwner;
    PhysicWorld* joinerPhysics = new PhysicWorld();
    RagdollWorld* joinerWorld = new RagdollWorld(&joinerOwner);
    SwordRegistry hostItems;
    SwordRegistry joinerItems;
    Objects objects;
    Words words;
};

}  // namespace fighter_replica
