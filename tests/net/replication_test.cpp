// The host's snapshots and actions, and the joiner's replicas, over the in-memory network.

#include "LanRig.h"

#include "app/ui/GameUtility.h"
#include "net/replication/NetClient.h"
#include "net/replication/NetServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using lanrig::PumpUntil;

// A host object whose record is a fixed text; counts how often it was asked.
class FixedObject : public NetObject {
public:
    explicit FixedObject(std::string text) : record(std::move(text)) {}
    void ApplyNetData(NetData const&) override {}
    void SyncDisplay(NetData const&, float) override {}
    std::string GetNetData() override
    {
        ++asked;
        return record;
    }
    std::string record;
    // One snapshot asks each object once, whatever the number of joiners, so the tests use this as
    // a count of snapshots taken.
    int asked = 0;
};

// A host object of n characters: a valid record head and digits to the length.
std::string RecordOfLength(int id, size_t n)
{
    // The head comes first and resize pads it with sevens, so id 0 and length 10 give
    // "0,2*777777". The length must be at least that of the head, or the head itself is cut. Plain
    // digits have no decimals to shorten, so the length is the same on arrival.
    std::string text = std::to_string(id) + ",2*";
    text.resize(n, '7');
    return text;
}

// A joiner's replica that remembers what it was told.
class Replica : public NetObject {
public:
    void ApplyNetData(NetData const& record) override { applied.push_back(record.text); }
    void SyncDisplay(NetData const& record, float fraction) override
    {
        // Both lists grow together, so entry i of the fractions belongs to entry i of the shown
        // texts.
        shown.push_back(record.text);
        fractions.push_back(fraction);
    }
    std::string GetNetData() override { return ""; }
    std::vector<std::string> applied;
    std::vector<std::string> shown;
    std::vector<float> fractions;
};

class HostMode : public NetServerDelegate {
public:
    void WelcomeNewPlayer(int id) override { log.push_back("welcome " + std::to_string(id)); }
    void GoodbyePlayer(int id) override { log.push_back("goodbye " + std::to_string(id)); }
    void ActionFromPlayer(int id, char* text) override
    {
        // The mode may use the shared text buffer for its own work, even grow it.
        GameUtility::ToCharStr(std::string(100000, '1').c_str());
        // Logged after the buffer has grown, so a text that still lay in that buffer could show up
        // here as a wrong entry.
        log.push_back("action " + std::to_string(id) + " " + text);
    }
    std::vector<std::string> log;
};

class JoinerMode : public NetClientDelegate {
public:
    void WelcomeOnboard(int id) override { log.push_back("onboard " + std::to_string(id)); }
    void ActionFromServer(char* text) override { log.push_back(std::string("action ") + text); }
    NetObject* CreateNetObject(NetData const& record) override
    {
        // Grows the shared buffer before the record is read, so the log entry below also tells
        // whether the record outlives such use by the mode.
        GameUtility::ToCharStr(std::string(100000, '2').c_str());
        log.push_back("create " + std::to_string(record.ints[0]) + " " + record.text);
        if (refuse)
            return nullptr;
        auto replica = std::make_unique<Replica>();
        replica->objectId = record.ints[0];
        replica->kind = record.ints[1];
        // The plain pointer is taken before the move empties the unique_ptr. The client works with
        // this pointer, while the mode's map owns the object until DestroyNetObject.
        Replica* made = replica.get();
        owned[made] = std::move(replica);
        return made;
    }
    void DestroyNetObject(NetObject* replica) override
    {
        // The id is logged first, because the erase below deletes the replica. The cast holds
        // since CreateNetObject hands out nothing but Replica objects.
        log.push_back("destroy " + std::to_string(replica->objectId));
        owned.erase(static_cast<Replica*>(replica));
    }
    bool refuse = false;
    std::vector<std::string> log;
    std::map<Replica*, std::unique_ptr<Replica>> owned;
};

// A host with a NetServer and joiners each with a NetClient, on one in-memory network.
struct Scene {
    // Declared first and so destroyed last, since the three machines are built on it.
    MemoryNetwork network;
    MemoryHost hostMachine{network, "192.168.77.1"};
    MemoryHost joinerMachine1{network, "192.168.77.2"};
    MemoryHost joinerMachine2{network, "192.168.77.3"};
    HostMode hostMode;
    std::unique_ptr<NetServer> host = std::make_unique<NetServer>(&hostMode, hostMachine);
    JoinerMode joinerModes[2];
    std::vector<std::unique_ptr<NetClient>> joiners;

