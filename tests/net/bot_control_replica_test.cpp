// A co-op bot's intentions: written from its AI on the host, drawn by its fighter's control on
// a joiner.

#include "FighterReplicaScene.h"
#include "tests/items/ranged_scene.h"
#include "LanRig.h"

#include "app/GameNotification.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameSprite.h"
#include "fighters/control/RDControlAI.h"
#include "net/replication/NetClient.h"
#include "net/transport/NetNumber.h"
#include "net/replication/NetServer.h"
#include "net/objects/bots/NetBotControl.h"
#include "net/objects/bots/NetBotControlManager.h"
#include "platform/net/MemoryNetwork.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using fighter_replica::FighterReplicaScene;

class QuietHost : public NetServerDelegate {
public:
    void WelcomeNewPlayer(int) override {}
    void GoodbyePlayer(int) override {}
    void ActionFromPlayer(int, char*) override {}
};

using ranged_test::ShakeLog;

class BotControlReplica : public FighterReplicaScene, protected lanrig::HostAndJoiner {
protected:
    BotControlReplica()
    {
        context->notification->AddObserver(&shakes, NOTIFICATION_IMPACT_SHAKING);
        bot = HostFighter(10.0f, -2);
        auto made = std::make_unique<RDControlAI>(context);
        ai = made.get();
        bot->SetControl(std::move(made));
        server->AddObject(bot);
        shown = JoinerFighter(bot->objectId);
    }
    ~BotControlReplica() override
    {
        context->notification->RemoveObserver(&shakes, NOTIFICATION_IMPACT_SHAKING);
        server.reset();
        lanrig::DrainSafeDelete();
    }

    static NetData Parsed(std::string& text)
    {
        NetData record;
        EXPECT_TRUE(record.UnpackData(text.data())) << text;
        return record;
    }
    // The joiner's replica made from a record text, as its mode makes one for kind 3.
    NetBotControl* Made(std::string text)
    {
        NetData record = Parsed(text);
        return NetBotControl::CreateReplica(record, &objects);
    }
    std::string Record(char const* values) const { return "7,3," + std::to_string(bot->objectId) + "*" + values; }
    int Drawn(std::string const& picture)
    {
        std::vector<std::string> const names = DrawnPictures();
        return static_cast<int>(std::count(names.begin(), names.end(), picture));
    }

    QuietHost quiet;
    std::unique_ptr<NetServer> server = std::make_unique<NetServer>(&quiet, hostMachine);
    ShakeLog shakes;
    NetRagdoll* bot = nullptr;
    RDControlAI* ai = nullptr;
    NetRagdoll* shown = nullptr;
};

TEST_F(BotControlReplica, TheHostWritesWhatTheAIIntendsAndTheJoinerTakesItOver)
{
    NetBotControlManager bots(server.get());
    NetBotControl* host = bots.Add(bot);
    // Listed right after its fighter, so that a snapshot names the fighter first.
    ASSERT_EQ(server->objects.size(), 2u);
    EXPECT_EQ(server->objects[1], static_cast<NetObject*>(host));
    EXPECT_EQ(host->objectId, bot->objectId + 1);

    ai->strikingPart = bot->bone->RightHand();
    b2Vec2 const part = bot->bone->RightHand()->GetPosition();
    ai->aimPoint.Set(30.125f, 2.0f);
    ai->arrowAlpha = 1.0f;
    ai->blastCentre.Set(-3.5f, 1.0f);
    ai->blastProgress = 0.25f;
    std::string const record = host->GetNetData();
    std::string expected = std::to_string(host->objectId) + ",3," + std::to_string(bot->objectId) + "*";
    NetNumber::AppendFloat(expected, part.x);
    expected += ',';
    NetNumber::AppendFloat(expected, part.y);
    expected += ",30.125,2.000,1.000,0.000,-3.500,1.000,0.250";
    EXPECT_EQ(record, expected);

    NetBotControl* replica = Made(record);
    ASSERT_NE(replica, nullptr);
    EXPECT_EQ(shown->control.get(), replica);
    EXPECT_TRUE(shown->controlEnabled);
    EXPECT_TRUE(replica->active);
    EXPECT_EQ(replica->kind, NetObjectBotControl);
    EXPECT_EQ(replica->fighterObjectId, bot->objectId);
    EXPECT_NEAR(replica->aimPoint.x, 30.125f, 1e-4f);
    EXPECT_NEAR(replica->blastTimer, 0.25f, 1e-4f);
    // It writes back what it shows, in the same form.
    replica->objectId = host->objectId;
    EXPECT_EQ(replica->GetNetData(), record);

    bots.Remove(bot);
    EXPECT_TRUE(bots.replicas.empty());
    EXPECT_EQ(server->objects.size(), 1u);
    bots.Remove(bot);  // no replica: nothing
}

