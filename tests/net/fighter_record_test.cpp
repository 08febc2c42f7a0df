// A fighter's record, written on the host and taken by a joiner's replica.

#include "FighterReplicaScene.h"

#include "app/ui/GameUtility.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using fighter_replica::FighterReplicaScene;

// The record's text split at "_": address, info, pose, then the events.
std::vector<std::string> Parts(std::string const& record)
{
    // The text before '*' is the comma-separated header of ints, which this helper drops.
    // SplitString takes a writable char*, so it works on a local copy, and each piece is copied
    // into its own string before that buffer goes away. An empty last piece is kept: a record that
    // ends in "_" after the pose gives four parts, the fourth of them empty.
    std::string text = record.substr(record.find('*') + 1);
    std::vector<std::string> parts;
    for (char* part : GameUtility::SplitString(text.data(), '_', -1))
        parts.emplace_back(part);
    return parts;
}

// Gives the tests a suite name of their own. They carry the text by hand from GetNetData on a host
// fighter to Apply or Sync on a replica, so no network or timing takes part.
class FighterRecord : public FighterReplicaScene {};

// Values that differ from one another show which field lands where, first in the text and then on
// the replica that takes it.
TEST_F(FighterRecord, CarriesWhoTheFighterIsAndItsGauges)
{
    NetRagdoll* fighter = HostFighter(0.0f, -1);
    fighter->objectId = 3;
    fighter->ownerId = 5;
    fighter->level = 7;
    fighter->skinInfo = SkinInfo{25, 1, 2, 3, 4, 64, 32};
    // The address travels with commas for its dots, "192,168,0,10", and the replica puts the dots
    // back.
    fighter->address = "192.168.0.10";
    fighter->onShip = true;
    fighter->dyingTime = 0.0f;
    fighter->bagWeaponType = 24;
    fighter->bagWeaponCount = 3;
    fighter->teleportFlag = 2;
    RDBone* body = fighter->GetBone();
    // Health is cut to a whole number in the record, so 870.9 is sent as 870, while mana keeps
    // three decimals and 995.5 is sent as 995.500.
    body->SetHealth(870.9f);
    body->SetMana(995.5f);
    RDBoneTestAccess::Attack(body).painTimer = 12.25f;
    body->SetDefending(true);
    RDBoneTestAccess::Attack(body).attackDirection.Set(0.6f, -0.8f);

    // Keep this text: writing a record also clears the teleport flag, so a second GetNetData would
    // no longer carry the 2.
    std::string const record = fighter->GetNetData();
    // The header is twelve ints. The object id 3 comes first, the owner 5 third, the level 7
    // fifth, and the seven skin values close it.
    EXPECT_EQ(record.substr(0, record.find('*')), "3,1,5,1,7,25,1,2,3,4,64,32");
    std::vector<std::string> const parts = Parts(record);
    ASSERT_EQ(parts.size(), 4u) << record;
    EXPECT_EQ(parts[0], "192,168,0,10");
    EXPECT_EQ(parts[1], "870,900,30,30,995.500,1000.000,12.250,0.000,0,0.600,-0.800,0.000,0,1,1,0.000,24,3,2");
    EXPECT_EQ(parts[3], "") << "no hits: the text ends in _";
    // A teleport is told once.
    EXPECT_EQ(fighter->teleportFlag, 0);
    // The teleport flag is the last field of the info text, so the last character is enough: "2"
    // in the first record and "0" in this one.
    EXPECT_EQ(Parts(fighter->GetNetData())[1].substr(parts[1].size() - 1), "0");

    NetRagdoll* replica = JoinerFighter(3);
    Apply(replica, record);
    EXPECT_EQ(replica->ownerId, 5);
    EXPECT_EQ(replica->level, 7);
    EXPECT_EQ(replica->address, "192.168.0.10");
    RDBone* shown = replica->GetBone();
    EXPECT_EQ(shown->Health(), 870.0f);
    EXPECT_EQ(shown->MaxHealth(), 900.0f);
    EXPECT_FLOAT_EQ(shown->Mana(), 995.5f);
    EXPECT_FLOAT_EQ(shown->PainTimer(), 12.25f);
    EXPECT_TRUE(shown->Defending());
    EXPECT_FALSE(shown->KiAura());
    EXPECT_FLOAT_EQ(shown->AttackDirection().y, -0.8f);
    EXPECT_TRUE(replica->onShip);
    EXPECT_FLOAT_EQ(replica->dyingTime, 0.1f) << "a replica never dies out by itself";
    EXPECT_EQ(replica->bagWeaponType, 24);
    EXPECT_EQ(replica->bagWeaponCount, 3);
    EXPECT_EQ(replica->teleportFlag, 2);
    EXPECT_TRUE(heard.hits.empty());
    // Floats are written with three decimals, which can move a value by up to 0.0005. The
    // tolerance is just above that.
    ExpectSamePose(fighter, replica, 0.0006f, "applied");
}

