// The host's snapshot of a LAN battle, as the LAN modes make and read it: 8 networked fighters
// (the player and 7 armed bots, each a `NetRagdoll`) and about 50 items, each with the item
// replica the host's registry makes for it, in the walled arena. Every tick the battle runs,
// the registry follows the world, and a snapshot goes out through two `NetServer`s over the
// in-memory network (so the kernel's sends are not in the figure): one with 7 joiners, one
// with 1, both listing the same objects, taking turns at going first (a fighter's hits go in
// the first record asked for after them). The joiners' datagrams are dropped on the way, but
// those of the first joiner of the server that went first, which a joiner's real replicas read:
// fighters built as a joiner mode builds them and the registry's item replicas, interpolated
// once towards the snapshot (`SyncDisplay`, as in the frame between two snapshots at 60 frames
// a second), then given it (`ApplyNetData`).
//
// Times are the main thread's CPU time (load on the machine then barely moves them), per
// snapshot: `encode_us` building, packing and sending to 7 joiners, `encode_1_us` to one,
// `encode_7_per_1` the two's ratio; `decode_us` the joiner's unpacking and applying,
// `interpolate_us` its one interpolation, `tick_us` the host's tick of the same battle. Bytes:
// packed bytes per snapshot to one joiner, and per second to one joiner at 30 snapshots a second
// (payload, and with the 28 bytes of IP and UDP header of each datagram).
#include "app/ui/GameInput.h"
#include "app/ui/SafeDelete.h"
#include "bench/ArenaBattle.h"
#include "bench/BenchMain.h"
#include "fighters/body/RDSkin.h"
#include "fighters/control/RDControlAI.h"
#include "fighters/held/RDItem.h"
#include "net/replication/NetClient.h"
#include "net/replication/NetServer.h"
#include "net/transport/UDPBuffer.h"
#include "net/transport/UDPDataQueue.h"
#include "net/modes/LanModeSupport.h"
#include "net/modes/versus/VersusFighters.h"
#include "net/objects/NetItem.h"
#include "net/objects/NetItemManager.h"
#include "net/objects/NetRagdoll.h"
#include "platform/net/MemoryNetwork.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kJoiners = 7;
constexpr size_t kItems = 50;

double ThreadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

class HostMode : public NetServerDelegate {
public:
    void WelcomeNewPlayer(int) override {}
    void GoodbyePlayer(int) override {}
    void ActionFromPlayer(int, char*) override {}
};

// The host: the battle of networked fighters, its item registry, and the servers that list
// every fighter and every item replica under the same ids.
struct HostBattle : bench::ArenaBattle, NetItemManagerDelegate {
    NetItemManager registry{this};
    std::vector<NetServer*> servers;  // not owned
    std::vector<NetRagdoll*> fighters;

    HostBattle()
    {
        std::srand(7);
        std::unique_ptr<NetRagdoll> built =
            versus::BuildPlayerFighter(physics, &registry, b2Vec2(0.0f, 4.5f), physics->NextGroup(), SkinInfo{});
        NetRagdoll* player = built.get();
        player->bone->ResetHealth(1e9f);
        player->bone->SetStrength(50.0f);
        auto made = std::make_unique<RDControlAI>(context);
        auto* driver = made.get();
        driver->UpdateAISpeed(90);
        bench::TuneArenaBot(driver);
        lan::InstallControl(player, std::move(made));
        world->AddRagdoll(std::move(built));
        fighters.push_back(player);

        // Bots of a wave fight's roster, armed with melee weapons, that nobody can knock out so
        // that the load stays the same.
        RDItemTypeEnum const kArms[] = {ITEM_SWORD, ITEM_CLAW, ITEM_KATANA, ITEM_AXE, ITEM_HAMMER, ITEM_SPEAR, ITEM_SABRE};
        BotFactory bots;
        std::vector<BotDef> recipes;
        for (std::vector<BotDef> const& wave : bots.GenerateWaveBots(9)) {
            for (BotDef const& recipe : wave) {
                if (recipes.size() < 7)
                    recipes.push_back(recipe);
            }
        }
        while (!recipes.empty() && recipes.size() < 7)
            recipes.push_back(recipes.front());
        BotFactory::SetBotLevel(recipes, 10);
        for (size_t i = 0; i < recipes.size(); ++i) {
            BotDef& recipe = recipes[i];
            recipe.armed = true;
            recipe.leftHandItem = kArms[i % std::size(kArms)];
            recipe.rightHandItem = ITEM_NONE;
            float const x = (i % 2 == 0 ? -1.0f : 1.0f) * (10.0f + 6.0f * static_cast<float>(i / 2));
            fighters.push_back(AddNetBot(recipe, b2Vec2(x, 2.25f * recipe.size)));
        }
        // Items lying about until the registry will hold 50 with those the bots took up in
        // their first tick; kinds that last (no bomb goes off, no rock shatters).
        Tick();
        RDItemTypeEnum const kLying[] = {ITEM_SWORD, ITEM_SABRE, ITEM_HAMMER, ITEM_AXE, ITEM_SPEAR, ITEM_KATANA};
        size_t items = NetItemManager::CollectItems(world).size();
        for (size_t i = 0; items < kItems; ++i, ++items) {
            std::unique_ptr<RDItem> item = factory->CreateRDItem(kLying[i % std::size(kLying)],
                                                                 b2Vec2(-75.0f + 3.0f * static_cast<float>(i), 1.0f));
            item->groundLife = 1e9f;  // lies for the whole run
            world->AddItem(std::move(item));
        }
    }

