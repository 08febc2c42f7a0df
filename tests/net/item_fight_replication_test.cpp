// A host fight with guns and magic replicated to a joiner over the in-memory network: every
// item and every bullet the host shows comes to the joiner and goes again, and each shot,
// cast and burst is heard there once.

#include "ItemLanModes.h"
#include "LanRig.h"
#include "ReplicaRecords.h"
#include "tests/fighters/ragdoll_scene.h"

#include "app/data/GameSoundManager.h"
#include "app/ui/GameActionManager.h"
#include "fighters/body/SoundText.h"
#include "items/guns/RDItemBulletBase.h"
#include "items/guns/RDItemGun.h"
#include "items/guns/RDItemModernGun.h"
#include "items/guns/RDItemSniper.h"
#include "items/magic/KiBall.h"
#include "items/magic/RDItemAir.h"
#include "items/magic/RDItemFire.h"
#include "items/magic/RDItemIce.h"
#include "items/magic/RDItemKiBall.h"
#include "items/magic/RDItemLazer.h"
#include "items/magic/RDItemLightning.h"
#include "net/replication/NetClient.h"
#include "net/replication/NetServer.h"
#include "net/objects/NetItem.h"
#include "net/objects/NetItemManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

bool IsBullet(int type)
{
    return type == ITEM_GUN_BULLET || type == ITEM_MODERN_GUN_BULLET || type == ITEM_SNIPER_BULLET;
}

// The host mode, logging when each replica came and went.
class HostMode : public item_lan::ItemHost {
public:
    int const* frame = nullptr;
    std::map<int, int> added;  // object id -> item type
    std::map<int, int> addedAt;
    std::map<int, int> droppedAt;

private:
    void Added(NetItem const& replica) override
    {
        added[replica.objectId] = replica.itemType;
        addedAt[replica.objectId] = *frame;
    }
    void Dropped(NetItem const& replica) override { droppedAt[replica.objectId] = *frame; }
};

class Words : public SoundText {
public:
    void AddSoundText(SoundTextEnum kind, b2Vec2 const&) override { ++shown[kind]; }
    std::map<int, int> shown;
};

// The joiner mode, logging when each replica came and went; the replicas' words go to `words`.
class JoinerMode : public item_lan::ItemJoiner {
public:
    Words* words = nullptr;
    int const* frame = nullptr;
    std::map<int, int> made;  // object id -> item type
    std::map<int, int> madeAt;
    std::map<int, int> goneAt;

private:
    void Fit(NetItem& replica) override { replica.soundText = words; }
    void Made(NetData const& record) override
    {
        made[record.ints[0]] = record.ints[2];
        madeAt[record.ints[0]] = *frame;
    }
    void Gone(NetObject const& replica) override { goneAt[replica.objectId] = *frame; }
};

class ItemFightReplication : public ragdoll_test::RagdollScene,
                             protected replica_records::Records,
                             protected lanrig::HostAndJoiner {
protected:
    void Step()
    {
        physics->Update();
        GameActionManager::Process();
        world->Update(context);
        context->input->ResetInput();
    }
};