TEST_F(BotControlReplica, RecordsThatNameNoFighterOrAreMalformedMakeNothing)
{
    fighter_replica::SwordReplica sword;
    sword.objectId = 40;
    objects.byId[40] = &sword;
    RDControl* const before = shown->control.get();
    std::string const fighter = std::to_string(bot->objectId);
    std::string const cases[] = {
        "7,3,99*1,1,1,1,1,0,0,0,0",           // no such object yet
        "7,3,40*1,1,1,1,1,0,0,0,0",           // an item, not a fighter
        "7,3," + fighter + "*1,1,1,1,1,0,0,0",  // eight values
        "7,3," + fighter + "*1,1,1,1,1,0,0,0,0,0",
        "7,3," + fighter + "*1,1,x,1,1,0,0,0,0",
        "7,3," + fighter + "*1,1,1e9,1,1,0,0,0,0",
        "7,3*1,1,1,1,1,0,0,0,0",              // no fighter id
    };
    for (std::string const& text : cases) {
        EXPECT_EQ(Made(text), nullptr) << text;
        EXPECT_EQ(shown->control.get(), before) << text;
    }
    // A bad record for a made replica leaves it as it was.
    NetBotControl* replica = Made(Record("1,1,5,1,1,0,0,0,0"));
    ASSERT_NE(replica, nullptr);
    Apply(replica, Record("1,1,nan,1,1,0,0,0,0"));
    Sync(replica, Record("9,9,9,9,0,0,0,0,0"), std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(replica->aimPoint.x, 5.0f);
    EXPECT_FLOAT_EQ(replica->strikingPosition.x, 1.0f);
}

// The host's bot and the joiner's replica count the arrow's dots with one function: a dot
// per width, held in 4 to 7, also for lengths far past any int and for sizes no sprite has.
TEST(ArrowDots, OneDotPerWidthFromFourToSeven)
{
    float const inf = std::numeric_limits<float>::infinity();
    float const nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float length, width;
        int dots;
    };
    for (Case const c : {Case{0.0f, 1.5f, 4}, Case{7.4f, 1.5f, 4}, Case{7.5f, 1.5f, 5}, Case{9.0f, 1.5f, 6},
                         Case{10.6f, 1.5f, 7}, Case{1e30f, 1.5f, 7}, Case{1.0f, 1e-38f, 7}, Case{inf, 1.5f, 4},
                         Case{nan, 1.5f, 4}, Case{-3.0f, 1.5f, 4}, Case{9.0f, 0.0f, 4}, Case{9.0f, nan, 4}}) {
        EXPECT_EQ(RDControlAI::ArrowDots(c.length, c.width), c.dots) << c.length << " / " << c.width;
    }
}

