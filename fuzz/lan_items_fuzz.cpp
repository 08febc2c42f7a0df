// The item replicas fed a host's records: the input's first byte chooses the kind of the
// replica (every item type the registry makes one for), the rest holds its records, one a
// line. Each record also goes through the registry as a new object's header does: a replica
// is made only for an item type that has one, and of that type. After each record and each
// frame the replica's written state must be finite; a record of another object kind or item
// type must change nothing; a record taken leaves a twin placed elsewhere writing the same;
// what was taken must write back to a record that the replica takes to the same state.
#include "fuzz/LanFixture.h"
#include "net/objects/thrown/NetThrownItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using lanfuzz::Battle;
using lanfuzz::Parsed;

namespace {

// The item types with a replica class, in type order.
std::vector<RDItemTypeEnum> const& Kinds()
{
    static std::vector<RDItemTypeEnum> const kinds = [] {
        std::vector<RDItemTypeEnum> found;
        NetItemManager registry;
        for (int type = 0; type <= 64; ++type) {
            std::unique_ptr<NetItem> made(registry.CreateNetItem(static_cast<RDItemTypeEnum>(type)));
            if (made != nullptr)
                found.push_back(static_cast<RDItemTypeEnum>(type));
        }
        return found;
    }();
    return kinds;
}

// Records of every family of items, as the tests write them.
char const* const kFamilies[] = {
    "0,0,0,5,1,0,1,0,0",      "1,1,1,6,1.5,1,1,1,1",     "0,0,0,11,1,1,1,1,2",
    "0,0,0,18,1,0,1,1,2,3,4,-5,6", "0,0,0,4,2,2,1,1,3", "-8,2.5,3.1,2.8,1,1,1",
    "0,0,0,15,10,1,70,60,1,0", "4,-2,1,9,9,0,50,30,1,4",  "3,4,1,100,10,1,1",
    "1,2,0,1,100,50,1,0",      "1,2,1,70,60,1,0",         "1,1,0,4,1,1,40,0",
    "0,0,6.2,5,1,1,0,0",       "4,-2,0.1,9,3,0,1,1",      "1,1,1,3.5,1,1,1",
    "0,5,0,3,0.5,1,1",         "0,0,0,3,1,0,0",           "1,2,1,0,0",
    "1,252,1,1,2",
};

std::unique_ptr<NetItem> Replica(Battle& battle, RDItemTypeEnum type)
{
    std::unique_ptr<NetItem> made(battle.items.CreateNetItem(type));
    if (made == nullptr)
        return made;
    made->objectId = 4;
    static_cast<NetObject*>(made.get())->delegate = &battle.objects;
    made->soundText = &battle.words;
    if (auto* rock = dynamic_cast<NetRockItem*>(made.get()))
        rock->physics = battle.physics;
    return made;
}

void CheckHeader(Battle& battle, NetData const& record)
{
    if (record.ints.size() < 3 || record.ints[1] != NetObjectItem)
        return;
    std::unique_ptr<NetItem> made(battle.items.CreateNetItem(static_cast<RDItemTypeEnum>(record.ints[2])));
    LAN_CHECK(made == nullptr || made->itemType == record.ints[2]);
}

void CheckShown(NetItem* replica, std::string const& written)
{
    LAN_CHECK(lanfuzz::WritesFinite(written));
    LAN_CHECK(lanfuzz::Finite(replica->GetPosition()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    lanfuzz::StartOnce();
    Battle battle;
    std::unique_ptr<NetItem> replica = Replica(battle, Kinds()[data[0] % Kinds().size()]);
    LAN_CHECK(replica != nullptr);
    battle.objects.byId[replica->objectId] = replica.get();
    // A twin of the same kind placed elsewhere by a record of its own (the replica's record
    // with another place and angle; one-shot flags such as a hit stay as they are): a record
    // taken by either must leave both writing the same, so that a record dropped half way shows.
    std::unique_ptr<NetItem> twin = Replica(battle, static_cast<RDItemTypeEnum>(replica->itemType));
    {
        std::string const own = twin->GetNetData();
        size_t cut = own.find('*');
        for (int i = 0; i < 3 && cut != std::string::npos; ++i)
            cut = own.find(',', cut + 1);
        if (cut != std::string::npos) {
            Parsed prior(own.substr(0, own.find('*') + 1) + "3.000,4.000,0.500" + own.substr(cut));
            twin->ApplyNetData(prior.record);
        }
    }
    for (std::string const& line : lanfuzz::Lines(data + 1, size - 1)) {
        Parsed parsed(line);
        if (!parsed.ok)
            continue;
        CheckHeader(battle, parsed.record);
        Parsed record(line);
        std::string const before = replica->GetNetData();
        std::string const twinBefore = twin->GetNetData();
        Parsed forTwin(line);
        replica->ApplyNetData(record.record);
        twin->ApplyNetData(forTwin.record);
        std::string const after = replica->GetNetData();
        std::string const twinAfter = twin->GetNetData();
        if (after != before || twinAfter != twinBefore)
            LAN_CHECK(after == twinAfter);
        CheckShown(replica.get(), after);
        if (!replica->IsOwnRecord(parsed.record)) {
            LAN_CHECK(after == before);
        } else if (after != before) {
            Parsed again(after);
            LAN_CHECK(again.ok);
            replica->ApplyNetData(again.record);
            LAN_CHECK(replica->GetNetData() == after);
        }
        Parsed between(line);
        replica->SyncDisplay(between.record, 0.5f);
        Parsed twinBetween(line);
        twin->SyncDisplay(twinBetween.record, 0.5f);
        replica->Update();
        twin->Update();
        CheckShown(replica.get(), replica->GetNetData());
    }
    return 0;
}

// The seeds: for every kind, the records its replica writes after taking the records of each
// family of items (as the tests write them, retyped to the kind); those it takes become seeds.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char const* folder = lanfuzz::SeedFolder();
    if (folder == nullptr)
        return 0;
    lanfuzz::StartOnce();
    for (size_t k = 0; k < Kinds().size(); ++k) {
        Battle battle;
        std::unique_ptr<NetItem> replica = Replica(battle, Kinds()[k]);
        std::string seed(1, static_cast<char>(k));
        for (char const* fields : kFamilies) {
            std::string const before = replica->GetNetData();
            Parsed parsed("4,2," + std::to_string(Kinds()[k]) + "*" + fields);
            replica->ApplyNetData(parsed.record);
            std::string const after = replica->GetNetData();
            if (after != before)
                seed += "\n" + after;
        }
        // A record of another item for the registry's header check.
        seed += "\n5,2,2*0,0,0,5,1,0,1,0,0";
        lanfuzz::WriteSeed(folder, "kind_" + std::to_string(Kinds()[k]), seed);
    }
    std::exit(0);
}
