// A joiner's view of a co-op fight drawn with real GL on SDL's offscreen driver, at the size
// of a phone held sideways (80 x 60 world units): its own fighter in the blast of a power-up,
// a bot aiming and warning, a fighter on its ship, and the power HUD. Set TAMBERK_TEST_SHOTS
// to a folder to keep the picture for a look.

#include "PhoneScreenshot.h"
#include "ReplicaRecords.h"

#include "app/graphics/GameSprite.h"
#include "fighters/control/RDControlAI.h"
#include "net/objects/NetRagdoll.h"
#include "net/objects/bots/NetBotControl.h"
#include "net/objects/power/NetPowerItem.h"
#include "net/objects/power/NetPowerManager.h"
#include "net/objects/power/NetPowerPotion.h"
#include "net/objects/ships/NetShip.h"
#include "net/objects/ships/NetShipController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class Replicas : public NetObjectDelegate {
public:
    NetObject* FindNetObject(int id) override
    {
        auto const found = byId.find(id);
        return found != byId.end() ? found->second : nullptr;
    }
    std::map<int, NetObject*> byId;
};

class JoinerViewScreenshot : public phone_shot::PhoneScreenshot, protected replica_records::Records {
protected:
    void SetUp() override
    {
        PhoneScreenshot::SetUp();
        if (HasFatalFailure())
            return;
        AddGround(hostPhysics);
    }
    void TearDown() override
    {
        delete hostWorld;
        delete joinerWorld;
        delete hostPhysics;
        delete joinerPhysics;
        PhoneScreenshot::TearDown();
    }

    NetRagdoll* Fighter(PhysicWorld* physics, RagdollWorld* world, b2Vec2 at, int group, GameColor colour)
    {
        std::unique_ptr<RDBone> bone = StandingBone(physics, at, group, 900.0f);
        bone->ResetMana(1000.0f);
        auto* fighter = new NetRagdoll(nullptr);
        fighter->SetBone(std::move(bone));
        fighter->type = 1;
        Dress(fighter, colour, world);
        return fighter;
    }
    // The joiner's replica of a host fighter: switched-off bodies placed by the record.
    NetRagdoll* Replica(NetRagdoll* host, GameColor colour)
    {
        NetRagdoll* shown = Fighter(joinerPhysics, joinerWorld, b2Vec2(0.0f, 30.0f), -9, colour);
        for (b2Body* body : shown->bone->Bodies())
            body->SetEnabled(false);
        shown->objectId = host->objectId;
        shown->delegate = &replicas;
        replicas.byId[host->objectId] = shown;
        Apply(shown, host->GetNetData());
        return shown;
    }

    PhysicWorld* hostPhysics = new PhysicWorld();
    RagdollWorld* hostWorld = new RagdollWorld();
    PhysicWorld* joinerPhysics = new PhysicWorld();
    RagdollWorld* joinerWorld = new RagdollWorld();
    Replicas replicas;
};

