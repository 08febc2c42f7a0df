// The co-op action messages: every message's text as written and read back on the other
// side, the messages each side drops, and the host's reading of its joiners' requests with
// the checks on what a phone pays for itself.

#include "fighters/control/RDControlEasy.h"
#include "net/replication/NetControl.h"
#include "net/modes/coop/CoopHostRequests.h"
#include "net/modes/coop/CoopMessages.h"
#include "tests/net/FighterReplicaScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace coop;

// Takes the text by value to give the parser a writable buffer. That buffer is gone on return, so
// callers should look at the result and the plain values of out, not at its text.
bool ReadPlayer(std::string text, PlayerMessage& out) { return ReadPlayerAction(text.data(), out); }

TEST(CoopMessages, JoinerRequestsRoundTrip)
{
    // An action is "1", its kind and any further ints, then "*" and the payload. The bag weapon's
    // numbers are ints before the star, while a teleport's target is payload after it, with three
    // decimals.
    struct Case {
        std::string text;
        std::string expected;
        PlayerActionKind kind;
    } const cases[] = {
        {ControlInputAction("0,0,1,1,2.5,3,0,0,0,0,0"), "1,0*0,0,1,1,2.5,3,0,0,0,0,0", ControlInput},
        {PlayerAction(Revive), "1,1*", Revive},
        {PlayerAction(PowerUp), "1,2*", PowerUp},
        {BagWeaponAction(3, 5), "1,3,3,5*", BagWeapon},
        {PlayerAction(Defend), "1,4*", Defend},
        {PlayerAction(GemHeal), "1,5*", GemHeal},
        {PlayerAction(GemMana), "1,6*", GemMana},
        {PlayerAction(TeleportToggle), "1,7*", TeleportToggle},
        {TeleportToAction(b2Vec2(12.5f, -3.25f)), "1,8*12.500,-3.250", TeleportTo},
    };
    // The cases are const and the reader wants a writable char pointer, so each text is copied
    // first.
    for (Case const& c : cases) {
        EXPECT_EQ(c.text, c.expected);
        std::string buffer = c.text;
        PlayerMessage read;
        ASSERT_TRUE(ReadPlayerAction(buffer.data(), read)) << c.text;
        EXPECT_EQ(read.kind, c.kind) << c.text;
    }
    PlayerMessage read;
    std::string bag = BagWeaponAction(3, 5);
    ASSERT_TRUE(ReadPlayerAction(bag.data(), read));
    EXPECT_EQ(read.weaponType, 3);
    EXPECT_EQ(read.weaponCount, 5);
    std::string teleport = TeleportToAction(b2Vec2(12.5f, -3.25f));
    ASSERT_TRUE(ReadPlayerAction(teleport.data(), read));
    EXPECT_FLOAT_EQ(read.target.x, 12.5f);
    EXPECT_FLOAT_EQ(read.target.y, -3.25f);
    std::string control = ControlInputAction("0,0,1,1,2.5,3,0,0,0,0,0");
    ASSERT_TRUE(ReadPlayerAction(control.data(), read));
    EXPECT_STREQ(read.text, "0,0,1,1,2.5,3,0,0,0,0,0");
}

