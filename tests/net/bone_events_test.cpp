// Severed limbs in the co-op modes: the host records each cut of the dismemberment plug-in as
// an event text, a frame's events travel as one batch, and a joiner replays them on its
// replicas through its own plug-in; event texts from a hostile host are read field by field.

#include "net/replication/NetData.h"
#include "net/transport/UDPConnection.h"
#include "net/objects/bones/NetBoneBrokenEffect.h"
#include "tests/net/FighterReplicaScene.h"
#include "tests/net/LanRig.h"
#include "world_plugins/BodyParts.h"
#include "world_plugins/dismemberment/SkinBrokenPart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fighter_replica::FighterReplicaScene;

TEST(BoneEventText, IsWrittenFixedWithThreeDecimals)
{
    BokenEventInfo event;
    event.objectId = 7;
    event.impulse.Set(12.0f, -3.5f);
    event.cutEffect = true;
    event.bleeding = true;
    event.brokenPart = BODY_LEFT_HAND;
    event.brokenPartVelocity.Set(2.25f, 0.0f);
    event.severedParts = {BODY_LEFT_HAND};
    event.severedPartVelocities = {b2Vec2(2.25f, 0.0f)};
    EXPECT_EQ(event.GetNetData(), "7,12.000,-3.500,1,1,4,2.250,0.000,4,2.250,0.000");
}

TEST(BoneEventText, IsReadFieldByField)
{
    struct Case {
        char const* text;
        bool read;
        std::vector<int> severed;  // when read
    } const cases[] = {
        // Eight values and two triples; a rest of two values is ignored; no triple at all.
        {"9,1.000,2.000,0,1,14,0.500,0.000,10,1.000,1.000,8,0.000,-1.000", true, {10, 8}},
        {"9,1.000,2.000,0,1,14,0.500,0.000,10,1.000,1.000,8,0.000", true, {10}},
        {"9,1.000,2.000,0,1,14,0.500,0.000,10,1.000", true, {}},
        {"9,1.000,2.000,0,1,0,0.000,0.000", true, {}},
        // Severed parts that name no body are no part of the cut.
        {"9,0,0,0,0,0,0,0,0,1,1,16,1,1,-3,1,1,6,0,0", true, {6}},
        // Fewer than eight values; a broken part that names no body; numbers no reader takes.
        {"9,1.000,2.000,0,1,14,0.500", false, {}},
        {"", false, {}},
        {"9,0,0,0,0,16,0,0,6,0,0", false, {}},
        {"9,0,0,0,0,-1,0,0,6,0,0", false, {}},
        {"9,nan,0,0,0,0,0,0,6,0,0", false, {}},
        {"9,0,1e9,0,0,0,0,0,6,0,0", false, {}},
        {"9,0,0,0,0,0,0,0,6,0,999999999", false, {}},
        {"x,0,0,0,0,0,0,0,6,0,0", false, {}},
        {"9,0,0,yes,0,0,0,0,6,0,0", false, {}},
        {"9,0,0,0,0,0,0,0,6x,0,0", false, {}},
    };
    for (Case const& c : cases) {
        std::string text = c.text;
        BokenEventInfo event;
        ASSERT_EQ(event.ApplyNetData(text.data()), c.read) << c.text;
        if (!c.read) {
            EXPECT_EQ(event.objectId, -1) << c.text << ": a dropped text changes nothing";
            continue;
        }
        EXPECT_EQ(event.objectId, 9);
        std::vector<int> severed(event.severedParts.begin(), event.severedParts.end());
        EXPECT_EQ(severed, c.severed) << c.text;
        EXPECT_EQ(event.severedPartVelocities.size(), severed.size());
    }
    std::string flags = "1,0,0,2,1,0,0,0";
    BokenEventInfo event;
    ASSERT_TRUE(event.ApplyNetData(flags.data()));
    EXPECT_FALSE(event.cutEffect) << "only 1 is true";
    EXPECT_TRUE(event.bleeding);
}