// Each event is one more "_" part after the pose. A hit reads 0, body part, damage, x, y, hit
// type, source id; a block reads 1, x, y, attacker id.
TEST_F(FighterRecord, HitsAndBlocksAreReplayedInOrderWithTheirSources)
{
    NetRagdoll* victim = HostFighter(0.0f, -1);
    NetRagdoll* attacker = HostFighter(6.0f, -2);
    victim->objectId = 0;
    attacker->objectId = 1;
    RDItem* sword = new RDItem(ITEM_SWORD);
    // The world takes ownership here. The raw pointer serves only to name the sword as a source
    // while the world keeps it.
    world->AddItem(std::unique_ptr<RDItem>(sword));
    // A hit's source is written as a net id, so the sword needs its entry in hostItems before the
    // record is made. The ids 0, 1 and 2 are set by hand, as no server hands them out here.
    hostItems.Update(world);
    ASSERT_EQ(hostItems.items.size(), 1u);
    hostItems.items[0]->objectId = 2;
    // This item is never added to the world, so it has no net id, and its hit is sent with the
    // source -1.
    RDItem unlisted(ITEM_SWORD);

    RDBone* victimBody = victim->GetBone();
    // This becomes "0,1,12,1.500,2.250,2,1": part 1 for the head, damage cut from 12.7 to 12, hit
    // type 2, and 1 for the attacker's object id.
    victim->BeAttacked(victimBody->Head(), 12.7f, b2Vec2(1.5f, 2.25f), HIT_NORMAL, attacker->GetBone());
    victim->BeAttacked(victimBody->Hip(), 5.0f, b2Vec2(0.0f, 1.0f), HIT_ITEM, sword);
    // A hit with no body part is written as part 0, and a null source as -1, the same as a source
    // without an id.
    victim->BeAttacked(nullptr, 40.0f, b2Vec2(0.0f, 0.0f), HIT_BLAST, nullptr);
    victim->BeAttacked(victimBody->LeftFoot(), 3.0f, b2Vec2(0.0f, 0.0f), HIT_ITEM, &unlisted);
    victim->BeBlocked(attacker->GetBone(), b2Vec2(-2.0f, 3.5f));
    std::string const record = victim->GetNetData();
    std::vector<std::string> const parts = Parts(record);
    // Address, info and pose, then four hits and one block. No empty part follows the last event.
    ASSERT_EQ(parts.size(), 8u) << record;
    EXPECT_EQ(parts[3], "0,1,12,1.500,2.250,2,1");
    EXPECT_EQ(parts[4], "0,3,5,0.000,1.000,1,2");
    EXPECT_EQ(parts[5], "0,0,40,0.000,0.000,4,-1");
    EXPECT_EQ(parts[6], "0,8,3,0.000,0.000,1,-1");
    EXPECT_EQ(parts[7], "1,-2.000,3.500,1");
    // Writing the record empties the queue, so an event goes out in one record and is not repeated
    // by the next.
    EXPECT_TRUE(victim->events.empty());

    // The replicas of the attacker and the sword must be known under ids 1 and 2 before Apply,
    // because sources are looked up by id while the events are replayed.
    NetRagdoll* shownVictim = JoinerFighter(0);
    NetRagdoll* shownAttacker = JoinerFighter(1);
    fighter_replica::SwordReplica shownSword;
    shownSword.objectId = 2;
    objects.byId[2] = &shownSword;
    Apply(shownVictim, record);
    ASSERT_EQ(heard.hits.size(), 4u);
    EXPECT_EQ(heard.hits[0].victim, shownVictim);
    EXPECT_EQ(heard.hits[0].part, shownVictim->GetBone()->Head());
    EXPECT_EQ(heard.hits[0].damage, 12.0f);
    EXPECT_EQ(heard.hits[0].type, HIT_NORMAL);
    EXPECT_EQ(heard.hits[0].source, shownAttacker->GetBone());
    EXPECT_EQ(heard.hits[1].part, shownVictim->GetBone()->Hip());
    // The cast selects the RDItem base, whose address can differ from that of the whole object
    // when a class has several bases.
    EXPECT_EQ(heard.hits[1].source, static_cast<RDItem*>(&shownSword));
    EXPECT_EQ(heard.hits[2].part, nullptr);
    EXPECT_EQ(heard.hits[3].source, nullptr);
    ASSERT_EQ(heard.blocks.size(), 1u);
    EXPECT_EQ(heard.blocks[0].defender, shownVictim);
    EXPECT_EQ(heard.blocks[0].attacker, shownAttacker);
    EXPECT_FLOAT_EQ(heard.blocks[0].point.y, 3.5f);
    EXPECT_EQ(words.Count(SOUND_TEXT_HIT), 2) << "the normal hit and the block";
    // The replica's health comes only from the info text.
    EXPECT_EQ(shownVictim->GetBone()->Health(), 900.0f);
}