TEST(CoopMessages, HostMessagesRoundTrip)
{
    // The kind is a plain int because the two variants share numbers: 3 is NewWave for Waves and
    // WinGame for Extreme. Reading a message therefore needs the variant, and the number alone
    // does not tell what was sent.
    struct Case {
        std::string text;
        std::string expected;
        CoopVariant variant;
        int kind;
    } const cases[] = {
        {WavesWelcomeAction(1.0f, 3, 12, 2), "1,0*1,3,12,2", CoopVariant::Waves, Welcome},
        {ExtremeWelcomeAction(1.25f, 20, 7, 3), "1,0*1.25,20,7,3", CoopVariant::Extreme, Welcome},
        {GameSpeedAction(0.5f), "1,1*0.5", CoopVariant::Waves, GameSpeed},
        {GameSpeedAction(0.8f), "1,1*0.8", CoopVariant::Extreme, GameSpeed},
        {ServerAction(BossTime), "1,2*", CoopVariant::Waves, BossTime},
        {NewWaveAction(4), "1,3*4", CoopVariant::Waves, NewWave},
        {ServerAction(WinGame), "1,3*", CoopVariant::Extreme, WinGame},
        {KillStatusAction(5, false), "1,4*5,0", CoopVariant::Waves, KillStatus},
        {KillStatusAction(12, true), "1,4*12,1", CoopVariant::Extreme, KillStatus},
        {ServerAction(StartGame), "1,5*", CoopVariant::Waves, StartGame},
        {LifeBoltAction(-1), "1,6,-1*", CoopVariant::Waves, LifeBolt},
        {BoneBrokenAction("7,0.000,1.000,0,0,0,0.000,0.000,2,0.000,0.000"),
         "1,7*7,0.000,1.000,0,0,0,0.000,0.000,2,0.000,0.000", CoopVariant::Extreme, BoneBroken},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(c.text, c.expected);
        std::string buffer = c.text;
        ServerMessage read;
        ASSERT_TRUE(ReadServerAction(buffer.data(), c.variant, read)) << c.text;
        EXPECT_EQ(read.kind, c.kind) << c.text;
    }

    ServerMessage read;
    std::string waves = WavesWelcomeAction(0.5f, 3, 12, 2);
    ASSERT_TRUE(ReadServerAction(waves.data(), CoopVariant::Waves, read));
    // The waves welcome is speed, wave, enemy total and final group; the extreme one is speed,
    // enemy total, kills and final group. Read with the wrong variant, 20,7,3 would become wave 20
    // with 7 enemies.
    EXPECT_FLOAT_EQ(read.speed, 0.5f);
    EXPECT_EQ(read.wave, 3);
    EXPECT_EQ(read.enemyTotal, 12);
    EXPECT_EQ(read.finalGroup, 2);
    EXPECT_EQ(read.kills, 0) << "the waves welcome carries no kills";
    std::string extreme = ExtremeWelcomeAction(1.25f, 20, 7, 3);
    ASSERT_TRUE(ReadServerAction(extreme.data(), CoopVariant::Extreme, read));
    EXPECT_FLOAT_EQ(read.speed, 1.25f);
    EXPECT_EQ(read.enemyTotal, 20);
    EXPECT_EQ(read.kills, 7) << "kills come third";
    EXPECT_EQ(read.finalGroup, 3);
    std::string kill = KillStatusAction(12, true);
    ASSERT_TRUE(ReadServerAction(kill.data(), CoopVariant::Waves, read));
    EXPECT_EQ(read.kills, 12);
    EXPECT_TRUE(read.bossDead);
    std::string bolt = LifeBoltAction(-1);
    ASSERT_TRUE(ReadServerAction(bolt.data(), CoopVariant::Waves, read));
    // The owner travels among the ints, before the star, and may be negative.
    EXPECT_EQ(read.ownerId, -1);
    std::string wave = NewWaveAction(4);
    ASSERT_TRUE(ReadServerAction(wave.data(), CoopVariant::Waves, read));
    EXPECT_EQ(read.wave, 4);
}

TEST(CoopMessages, AJoinerDropsWhatNoHonestHostSends)
{
    // The variant matters here as well: "1,3*" is refused for Waves because a new wave needs its
    // number, though the same text is a valid WinGame for Extreme.
    struct Case {
        char const* text;
        CoopVariant variant;
    } const dropped[] = {
        {"2,0*1,3,12,2", CoopVariant::Waves},      // not an action
        {"1,8*", CoopVariant::Waves},              // no such kind
        {"1,-1*", CoopVariant::Waves},
        {"1*", CoopVariant::Waves},                // no kind
        {"1,0", CoopVariant::Waves},               // no "*"
        {"1,0*1,3,12", CoopVariant::Waves},        // a welcome value short
        {"1,0*nan,3,12,2", CoopVariant::Waves},
        {"1,0*1,3,-12,2", CoopVariant::Waves},
        {"1,0*1,3,12,99999999", CoopVariant::Extreme},
        {"1,0*1,3.5,12,2", CoopVariant::Waves},
        {"1,1*", CoopVariant::Waves},              // a speed missing
        {"1,1*inf", CoopVariant::Waves},
        {"1,1*1e400", CoopVariant::Waves},
        {"1,1*fast", CoopVariant::Extreme},
        {"1,3*", CoopVariant::Waves},              // a new wave without its number
        {"1,3*x", CoopVariant::Waves},
        {"1,4*5", CoopVariant::Waves},             // kills without the boss flag
        {"1,4*-5,0", CoopVariant::Extreme},
        {"1,6*", CoopVariant::Waves},              // a life bolt for no one
    };
    for (Case const& c : dropped) {
        std::string text = c.text;
        ServerMessage read;
        // 99 is no kind of message, so finding it unchanged shows that a refused text has not
        // written to the result.
        read.kind = 99;
        EXPECT_FALSE(ReadServerAction(text.data(), c.variant, read)) << c.text;
        EXPECT_EQ(read.kind, 99) << c.text << ": nothing is changed";
    }

    // Any speed a host sends is held to the playable range.
    struct Speed {
        // A finite speed out of range is clamped and the message still counts, while nan, inf and
        // 1e400, which is too large for a float, drop the whole message above. The last case shows
        // that a welcome's speed is held to the range too.
        char const* text;
        float speed;
    } const speeds[] = {{"1,1*100", kMaxGameSpeed}, {"1,1*0", kMinGameSpeed}, {"1,1*-3", kMinGameSpeed},
                        {"1,1*0.001", kMinGameSpeed}, {"1,0*7,1,1,0", kMaxGameSpeed}};
    for (Speed const& s : speeds) {
        std::string text = s.text;
        ServerMessage read;
        ASSERT_TRUE(ReadServerAction(text.data(), CoopVariant::Waves, read)) << s.text;
        EXPECT_FLOAT_EQ(read.speed, s.speed) << s.text;
    }
}