class BoneEvents : public FighterReplicaScene {
protected:
    BoneEvents() : hostEffect(hostCutter), joinerEffect(joinerCutter)
    {
        hostCutter->brokenDelegate = &hostEffect;
        joinerCutter->brokenDelegate = &joinerHeard;
    }

    // A dead enemy on the host, as the co-op bots fall, with its replica on the joiner.
    NetRagdoll* Enemy(float x, int id)
    {
        NetRagdoll* fighter = HostFighter(x, -2);
        fighter->type = 2;
        fighter->objectId = id;
        fighter->dyingTime = 100.0f;
        fighter->dyingCountdown = false;
        fighter->bone->SetHealth(0.0f);
        return fighter;
    }
    static bool Intact(Ragdoll* f, int part) { return body_parts::Intact(f->bone, part); }
    static std::vector<int> Cut(Ragdoll* f)
    {
        std::vector<int> cut;
        for (int part = BODY_HEAD; part <= BODY_RIGHT_FOOT_BLOCK; ++part) {
            if (!Intact(f, part))
                cut.push_back(part);
        }
        return cut;
    }

    // Counts the cuts the joiner's plug-in would report as its own: none, a replay is no cut.
    class Heard : public RDWPBoneBrokenEffectDelegate {
    public:
        void DidBroken(Ragdoll*, BodyTypeEnum, std::vector<BodyTypeEnum> const&, b2Vec2 const&, bool,
                       bool) override
        {
            ++cuts;
        }
        int cuts = 0;
    };

    RDWPBoneBrokenEffect* hostCutter = world->AddPlugin(std::make_unique<RDWPBoneBrokenEffect>());
    RDWPBoneBrokenEffect* joinerCutter = joinerWorld->AddPlugin(std::make_unique<RDWPBoneBrokenEffect>());
    NetBoneBrokenEffect hostEffect;
    NetBoneBrokenEffect joinerEffect;
    Heard joinerHeard;
};

TEST_F(BoneEvents, AFramesCutsTravelAsOneBatch)
{
    NetRagdoll* first = Enemy(-6.0f, 7);
    NetRagdoll* second = Enemy(6.0f, 9);
    Run(10);
    first->bone->LeftHand()->SetLinearVelocity(b2Vec2(1.5f, -2.0f));
    ASSERT_TRUE(hostCutter->BrokeBone(first, first->bone->LeftHand(), b2Vec2(0, 0), false));
    ASSERT_TRUE(hostCutter->BrokeBone(second, second->bone->RightKnee(), b2Vec2(0, 0), false));
    ASSERT_EQ(hostEffect.queue.size(), 2u);
    BokenEventInfo const& cut = hostEffect.queue[0];
    EXPECT_EQ(cut.objectId, 7);
    ASSERT_FALSE(cut.severedParts.empty());
    for (size_t i = 0; i < cut.severedParts.size(); ++i) {
        b2Vec2 const v = body_parts::Body(first->bone, cut.severedParts[i])->GetLinearVelocity();
        EXPECT_FLOAT_EQ(cut.severedPartVelocities[i].x, v.x) << "part " << cut.severedParts[i];
        EXPECT_FLOAT_EQ(cut.severedPartVelocities[i].y, v.y);
    }

    std::string const batch = hostEffect.GetNetData();
    EXPECT_TRUE(hostEffect.queue.empty());
    size_t const split = batch.find('_');
    ASSERT_NE(split, std::string::npos) << batch;
    EXPECT_EQ(batch.find('_', split + 1), std::string::npos) << "two events: " << batch;
    EXPECT_EQ(batch.substr(0, 2), "7,");
    EXPECT_EQ(batch.substr(split + 1, 2), "9,");
    EXPECT_EQ(hostEffect.GetNetData(), "") << "nothing to send in the next frame";

    // A fighter that is no replicated one is not queued: no joiner could find it.
    Ragdoll* plain = new Ragdoll(nullptr);
    std::vector<BodyTypeEnum> const parts = {BODY_NECK};
    hostEffect.DidBroken(plain, BODY_NONE, parts, b2Vec2(0, 0), false, false);
    EXPECT_TRUE(hostEffect.queue.empty());
    delete plain;
}