// The hit type decides whether a source is taken as a fighter's body or as an item, so the object
// found under the id has to be of that kind before it is used as one.
TEST_F(FighterRecord, SourcesOfAnotherKindOrUnknownAreNeverCast)
{
    NetRagdoll* replica = JoinerFighter(0);
    NetRagdoll* fighter = JoinerFighter(1);
    fighter_replica::SwordReplica sword;
    sword.objectId = 2;
    objects.byId[2] = &sword;
    // The replica's own info and pose are put back into the record, so the events are the only
    // news in it. The address between '*' and the first "_" is empty, which is accepted.
    std::string const head = "0,1,-1,1,1,0,0,0,0,0,0,0*_" + Parts(replica->GetNetData())[1] + "_" +
                             Parts(replica->GetNetData())[2] + "_";
    heard = {};
    // An item named as a fighter, a fighter named as an item, an id nobody has.
    Apply(replica, head + "0,1,5,0,0,2,2_0,1,5,0,0,1,1_0,1,5,0,0,3,99_1,0,0,2_1,0,0,99_1,0,0,1");
    // A hit with an unusable source is still replayed, with a null source: id 2 is a sword where
    // type 2 wants a fighter, id 1 a fighter where type 1 wants an item, and 99 is nobody.
    ASSERT_EQ(heard.hits.size(), 3u);
    for (auto const& hit : heard.hits)
        EXPECT_EQ(hit.source, nullptr);
    // A block is dropped when its attacker is not a known fighter, so of the ids 2, 99 and 1 only
    // the last is heard.
    ASSERT_EQ(heard.blocks.size(), 1u) << "only the block by a known fighter";
    EXPECT_EQ(heard.blocks[0].attacker, fighter);
}

