// Co-op rooms in one process: the real co-op hosts and joiners, each phone with a battle of
// its own (physics world, ragdoll world, the lobby's floating fighter), over the in-memory
// network. The rosters are short so that a whole wave or stage is fought in a few seconds.

#include "LanRoom.h"

#include "app/graphics/GameSprite.h"
#include "fighters/factories/BotFactory.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/body/RDSkin.h"
#include "fighters/skills/RDSkillKi.h"
#include "net/modes/LanLaunch.h"
#include "net/lobby/LobbyView.h"
#include "net/modes/coop/CoopHud.h"
#include "net/modes/coop/CoopMessages.h"
#include "net/modes/coop/CoopWaveClient.h"
#include "net/modes/coop/CoopWaveServer.h"
#include "net/objects/bones/NetBoneBrokenEffect.h"
#include "world_plugins/dismemberment/RDWPBoneBrokenEffect.h"
#include "net/modes/versus/VersusMessages.h"
#include "widgets/SkinItem.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using lan_room::FakeScreen;
using lan_room::LobbyFighter;
using lan_room::RawPeer;

// `plain` plain bots, then a boss group of one: a ki robot, armed and with its skill.
std::vector<std::vector<BotDef>> ShortRoster(size_t plain = 2)
{
    BotDef bot;
    bot.life = 300.0f;
    bot.strength = 1.0f;
    BotDef boss = BotFactory::MakeBot(BOT_KI_ROBOT, BOT_ROLE_BOSS);
    boss.skill = SKILL_KI;
    return {std::vector<BotDef>(plain, bot), {boss}};
}

struct Joiner : lan_room::JoinerPhone<CoopWaveClient> {
    Joiner(MemoryNetwork& network, char const* address, bool extreme)
        : JoinerPhone(network, address, [extreme](FakeScreen* screen) -> CoopWaveClient* {
              if (extreme)
                  return new CoopExtremeClient(screen, lan_room::kHostAddress);
              return new CoopWaveClient(screen, lan_room::kHostAddress);
          })
    {
    }
};

class CoopRoom : public lan_room::RoomScene<CoopWaveServer, Joiner> {
protected:
    CoopRoom() : factory(physics, nullptr)
    {
        RD_FACTORY = &factory;
        lobby = LobbyFighter(physics, world);
        processTimers = true;
    }
    ~CoopRoom() override
    {
        CloseRoom();
        RD_FACTORY = nullptr;
    }

    void OpenHost(bool extreme)
    {
        SeatHost(extreme ? new CoopExtremeServer() : new CoopWaveServer());
        host->rosterSource = [] { return ShortRoster(); };
    }

    // Every bot the host has standing, for the players to knock down.
    std::vector<NetRagdoll*> StandingBots()
    {
        std::vector<NetRagdoll*> out;
        for (Ragdoll* fighter : world->Ragdolls()) {
            auto* bot = dynamic_cast<NetRagdoll*>(fighter);
            if (bot != nullptr && bot->active && bot->type == 2 && bot->bone->Health() > 0.0f)
                out.push_back(bot);
        }
        return out;
    }

    // The host's networked fighter of that object id, or null.
    NetRagdoll* HostObject(int32_t id)
    {
        for (NetObject* object : host->room->netServer->objects) {
            NetRagdoll* fighter = NetRagdoll::FromObject(object);
            if (fighter != nullptr && fighter->objectId == id)
                return fighter;
        }
        return nullptr;
    }
    static bool SameColour(GameColor const& a, GameColor const& b)
    {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }

    // Bots and the boss have far more health than a versus fighter.
    static void FatalHit(Ragdoll* fighter) { RoomScene::FatalHit(fighter, 1e7f); }

