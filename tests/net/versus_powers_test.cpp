// The power buttons in a versus room: what a joiner asks is carried out on the host only as the
// host's own player could have it, paid with the fighter's mana, and shown back on the joiner.

#include "VersusRoom.h"

#include "net/modes/versus/VersusMessages.h"
#include "net/objects/power/NetPowerItem.h"
#include "net/objects/power/NetPowerManager.h"
#include "net/objects/power/NetPowerPotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using versus_room::Joiner;
using versus_room::VersusMatch;

class VersusPowers : public VersusMatch {
protected:
    // A host that waits for its play button and one joiner whose fighter stands on the host.
    void OpenWithJoiner()
    {
        host->InitProcess();
        joiner = &AddJoiner("192.168.77.2");
        ASSERT_TRUE(FramesUntil(900, [&] {
            NetRagdoll* own = joiner->mode->OwnFighter();
            return joiner->Fighters() == 2 && own->ownerId >= 0 && host->FindPlayer(own->ownerId) != nullptr;
        }));
        onHost = host->FindPlayer(joiner->mode->OwnFighter()->ownerId);
    }
    void Start()
    {
        host->DidPlayGame();
        ASSERT_TRUE(FramesUntil(120, [&] { return joiner->mode->started; }));
    }
    // What a joiner's phone would send, also what its own HUD holds back.
    void Ask(int32_t kind, char const* text = "") { joiner->mode->room->Send(PackModeAction(kind, text), false); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    Joiner* joiner = nullptr;
    NetRagdoll* onHost = nullptr;
};

TEST_F(VersusPowers, APowerUpAndADefendArePaidOnTheHostAndShownOnTheJoiner)
{
    OpenWithJoiner();
    float const full = onHost->bone->Mana();
    NetPowerManager const* manager = host->powers->manager;

    // Before the start neither is carried out, whatever the joiner sends.
    Ask(PlayerPowerUp);
    Ask(PlayerDefend);
    Frames(20);
    EXPECT_FALSE(onHost->bone->KiAura());
    EXPECT_FALSE(onHost->bone->Defending());
    EXPECT_FLOAT_EQ(onHost->bone->Mana(), full);

    Start();
    joiner->mode->DidPowerUp();
    ASSERT_TRUE(FramesUntil(60, [&] { return onHost->bone->KiAura(); }));
    EXPECT_FLOAT_EQ(onHost->bone->Mana(), full - manager->powerUpCost);
    EXPECT_TRUE(FramesUntil(60, [&] { return joiner->mode->OwnFighter()->bone->KiAura(); }))
        << "the joiner shows its own boost";

    joiner->mode->DidDefend();
    ASSERT_TRUE(FramesUntil(60, [&] { return onHost->bone->Defending(); }));
    EXPECT_FLOAT_EQ(onHost->bone->Mana(), full - manager->powerUpCost - manager->defendCost);
    EXPECT_TRUE(FramesUntil(60, [&] { return joiner->mode->OwnFighter()->bone->Defending(); }));
}

TEST_F(VersusPowers, PowerRequestsAreRefusedForTooLittleManaOrADeadFighter)
{
    OpenWithJoiner();
    Start();
    struct Case {
        char const* name;
        float mana;
        float health;
    };
    for (Case const& c : {Case{"too little mana", 10.0f, 500.0f}, Case{"dead", 1000.0f, 0.0f}}) {
        onHost->bone->SetMana(c.mana);
        onHost->bone->SetHealth(c.health);
        Ask(PlayerPowerUp);
        Ask(PlayerDefend);
        Frames(20);
        EXPECT_FALSE(onHost->bone->KiAura()) << c.name;
        EXPECT_FALSE(onHost->bone->Defending()) << c.name;
        EXPECT_FLOAT_EQ(onHost->bone->Mana(), c.mana) << c.name;
    }
}

TEST_F(VersusPowers, ATeleportLandsOnTheFieldAndABadTargetIsRefused)
{
    OpenWithJoiner();
    Start();
    NetPowerItem* item = host->powers->manager->FindItem(onHost);
    ASSERT_NE(item, nullptr);

    // Not armed: even a good target is no hop (it would be a free jump every frame).
    b2Vec2 const untouched = item->teleportTarget;
    Ask(PlayerTeleportTo, TeleportText(onHost->GetPosition().x + 30.0f, onHost->GetPosition().y).c_str());
    Frames(10);
    EXPECT_EQ(item->teleportTarget.x, untouched.x);
    EXPECT_EQ(onHost->teleportFlag, 0);

    joiner->mode->DidTeleportActive();
    ASSERT_TRUE(FramesUntil(60, [&] { return onHost->teleportFlag == 1; }));
    for (char const* bad : {"nan,3", "inf,inf", "5", "200000,2"})
        Ask(PlayerTeleportTo, bad);
    Frames(10);
    EXPECT_EQ(item->teleportTarget.x, untouched.x) << "a target that is no point is refused";
    EXPECT_EQ(onHost->teleportFlag, 1);

    // A far target: the hop is taken, and paid when it lands.
    float const mana = onHost->bone->Mana();
    joiner->mode->DidTeleport(b2Vec2(50000.0f, 50000.0f));
    ASSERT_TRUE(FramesUntil(60, [&] { return item->teleportTarget.x != untouched.x; }));
    b2Vec2 const target = item->teleportTarget;
    EXPECT_TRUE(FramesUntil(30, [&] { return onHost->teleportFlag != 1; }));
    EXPECT_FLOAT_EQ(onHost->bone->Mana(), mana - host->powers->manager->teleportCost);
    EXPECT_TRUE(std::isfinite(target.x) && std::isfinite(target.y));
}

TEST_F(VersusPowers, TheHostsOwnButtonsWaitForTheStartToo)
{
    OpenWithJoiner();
    float const full = host->ownFighter->bone->Mana();
    host->DidPowerUp();
    EXPECT_FALSE(host->ownFighter->bone->KiAura());
    Start();
    host->DidPowerUp();
    EXPECT_TRUE(host->ownFighter->bone->KiAura());
    EXPECT_FLOAT_EQ(host->ownFighter->bone->Mana(), full - host->powers->manager->powerUpCost);
    // The joiner's copy of the host's fighter shows the aura through its own power item.
    NetRagdoll* hostOnJoiner = nullptr;
    for (NetObject* object : joiner->mode->room->netClient->replicas) {
        NetRagdoll* fighter = NetRagdoll::FromObject(object);
        if (fighter != nullptr && fighter != joiner->mode->OwnFighter())
            hostOnJoiner = fighter;
    }
    ASSERT_NE(hostOnJoiner, nullptr);
    NetPowerItem* replicaItem = joiner->mode->powers->manager->FindItem(hostOnJoiner);
    ASSERT_NE(replicaItem, nullptr) << "every player replica gets its power item";
    EXPECT_TRUE(FramesUntil(60, [&] { return replicaItem->auraShown; }));
}

}  // namespace