// A record is taken whole or not at all. A fault in the last event must also keep the address,
// gauges and pose before it from being applied.
TEST_F(FighterRecord, AMalformedRecordLeavesTheReplicaAsItWas)
{
    NetRagdoll* host = HostFighter(0.0f, -1);
    host->objectId = 0;
    host->address = "10.0.0.2";
    std::string const good = host->GetNetData();
    std::vector<std::string> const parts = Parts(good);
    // The '*' is kept at the end, so a case can append its address directly.
    std::string const ints = good.substr(0, good.find('*') + 1);
    std::string const info = parts[1];
    std::string const pose = parts[2];
    std::string const shortInfo = info.substr(0, info.rfind(','));
    std::string const shortPose = pose.substr(0, pose.rfind(','));
    // Only the first pose number is replaced; the rest from the first comma on stays valid, and
    // the field count is unchanged.
    std::string const farPose = "200000" + pose.substr(pose.find(','));

    struct Case {
        char const* name;
        std::string record;
    };
    // The cases are put together from pieces of the good record, so that a refusal points to the
    // named fault. Fifty nines exceed the largest float, about 3.4e38. An empty part is allowed as
    // the end of the text but not ahead of another event.
    Case const cases[] = {
        {"too few ints", "0,1,-1,1,1,0,0,0,0,0,0*10,0,0,2_" + info + "_" + pose + "_"},
        {"wrong kind", "0,2,-1,1,1,0,0,0,0,0,0,0*10,0,0,2_" + info + "_" + pose + "_"},
        {"no pose", ints + "10,0,0,2_" + info},
        {"info one short", ints + "10,0,0,2_" + shortInfo + "_" + pose + "_"},
        {"info one long", ints + "10,0,0,2_" + info + ",1_" + pose + "_"},
        {"pose one short", ints + "10,0,0,2_" + info + "_" + shortPose + "_"},
        {"pose beyond any map", ints + "10,0,0,2_" + info + "_" + farPose + "_"},
        {"health too large for a float", ints + "10,0,0,2_" + std::string(50, '9') + info.substr(info.find(',')) +
                                             "_" + pose + "_"},
        {"empty field", ints + "10,0,0,2_," + info.substr(info.find(',') + 1) + "_" + pose + "_"},
        {"hit of an unknown type", ints + "10,0,0,2_" + info + "_" + pose + "_0,1,5,0,0,9,-1"},
        {"hit one field short", ints + "10,0,0,2_" + info + "_" + pose + "_0,1,5,0,0,2"},
        {"event of no kind", ints + "10,0,0,2_" + info + "_" + pose + "_7,0,0,1"},
        {"empty event between two", ints + "10,0,0,2_" + info + "_" + pose + "__1,0,0,0"},
        {"address with letters", ints + "10,0,0,x_" + info + "_" + pose + "_"},
        {"address too long", ints + std::string(40, '1') + "_" + info + "_" + pose + "_"},
    };

    NetRagdoll* replica = JoinerFighter(0);
    // Id 1 has to exist: the event of kind 7 names it, and that event should be refused for its
    // kind, not because its attacker is unknown.
    NetRagdoll* attacker = JoinerFighter(1);
    (void)attacker;
    Apply(replica, good);
    ASSERT_EQ(replica->address, "10.0.0.2");
    b2Vec2 const hip = replica->GetBone()->Hip()->GetPosition();
    for (Case const& c : cases) {
        heard = {};
        // The good info says 900, so a health of 123 that survives Apply shows that the info part
        // was not taken.
        replica->GetBone()->SetHealth(123.0f);
        Apply(replica, c.record);
        EXPECT_EQ(replica->GetBone()->Health(), 123.0f) << c.name;
        EXPECT_EQ(replica->GetBone()->Hip()->GetPosition(), hip) << c.name;
        EXPECT_EQ(replica->address, "10.0.0.2") << c.name;
        EXPECT_TRUE(heard.hits.empty() && heard.blocks.empty()) << c.name;
        // Sync is the second way a record reaches the replica, and it has to refuse the same
        // texts. The 1.0 asks for the whole way to the record's pose.
        Sync(replica, c.record, 1.0f);
        EXPECT_EQ(replica->GetBone()->Hip()->GetPosition(), hip) << c.name << " (between snapshots)";
    }
    // The same record well formed is taken.
    Apply(replica, good);
    // Going from 123 to 900 shows that the refusals did not leave the replica stuck.
    EXPECT_EQ(replica->GetBone()->Health(), 900.0f);
}

// The replica compares the power in each record with its lastAttackPower and then stores the new
// one, so the steps must run in order on the same replica.
TEST_F(FighterRecord, ARisingAttackPowerSoundsOnce)
{
    NetRagdoll* host = HostFighter(0.0f, -1);
    NetRagdoll* replica = JoinerFighter(0);
    struct Step {
        float power;
        // A running total since the start of the test, not the count for this step.
        int words;
    };
    // 0 after 30 is silent; each rise is heard.
    Step const steps[] = {{0.0f, 0}, {30.0f, 1}, {30.0f, 1}, {0.0f, 1}, {30.0f, 2}, {45.0f, 3}};
    for (Step const& step : steps) {
        RDBoneTestAccess::Attack(host->GetBone()).attackPower = step.power;
        Apply(replica, host->GetNetData());
        EXPECT_EQ(words.Count(SOUND_TEXT_ATTACK), step.words) << step.power;
        EXPECT_EQ(replica->lastAttackPower, step.power);
    }
}

