// The host's snapshot of a LAN battle: 8 fighters (the player and 7 armed bots) and 50 items,
// in the walled arena, recorded from the live world every 30th of a second. Timed per snapshot:
// encode (every object's record, chunking, framing and packing, and the hand-over to the
// in-memory network that a joiner's datagrams take) and decode (the joiner's unpacking of those
// datagrams and the applying of every record to a replica that reads every number). Next to it,
// the full game tick of the same battle (physics step and world update). Records are written
// in the fighter and item layouts the joiners read: a fighter has 12 ints, an address, 19 info
// fields and 45 pose numbers; an item its header [id, 2, type] and 8 numbers.
//
// Counters: microseconds per snapshot and per tick, the snapshot as a share of a tick, packed
// bytes per snapshot and per second to one joiner at 30 snapshots a second (payload, and with
// the 28 bytes of IP and UDP header of each datagram).
#include "app/ui/GameInput.h"
#include "app/ui/GameUtility.h"
#include "app/ui/SafeDelete.h"
#include "bench/ArenaBattle.h"
#include "bench/BenchMain.h"
#include "fighters/held/RDItem.h"
#include "net/NetClient.h"
#include "net/NetNumber.h"
#include "net/NetServer.h"
#include "net/UDPBuffer.h"
#include "net/UDPDataQueue.h"
#include "platform/net/MemoryNetwork.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void AppendInts(std::string& out, std::initializer_list<int32_t> ints)
{
    bool first = true;
    for (int32_t value : ints) {
        if (!first)
            out += ',';
        NetNumber::AppendInt(out, value);
        first = false;
    }
}

void AppendFloats(std::string& out, std::initializer_list<float> values)
{
    for (float value : values) {
        if (out.back() != '*' && out.back() != '_')
            out += ',';
        NetNumber::AppendFloat(out, value);
    }
}

class FighterRecord : public NetObject {
public:
    explicit FighterRecord(Ragdoll* fighter) : fighter_(fighter) { kind = NetObjectFighter; }
    void ApplyNetData(NetData const&) override {}
    void SyncDisplay(NetData const&, float) override {}
    std::string GetNetData() override
    {
        RDBone* bone = fighter_->bone;
        std::string out;
        out.reserve(512);
        AppendInts(out, {objectId, NetObjectFighter, -1, 2, 10, 3, 4, 5, 6, 1, 0, 0});
        out += "*192,168,77,1_";
        AppendFloats(out, {bone->health, bone->maxHealth, bone->energy, bone->maxEnergy, bone->mana, bone->maxMana,
                           bone->strength, bone->hitStun, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                           0.0f, 1.0f});
        out += '_';
        for (b2Body* body : bone->bodies)
            AppendFloats(out, {body->GetPosition().x, body->GetPosition().y, body->GetAngle()});
        out += '_';
        return out;
    }

private:
    Ragdoll* fighter_;
};

class ItemRecord : public NetObject {
public:
    explicit ItemRecord(RDItem* item) : item_(item) { kind = NetObjectItem; }
    RDItem* Item() const { return item_; }
    void ApplyNetData(NetData const&) override {}
    void SyncDisplay(NetData const&, float) override {}
    std::string GetNetData() override
    {
        std::string out;
        out.reserve(96);
        AppendInts(out, {objectId, NetObjectItem, item_->itemType});
        out += '*';
        b2Body* body = item_->GetBody();
        b2Vec2 const at = body != nullptr ? body->GetPosition() : item_->GetPosition();
        b2Vec2 const v = body != nullptr ? body->GetLinearVelocity() : b2Vec2_zero;
        AppendFloats(out, {at.x, at.y, body != nullptr ? body->GetAngle() : 0.0f, v.x, v.y, 0.0f, 1.0f, 0.0f});
        return out;
    }

private:
    RDItem* item_;
};

// A joiner's replica that reads every number of its record, as the real ones do.
class ReadingReplica : public NetObject {
public:
    void ApplyNetData(NetData const& record) override
    {
        for (char* part : GameUtility::SplitString(record.text, '_', -1)) {
            for (char* field : GameUtility::SplitString(part, ',', -1)) {
                float value = 0.0f;
                if (NetNumber::ParseFloat(field, value))
                    sum += value;
            }
        }
    }
    void SyncDisplay(NetData const&, float) override {}
    std::string GetNetData() override { return ""; }
    float sum = 0.0f;
};