TEST(CoopMessages, AHostDropsWhatNoHonestJoinerSends)
{
    char const* const dropped[] = {
        "0,1*", "3,1*", "2,0,0,0,0,0,0,0,0*",  // not an action (a join request is read elsewhere)
        "1,9*", "1,-1*", "1*", "1,1",           // no such kind, no kind, no "*"
        "1,3,3*", "1,3*",                       // a bag weapon without its ints
        "1,8*", "1,8*1.0", "1,8*nan,1", "1,8*1,inf", "1,8*1e9,2", "1,8*100001,0", "1,8*x,y",
    };
    for (char const* text : dropped) {
        PlayerMessage read;
        // A marker as in the test above: a bag weapon refused halfway would have overwritten it.
        read.weaponType = 77;
        EXPECT_FALSE(ReadPlayer(text, read)) << text;
        EXPECT_EQ(read.weaponType, 77) << text << ": nothing is changed";
    }
}

// A co-op host's mode as the requests reach it.
class Mode : public CoopHostRequestsDelegate {
public:
    // Looks a fighter up by its owner id and gives null when none matches, which is how a
    // connection without a fighter shows itself to the requests.
    NetRagdoll* FindPlayer(int32_t connectionId) override
    {
        for (NetRagdoll* fighter : fighters) {
            if (fighter->ownerId == connectionId)
                return fighter;
        }
        return nullptr;
    }
    // Keeps the whole text, since a join request reaches the mode unparsed.
    void JoinRequestFromPlayer(int32_t connectionId, char* text) override
    {
        heard.push_back("join " + std::to_string(connectionId) + " " + text);
    }
    void RevivePlayer(NetRagdoll*) override { heard.push_back("revive"); }
    void PowerUpPlayer(NetRagdoll*) override { heard.push_back("power"); }
    void DefendPlayer(NetRagdoll*) override { heard.push_back("defend"); }
    void TeleportPlayer(NetRagdoll*, b2Vec2 const& target) override
    {
        // std::to_string writes six decimals, so 4.5 is heard as "4.500000".
        heard.push_back("teleport " + std::to_string(target.x) + " " + std::to_string(target.y));
    }
    std::vector<NetRagdoll*> fighters;
    std::vector<std::string> heard;
};

class CoopRequests : public fighter_replica::FighterReplicaScene {
protected:
    // The joiner's fighter gets id 4, the connection Send uses by default; -1 is left to the
    // host's own fighter. The scene then runs ten frames before a test starts.
    CoopRequests()
    {
        hostOwn = HostFighter(-8.0f, -1);
        joinerFighter = HostFighter(0.0f, -1);
        joinerFighter->ownerId = 4;
        mode.fighters = {hostOwn, joinerFighter};
        Run(10);
    }
    // The string is taken by value so that the requests get a buffer they may write to. The result
    // tells whether the request was acted on.
    bool Send(std::string text, int connection = 4) { return requests.ActionFromPlayer(connection, text.data()); }
    // Host frames of the requests' clock.
    void Frames(int n)
    {
        // Moves the clock of the requests and nothing else: the fighters are not simulated, so
        // health and mana stay as a test set them.
        for (int i = 0; i < n; ++i)
            requests.Update(1.0f);
    }