    ~Scene()
    {
        // Joiners go before the host, and the drain comes last. All of it runs in the destructor's
        // body, while the modes, the machines and the network, being members, still exist.
        joiners.clear();
        host.reset();
        lanrig::DrainSafeDelete();
    }

    // Connects one joiner and waits until it has its id; the host's server must have been started
    // before. Returns null if the id never came, so callers check the result before using it.
    NetClient* Join(MemoryHost& machine, JoinerMode& mode)
    {
        joiners.push_back(std::make_unique<NetClient>(&mode, machine));
        NetClient* joiner = joiners.back().get();
        joiner->connected = joiner->client->Connect("192.168.77.1");
        // The host only welcomes clients here and does not run Update. That keeps its clock and
        // its snapshot count untouched, so a test starts from a known state after joining.
        bool const onboard = PumpUntil([&] { return joiner->ownId >= 0; }, [&] {
            host->server->WelcomeNewClients();
            joiner->ListenData(1.0f);
        });
        return onboard ? joiner : nullptr;
    }

    // Raw Sync records that reach one joiner until a marker has come.
    static std::vector<std::unique_ptr<UDPData>> SyncUntilMarker(UDPClient* client)
    {
        // Reads the client's queue directly, past NetClient, so no replicas are made. Chunks carry
        // 0 as their first number and the marker carries 1, which makes the marker the last entry.
        // Records of other types are dropped. If no marker comes, what has arrived so far is
        // returned, perhaps nothing.
        std::vector<std::unique_ptr<UDPData>> got;
        PumpUntil([&] { return !got.empty() && got.back()->ints[0] == 1; }, [&] {
            for (auto& record : client->GetData()) {
                if (record->type == Sync)
                    got.push_back(std::move(record));
            }
        });
        return got;
    }
};

TEST(Replication, SnapshotChunksAtTheirBoundaries)
{
    // Lengths are in characters, and records in one chunk are joined by a line break that counts
    // too: 1000 + 1 + 1799 = 2800 still fits, 1500 + 1 + 1400 = 2901 does not, and 10 + 20 + 30
    // with two breaks make 62. An oversized record is sent whole, not cut, and its neighbours go
    // in chunks of their own.
    struct Case {
        char const* name;
        std::vector<size_t> records;
        std::vector<size_t> chunks;
    };
    Case const cases[] = {
        {"nothing listed", {}, {}},
        {"two that do not fit together", {1500, 1400}, {1500, 1400}},
        {"two that fill one chunk", {1000, 1799}, {2800}},
        {"one record past the limit goes alone", {100, 3000, 50}, {100, 3000, 50}},
        {"small ones gather", {10, 20, 30}, {62}},
    };
    for (Case const& c : cases) {
        Scene scene;
        ASSERT_TRUE(scene.host->server->Start());
        NetClient* joiner = scene.Join(scene.joinerMachine1, scene.joinerModes[0]);
        ASSERT_NE(joiner, nullptr);
        std::vector<std::unique_ptr<FixedObject>> objects;
        std::string ids;
        for (size_t length : c.records) {
            // The vector's size is read before the new object is in it, so the ids in the records
            // run 0, 1, 2. Holding the objects by pointer keeps their addresses stable for the
            // host while the vector grows.
            objects.push_back(std::make_unique<FixedObject>(RecordOfLength(static_cast<int>(objects.size()), length)));
            scene.host->AddObject(objects.back().get());
            ids += (ids.empty() ? "" : ",") + std::to_string(objects.back()->objectId);
        }
        scene.host->SyncData();
        auto got = Scene::SyncUntilMarker(joiner->client);
        ASSERT_FALSE(got.empty()) << c.name;
        std::vector<size_t> chunks;
        // The last entry is the marker, so the loop stops one short of it. With nothing listed
        // there are no chunks, and the marker comes alone with an empty text.
        for (size_t i = 0; i + 1 < got.size(); ++i) {
            EXPECT_EQ(got[i]->ints, std::vector<int32_t>{0}) << c.name;
            chunks.push_back(got[i]->text.size());
        }
        EXPECT_EQ(chunks, c.chunks) << c.name;
        EXPECT_EQ(got.back()->text, ids) << c.name;
        for (auto const& object : objects)
            EXPECT_EQ(object->asked, 1) << c.name;
    }
}