TEST_F(BoneEvents, AJoinerSeversTheSameLimbsOverTheNetwork)
{
    NetRagdoll* first = Enemy(-6.0f, 7);
    NetRagdoll* second = Enemy(6.0f, 9);
    Run(10);
    NetRagdoll* firstReplica = JoinerFighter(7);
    NetRagdoll* secondReplica = JoinerFighter(9);
    // An id the joiner knows as an item, and one it does not know, in the same batch.
    fighter_replica::SwordReplica sword;
    sword.objectId = 11;
    objects.byId[11] = &sword;
    ASSERT_TRUE(hostCutter->BrokeBone(first, first->bone->LeftHand(), b2Vec2(0, 0), false));
    ASSERT_TRUE(hostCutter->BrokeBone(second, second->bone->RightKnee(), b2Vec2(0, 0), false));
    std::vector<int> const firstCut = Cut(first);
    std::vector<int> const secondCut = Cut(second);
    ASSERT_FALSE(firstCut.empty());
    ASSERT_FALSE(secondCut.empty());

    std::string batch = hostEffect.GetNetData();
    std::string const stray = "11,0.000,60.000,0,0,0,0.000,0.000,2,0.000,0.000,6,0.000,0.000";
    std::string const gone = "40,0.000,60.000,0,0,0,0.000,0.000,2,0.000,0.000,6,0.000,0.000";
    size_t const split = batch.find('_');
    batch = stray + "_" + batch.substr(0, split) + "_" + gone + batch.substr(split);

    // The batch as the co-op host sends it: a BoneBroken action on the reliable channel.
    lanrig::Rig rig;
    ASSERT_TRUE(rig.server->Start());
    UDPClient* joiner = rig.Join(rig.joinerMachine1);
    ASSERT_NE(joiner, nullptr);
    NetData action;
    action.ints = {1, 7};
    UDPData record = lanrig::Message(ServerAction);
    record.sender = rig.server->Id();
    ASSERT_TRUE(rig.server->FindConnection(joiner->OwnId())->Send(record, action.PackData(batch.c_str()).c_str()));
    auto got = lanrig::Rig::JoinerReceives(joiner, 1);
    ASSERT_EQ(got.size(), 1u);
    NetData received;
    ASSERT_TRUE(received.UnpackData(got[0]->text.data()));
    ASSERT_EQ(received.ints, (std::vector<int32_t>{1, 7}));

    joinerEffect.ApplyNetData(received.text, &objects);
    EXPECT_EQ(Cut(firstReplica), firstCut);
    EXPECT_EQ(Cut(secondReplica), secondCut);
    ASSERT_EQ(joinerCutter->brokenParts.size(), 2u) << "one piece per replayed cut, none for the others";
    EXPECT_EQ(joinerHeard.cuts, 0) << "a replay is not reported as a cut of the joiner's own";
    for (NetRagdoll* replica : {firstReplica, secondReplica}) {
        for (b2Body* body : replica->GetSyscBodies()) {
            EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 0.0f) << "the snapshots place a replica";
            EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, 0.0f);
        }
    }
    b2Body* piece = joinerCutter->brokenParts[0]->GetBleedingBody();
    ASSERT_NE(piece, nullptr);
    EXPECT_GT(piece->GetLinearVelocity().Length(), 1.0f) << "the piece flies off with the push";
}

TEST_F(BoneEvents, AFloodOfEventsIsReplayedOnlyInPart)
{
    JoinerFighter(7);
    std::string batch;
    for (int i = 0; i < 200; ++i) {
        batch += i > 0 ? "_" : "";
        batch += "7,0.000,60.000,0,0,0,0.000,0.000,2,0.000,0.000,6,0.000,0.000";
    }
    joinerEffect.ApplyNetData(batch.data(), &objects);
    EXPECT_EQ(joinerCutter->brokenParts.size(), NetBoneBrokenEffect::kMaxEventsPerBatch);
    char* none = nullptr;
    joinerEffect.ApplyNetData(none, &objects);
}

}  // namespace