TEST_F(BotControlReplica, TheArrowHasFourToSevenDotsAlongTheAimOrTheStrike)
{
    NetBotControl* replica = Made(Record("0,0,10,0,1,0,0,0,0"));
    ASSERT_NE(replica, nullptr);
    replica->aimingSprite->size.Set(1.5f, 1.5f);
    replica->aimingLightSprite->size.Set(1.5f, 1.5f);
    struct Case {
        float distance;
        int dots;
    };
    for (Case const c : {Case{10.0f, 6}, Case{3.0f, 4}, Case{20.0f, 7}, Case{7.6f, 5}}) {
        Apply(replica, Record(("0,0," + std::to_string(c.distance) + ",0,1,0,0,0,0").c_str()));
        replica->aimingPhase = 0.0f;
        ClearDrawn();
        replica->Draw(context->graphic);
        EXPECT_EQ(Drawn("game_images/aiming_direct") + Drawn("game_images/aiming_direct_light"), c.dots) << c.distance;
        EXPECT_EQ(Drawn("game_images/aiming_direct_light"), 1) << c.distance;
    }
    // The lit dot runs along the arrow, one dot per 4 frame units, and wraps.
    replica->aimingPhase = 0.0f;
    for (int i = 0; i < 4; ++i)
        replica->Draw(context->graphic);
    EXPECT_FLOAT_EQ(replica->aimingPhase, 1.0f);

    // While the bot strikes, the arrow shows the strike's way (straight up), not the aim.
    RDBoneTestAccess::Attack(shown->bone).attackType = ATTACK_RIGHT_HAND;
    RDBoneTestAccess::Attack(shown->bone).attackDirection.Set(0.0f, 3.0f);
    Apply(replica, Record("0,0,10,0,1,0,0,0,0"));
    replica->Draw(context->graphic);
    EXPECT_NEAR(replica->aimingSprite->angle, 1.5708f, 1e-4f);
    EXPECT_NEAR(replica->aimingSprite->position.x, 0.0f, 1e-4f);
    EXPECT_GT(replica->aimingSprite->position.y, 0.0f);
    // No aim strength, no arrow.
    Apply(replica, Record("0,0,10,0,0,0,0,0,0"));
    ClearDrawn();
    replica->Draw(context->graphic);
    EXPECT_EQ(Drawn("game_images/aiming_direct"), 0);
}

TEST_F(BotControlReplica, ANewWarningRingShrinksOntoTheAimPointAndFallsSmoothly)
{
    NetBotControl* replica = Made(Record("0,0,12,3,0,0,0,0,0"));
    ASSERT_NE(replica, nullptr);
    Apply(replica, Record("0,0,12,3,0,1,0,0,0"));
    EXPECT_FLOAT_EQ(replica->ringSprite->size.x, 33.0f);
    EXPECT_EQ(replica->ringSprite->position, b2Vec2(12.0f, 3.0f));
    replica->Draw(context->graphic);
    EXPECT_FLOAT_EQ(replica->ringSprite->size.x, 31.5f);
    for (int i = 0; i < 40; ++i)
        replica->Draw(context->graphic);
    EXPECT_LE(replica->ringSprite->size.x, 5.5f);
    EXPECT_GT(replica->ringSprite->size.x, 4.0f);
    // A fall comes smoothly between records; a rise only with a record.
    Sync(replica, Record("0,0,12,3,0,0.5,0,0,0"), 0.5f);
    EXPECT_FLOAT_EQ(replica->warningStrength, 0.75f);
    Sync(replica, Record("0,0,12,3,0,1,0,0,0"), 0.5f);
    EXPECT_FLOAT_EQ(replica->warningStrength, 0.75f);
    // The same warning in the next record starts no new ring.
    float const size = replica->ringSprite->size.x;
    Apply(replica, Record("0,0,12,3,0,0.75,0,0,0"));
    EXPECT_FLOAT_EQ(replica->ringSprite->size.x, size);
}

TEST_F(BotControlReplica, ANewBlastSoundsAndShakesOnceAndGrowsWhileItFades)
{
    NetBotControl* replica = Made(Record("0,0,0,0,0,0,4,5,0"));
    ASSERT_NE(replica, nullptr);
    Apply(replica, Record("0,0,0,0,0,0,4,5,1"));
    EXPECT_EQ(Played("aura_start"), 1);
    ASSERT_EQ(shakes.shakes.size(), 1u);
    EXPECT_FLOAT_EQ(shakes.shakes[0], 1.6f);
    Sync(replica, Record("0,0,0,0,0,0,4,5,0.5"), 1.0f);
    Apply(replica, Record("0,0,0,0,0,0,4,5,0.5"));
    EXPECT_EQ(Played("aura_start"), 1);
    replica->Draw(context->graphic);
    EXPECT_FLOAT_EQ(replica->blastSprite->size.x, 35.0f);
    EXPECT_EQ(replica->blastSprite->position, b2Vec2(4.0f, 5.0f));
}