// A snapshot is packed once for all joiners; each still gets, by the fast channel or the
// reliable one, the frames it got when they were packed for it alone: the same records, under
// its own receiver id.
TEST(Replication, EveryJoinerGetsTheSameSnapshotUnderItsOwnId)
{
    Scene scene;
    ASSERT_TRUE(scene.host->server->Start());
    NetClient* fast = scene.Join(scene.joinerMachine1, scene.joinerModes[0]);
    NetClient* reliable = scene.Join(scene.joinerMachine2, scene.joinerModes[1]);
    ASSERT_NE(fast, nullptr);
    ASSERT_NE(reliable, nullptr);
    // The second joiner has lost the fast channel: its snapshots come by the reliable one.
    scene.host->server->FindConnection(reliable->ownId)->ClearTransporter();

    FixedObject first(RecordOfLength(0, 1500));
    FixedObject second("1,2*1.500,-2.000,0.250_192,168,77,2_7.0");
    FixedObject third(RecordOfLength(2, 1400));
    for (FixedObject* object : {&first, &second, &third})
        scene.host->AddObject(object);
    // The expected packing: 1500 + 1 + 39 = 1540 characters fit in one chunk, and the third record
    // would bring it to 2941, past the limit of 2800, so it starts the next.
    std::vector<std::string> const chunks = {first.record + "\n" + second.record, third.record};
    std::vector<std::string> fastBytes;
    // Set only after both have joined, so the datagrams of joining are not collected. It keeps
    // those for the first joiner's address and returns true for every one, which lets them travel
    // on.
    scene.network.datagramHook = [&](NetAddress const&, NetAddress const& to, std::string& bytes) {
        if (to.ip == scene.joinerMachine1.Address())
            fastBytes.push_back(bytes);
        return true;
    };
    // The clock goes into the marker as whole seconds and microseconds: 3.5 becomes 3 and 500000.
    scene.host->clock = 3.5;
    scene.host->SyncData();
    auto gotFast = Scene::SyncUntilMarker(fast->client);
    auto gotReliable = Scene::SyncUntilMarker(reliable->client);
    // The hook refers to local variables that are destroyed before the scene, so it must be gone
    // before they are.
    scene.network.datagramHook = nullptr;

    // What the host packed for one joiner alone, frame by frame.
    auto alone = [&](int receiver) {
        std::vector<std::string> frames;
        UDPBuffer buffer;
        // Runs one round more than there are chunks; the extra round packs the marker, with the
        // clock in its numbers and the list of ids as its text.
        for (size_t i = 0; i <= chunks.size(); ++i) {
            UDPData record;
            record.sender = scene.host->server->Id();
            record.receiver = receiver;
            record.type = Sync;
            record.ints = i < chunks.size() ? std::vector<int32_t>{0} : std::vector<int32_t>{1, 3, 500000};
            EXPECT_TRUE(buffer.PackData(record, i < chunks.size() ? chunks[i].c_str() : "0,1,2"));
            // The bytes are copied out at once, because the same buffer packs the next frame.
            frames.emplace_back(buffer.Packed(), buffer.PackedSize());
        }
        return frames;
    };
    // Compares whole datagrams, so the order, the number of frames and the receiver id inside each
    // must all match.
    EXPECT_EQ(fastBytes, alone(fast->ownId));
    EXPECT_NE(fast->ownId, reliable->ownId);
    for (auto* got : {&gotFast, &gotReliable}) {
        int const own = got == &gotFast ? fast->ownId : reliable->ownId;
        // Two chunks and the marker.
        ASSERT_EQ(got->size(), 3u);
        for (size_t i = 0; i < got->size(); ++i) {
            EXPECT_EQ((*got)[i]->receiver, own);
            EXPECT_EQ((*got)[i]->sender, scene.host->server->Id());
            // Both got the same text, shortened on the way.
            EXPECT_EQ((*got)[i]->text, gotFast[i]->text);
        }
    }
    // Zeros at the end of decimals are dropped on the way, so 1.500 arrives as 1.5 and 7.0 as 7.
    // The whole numbers between the underscores stay as they are.
    EXPECT_EQ(gotFast[0]->text, first.record + "\n1,2*1.5,-2,0.25_192,168,77,2_7");
    EXPECT_EQ(gotFast[2]->text, "0,1,2");
    for (FixedObject* object : {&first, &second, &third})
        EXPECT_EQ(object->asked, 1);
}