    // Declared before requests, which holds its address: members are destroyed in reverse order,
    // so the mode outlives its user.
    Mode mode;
    CoopHostRequests requests{&mode};
    NetRagdoll* hostOwn = nullptr;
    NetRagdoll* joinerFighter = nullptr;
};

TEST_F(CoopRequests, AReviveIsGrantedOnlyToTheDownAndOnceABoltIsOnItsWay)
{
    // The mode here just notes a revive and heals no one, so the health stays 0 after the first
    // one. What refuses or grants the later requests is the memory of a bolt under way.
    RDBone* bone = joinerFighter->bone;
    EXPECT_FALSE(Send(PlayerAction(Revive))) << "a living fighter";
    bone->SetHealth(0.0f);
    EXPECT_TRUE(Send(PlayerAction(Revive)));
    Frames(30);
    EXPECT_FALSE(Send(PlayerAction(Revive))) << "its bolt is on its way";
    // Tells the requests that the bolt for connection 4 has struck, which clears the wait at once,
    // long before the timeout would.
    requests.LifeGranted(4);
    EXPECT_TRUE(Send(PlayerAction(Revive))) << "down again after the bolt struck";
    Frames(static_cast<int>(CoopHostRequests::kBoltTimeout));
    EXPECT_TRUE(Send(PlayerAction(Revive))) << "a bolt that never struck blocks no more";
    EXPECT_EQ(mode.heard, (std::vector<std::string>{"revive", "revive", "revive"}));
}

TEST_F(CoopRequests, GemsHealOnlyTheLivingAndAtMostOnceASecond)
{
    RDBone* bone = joinerFighter->bone;
    // Sets the maximum to 900, the value a gem fills the health up to below.
    bone->ResetHealth(900.0f);
    bone->SetHealth(0.0f);
    EXPECT_FALSE(Send(PlayerAction(GemHeal))) << "healing the dead would be a free revive";
    EXPECT_EQ(bone->Health(), 0.0f);
    bone->SetHealth(100.0f);
    EXPECT_TRUE(Send(PlayerAction(GemHeal)));
    EXPECT_EQ(bone->Health(), 900.0f);
    bone->SetHealth(100.0f);
    // The wait is 60 frames, one second: 59 are not enough and one more is. The refused request in
    // between does not start the wait again.
    Frames(59);
    EXPECT_FALSE(Send(PlayerAction(GemHeal)));
    EXPECT_EQ(bone->Health(), 100.0f);
    Frames(1);
    EXPECT_TRUE(Send(PlayerAction(GemHeal)));

    bone->ResetMana(1000.0f);
    bone->SetMana(300.0f);
    // Granted in the same frame as a health gem, so the two gems wait separately.
    EXPECT_TRUE(Send(PlayerAction(GemMana)));
    EXPECT_EQ(bone->Mana(), 1000.0f) << "never above the maximum";
    bone->SetMana(0.0f);
    int granted = 0;
    // All twenty come in the frame of the mana gem just granted, so its wait refuses every one.
    for (int i = 0; i < 20; ++i)
        granted += Send(PlayerAction(GemMana)) ? 1 : 0;
    EXPECT_EQ(granted, 0) << "a spammed mana gem";
    EXPECT_EQ(bone->Mana(), 0.0f);
}

TEST_F(CoopRequests, RequestsActOnTheSendersFighterOnly)
{
    // The join request starts with 2, which ReadPlayerAction refuses, so it must be picked out
    // before the text is read as an action. It goes on to the mode as it came.
    struct Case {
        std::string text;
        bool acted;
        std::string heard;  // "" when the mode hears nothing
    } const cases[] = {
        {PlayerAction(PowerUp), true, "power"},
        {PlayerAction(Defend), true, "defend"},
        {TeleportToAction(b2Vec2(3.0f, 4.5f)), true, "teleport 3.000000 4.500000"},
        {"2,0,1,2,3,4,0,0,5*", true, "join 4 2,0,1,2,3,4,0,0,5*"},
        {"1,9*", false, ""},
    };
    joinerFighter->teleportFlag = 1;  // armed: a target is taken
    for (Case const& c : cases) {
        mode.heard.clear();
        EXPECT_EQ(Send(c.text), c.acted) << c.text;
        EXPECT_EQ(mode.heard.empty() ? "" : mode.heard[0], c.heard) << c.text;
    }
    // Not armed: a target alone would be a free jump every frame.
    joinerFighter->teleportFlag = 0;
    mode.heard.clear();
    EXPECT_FALSE(Send(TeleportToAction(b2Vec2(3.0f, 4.5f))));
    EXPECT_TRUE(mode.heard.empty());
    // No fighter for that connection yet, or the id of the host's own fighter.
    mode.heard.clear();
    // Connection 6 has no fighter, so FindPlayer gives null. -1 has to be refused though the
    // mode's list holds the host's fighter, or a request could change the host's own choice.
    EXPECT_FALSE(Send(PlayerAction(PowerUp), 6));
    EXPECT_FALSE(Send(PlayerAction(PowerUp), -1));
    EXPECT_FALSE(Send(BagWeaponAction(3, 5), -1));
    EXPECT_EQ(hostOwn->bagWeaponType, 0);
    joinerFighter->bone->SetHealth(0.0f);
    EXPECT_FALSE(Send(PlayerAction(PowerUp))) << "a dead fighter's aura";
    EXPECT_TRUE(mode.heard.empty());
}