    // Fights until done holds: every bot that stands is knocked down soon after it lands.
    // Also notes the most bots alive at once on the host, and how many were on the field
    // when the roster's last bot, the boss, came.
    bool FightUntil(int frames, std::function<bool()> const& done)
    {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            mostAlive = std::max(mostAlive, host->CountAliveBots());
            if (queued == 1 && host->botQueue.empty())
                aliveWithBoss = host->CountAliveBots();
            queued = host->botQueue.size();
            if (i % 20 == 0) {
                for (NetRagdoll* bot : StandingBots())
                    FatalHit(bot);
            }
            Frame();
        }
        return done();
    }

    RagdollFactory factory;
    int mostAlive = 0;
    size_t queued = 0;
    int aliveWithBoss = -1;
};

TEST_F(CoopRoom, AWaveIsFoughtThroughItsBossToTheNextWaveAndTheJoinerHearsOfEverything)
{
    OpenHost(false);
    host->rosterSource = [] { return ShortRoster(5); };
    host->startWithJoiners = 1;
    host->enemyLevel = 1;
    host->InitProcess();
    ASSERT_TRUE(host->room->serverOpen);
    Joiner& joiner = AddJoiner("192.168.77.2", false);
    ASSERT_TRUE(FramesUntil(900, [&] { return host->started && joiner.mode->started && joiner.Replicas(1) == 2; }));
    // The waiting room listed both players and went away with the start, the fighters armed.
    EXPECT_EQ(host->lobbyView->rows.size(), 2u);
    EXPECT_FALSE(host->lobbyView->visible);
    EXPECT_FALSE(RDBoneTestAccess::Attack(host->ownFighter->GetBone()).noAttack);
    // The welcome's figures; the joiner's own fighter is the host's fighter of its connection.
    EXPECT_EQ(joiner.mode->wave, 1);
    EXPECT_EQ(joiner.mode->enemyTotal, 6);
    EXPECT_EQ(joiner.mode->finalGroup, 1);
    NetRagdoll* steered = host->FindPlayer(joiner.mode->room->netClient->ownId);
    ASSERT_NE(steered, nullptr);
    EXPECT_EQ(joiner.mode->OwnFighter()->objectId, steered->objectId);
    EXPECT_FLOAT_EQ(steered->bone->MaxHealth(), 900.0f) << "player level 1: 30 x 1 + 870";
    EXPECT_FLOAT_EQ(host->ownFighter->bone->Strength(), 50.0f);

    // Left standing, the bots come until three are on the field, and no fourth follows.
    ASSERT_TRUE(FramesUntil(3000, [&] { return host->CountAliveBots() == CoopWaveServer::kMaxAliveBots; }));
    for (int i = 0; i < 600; ++i) {
        mostAlive = std::max(mostAlive, host->CountAliveBots());
        Frame();
    }
    EXPECT_EQ(mostAlive, CoopWaveServer::kMaxAliveBots) << "never more than three on the field";
    EXPECT_EQ(joiner.Replicas(2), CoopWaveServer::kMaxAliveBots) << "the joiner shows them";

    // The boss shows on the joiner dressed, sized and skilled by its bot type.
    NetRagdoll const* bossShown = nullptr;
    float bossHeight = 0.0f;
    bool bossSkilled = false;
    std::vector<float> bossAura;
    int botsCompared = 0;
    std::vector<std::string> unlike;
    std::set<int32_t> compared;
    ASSERT_TRUE(FightUntil(5000, [&] {
        for (NetObject* object : joiner.mode->room->netClient->replicas) {
            NetRagdoll* bot = NetRagdoll::FromObject(object);
            // Every bot wears on the joiner the head and colours it wears on the host.
            NetRagdoll const* original = bot != nullptr && bot->type == 2 ? HostObject(bot->objectId) : nullptr;
            if (original != nullptr && compared.insert(bot->objectId).second) {
                ++botsCompared;
                RDSkin const* mine = bot->skin.get();
                RDSkin const* theirs = original->skin.get();
                if (mine->skinSprite->CurrentImage() != theirs->skinSprite->CurrentImage() ||
                    !SameColour(mine->bodyColor, theirs->bodyColor) || mine->plainHead != theirs->plainHead)
                    unlike.push_back("bot type " + std::to_string(bot->skinInfo.skinType));
            }
            if (bossShown == nullptr && bot != nullptr && bot->type == 2 && bot->skinInfo.skinType == BOT_KI_ROBOT) {
                bossShown = bot;
                bossHeight = bot->bone->Height();
                bossSkilled = bot->skill != nullptr && bot->skill->skillType == SKILL_KI;
                if (auto* ki = dynamic_cast<RDSkillKi*>(bot->skill.get()))
                    bossAura.assign(ki->colour, ki->colour + 3);
            }
        }
        return host->newWavesSent == 1 && joiner.mode->newWaves == 1;
    }));
    ASSERT_NE(bossShown, nullptr);
    EXPECT_GE(botsCompared, 6);
    EXPECT_TRUE(unlike.empty()) << "looks apart from the host's: " << ::testing::PrintToString(unlike);
    EXPECT_TRUE(bossSkilled);
    // An enemy's ki burns purple on the joiner, told from the players' yellow.
    EXPECT_EQ(bossAura, (std::vector<float>{0.5f, 0.3f, 0.5f}));
    EXPECT_GT(bossHeight, joiner.mode->OwnFighter()->bone->Height()) << "a ki robot is a size larger";
    EXPECT_LE(mostAlive, CoopWaveServer::kMaxAliveBots);
    EXPECT_EQ(aliveWithBoss, 1) << "the boss comes onto an empty field";
    EXPECT_EQ(host->bossTimesSent, 1);
    EXPECT_EQ(host->wave, 2);
    EXPECT_EQ(host->kills, 0);
    EXPECT_EQ(host->enemyTotal, 6) << "the next wave's roster is ready";
    EXPECT_EQ(joiner.mode->killStatuses, 6) << "one KillStatus per bot";
    EXPECT_EQ(joiner.mode->bossTimes, 1);
    EXPECT_EQ(joiner.mode->bossDeaths, 1) << "only the boss's death carries the boss flag";
    EXPECT_FALSE(joiner.mode->bossTime);
    EXPECT_EQ(joiner.mode->wave, 2);
    EXPECT_EQ(joiner.mode->kills, 0);
    EXPECT_EQ(joiner.mode->enemyTotal, 6) << "the welcome's figures stay across new waves";

    // The next wave's first bot comes and is shown on the joiner with its bot control.
    ASSERT_TRUE(FramesUntil(600, [&] { return joiner.Replicas(2) >= 1; }));

    // The host leaves: the joiner goes back to the LAN lobby.
    CloseHost();
    ASSERT_TRUE(FramesUntil(200, [&] { return joiner.mode->room->leftRoom; }));
    EXPECT_EQ(joiner.screen.switches, std::vector<ProcessMode>{PROCESS_LAN});
}

