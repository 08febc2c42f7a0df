// A fighter replica fed a host's records and broken-bone batches, one a line: a line starting
// with "#" is a batch of cuts (events joined by "_"), any other a fighter record. After each,
// both replicas' bodies and gauges must be finite and on the field; a record of another kind or
// too few ints must change nothing; a record taken leaves a twin standing elsewhere showing the
// same; a custom picture's size must be one a joiner may reserve; what was taken must write
// back to a record that a replica takes to the same state. Each cut event read must write back
// to a text that reads the same.
#include "fuzz/LanFixture.h"
#include "net/pictures/ImageReceiver.h"
#include "net/objects/bones/NetBoneBrokenEffect.h"

#include <cstdint>
#include <string>

using lanfuzz::Battle;
using lanfuzz::Parsed;

namespace {

// A shown record without the replica's own object id.
std::string WithoutId(std::string const& shown) { return shown.substr(shown.find(',') + 1); }

void CheckCuts(std::string const& batch)
{
    size_t start = 0;
    while (start <= batch.size()) {
        size_t end = batch.find('_', start);
        if (end == std::string::npos)
            end = batch.size();
        std::string text = batch.substr(start, end - start);
        BokenEventInfo event;
        if (event.ApplyNetData(&text[0])) {
            LAN_CHECK(lanfuzz::Finite(event.impulse) && lanfuzz::Finite(event.brokenPartVelocity));
            LAN_CHECK(event.severedParts.size() == event.severedPartVelocities.size());
            std::string written = event.GetNetData();
            LAN_CHECK(lanfuzz::WritesFinite(written));
            std::string copy = written;
            BokenEventInfo back;
            LAN_CHECK(back.ApplyNetData(&copy[0]));
            LAN_CHECK(back.GetNetData() == written);
        }
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Battle battle;
    NetRagdoll* fighter = battle.fighters[0];
    // The same records go to a twin that stands elsewhere: a record taken by either must
    // leave both showing the same, so that a record dropped half way shows.
    NetRagdoll* twin = battle.fighters[1];
    NetBoneBrokenEffect cuts(battle.cutter);
    for (std::string const& line : lanfuzz::Lines(data, size)) {
        if (!line.empty() && line[0] == '#') {
            CheckCuts(line.substr(1));
            std::string batch = line.substr(1);
            cuts.ApplyNetData(&batch[0], &battle.objects);
            LAN_CHECK(Battle::Placed(battle.fighters[0]) && Battle::Placed(battle.fighters[1]));
            continue;
        }
        Parsed parsed(line);
        if (!parsed.ok)
            continue;
        std::string const before = Battle::Shown(fighter);
        std::string const twinBefore = Battle::Shown(twin);
        Parsed forTwin(line);
        fighter->ApplyNetData(parsed.record);
        twin->ApplyNetData(forTwin.record);
        LAN_CHECK(Battle::Placed(fighter) && Battle::Placed(twin));
        std::string const twinAfter = Battle::Shown(twin);
        if (twinAfter != twinBefore || Battle::Shown(fighter) != before)
            LAN_CHECK(WithoutId(twinAfter) == WithoutId(Battle::Shown(fighter)));
        // The custom picture's size is what a joiner reserves bytes for.
        size_t pictureBytes = 0;
        if (ImageReceiver::PictureBytes(fighter->skinInfo.pictureWidth, fighter->skinInfo.pictureHeight, pictureBytes))
            LAN_CHECK(pictureBytes <= size_t(ImageReceiver::kMaxSide) * ImageReceiver::kMaxSide * 4u);
        // The address is only ever a dotted number (the picture fetch checks it is a private one).
        LAN_CHECK(fighter->address.size() <= 31 && fighter->address.find_first_not_of("0123456789.") == std::string::npos);
        std::string const after = Battle::Shown(fighter);
        LAN_CHECK(lanfuzz::WritesFinite(after));
        std::vector<int32_t> const& ints = parsed.record.ints;
        if (ints.size() < NetRagdoll::kRecordInts || ints[1] != NetObjectFighter) {
            LAN_CHECK(after == before);
        } else if (after != before) {
            Parsed again(after + "_");
            LAN_CHECK(again.ok);
            fighter->ApplyNetData(again.record);
            LAN_CHECK(Battle::Shown(fighter) == after);
        }
        Parsed between(line);
        fighter->SyncDisplay(between.record, 0.5f);
        Parsed twinBetween(line);
        twin->SyncDisplay(twinBetween.record, 0.5f);
        LAN_CHECK(Battle::Placed(fighter) && Battle::Placed(twin));
    }
    return 0;
}

// The seeds: records a host fighter writes, plain and with its hits and blocks (also naming the
// sword and the bot control), and a batch of the cuts the dismemberment plug-in reports.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char const* folder = lanfuzz::SeedFolder();
    if (folder == nullptr)
        return 0;
    Battle battle;
    NetRagdoll* host = battle.fighters[0];
    NetRagdoll* other = battle.fighters[1];
    host->ownerId = 2;
    host->address = "192.168.77.3";
    host->skinInfo = SkinInfo{25, 1, 2, 3, 4, 64, 32};
    std::string const plain = host->GetNetData();
    lanfuzz::WriteSeed(folder, "plain", plain);
    host->BeAttacked(host->GetBone()->Head(), 12.7f, b2Vec2(1.5f, 2.25f), HIT_NORMAL, other->GetBone());
    host->BeAttacked(nullptr, 40.0f, b2Vec2(0.0f, 0.0f), HIT_BLAST, nullptr);
    host->BeBlocked(other->GetBone(), b2Vec2(-2.0f, 3.5f));
    host->teleportFlag = 2;
    std::string const events = host->GetNetData();
    lanfuzz::WriteSeed(folder, "hits_and_blocks", events);
    // Hits by the sword and blocks against the bot control, which is no fighter.
    lanfuzz::WriteSeed(folder, "other_sources", events + "_0,3,5,0.000,1.000,1,2_0,3,5,0.000,1.000,1,3_3,-2.000,3.500,1");
    BokenEventInfo const elbow(host, BODY_LEFT_ELBOW, {BODY_LEFT_HAND}, b2Vec2(3.0f, -2.0f), true, true);
    BokenEventInfo const knee(other, BODY_RIGHT_KNEE, {BODY_RIGHT_FOOT, BODY_RIGHT_FOOT_BLOCK}, b2Vec2(-1.0f, 4.0f),
                              false, true);
    lanfuzz::WriteSeed(folder, "records_and_cuts",
                       plain + "\n#" + elbow.GetNetData() + "_" + knee.GetNetData() + "\n" + events);
    std::exit(0);
}