class Joiner : public NetClientDelegate {
public:
    NetObject* CreateNetObject(NetData const& record) override
    {
        replicas.push_back(std::make_unique<ReadingReplica>());
        replicas.back()->objectId = record.ints[0];
        replicas.back()->kind = record.ints[1];
        return replicas.back().get();
    }
    std::vector<std::unique_ptr<ReadingReplica>> replicas;
};

class HostMode : public NetServerDelegate {
public:
    void WelcomeNewPlayer(int) override {}
    void GoodbyePlayer(int) override {}
    void ActionFromPlayer(int, char*) override {}
};

struct LanBattle : bench::ArenaBattle {
    // Freed before the battle's world: they keep its fighters' and items' pointers.
    std::vector<std::unique_ptr<NetObject>> records;

    LanBattle()
    {
        std::srand(7);
        AddPlayer();

        RDItemTypeEnum const kArms[] = {ITEM_SWORD, ITEM_CLAW, ITEM_KATANA, ITEM_AXE, ITEM_HAMMER, ITEM_SPEAR, ITEM_SABRE};
        BotFactory bots;
        std::vector<BotDef> recipes;
        for (std::vector<BotDef> const& wave : bots.GenerateWaveBots(9)) {
            for (BotDef const& recipe : wave) {
                if (recipes.size() < 7)
                    recipes.push_back(recipe);
            }
        }
        while (recipes.size() < 7)
            recipes.push_back(recipes.front());
        BotFactory::SetBotLevel(recipes, 10);
        for (size_t i = 0; i < recipes.size(); ++i) {
            BotDef& recipe = recipes[i];
            recipe.armed = true;
            recipe.leftHandItem = kArms[i % std::size(kArms)];
            recipe.rightHandItem = ITEM_NONE;
            AddBot(recipe, (i % 2 == 0 ? -1.0f : 1.0f) * (10.0f + 6.0f * static_cast<float>(i / 2)));
        }
        // Items lying about until there are 50 with those the bots hold; only kinds that last
        // (no bomb goes off, no rock shatters), since the records keep their items' pointers.
        RDItemTypeEnum const kLying[] = {ITEM_SWORD, ITEM_SABRE, ITEM_HAMMER, ITEM_AXE, ITEM_SPEAR, ITEM_KATANA};
        std::vector<RDItem*> items = LiveItems();
        for (size_t i = 0; items.size() < 50; ++i) {
            RDItem* item = factory->CreateRDItem(kLying[i % std::size(kLying)],
                                                 b2Vec2(-75.0f + 3.0f * static_cast<float>(i), 1.0f));
            item->groundLife = 1e9f;  // lies for the whole run
            world->AddItem(item);
            items.push_back(item);
        }
        for (Ragdoll* fighter : world->GetRagdollList())
            records.push_back(std::make_unique<FighterRecord>(fighter));
        for (RDItem* item : items)
            records.push_back(std::make_unique<ItemRecord>(item));
    }

    void Tick()
    {
        physics->Update();
        world->Update(context);
        context->input->ResetInput();
    }

    // The items in the world or in a hand now.
    std::vector<RDItem*> LiveItems()
    {
        std::vector<RDItem*> live = world->GetItemList();
        for (Ragdoll* fighter : world->GetRagdollList()) {
            for (RDItem* held : {fighter->GetUsingItem(BODY_LEFT_HAND_BLOCK), fighter->GetUsingItem(BODY_RIGHT_HAND_BLOCK)}) {
                if (held != nullptr && std::find(live.begin(), live.end(), held) == live.end())
                    live.push_back(held);
            }
        }
        return live;
    }

    // As the host's item registry does: records of items that went are taken out, items that
    // came get one while fewer than 50 are listed (the fighters' skills make passing items of
    // their own, which would change the measure). Not timed.
    void FollowItems(NetServer& server)
    {
        std::vector<RDItem*> live = LiveItems();
        for (size_t i = records.size(); i-- > 0;) {
            auto* item = dynamic_cast<ItemRecord*>(records[i].get());
            if (item == nullptr)
                continue;
            auto const found = std::find(live.begin(), live.end(), item->Item());
            if (found != live.end()) {
                live.erase(found);
                continue;
            }
            server.RemoveObject(item);
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
        }
        size_t itemRecords = records.size() - world->GetRagdollList().size();
        for (RDItem* item : live) {
            if (itemRecords >= 50)
                break;
            ++itemRecords;
            records.push_back(std::make_unique<ItemRecord>(item));
            server.AddObject(records.back().get());
        }
    }
};