TEST_F(CoopRoom, AFallenJoinerIsRevivedByALifeBoltOnceAndOnlyWhenDown)
{
    OpenHost(false);
    host->InitProcess();
    Joiner& joiner = AddJoiner("192.168.77.2", false);
    ASSERT_TRUE(FramesUntil(900, [&] {
        return joiner.mode->OwnFighter()->ownerId >= 0 && host->FindPlayer(joiner.mode->OwnFighter()->ownerId) != nullptr;
    }));
    NetRagdoll* steered = host->FindPlayer(joiner.mode->OwnFighter()->ownerId);

    // A revive asked for a standing fighter is refused: no bolt, no message.
    joiner.mode->DidRevive();
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(joiner.mode->lifeBolts, 0);

    FatalHit(steered);
    ASSERT_LE(steered->bone->Health(), 0.0f);
    ASSERT_TRUE(FramesUntil(300, [&] { return joiner.mode->OwnFighter()->bone->Health() <= 0.0f; }));
    // A health gem does not raise the dead: that would be a revive without its price.
    joiner.mode->UseGem(GEM_HEALTH_POTION);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_LE(steered->bone->Health(), 0.0f);

    // The paid offer: one Revive, and a second one while the bolt flies is refused.
    joiner.mode->DidRevive();
    joiner.mode->DidRevive();
    ASSERT_TRUE(FramesUntil(900, [&] { return steered->bone->Health() > 0.0f; })) << "the bolt struck";
    EXPECT_FLOAT_EQ(steered->bone->Health(), 900.0f);
    ASSERT_TRUE(FramesUntil(300, [&] { return joiner.mode->OwnFighter()->bone->Health() > 0.0f; }));
    EXPECT_EQ(joiner.mode->lifeBolts, 1);
}