TEST_F(FighterRecord, TheAttackPartNamesItsStrikingBody)
{
    NetRagdoll* host = HostFighter(0.0f, -1);
    NetRagdoll* replica = JoinerFighter(0);
    struct Case {
        int part;
        // A pointer to a member function, so the table can name a body part before the replica's
        // ragdoll is at hand.
        b2Body* (RDBone::*body)() const;
    };
    // Values outside the known parts, 10 and -3, give no body, as ATTACK_NONE does. One replica
    // runs through all rows, so the first null row also shows that the knee from the row before is
    // cleared.
    Case const cases[] = {{ATTACK_HEAD, &RDBone::Head},         {ATTACK_RIGHT_HAND, &RDBone::RightHand},
                          {ATTACK_LEFT_KNEE, &RDBone::LeftKnee}, {ATTACK_NONE, nullptr},
                          {10, nullptr},                        {-3, nullptr}};
    for (Case const& c : cases) {
        RDBoneTestAccess::Attack(host->GetBone()).attackType = c.part;
        Apply(replica, host->GetNetData());
        // The body is looked up on the replica's own ragdoll, since the host's bodies are
        // different objects.
        b2Body* const expected = c.body != nullptr ? (replica->GetBone()->*c.body)() : nullptr;
        EXPECT_EQ(replica->strikingBody, expected) << c.part;
        EXPECT_EQ(replica->GetBone()->Striker(), nullptr) << "the body's own strike logic stays idle";
    }
}

TEST_F(FighterRecord, BetweenSnapshotsBodiesGlideButATeleportJumps)
{
    NetRagdoll* host = HostFighter(0.0f, -1);
    NetRagdoll* replica = JoinerFighter(0);
    // The replica has to hold the starting pose first, so that the glide below begins at a known
    // place.
    Apply(replica, host->GetNetData());
    b2Body* hostHip = host->GetBone()->Hip();
    b2Vec2 const from = hostHip->GetPosition();
    float const fromAngle = hostHip->GetAngle();
    hostHip->SetTransform(from + b2Vec2(4.0f, -2.0f), fromAngle + 1.0f);
    std::string const moved = host->GetNetData();

    // Halfway along a move of (4, -2) and one radian, the hip should be (2, -1) and half a radian
    // from the start.
    Sync(replica, moved, 0.5f);
    b2Body* shownHip = replica->GetBone()->Hip();
    EXPECT_NEAR(shownHip->GetPosition().x, from.x + 2.0f, 0.001f);
    EXPECT_NEAR(shownHip->GetPosition().y, from.y - 1.0f, 0.001f);
    EXPECT_NEAR(shownHip->GetAngle(), fromAngle + 0.5f, 0.001f);
    EXPECT_EQ(replica->GetBone()->Health(), 900.0f) << "gauges wait for the record itself";
    // A ratio that is not finite must leave the bodies where the last valid Sync put them, at x +
    // 2.
    for (float odd : {std::nanf(""), INFINITY}) {
        Sync(replica, moved, odd);
        EXPECT_NEAR(shownHip->GetPosition().x, from.x + 2.0f, 0.001f) << odd;
    }
    Sync(replica, moved, 1.0f);
    ExpectSamePose(host, replica, 0.0006f, "glided all the way");

    hostHip->SetTransform(from + b2Vec2(-30.0f, 0.0f), 0.0f);
    // Set before the record is written, because GetNetData sends the flag and clears it.
    host->teleportFlag = 2;
    std::string const teleported = host->GetNetData();
    b2Vec2 const before = shownHip->GetPosition();
    // A teleport is not glided. Halfway from x + 4 to x - 30 would show the hip at x - 13, where
    // the fighter never was, so it stays put until Apply sets it down.
    Sync(replica, teleported, 0.5f);
    EXPECT_EQ(shownHip->GetPosition(), before);
    Apply(replica, teleported);
    EXPECT_NEAR(shownHip->GetPosition().x, from.x - 30.0f, 0.001f);
}

}  // namespace