void BM_Snapshot(benchmark::State& state)
{
    LanBattle battle;
    for (int i = 0; i < bench::Sized(120, 10); ++i)
        battle.Tick();

    // A host and one joiner machine; the joiner's connection is adopted so that SyncData
    // sends, and the network hands each datagram to us instead of delivering it.
    MemoryNetwork network;
    MemoryHost hostMachine(network, "192.168.77.1");
    MemoryHost joinerMachine(network, "192.168.77.2");
    HostMode mode;
    auto server = std::make_unique<NetServer>(&mode, hostMachine);
    Joiner joinerMode;
    auto joiner = std::make_unique<NetClient>(&joinerMode, joinerMachine);
    if (!server->server->Start() || !joiner->client->Connect("192.168.77.1")) {
        bench::Fail(state, "the in-memory network did not start");
        return;
    }
    for (int i = 0; i < 400 && server->server->Connections().empty(); ++i) {
        server->server->WelcomeNewClients();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (server->server->Connections().empty()) {
        bench::Fail(state, "the joiner was not adopted");
        return;
    }
    for (auto& record : battle.records)
        server->AddObject(record.get());
    std::vector<std::string> datagrams;
    network.datagramHook = [&](NetAddress const&, NetAddress const&, std::string& bytes) {
        datagrams.push_back(bytes);
        return false;
    };

    Clock::duration encodeTime{}, decodeTime{}, tickTime{};
    size_t bytes = 0, count = 0;
    UDPBuffer receiver;
    UDPDataQueue queue;
    for (auto _ : state) {
        auto const t0 = Clock::now();
        battle.Tick();
        auto const t1 = Clock::now();
        datagrams.clear();
        battle.FollowItems(*server);
        auto const t1b = Clock::now();
        server->SyncData();
        auto const t2 = Clock::now();
        for (std::string const& datagram : datagrams) {
            receiver.ResetFrame();
            receiver.QueueData(queue, datagram.data(), datagram.size());
        }
        for (auto& record : queue.pops(-1)) {
            if (record->ints[0] == 0)
                joiner->SyncData(record->text.c_str());
            else
                joiner->ClearInactiveObject(record->text.c_str());
        }
        auto const t3 = Clock::now();
        tickTime += t1 - t0;
        encodeTime += t2 - t1b;
        decodeTime += t3 - t2;
        for (std::string const& datagram : datagrams)
            bytes += datagram.size();
        count += datagrams.size();
    }
    network.datagramHook = nullptr;

    double const n = static_cast<double>(state.iterations());
    auto us = [n](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / n; };
    state.counters["encode_us"] = us(encodeTime);
    state.counters["decode_us"] = us(decodeTime);
    state.counters["tick_us"] = us(tickTime);
    state.counters["encode_share_of_tick"] = us(encodeTime) / us(tickTime);
    state.counters["decode_share_of_tick"] = us(decodeTime) / us(tickTime);
    state.counters["bytes_per_snapshot"] = static_cast<double>(bytes) / n;
    state.counters["datagrams_per_snapshot"] = static_cast<double>(count) / n;
    state.counters["KB_per_s_payload"] = static_cast<double>(bytes) / n * 30.0 / 1000.0;
    state.counters["KB_per_s_with_headers"] = (static_cast<double>(bytes) + 28.0 * count) / n * 30.0 / 1000.0;
    // Where the characters go, from one more snapshot's records (not timed).
    double fighterChars = 0.0, itemChars = 0.0;
    for (NetObject* object : server->objects)
        (object->kind == NetObjectFighter ? fighterChars : itemChars) += static_cast<double>(object->GetNetData().size());
    state.counters["chars_fighters"] = fighterChars;
    state.counters["chars_items"] = itemChars;
    state.counters["objects"] = static_cast<double>(server->objects.size());
    state.counters["replicas"] = static_cast<double>(joiner->replicas.size());

    joiner.reset();
    server.reset();
    for (int i = 0; i < 400 && !SAFE_DELETE->objects.empty(); ++i) {
        SAFE_DELETE->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
GAME_BENCH_REGISTER(RegisterSnapshot)
{
    benchmark::RegisterBenchmark("BM_Snapshot", BM_Snapshot)
        ->Iterations(bench::Sized(3000, 1))
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

GAME_BENCH_MAIN()