TEST(Replication, SnapshotsFollowGameTimeAndCarryTheClock)
{
    // A frame factor of 1 is a sixtieth of a second of game time. 120 frames at 0.5 are worth 60
    // such frames and so give 30 snapshots; a single full frame is still too early for one, and
    // the second brings it.
    struct Case {
        float frameFactor;
        int frames;
        int snapshots;
    };
    // One every second frame at 60 frames a second (or slower), every fourth at 120.
    Case const cases[] = {{1.0f, 120, 60}, {0.5f, 120, 30}, {1.0f, 1, 0}, {1.0f, 2, 1}};
    for (Case const& c : cases) {
        Scene scene;  // never started: snapshots are taken and go to nobody
        FixedObject object("0,2*");
        scene.host->AddObject(&object);
        for (int i = 0; i < c.frames; ++i)
            scene.host->Update(c.frameFactor);
        EXPECT_EQ(object.asked, c.snapshots) << c.frameFactor << " x " << c.frames;
        EXPECT_NEAR(scene.host->clock, c.frames * c.frameFactor / 60.0, 1e-6);
    }

    Scene scene;
    ASSERT_TRUE(scene.host->server->Start());
    NetClient* joiner = scene.Join(scene.joinerMachine1, scene.joinerModes[0]);
    ASSERT_NE(joiner, nullptr);
    // A quarter of a second is exact in binary, so the microseconds come out as exactly 250000.
    scene.host->clock = 12.25;
    scene.host->SyncData();
    auto got = Scene::SyncUntilMarker(joiner->client);
    ASSERT_EQ(got.size(), 1u) << "no objects, no chunk";
    EXPECT_EQ(got[0]->ints, (std::vector<int32_t>{1, 12, 250000}));
    EXPECT_EQ(got[0]->text, "");
}