    // As the co-op host builds its bots: a networked fighter with the recipe's skin, strength,
    // abilities and weapons, driven by the AI, that nobody can knock out. In the world.
    NetRagdoll* AddNetBot(BotDef const& recipe, b2Vec2 at)
    {
        auto body = std::make_unique<RDBone>();
        body->CreateRagdollBone(physics, at, recipe.size, factory->enemyGroup, RDBoneDef());
        body->ResetHealth(1e9f);
        body->ResetEnergy(30.0f);
        body->ResetMana(1e9f);
        BoneTuning tuning = body->Tuning();
        tuning.hitStun = 30.0f;
        body->SetTuning(tuning);
        body->SetStrength(recipe.strength);
        auto* bot = new NetRagdoll(&registry);
        bot->SetBone(std::move(body));
        factory->ChangeSkin(bot->SetSkin(std::make_unique<RDSkin>()), recipe);
        bot->type = 2;
        auto made = std::make_unique<RDControlAI>(context);
        auto* control = made.get();
        bench::TuneArenaBot(control);
        lan::InstallControl(bot, std::move(made));
        factory->SetRagdollAbility(bot, recipe);
        world->AddRagdoll(std::unique_ptr<Ragdoll>(bot));
        return bot;
    }

    void DidRevemoNetItem(NetItem* replica) override
    {
        for (NetServer* server : servers)
            server->RemoveObject(replica);
    }
    void DidAddNetItem(NetItem* replica) override
    {
        for (NetServer* server : servers)
            server->AddObject(replica);
    }

    void ListFighters()
    {
        for (NetServer* server : servers) {
            for (NetRagdoll* fighter : fighters)
                server->AddObject(fighter);
        }
    }

    void Tick()
    {
        physics->Update();
        world->Update(context);
        context->input->ResetInput();
    }

    // What the host mode does before the server's update: the registry follows the world.
    void FollowItems()
    {
        registry.Update(world);
        registry.ConfirmSources(world);
    }
};

// A joiner's side: its fighters built as the joiner modes build them, placed only by records
// (their physics world is never stepped), and the item replicas of its registry.
class JoinerSide : public NetClientDelegate {
public:
    NetObject* CreateNetObject(NetData const& record) override
    {
        if (record.ints.size() >= NetRagdoll::kRecordInts && record.ints[1] == NetObjectFighter) {
            SkinInfo look;
            look.skinType = record.ints[5];
            look.bodyColor = record.ints[6];
            look.eyeColor = record.ints[7];
            look.faceColor = record.ints[8];
            look.clothes = record.ints[9];
            int const type = record.ints[3] == 1 ? 1 : 2;
            std::unique_ptr<NetRagdoll> built =
                versus::BuildReplicaFighter(&physics, &registry, physics.NextGroup(), type, b2Vec2(0.0f, 4.5f), look);
            NetRagdoll* replica = built.get();
            replica->ApplyNetData(record);
            fighters.push_back(replica);
            world.AddRagdoll(std::move(built));
            return replica;
        }
        if (record.ints.size() >= 3 && record.ints[1] == NetObjectItem) {
            NetItem* item = registry.CreateNetItem(static_cast<RDItemTypeEnum>(record.ints[2]));
            if (item == nullptr)
                return nullptr;
            item->ApplyNetData(record);
            registry.items.push_back(item);
            return item;
        }
        return nullptr;
    }