TEST_F(CoopRoom, BadRequestsOfAHostileJoinerChangeNothingAndGarbageGetsItDropped)
{
    OpenHost(false);
    host->InitProcess();
    RawPeer hostile(network, "192.168.77.9");
    ASSERT_TRUE(Connect(hostile));
    // Requests before a join find no fighter and do nothing.
    hostile.Send(coop::PlayerAction(coop::Revive));
    hostile.Send("2,0,0,0,0,0,0,0,1*");
    ASSERT_TRUE(FramesUntil(300, [&] { return host->FindPlayer(hostile.Id()) != nullptr; }));
    NetRagdoll* fighter = host->FindPlayer(hostile.Id());
    fighter->bone->SetMana(500.0f);
    float const health = fighter->bone->Health();

    struct Case {
        char const* why;
        std::string text;
    };
    Case const cases[] = {
        {"revive of a standing fighter", coop::PlayerAction(coop::Revive)},
        {"a bag type without an item", coop::BagWeaponAction(4, 3)},
        {"a bag count beyond any stock", coop::BagWeaponAction(2, 1000000000)},
        {"a negative bag count", coop::BagWeaponAction(2, -1)},
        {"a bag choice without its count", "1,3,2*"},
        {"a teleport to nowhere", "1,8*nan,3"},
        {"a teleport with one coordinate", "1,8*4"},
        {"an unknown kind", "1,99*"},
    };
    // One connection's records are handled in order, so once the two teleport toggles sent
    // after a request have been seen, the request itself has been handled: a busy machine may
    // hold records back for any number of frames. Gives the frames it took, or -1.
    auto handled = [&] {
        int frames = 0;
        for (int flag : {1, 0}) {
            hostile.Send(coop::PlayerAction(coop::TeleportToggle));
            while (fighter->teleportFlag != flag) {
                if (++frames > 1200)
                    return -1;
                Frame();
            }
        }
        return frames;
    };
    for (Case const& c : cases) {
        hostile.Send(c.text);
        ASSERT_GE(handled(), 0) << c.why;
        EXPECT_EQ(fighter->bagWeaponType, 0) << c.why;
        EXPECT_EQ(fighter->bagWeaponCount, 0) << c.why;
        EXPECT_FLOAT_EQ(fighter->bone->Health(), health) << c.why;
        EXPECT_TRUE(std::isfinite(fighter->GetPosition().x)) << c.why;
    }
    EXPECT_EQ(fighter->teleportFlag, 0);
    // The mana gem once, then not again within a second (kGemInterval frames at factor 1).
    // Should the records be so slow that the second came after the interval, the pair is
    // tried again once the first gem's interval has run out.
    bool refusalSeen = false;
    for (int attempt = 0; attempt < 5 && !refusalSeen; ++attempt) {
        for (int i = 0; i < static_cast<int>(CoopHostRequests::kGemInterval); ++i)
            Frame();
        fighter->bone->SetMana(500.0f);
        hostile.Send(coop::PlayerAction(coop::GemMana));
        int const first = handled();
        ASSERT_GE(first, 0);
        EXPECT_FLOAT_EQ(fighter->bone->Mana(), fighter->bone->MaxMana());
        fighter->bone->SetMana(500.0f);
        hostile.Send(coop::PlayerAction(coop::GemMana));
        int const second = handled();
        ASSERT_GE(second, 0);
        if (first + second < static_cast<int>(CoopHostRequests::kGemInterval)) {
            EXPECT_FLOAT_EQ(fighter->bone->Mana(), 500.0f);
            refusalSeen = true;
        }
    }
    EXPECT_TRUE(refusalSeen) << "no two gems were ever handled within one interval";
    EXPECT_TRUE(host->room->droppedConnections.empty()) << "refused requests are no fault";

    // Garbage, a few a frame below the flood limit, until the connection is dropped.
    int const id = hostile.Id();
    for (int round = 0; round < 10 && host->room->droppedConnections.empty(); ++round) {
        for (char const* text : {"not a record", "7,7*", "1,99*", "2,1*"})
            hostile.Send(text);
        for (int i = 0; i < 3; ++i)
            Frame();
    }
    // Records held back by a busy machine still arrive and still count.
    FramesUntil(600, [&] { return !host->room->droppedConnections.empty(); });
    EXPECT_EQ(host->room->droppedConnections, std::vector<int>{id});
    ASSERT_TRUE(FramesUntil(300, [&] { return host->FindPlayer(id) == nullptr; }));
}