TEST_F(ItemFightReplication, GunsAndMagicComeAndGoOnTheJoinerAsOnTheHost)
{
    int frame = 0;
    HostMode hostMode;
    NetItemManager hostItems(&hostMode);
    auto server = std::make_unique<NetServer>(&hostMode, hostMachine);
    hostMode.server = server.get();
    hostMode.items = &hostItems;
    hostMode.world = world;
    hostMode.frame = &frame;
    ASSERT_TRUE(server->server->Start());

    Words words;
    JoinerMode joinerMode;
    joinerMode.words = &words;
    joinerMode.frame = &frame;
    auto joiner = std::make_unique<NetClient>(&joinerMode, joinerMachine);
    ASSERT_TRUE(lanrig::JoinHost(*server, *joiner));

    Ragdoll* fighters[2] = {AddFighter(-9.0f, -1), AddFighter(9.0f, -2)};
    // What each fighter takes next into its right hand, in turn.
    std::vector<std::function<RDItemCommon*()>> roster = {
        [&] { return new RDItemGun(physics, b2Vec2(0.0f, 1.0f)); },
        [&] { return new RDItemAir(physics, b2Vec2(0.0f, 1.0f)); },
        [&] { return new RDItemSniper(physics, b2Vec2(0.0f, 1.0f)); },
        [&] { return new RDItemFire(physics, b2Vec2(0.0f, 1.0f)); },
        [&] { return new RDItemModernGun(physics, b2Vec2(0.0f, 1.0f)); },
        [&] { return new RDItemLightning(physics, b2Vec2(0.0f, 1.0f)); },
        [&] { return new RDItemLazer(physics, b2Vec2(0.0f, 1.0f)); },
        [&] { return new RDItemKiBall(physics, b2Vec2(0.0f, 1.0f)); },
        [&] { return new RDItemIce(physics, b2Vec2(0.0f, 1.0f)); },
    };
    size_t handedOut = 0;

    // The host's own log: shots by gun type, casts and bursts by item type.
    std::map<int, int> shots, casts, bursts;
    // By item id: a freed item's memory may come back as the next one.
    std::map<int, int> usesSeen;
    std::set<int> castSeen, burstSeen;
    auto tally = [&](RDItem* item) {
        auto* common = dynamic_cast<RDItemCommon*>(item);
        if (common == nullptr)
            return;
        int const type = common->itemType;
        if (type == ITEM_GUN || type == ITEM_MODERN_GUN || type == ITEM_SNIPER) {
            int& seen = usesSeen.emplace(common->itemId, common->usesLeft).first->second;
            shots[type] += seen - common->usesLeft;
            seen = common->usesLeft;
        }
        auto* magic = dynamic_cast<RDItemMagic*>(common);
        if (magic != nullptr && magic->cast && castSeen.insert(common->itemId).second)
            ++casts[type];
        bool burst = false;
        if (auto* fire = dynamic_cast<RDItemFire*>(common))
            burst = fire->burst;
        if (auto* ice = dynamic_cast<RDItemIce*>(common))
            burst = ice->burst;
        if (auto* ki = dynamic_cast<RDItemKiBall*>(common))
            burst = ki->ball != nullptr && ki->ball->exploding;
        if (burst && burstSeen.insert(common->itemId).second)
            ++bursts[type];
    };

    bool settled = false;
    for (frame = 0; frame < 1500 && !settled; ++frame) {
        for (int i = 0; i < 2; ++i) {
            Ragdoll* fighter = fighters[i];
            if (fighter->RightItem() == nullptr && handedOut < roster.size() && frame % 30 == 10 + 5 * i) {
                GameSoundManager* const sounds = context->soundManager;
                context->soundManager = nullptr;
                RDItemCommon* item = roster[handedOut++]();
                context->soundManager = sounds;
                item->usesLeft = 2;
                fighter->TakeItem(std::unique_ptr<RDItem>(item), BODY_RIGHT_HAND_BLOCK);
            }
            if (frame % 30 == 25 + 2 * i && fighter->RightItem() != nullptr) {
                fighter->bone->SetEnergy(fighter->bone->MaxEnergy());
                fighter->AttackControl(ATTACK_RIGHT_HAND, fighters[1 - i]->bone->Hip()->GetPosition(), 1.0f, false);
            }
        }
        // Only the joiner is heard in this process: the host's items find no sound manager,
        // and those made now keep none.
        GameSoundManager* const sounds = context->soundManager;
        context->soundManager = nullptr;
        Step();
        for (RDItem* item : NetItemManager::CollectItems(world))
            tally(item);
        hostItems.Update(world);
        server->Update(1.0f);
        context->soundManager = sounds;
        // What the host sent this frame has arrived before the joiner's frame reads it.
        ASSERT_TRUE(lanrig::Delivered(network)) << "frame " << frame;
        joiner->ListenData(1.0f);
        for (NetItem* replica : joinerMode.items.items) {
            replica->Update();
            replica->Draw(context->graphic);
        }
        settled = handedOut == roster.size() && hostItems.items.empty() && joinerMode.items.items.empty() &&
                  fighters[0]->RightItem() == nullptr && fighters[1]->RightItem() == nullptr;
    }
    ASSERT_TRUE(settled) << "frame " << frame << ": host " << hostItems.items.size() << " replicas, joiner "
                         << joinerMode.items.items.size();
    EXPECT_TRUE(joiner->replicas.empty()) << "no replica stuck on the joiner";

    // The host fight must have used every kind for the comparison to mean anything.
    for (int type : {ITEM_GUN, ITEM_MODERN_GUN, ITEM_SNIPER})
        EXPECT_GE(shots[type], 1) << "gun " << type;
    for (int type : {ITEM_AIR, ITEM_FIRE, ITEM_LIGHTNING, ITEM_LAZER, ITEM_KI_BALL, ITEM_ICE})
        EXPECT_EQ(casts[type], 1) << "magic " << type;
    int bullets = 0;
    for (auto const& [id, type] : hostMode.added)
        bullets += IsBullet(type) ? 1 : 0;
    EXPECT_EQ(bullets, shots[ITEM_GUN] + shots[ITEM_MODERN_GUN] + shots[ITEM_SNIPER]);

    // Nothing missing: every item the host listed came to the joiner as its own type, and
    // went again within the playback delay of its host item going.
    EXPECT_EQ(joinerMode.made, hostMode.added);
    for (auto const& [id, type] : hostMode.added) {
        SCOPED_TRACE("object " + std::to_string(id) + " type " + std::to_string(type));
        ASSERT_EQ(hostMode.droppedAt.count(id), 1u);
        ASSERT_EQ(joinerMode.goneAt.count(id), 1u);
        EXPECT_LE(joinerMode.madeAt[id] - hostMode.addedAt[id], 30);
        EXPECT_GE(joinerMode.goneAt[id], hostMode.droppedAt[id]);
        EXPECT_LE(joinerMode.goneAt[id] - hostMode.droppedAt[id], 30);
    }

    // Each shot, cast and burst of the host was heard once on the joiner.
    EXPECT_EQ(Played("gun_shot"), shots[ITEM_GUN] + shots[ITEM_MODERN_GUN]);
    EXPECT_EQ(Played("sniper_shot"), shots[ITEM_SNIPER]);
    EXPECT_EQ(Played("throw_air"), 1);
    EXPECT_EQ(Played("throw_fire"), 1);
    EXPECT_EQ(Played("throw_lightning"), 1);
    EXPECT_EQ(Played("throw_laser"), 1);
    EXPECT_EQ(Played("ki_shot"), 1);
    EXPECT_EQ(Played("ice_shot"), 1);
    EXPECT_EQ(Played("explosion"), bursts[ITEM_FIRE]);
    EXPECT_EQ(Played("blast"), bursts[ITEM_KI_BALL]);
    EXPECT_EQ(Played("frozen"), bursts[ITEM_ICE]);
    EXPECT_EQ(words.shown[SOUND_TEXT_LIGHTNING], 1);
    EXPECT_EQ(words.shown[SOUND_TEXT_LASER], 1);

    joiner.reset();
    server.reset();
    EXPECT_TRUE(lanrig::DrainSafeDelete());
}

}  // namespace