    void DestroyNetObject(NetObject* replica) override
    {
        if (NetItem* item = NetItem::FromObject(replica))
            registry.RemoveItem(item);
        // A fighter stays until the end: none leaves this battle.
    }

    // In this order: the replicas go first, the fighters with their world, then the bodies.
    PhysicWorld physics;
    RagdollWorld world{nullptr};
    NetItemManager registry;
    std::vector<NetRagdoll*> fighters;  // in creation order; the world owns them
};

// A server on a machine of its own with `joiners` joiners adopted, each on a machine of its own.
struct Room {
    Room(MemoryNetwork& network, HostMode& mode, int subnet, int joiners, NetClientDelegate* firstDelegate)
        : host(network, Address(subnet, 1).c_str())
    {
        server = std::make_unique<NetServer>(&mode, host);
        for (int i = 0; i < joiners; ++i) {
            machines.push_back(std::make_unique<MemoryHost>(network, Address(subnet, 2 + i).c_str()));
            clients.push_back(std::make_unique<NetClient>(i == 0 ? firstDelegate : &idle, *machines.back()));
        }
    }

    static std::string Address(int subnet, int host) { return "192.168." + std::to_string(subnet) + "." + std::to_string(host); }

    // Starts the server and connects the joiners one at a time (the listener's backlog is
    // short), each waited for (bounded) until it is adopted.
    bool Open()
    {
        if (!server->server->Start())
            return false;
        for (size_t k = 0; k < clients.size(); ++k) {
            if (!clients[k]->client->Connect(server->server->OwnAddress().c_str()))
                return false;
            for (int i = 0; i < 400 && server->server->Connections().size() <= k; ++i) {
                server->server->WelcomeNewClients();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            if (server->server->Connections().size() <= k)
                return false;
        }
        return true;
    }

    uint32_t FirstJoinerIp() const { return machines.front()->Address(); }

    MemoryHost host;
    NetClientDelegate idle;
    std::vector<std::unique_ptr<MemoryHost>> machines;
    std::unique_ptr<NetServer> server;
    std::vector<std::unique_ptr<NetClient>> clients;
};

// The largest gap between a host fighter's bodies and its joiner replica's.
float PoseGap(std::vector<NetRagdoll*> const& host, std::vector<NetRagdoll*> const& joiner)
{
    if (host.size() != joiner.size())
        return 1e9f;
    float gap = 0.0f;
    for (size_t i = 0; i < host.size(); ++i) {
        std::vector<b2Body*> const a = host[i]->GetSyscBodies();
        std::vector<b2Body*> const b = joiner[i]->GetSyscBodies();
        if (a.size() != b.size())
            return 1e9f;
        for (size_t k = 0; k < a.size(); ++k) {
            if (a[k] == nullptr || b[k] == nullptr)
                continue;
            gap = std::max(gap, (a[k]->GetPosition() - b[k]->GetPosition()).Length());
        }
    }
    return gap;
}

void BM_Snapshot(benchmark::State& state)
{
    HostBattle battle;
    MemoryNetwork network;
    HostMode mode;
    JoinerSide joinerSeven;
    JoinerSide joinerOne;
    Room seven(network, mode, 77, kJoiners, &joinerSeven);
    Room one(network, mode, 78, 1, &joinerOne);
    if (!seven.Open() || !one.Open()) {
        bench::Fail(state, "the joiners were not adopted over the in-memory network");
        return;
    }
    battle.servers = {seven.server.get(), one.server.get()};
    battle.ListFighters();
    for (int i = 0; i < bench::Sized(120, 10); ++i) {
        battle.Tick();
        battle.FollowItems();
    }

    // Only the first joiner's datagrams of each room go on, to the bench.
    std::vector<std::string> toSeven;
    std::vector<std::string> toOne;
    network.datagramHook = [&](NetAddress const&, NetAddress const& to, std::string& bytes) {
        if (to.ip == seven.FirstJoinerIp())
            toSeven.push_back(bytes);
        else if (to.ip == one.FirstJoinerIp())
            toOne.push_back(bytes);
        return false;
    };

    double encodeSeven = 0.0, encodeOne = 0.0, decode = 0.0, interpolate = 0.0, tick = 0.0;
    double objects = 0.0;
    size_t bytes = 0, datagrams = 0;
    UDPBuffer receiver;
    UDPDataQueue queue;
    double clock = 0.0;
    bool sevenFirst = true;
    for (auto _ : state) {
        double const t0 = ThreadCpuUs();
        battle.Tick();
        double const t1 = ThreadCpuUs();
        tick += t1 - t0;
        battle.FollowItems();
        objects += static_cast<double>(seven.server->objects.size());

        clock += NetServer::kSnapshotPeriod;
        seven.server->clock = one.server->clock = clock;
        toSeven.clear();
        toOne.clear();
        for (NetServer* server : sevenFirst ? std::vector<NetServer*>{seven.server.get(), one.server.get()}
                                            : std::vector<NetServer*>{one.server.get(), seven.server.get()}) {
            double const start = ThreadCpuUs();
            server->SyncData();
            (server == seven.server.get() ? encodeSeven : encodeOne) += ThreadCpuUs() - start;
        }
        // The joiner of the server that went first reads: its records carry the events.
        NetClient* joiner = sevenFirst ? seven.clients.front().get() : one.clients.front().get();
        std::vector<std::string> const& got = sevenFirst ? toSeven : toOne;
        sevenFirst = !sevenFirst;
        for (std::string const& datagram : toSeven)
            bytes += datagram.size();
        datagrams += toSeven.size();

        double const d0 = ThreadCpuUs();
        for (std::string const& datagram : got) {
            receiver.ResetFrame();
            receiver.QueueData(queue, datagram.data(), datagram.size());
        }
        std::vector<std::unique_ptr<UDPData>> records = queue.pops(-1);
        double const d1 = ThreadCpuUs();
        // The frame before the snapshot is due moves the replicas half way towards it.
        double const previous = clock - NetServer::kSnapshotPeriod;
        for (auto& record : records) {
            if (record->ints[0] == 0)
                joiner->SyncDisplay(record->text.c_str(), previous, previous + NetServer::kSnapshotPeriod / 2, clock);
        }
        double const d2 = ThreadCpuUs();
        for (auto& record : records) {
            if (record->ints[0] == 0)
                joiner->SyncData(record->text.c_str());
            else
                joiner->ClearInactiveObject(record->text.c_str());
        }
        double const d3 = ThreadCpuUs();
        decode += (d1 - d0) + (d3 - d2);
        interpolate += d2 - d1;
    }
    network.datagramHook = nullptr;

    double const n = static_cast<double>(state.iterations());
    size_t const listed = seven.server->objects.size();
    if (seven.clients.front()->replicas.size() != listed || one.clients.front()->replicas.size() != listed) {
        bench::Fail(state, "a joiner does not hold one replica for every listed object");
        return;
    }
    float const gapSeven = PoseGap(battle.fighters, joinerSeven.fighters);
    float const gapOne = PoseGap(battle.fighters, joinerOne.fighters);
    // The replica read last is where the host was then (three decimals on the wire).
    if (std::min(gapSeven, gapOne) > 0.01f) {
        bench::Fail(state, "a joiner's fighters are not where the host's were");
        return;
    }
    state.counters["encode_us"] = encodeSeven / n;
    state.counters["encode_1_us"] = encodeOne / n;
    state.counters["encode_7_per_1"] = encodeSeven / encodeOne;
    state.counters["decode_us"] = decode / n;
    state.counters["interpolate_us"] = interpolate / n;
    state.counters["tick_us"] = tick / n;
    state.counters["bytes_per_snapshot"] = static_cast<double>(bytes) / n;
    state.counters["datagrams_per_snapshot"] = static_cast<double>(datagrams) / n;
    state.counters["KB_per_joiner_s"] = static_cast<double>(bytes) / n * 30.0 / 1000.0;
    state.counters["KB_per_joiner_s_with_headers"] =
        (static_cast<double>(bytes) + 28.0 * static_cast<double>(datagrams)) / n * 30.0 / 1000.0;
    state.counters["objects"] = objects / n;
    state.counters["fighters"] = static_cast<double>(joinerSeven.fighters.size());

    seven.clients.clear();
    one.clients.clear();
    seven.server.reset();
    one.server.reset();
    for (int i = 0; i < 400 && !SAFE_DELETE->objects.empty(); ++i) {
        SAFE_DELETE->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

GAME_BENCH_REGISTER(RegisterSnapshot)
{
    benchmark::RegisterBenchmark("BM_Snapshot", BM_Snapshot)
        ->Iterations(bench::Sized(3000, 2))
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

GAME_BENCH_MAIN()