TEST_F(JoinerViewScreenshot, APowerUpABotsAimAShipAndThePowerHud)
{
    GameColor const ink(0.15f, 0.15f, 0.15f, 1.0f);
    GameColor const red(0.8f, 0.2f, 0.2f, 1.0f);
    GameColor const blue(0.2f, 0.3f, 0.8f, 1.0f);
    NetRagdoll* own = Fighter(hostPhysics, hostWorld, b2Vec2(-18.0f, -15.5f), -1, ink);
    NetRagdoll* bot = Fighter(hostPhysics, hostWorld, b2Vec2(14.0f, -15.5f), -2, red);
    NetRagdoll* rider = Fighter(hostPhysics, hostWorld, b2Vec2(28.0f, 5.0f), -3, blue);
    own->objectId = 1;
    own->ownerId = 4;
    bot->objectId = 2;
    rider->objectId = 3;
    rider->onShip = true;
    auto made = std::make_unique<RDControlAI>(context);
    auto* ai = made.get();
    bot->SetControl(std::move(made));
    for (int i = 0; i < 30; ++i) {
        hostPhysics->Update();
        hostWorld->Update(context);
    }
    // The host carries out the joiner's power-up.
    NetPowerManager hostPowers;
    hostPowers.AddPlayer(own);
    ASSERT_TRUE(hostPowers.PowerUp(own));
    own->bone->SetMana(620.0f);
    own->teleportFlag = 1;
    NetBotControl hostControl(bot);
    hostControl.objectId = 5;
    ai->strikingPart = bot->bone->LeftHand();
    ai->aimPoint = own->GetPosition() + b2Vec2(2.0f, 3.0f);
    ai->arrowAlpha = 1.0f;
    ai->warningAlpha = 1.0f;

    // What the joiner makes of the snapshot.
    NetRagdoll* shownOwn = Replica(own, ink);
    NetRagdoll* shownBot = Replica(bot, red);
    NetRagdoll* shownRider = Replica(rider, blue);
    std::string control = hostControl.GetNetData();
    NetData controlRecord;
    ASSERT_TRUE(controlRecord.UnpackData(control.data()));
    ASSERT_NE(NetBotControl::CreateReplica(controlRecord, &replicas), nullptr);
    NetPowerManager joinerPowers;
    joinerPowers.AddPlayer(shownOwn);
    NetShipController ships;
    NetPowerPotion hud(shownOwn, nullptr);
    hud.powerUpCost = 200.0f;
    hud.defendCost = 20.0f;
    hud.teleportCost = 20.0f;
    for (int i = 0; i < 8; ++i) {
        joinerPowers.Update();
        hud.PowerPotionUpdate(GAME_CONTEXT->input);
        ships.BoardShips(joinerWorld->GetRagdollList());
        ships.Update();
        shownBot->control->Update(context);
    }
    ASSERT_EQ(ships.ships.size(), 1u);
    ASSERT_TRUE(joinerPowers.FindItem(shownOwn)->auraShown);

    context->camera->centre.Set(0.0f, 0.0f);
    context->camera->UpdateCamera();
    GameGraphic* graphic = context->graphic;
    // The joiner's draw order: the world (each bot drawing its control), then the ships,
    // the powers' blasts and streaks and the HUD. The ring fades in as it shrinks and the
    // aura's flames rise over some frames, so a few are drawn before the one kept.
    auto view = [&] {
        joinerWorld->Draw(graphic);
        ships.DrawShips(graphic);
        joinerPowers.Draw(graphic);
        hud.DrawPotion(graphic);
        hud.DrawPowerButton(graphic);
    };
    for (int i = 0; i < 10; ++i) {
        graphic->BeginFrame();
        view();
    }
    platform::Image shot;
    ASSERT_TRUE(Shoot("joiner_view.png", shot, [&](GameGraphic*) { view(); }));

    auto sky = [](uint8_t const* c) { return c[0] > 95 && c[0] < 135 && c[2] > 185; };
    auto notSky = [&](uint8_t const* c) { return !sky(c); };
    auto yellowish = [](uint8_t const* c) { return c[0] > 120 && c[1] > 120 && c[2] + 50 < c[1]; };
    auto greenish = [](uint8_t const* c) { return c[1] > c[0] + 25 && c[1] > c[2]; };
    auto reddish = [](uint8_t const* c) { return c[0] > c[1] + 50 && c[0] > c[2] + 50; };
    // The potion with its liquid stands above the power-up button, in the lower right.
    EXPECT_GT(CountViewPixels(shot, b2Vec2(32, -19), b2Vec2(38, -12), yellowish), 20) << "potion fill";
    // The three buttons; the teleport button tinted green while armed.
    EXPECT_GT(CountViewPixels(shot, b2Vec2(28, -27), b2Vec2(34, -22), notSky), 30) << "power-up button";
    EXPECT_GT(CountViewPixels(shot, b2Vec2(19, -27), b2Vec2(25, -22), notSky), 30) << "defend button";
    EXPECT_GT(CountViewPixels(shot, b2Vec2(10, -27), b2Vec2(16, -22), greenish), 10) << "teleport button";
    // The bot's red warning ring around its aim point.
    b2Vec2 const aim = ai->aimPoint;
    EXPECT_GT(CountViewPixels(shot, aim - b2Vec2(12, 12), aim + b2Vec2(12, 12), reddish), 20) << "warning";
    // The ship under the rider.
    b2Vec2 const ship = ships.ships[0]->position;
    EXPECT_GT(CountViewPixels(shot, ship + b2Vec2(-10, -3), ship + b2Vec2(10, 3), notSky), 60) << "ship";
    EXPECT_EQ(CountViewPixels(shot, b2Vec2(-38, 20), b2Vec2(-30, 28), notSky), 0) << "empty sky";
    (void)shownRider;
}

}  // namespace
