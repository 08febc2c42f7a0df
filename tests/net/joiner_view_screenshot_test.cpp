// A joiner's view of a co-op fight drawn with real GL on SDL's offscreen driver, at the size
// of a phone held sideways (80 x 60 world units): its own fighter in the blast of a power-up,
// a bot aiming and warning, a fighter on its ship, and the power HUD. Set TAMBERK_TEST_SHOTS
// to a folder to keep the picture for a look.

#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameSprite.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "fighters/control/RDControlAI.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "net/objects/NetRagdoll.h"
#include "net/objects/bots/NetBotControl.h"
#include "net/objects/power/NetPowerItem.h"
#include "net/objects/power/NetPowerManager.h"
#include "net/objects/power/NetPowerPotion.h"
#include "net/objects/ships/NetShip.h"
#include "net/objects/ships/NetShipController.h"
#include "tests/support/OffscreenGameTest.h"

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

class JoinerViewScreenshot : public testsupport::OffscreenContextTest {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void SetUp() override
    {
        StartGame(kWidth, kHeight, 80.0f, 60.0f);
        if (HasFatalFailure())
            return;
        b2Body* ground = CorePhysicUtility::CreateRectBody(hostPhysics->world, 100.0f, 1.0f, b2Vec2(0.0f, -21.0f), 0.0f, 0);
        ground->SetType(b2_staticBody);
        for (b2Fixture* f = ground->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            b2Filter filter = f->GetFilterData();
            filter.categoryBits = 0x0012;
            f->SetFilterData(filter);
        }
    }
    void TearDown() override
    {
        delete hostWorld;
        delete joinerWorld;
        delete hostPhysics;
        delete joinerPhysics;
        StopGame();
    }

    NetRagdoll* Fighter(PhysicWorld* physics, RagdollWorld* world, b2Vec2 at, int group, GameColor colour)
    {
        auto* bone = new RDBone();
        bone->CreateRagdollBone(physics, at, 2.0f, group, RDBoneDef());
        bone->health = bone->maxHealth = 900.0f;
        bone->mana = bone->maxMana = 1000.0f;
        auto* fighter = new NetRagdoll(nullptr);
        fighter->SetBone(bone);
        fighter->SetSkin(new RDSkin());
        fighter->skin->bodyColor = colour;
        fighter->type = 1;
        world->AddRagdoll(fighter);
        return fighter;
    }
    // The joiner's replica of a host fighter: switched-off bodies placed by the record.
    NetRagdoll* Replica(NetRagdoll* host, GameColor colour)
    {
        NetRagdoll* shown = Fighter(joinerPhysics, joinerWorld, b2Vec2(0.0f, 30.0f), -9, colour);
        for (b2Body* body : shown->bone->bodies)
            body->SetEnabled(false);
        shown->objectId = host->objectId;
        shown->delegate = &replicas;
        replicas.byId[host->objectId] = shown;
        Show(shown, host->GetNetData());
        return shown;
    }
    static void Show(NetObject* replica, std::string text)
    {
        NetData record;
        ASSERT_TRUE(record.UnpackData(text.data())) << text;
        replica->ApplyNetData(record);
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
    auto* ai = new RDControlAI(context);
    bot->SetControl(ai);
    for (int i = 0; i < 30; ++i) {
        hostPhysics->Update();
        hostWorld->Update(context);
    }
    // The host carries out the joiner's power-up.
    NetPowerManager hostPowers;
    hostPowers.AddPlayer(own);
    ASSERT_TRUE(hostPowers.PowerUp(own));
    own->bone->mana = 620.0f;
    own->teleportFlag = 1;
    NetBotControl hostControl(bot);
    hostControl.objectId = 5;
    ai->strikingPart = bot->bone->leftHand;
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
        hud.PowerPotionUpdate();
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
    GameCustomImage target(kWidth, kHeight);
    ASSERT_NE(target.renderTarget, nullptr);
    graphic->BeginFrame();
    graphic->PushTarget(&target, GameColor(0.45f, 0.62f, 0.8f, 1.0f));
    view();
    graphic->PopTarget();
    char const* name = "joiner_view.png";
    ASSERT_TRUE(target.renderTarget->SaveToFile(name));
    testsupport::KeepShot(dir.Path(), name);
    platform::Image shot;
    ASSERT_TRUE(shot.DecodeFile(dir.Path() + name));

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