TEST_F(CoopRoom, ABagChoiceArmsTheJoinersFighterAndTheHostsCutsAreReplayedOnTheJoiner)
{
    OpenHost(false);
    host->InitProcess();
    Joiner& joiner = AddJoiner("192.168.77.2", false);
    ASSERT_TRUE(FramesUntil(900, [&] {
        return joiner.mode->OwnFighter()->ownerId >= 0 && host->FindPlayer(joiner.mode->OwnFighter()->ownerId) != nullptr &&
               joiner.Replicas(1) == 2;
    }));
    NetRagdoll* steered = host->FindPlayer(joiner.mode->OwnFighter()->ownerId);
    for (int i = 0; i < 60; ++i)
        Frame();

    // The joiner's bag picks four swords: the host hands one out, and the choice comes back
    // in the joiner's own record.
    joiner.mode->DidUseBagWeapon(ITEM_SWORD, 4);
    ASSERT_TRUE(FramesUntil(300, [&] { return steered->LeftItem() != nullptr || steered->RightItem() != nullptr; }));
    EXPECT_EQ(steered->bagWeaponType, ITEM_SWORD);
    ASSERT_TRUE(FramesUntil(300, [&] { return joiner.mode->OwnFighter()->bagWeaponType == ITEM_SWORD; }));

    // A cut on the host's own fighter goes out with that frame and is replayed on its replica.
    size_t const before = joiner.mode->boneBrokenEffect->brokenParts.size();
    host->boneBrokenEvents->DidBroken(host->ownFighter, BODY_NONE, {BODY_LEFT_ELBOW, BODY_LEFT_HAND}, b2Vec2(3.0f, 1.0f),
                                      true, true);
    ASSERT_TRUE(FramesUntil(300, [&] { return joiner.mode->boneBrokenEffect->brokenParts.size() == before + 1; }));
    EXPECT_TRUE(host->boneBrokenEvents->queue.empty());
}

TEST_F(CoopRoom, AnotherPlayersCustomHeadIsTheBuiltInOneUntilItsPictureArrives)
{
    OpenHost(false);
    host->InitProcess();
    Joiner& joiner = AddJoiner("192.168.77.2", false);
    ASSERT_TRUE(FramesUntil(900, [&] { return joiner.Replicas(1) == 2; }));
    // A phone with a custom head whose picture never comes (nothing serves it).
    RawPeer other(network, "192.168.77.5");
    ASSERT_TRUE(Connect(other));
    other.Send("2,25,0,0,0,0,64,64,1*");
    ASSERT_TRUE(FramesUntil(600, [&] {
        other.client->GetData();
        return joiner.Replicas(1) == 3;
    }));
    for (int i = 0; i < 120; ++i) {
        other.client->GetData();
        Frame();
    }
    NetRagdoll* shown = nullptr;
    for (NetObject* object : joiner.mode->room->netClient->replicas) {
        NetRagdoll* fighter = NetRagdoll::FromObject(object);
        if (fighter != nullptr && fighter->ownerId == other.Id())
            shown = fighter;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->skinInfo.skinType, 25);
    EXPECT_FALSE(shown->skin->customSkin) << "not this phone's own custom picture";
    std::unique_ptr<GameSprite> const builtIn = SkinItem::GetSkin(static_cast<SkinType>(0), 0);
    ASSERT_NE(builtIn, nullptr);
    ASSERT_NE(shown->skin->skinSprite, nullptr);
    EXPECT_EQ(shown->skin->skinSprite->CurrentImage(), builtIn->CurrentImage()) << "the built-in head";
}