TEST_F(CoopRequests, BagAndTeleportRequestsSetTheFightersChoice)
{
    EXPECT_TRUE(Send(BagWeaponAction(3, 5)));
    EXPECT_EQ(joinerFighter->bagWeaponType, 3);
    EXPECT_EQ(joinerFighter->bagWeaponCount, 5);
    // The last four pairs are a count of 0, a negative one, a huge one, and a count with weapon
    // type 0. After each of the eight the earlier choice of 3 and 5 must still stand.
    std::pair<int, int> const refused[] = {{4, 5}, {26, 3}, {35, 1}, {21, 9}, {2, 0}, {2, -4}, {2, 1000000000}, {0, 7}};
    for (auto const& r : refused) {
        EXPECT_FALSE(Send(BagWeaponAction(r.first, r.second))) << r.first << "," << r.second;
        EXPECT_EQ(joinerFighter->bagWeaponType, 3);
        EXPECT_EQ(joinerFighter->bagWeaponCount, 5);
    }
    // Type 0 with count 0 is accepted and clears the choice.
    EXPECT_TRUE(Send(BagWeaponAction(0, 0)));
    EXPECT_EQ(joinerFighter->bagWeaponType, 0);

    // The toggle arms only from 0; from 1 and also from 2 it goes back to 0, so it is not a plain
    // flip of one bit.
    int const flags[][2] = {{0, 1}, {1, 0}, {2, 0}};
    for (auto const& f : flags) {
        joinerFighter->teleportFlag = f[0];
        EXPECT_TRUE(Send(PlayerAction(TeleportToggle)));
        EXPECT_EQ(joinerFighter->teleportFlag, f[1]) << "from " << f[0];
    }
}

TEST_F(CoopRequests, TouchesReachOnlyAJoinersTouchControlAndNotAsAFlood)
{
    // The two touches differ in the fourth and seventh fields, and each kind has its own allowance
    // per frame.
    std::string const move = ControlInputAction("0,0,1,0,1,1,1,0,0,0,0");
    std::string const down = ControlInputAction("0,0,1,1,1,1,0,0,0,0,0");
    // The fighter's control is the host's own kind: no touch may be replayed on it.
    joinerFighter->SetControl(std::make_unique<RDControlEasy>(context));
    joinerFighter->controlEnabled = true;
    EXPECT_FALSE(Send(move));

    joinerFighter->SetControl(std::make_unique<NetControl>(context));
    joinerFighter->controlEnabled = false;
    EXPECT_FALSE(Send(move)) << "no control switched on";
    joinerFighter->controlEnabled = true;
    EXPECT_FALSE(Send(ControlInputAction("0,0,0,0,1,1,1,0,0,0,0"))) << "a zoom of 0";

    // The refused touches above have not used up the allowance: the moves granted now still reach
    // the full kControlsPerFrame. The ten tries must be at least that many for the check to mean
    // anything.
    int moves = 0;
    for (int i = 0; i < 10; ++i)
        moves += Send(move) ? 1 : 0;
    int downs = 0;
    for (int i = 0; i < 30; ++i)
        downs += Send(down) ? 1 : 0;
    EXPECT_EQ(moves, CoopHostRequests::kControlsPerFrame);
    // Reached although the moves were already used up, so a burst of moves cannot swallow the
    // touch that starts or ends a press.
    EXPECT_EQ(downs, CoopHostRequests::kTransitionsPerFrame);
    // One frame of the clock refills the allowance.
    Frames(1);
    EXPECT_TRUE(Send(move)) << "the next frame";
}

}  // namespace