TEST(Replication, ActionsTravelBothWaysAndReachTheModeIntact)
{
    Scene scene;
    ASSERT_TRUE(scene.host->server->Start());
    NetClient* first = scene.Join(scene.joinerMachine1, scene.joinerModes[0]);
    NetClient* second = scene.Join(scene.joinerMachine2, scene.joinerModes[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(scene.joinerModes[0].log, std::vector<std::string>{"onboard " + std::to_string(first->ownId)});
    EXPECT_EQ(scene.hostMode.log, (std::vector<std::string>{"welcome " + std::to_string(first->ownId),
                                                            "welcome " + std::to_string(second->ownId)}));
    // The welcomes are removed so that the sizes waited for below count only actions and the
    // goodbye. The joiners' logs are not cleared and still start with their own "onboard".
    scene.hostMode.log.clear();

    first->Action("1,1*", 0);
    first->FastAction("1,0*10.500,3.000,1.200,1,4.250,-2.000,0,0,0.000,0.000,0", 0);
    ASSERT_TRUE(PumpUntil([&] { return scene.hostMode.log.size() >= 2; }, [&] { scene.host->Update(1.0f); }));
    std::vector<std::string> heard = scene.hostMode.log;
    // The two actions are sent in different ways and may arrive in either order, so the test
    // compares them sorted.
    std::sort(heard.begin(), heard.end());
    std::string const who = std::to_string(first->ownId);
    EXPECT_EQ(heard, (std::vector<std::string>{"action " + who + " 1,0*10.5,3,1.2,1,4.25,-2,0,0,0,0,0",
                                               "action " + who + " 1,1*"}));

    scene.host->Action("1,2*", 0);
    scene.host->ActionTo(second->ownId, "1,3*", 0);
    scene.host->ActionTo(second->ownId + 100, "1,4*", 0);  // nobody: nothing is sent
    for (int j = 0; j < 2; ++j) {
        // The first joiner waits for "onboard" and the action to all; the second also gets the one
        // addressed to it.
        size_t const want = j == 0 ? 2 : 3;
        NetClient* joiner = j == 0 ? first : second;
        ASSERT_TRUE(PumpUntil([&] { return scene.joinerModes[j].log.size() >= want; },
                              [&] { joiner->ListenData(1.0f); }));
    }
    EXPECT_EQ(scene.joinerModes[0].log.back(), "action 1,2*");
    EXPECT_EQ(scene.joinerModes[1].log.back(), "action 1,3*");

    // A joiner that leaves is told to the mode once.
    int const leaving = second->ownId;
    // The id was saved above, so the checks that follow do not depend on what the client holds
    // after stopping.
    second->client->Stop();
    // Two actions are already in the log, so the third entry is the goodbye.
    ASSERT_TRUE(PumpUntil([&] { return scene.hostMode.log.size() >= 3; }, [&] { scene.host->Update(1.0f); }));
    EXPECT_EQ(scene.hostMode.log.back(), "goodbye " + std::to_string(leaving));
    scene.host->ActionTo(leaving, "1,5*", 0);  // the id of a joiner that has just left
}

TEST(Replication, ReplicasAreCreatedAppliedMovedAndRemoved)
{
    Scene scene;
    ASSERT_TRUE(scene.host->server->Start());
    NetClient* joiner = scene.Join(scene.joinerMachine1, scene.joinerModes[0]);
    ASSERT_NE(joiner, nullptr);
    JoinerMode& mode = scene.joinerModes[0];
    mode.log.clear();
    FixedObject fighter("0,1*5"), sword("1,2*6"), bomb("2,2*7");
    scene.host->AddObject(&fighter);
    scene.host->AddObject(&sword);
    scene.host->AddObject(&bomb);
    // Ids are given in the order of AddObject, starting at 0, and match the heads written into the
    // three records.
    EXPECT_EQ(bomb.objectId, 2);

    // Two frames of the host make one snapshot; the joiner applies its first one at once.
    auto frame = [&] {
        scene.host->Update(1.0f);
        scene.host->Update(1.0f);
    };
    frame();
    ASSERT_TRUE(PumpUntil([&] { return joiner->replicas.size() == 3; }, [&] { joiner->ListenData(1.0f); }));
    // The mode sees only the part of each record after the star, in the order in which the host
    // added the objects.
    EXPECT_EQ(mode.log, (std::vector<std::string>{"create 0 5", "create 1 6", "create 2 7"}))
        << "every line read intact although the mode grew the shared buffer";
    for (NetObject* replica : joiner->replicas)
        EXPECT_EQ(replica->delegate, joiner);
    EXPECT_EQ(joiner->FindNetObject(1), joiner->replicas[1]);
    EXPECT_EQ(joiner->FindNetObject(9), nullptr);

    // The next snapshot: moved towards, then applied; no replica is made twice.
    auto* sword1 = static_cast<Replica*>(joiner->FindNetObject(1));
    sword.record = "1,2*8";
    // The host stops listing the bomb. It is the missing id in the next marker that removes the
    // joiner's replica; no separate message is awaited.
    scene.host->RemoveObject(&bomb);
    frame();
    ASSERT_TRUE(PumpUntil([&] { return !sword1->applied.empty(); }, [&] { joiner->ListenData(1.0f); }));
    EXPECT_EQ(sword1->applied, std::vector<std::string>{"8"});
    // Exactly one entry: the replica is moved towards the new record for one frame, and the frame
    // after that applies it.
    EXPECT_EQ(sword1->shown, std::vector<std::string>{"8"}) << "one frame towards it first";
    for (float fraction : sword1->fractions) {
        EXPECT_GT(fraction, 0.0f);
        EXPECT_LE(fraction, 1.0f);
    }
    EXPECT_EQ(mode.log.back(), "destroy 2") << "the marker no longer lists the bomb";
    EXPECT_EQ(joiner->replicas.size(), 2u);
    EXPECT_EQ(mode.owned.size(), 2u);
}

TEST(Replication, MarkersDecideWhichReplicasStay)
{
    struct Case {
        char const* name;
        char const* ids;
        std::vector<int32_t> left;
    };
    // Replicas in creation order: ids 4, 5, 5 (a twin), 6.
    std::string crowded;
    // Fills the marker up to its limit with an id that no replica has. Placed in front, these ids
    // push 4, 5 and 6 past the limit, so nothing stays; with 6 put before them, 6 is still read
    // and only the 4 at the end is lost.
    for (size_t i = 0; i < NetClient::kMaxMarkerIds; ++i)
        crowded += "9,";
    // Both strings are named variables because the cases keep only pointers into them.
    std::string const late = crowded + "4,5,6";
    std::string const early = "6," + crowded + "4";
    Case const cases[] = {
        {"ids past the bound are not read", late.c_str(), {}},
        {"ids within it are", early.c_str(), {6}},
        {"all listed", "4,5,5,6", {4, 5, 5, 6}},
        {"empty marker destroys every replica", "", {}},
        {"each listed id keeps one replica", "4,5,6", {4, 5, 6}},
        {"empty fields name nothing", ",6,,", {6}},
        {"unknown ids are ignored", "7,8,4", {4}},
    };
    for (Case const& c : cases) {
        JoinerMode mode;
        MemoryNetwork network;
        MemoryHost machine(network, "192.168.77.2");
        {
            NetClient joiner(&mode, machine);
            joiner.SyncData("4,1*a\n5,2*\n\n6,3*\n");  // a blank line is passed over
            ASSERT_EQ(joiner.replicas.size(), 3u);
            auto twin = std::make_unique<Replica>();
            twin->objectId = 5;
            // Placed after 4 and 5, which gives the order 4, 5, 5, 6. A marker that lists 5 once
            // keeps one of the two, and one that lists it twice keeps both.
            joiner.replicas.insert(joiner.replicas.begin() + 2, twin.get());
            // The mode must own the twin as well, since removal goes through DestroyNetObject,
            // which erases from this map. The key is still valid here: std::move is only a cast,
            // and the pointer leaves twin during the assignment.
            mode.owned[twin.get()] = std::move(twin);
            joiner.ClearInactiveObject(c.ids);
            std::vector<int32_t> left;
            for (NetObject* replica : joiner.replicas)
                left.push_back(replica->objectId);
            EXPECT_EQ(left, c.left) << c.name;
            // Checked while the client still exists, so the replicas were destroyed by the marker
            // and not by the client's own end.
            EXPECT_EQ(mode.owned.size(), c.left.size()) << c.name;
        }
        // Runs after the inner block has ended the client, and before the network and the machine
        // it used are gone.
        lanrig::DrainSafeDelete();
    }
}

TEST(Replication, ARefusedOrMalformedRecordMakesNoReplica)
{
    JoinerMode mode;
    MemoryNetwork network;
    MemoryHost machine(network, "192.168.77.2");
    {
        NetClient joiner(&mode, machine);
        mode.refuse = true;
        // The mode returns null for this record, and the client must not put that null in its
        // list.
        joiner.SyncData("3,1*x");
        EXPECT_TRUE(joiner.replicas.empty());
        mode.refuse = false;
        // Without a "*", without a kind, or with an id that is no int32: passed over.
        joiner.SyncData("3,1\n3*\n99999999999,1*\n3,1*y");
        // Of the four lines only the last makes a replica. The id 99999999999 is beyond an int32,
        // and a bad line does not stop those after it from being read. Id 3, refused before, is
        // offered to the mode again.
        ASSERT_EQ(joiner.replicas.size(), 1u) << "asked again at the next snapshot";
        EXPECT_EQ(mode.log.back(), "create 3 y");
        // Interpolating never creates.
        joiner.SyncDisplay("8,1*z", 0.0, 0.5, 1.0);
        EXPECT_EQ(joiner.replicas.size(), 1u);
        // The expected fraction is where the second time lies between the first and the third:
        // (0.5 - 0.25) / (1.25 - 0.25) = 0.25.
        joiner.SyncDisplay("3,1*w", 0.25, 0.5, 1.25);
        auto* replica = static_cast<Replica*>(joiner.replicas[0]);
        // One entry only: the call for id 8, which has no replica, did not reach this one.
        ASSERT_EQ(replica->fractions.size(), 1u);
        EXPECT_FLOAT_EQ(replica->fractions[0], 0.25f);
        EXPECT_EQ(replica->shown[0], "w");
    }
    lanrig::DrainSafeDelete();
}

}  // namespace