TEST_F(BotControlReplica, ABotTeleportReachesTheJoinerAsTwoStreaksOnce)
{
    NetBotControlManager bots(server.get());
    NetBotControl* host = bots.Add(bot);
    NetBotControl* replica = Made(host->GetNetData());
    ASSERT_NE(replica, nullptr);
    replica->Update(context);  // remembers where the fighter stands

    ai->justTeleported = true;
    bots.Update(context);
    EXPECT_EQ(bot->teleportFlag, 2);
    ai->justTeleported = false;
    // The snapshot in list order: the fighter, then its control.
    Apply(shown, bot->GetNetData());
    Apply(replica, host->GetNetData());
    EXPECT_EQ(shown->teleportFlag, 0);
    EXPECT_EQ(Played("teleport"), 1);
    EXPECT_EQ(replica->teleportEffects.size(), 2u);
    replica->Update(context);
    Apply(shown, bot->GetNetData());
    Apply(replica, host->GetNetData());
    EXPECT_EQ(Played("teleport"), 1);
    // Drawn out, the streaks go.
    for (int i = 0; i < 40; ++i)
        replica->Draw(context->graphic);
    replica->Update(context);
    EXPECT_TRUE(replica->teleportEffects.empty());
}

TEST_F(BotControlReplica, AFighterLeavingTakesItsControlOutOfTheClientsList)
{
    NetClient client(nullptr, joinerMachine);
    NetBotControl* replica = Made(Record("0,0,0,0,0,0,0,0,0"));
    ASSERT_NE(replica, nullptr);
    client.replicas = {shown, replica};
    replica->NetObject::delegate = &client;
    NetBotControl::ForgetFighter(&client, shown);
    ASSERT_EQ(client.replicas.size(), 1u);
    EXPECT_EQ(client.replicas[0], static_cast<NetObject*>(shown));
    // A fighter driven by something else is left alone.
    NetBotControl::ForgetFighter(&client, bot);
    EXPECT_EQ(client.replicas.size(), 1u);
}

// The client lists the fighter; a mode that builds bot controls as the joiners do.
class ControlsOnly : public NetClientDelegate {
public:
    NetObject* CreateNetObject(NetData const& record) override
    {
        return record.ints[1] == NetObjectBotControl ? NetBotControl::CreateReplica(record, client) : nullptr;
    }
    NetClient* client = nullptr;
};

TEST_F(BotControlReplica, AFighterKeepsTheControlTheClientListsUntilItsObjectLeaves)
{
    ControlsOnly mode;
    NetClient client(&mode, joinerMachine);
    mode.client = &client;
    client.replicas = {shown};
    shown->delegate = &client;
    std::string const id = std::to_string(bot->objectId);
    std::string const first = "7,3," + id + "*0,0,1,1,0.5,0,0,0,0";
    std::string const second = "8,3," + id + "*0,0,2,2,0.5,0,0,0,0";
    // Two records naming one fighter: the first control stays, the second is refused, and the
    // next snapshot is applied to a control that is alive (ASan sees it otherwise).
    client.SyncData((first + "\n" + second).c_str());
    NetObject* const kept = client.FindNetObject(7);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(shown->control.get(), dynamic_cast<NetBotControl*>(kept));
    EXPECT_EQ(client.FindNetObject(8), nullptr);
    client.SyncData((first + "\n" + second).c_str());
    EXPECT_EQ(client.replicas.size(), 2u);
    EXPECT_NEAR(dynamic_cast<NetBotControl*>(kept)->aimPoint.x, 1.0f, 1e-4f);

    // Once the host drops the first control's object, a new one may take the fighter over.
    client.ClearInactiveObject((id + ",8").c_str());
    client.SyncData(second.c_str());
    NetObject* const taken = client.FindNetObject(8);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(shown->control.get(), dynamic_cast<NetBotControl*>(taken));
    EXPECT_EQ(client.replicas.size(), 2u);
    EXPECT_NEAR(dynamic_cast<NetBotControl*>(taken)->aimPoint.x, 2.0f, 1e-4f);
}

}  // namespace