TEST_F(CoopRoom, AnExtremeFightEndsInAWinAndALateJoinerIsToldTheKillsSoFar)
{
    OpenHost(true);
    host->startWithJoiners = 1;
    host->InitProcess();
    Joiner& first = AddJoiner("192.168.77.2", true);
    ASSERT_TRUE(FramesUntil(900, [&] { return host->started && first.mode->started; }));
    EXPECT_EQ(first.mode->enemyTotal, 3);

    // The first kill, then a joiner comes late: its welcome carries that kill.
    ASSERT_TRUE(FightUntil(2000, [&] { return host->kills >= 1; }));
    Joiner& late = AddJoiner("192.168.77.3", true);
    ASSERT_TRUE(FramesUntil(900, [&] { return late.mode->enemyTotal == 3; }));
    EXPECT_EQ(late.mode->kills, host->kills);

    ASSERT_TRUE(FightUntil(4000, [&] { return host->winsSent == 1 && first.mode->wins == 1 && late.mode->wins == 1; }));
    EXPECT_EQ(host->bossTimesSent, 1);
    EXPECT_EQ(first.mode->bossDeaths, 1);
    EXPECT_EQ(first.mode->kills, 3) << "the win resets nothing";
    EXPECT_TRUE(first.mode->started);
    EXPECT_EQ(first.mode->newWaves, 0);
    EXPECT_FALSE(first.mode->room->leftRoom) << "the joiner stays in the won fight";
    // Nothing more comes: no second win, no new roster.
    for (int i = 0; i < 400; ++i)
        Frame();
    EXPECT_EQ(host->winsSent, 1);
    EXPECT_EQ(host->CountAliveBots(), 0);
}

TEST(CoopHud, TheBarFillHasNoDivisionByZeroAndStopsFull)
{
    struct Case {
        int kills, total, final;
        float fill;
    } const cases[] = {
        {0, 0, 0, 0.0f},    // before the welcome
        {3, 3, 3, 0.0f},    // a roster of the boss group alone
        {2, 3, 5, 0.0f},    // a host that sends a larger boss group than roster
        {1, 5, 1, 0.25f},
        {5, 5, 1, 1.0f},    // the boss's kill keeps the bar full
    };
    for (Case const& c : cases) {
        float const fill = coop::BarFill(c.kills, c.total, c.final);
        EXPECT_TRUE(std::isfinite(fill));
        EXPECT_FLOAT_EQ(fill, c.fill) << c.kills << " of " << c.total << " with " << c.final;
    }
}

TEST(CoopLaunch, TheCommandLineHostsEachRoomKindAndRefusesOthers)
{
    struct Case {
        char const* value;
        int taken;
        NetMode mode;
    } const cases[] = {
        {"versus", 2, NetModeVersus},
        {"waves", 2, NetModeCoopWave},
        {"extreme", 2, NetModeCoopExtreme},
        {"coop", -1, NetModeVersus},
        {nullptr, -1, NetModeVersus},
    };
    for (Case const& c : cases) {
        LanLaunch launch;
        std::string wanted;
        EXPECT_EQ(ParseLanOption("--lan-host", c.value, wanted, launch), c.taken) << (c.value ? c.value : "none");
        EXPECT_EQ(launch.host, c.taken > 0);
        EXPECT_EQ(launch.hostMode, c.mode);
        if (c.taken < 0) {
            EXPECT_EQ(wanted.rfind("versus", 0), 0u) << wanted;
        }
    }
}

}  // namespace
