// A co-op joiner's view drawn with real GL on SDL's offscreen driver, at the size of a phone
// held sideways (80 x 60 world units): the wave bar with its label and the player's head on
// the fill, the kill counter, the weapon bag and, once the own fighter is down, the revive
// offer. The joiner mode is the real one, with the host's figures set as its messages would
// set them. Set TAMBERK_TEST_SHOTS to a folder to keep the pictures for a look.

#include "app/data/Setting.h"
#include "app/graphics/GameCustomImage.h"
#include "app/ui/GameActionManager.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "modes/shared/WeaponBag.h"
#include "net/modes/coop/CoopMessages.h"
#include "net/modes/coop/CoopWaveClient.h"
#include "platform/net/MemoryNetwork.h"
#include "tests/support/OffscreenGameTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CoopViewScreenshot : public testsupport::OffscreenContextTest {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void SetUp() override
    {
        StartGame(kWidth, kHeight, 80.0f, 60.0f);
        if (HasFatalFailure())
            return;
        physics = new PhysicWorld();
        world = new RagdollWorld();
        factory = new RagdollFactory(physics, nullptr);
        RD_FACTORY = factory;
        b2Body* ground = CorePhysicUtility::CreateRectBody(physics->world, 100.0f, 1.0f, b2Vec2(0.0f, -21.0f), 0.0f, 0);
        ground->SetType(b2_staticBody);
        auto bone = std::make_unique<RDBone>();
        bone->CreateRagdollBone(physics, b2Vec2(0.0f, -15.0f), 2.0f, physics->NextGroup(), RDBoneDef());
        bone->ResetHealth(1000.0f);
        lobby = new Ragdoll(std::move(bone));
        lobby->SetSkin(std::make_unique<RDSkin>());
        world->AddRagdoll(std::unique_ptr<Ragdoll>(lobby));
        context->setting = new Setting();
        // Gloves 30, sabres 5, shuriken 2 equipped and owned: three bag buttons.
        context->setting->weapons = {15, 30, 3, 5, 1, 2};
        context->setting->equipWeapons = {15, 3, 1};
    }
    void TearDown() override
    {
        delete mode;
        delete world;
        delete physics;
        RD_FACTORY = nullptr;
        delete factory;
        StopGame();
    }

    void Open(bool extreme)
    {
        mode = extreme ? new CoopExtremeClient(nullptr, "192.168.77.1") : new CoopWaveClient(nullptr, "192.168.77.1");
        mode->socketLayer = &machine;
        mode->physicWorld = physics;
        mode->ragdollWorld = world;
        mode->playerRagdoll = lobby;
        mode->InitProcess();
    }

    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            GameActionManager::Process();
            physics->Update();
            world->Update(context);
            mode->Update();
        }
    }

    // The view after `frames` drawn frames (the boss flash moves on with each drawn frame).
    void Shoot(char const* name, platform::Image& shot, int frames = 1)
    {
        context->camera->centre.Set(0.0f, 0.0f);
        context->camera->UpdateCamera();
        GameGraphic* graphic = context->graphic;
        for (int i = 1; i < frames; ++i) {
            graphic->BeginFrame();
            mode->SufDrawLayer(graphic);
        }
        GameCustomImage target(kWidth, kHeight);
        ASSERT_NE(target.renderTarget, nullptr);
        graphic->BeginFrame();
        graphic->PushTarget(&target, GameColor(0.45f, 0.62f, 0.8f, 1.0f));
        world->Draw(graphic);
        mode->SufDrawLayer(graphic);
        mode->Draw(graphic);
        graphic->PopTarget();
        ASSERT_TRUE(target.renderTarget->SaveToFile(name));
        testsupport::KeepShot(dir.Path(), name);
        ASSERT_TRUE(shot.DecodeFile(dir.Path() + name));
    }

    void Tell(std::string text) { mode->ActionFromServer(text.data()); }

    static bool Sky(uint8_t const* c) { return c[0] > 95 && c[0] < 135 && c[2] > 185; }

    MemoryNetwork network;
    MemoryHost machine{network, "192.168.77.2"};
    PhysicWorld* physics = nullptr;
    RagdollWorld* world = nullptr;
    RagdollFactory* factory = nullptr;
    Ragdoll* lobby = nullptr;
    CoopWaveClient* mode = nullptr;
};

TEST_F(CoopViewScreenshot, TheWaveBarKillCounterBagAndReviveOffer)
{
    if (HasFatalFailure())
        return;
    Open(false);
    Tell(coop::WavesWelcomeAction(1.0f, 2, 5, 1));
    Tell(coop::KillStatusAction(1, false));
    Run(30);
    ASSERT_EQ(mode->weaponBag->buttons.size(), 3u);

    auto green = [](uint8_t const* c) { return c[1] > c[0] + 40 && c[1] > c[2] + 20; };
    auto grey = [](uint8_t const* c) { return c[0] > 130 && c[0] < 170 && c[1] > 130 && c[1] < 170 && c[2] > 130 && c[2] < 170; };
    auto notSky = [](uint8_t const* c) { return !Sky(c); };
    platform::Image shot;
    Shoot("coop_wave_view.png", shot);
    // One kill of four before the boss: the fill's first quarter green, the rest grey track.
    // The cards leave the bar its shortest length, 25 units, on row 30 - 2.5.
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-11.5f, 27.3f), b2Vec2(-7.5f, 27.7f), green), 10) << "fill";
    EXPECT_GT(CountViewPixels(shot, b2Vec2(0.0f, 27.3f), b2Vec2(11.5f, 27.7f), grey), 30) << "track";
    EXPECT_EQ(CountViewPixels(shot, b2Vec2(0.0f, 27.3f), b2Vec2(11.5f, 27.7f), green), 0) << "no fill past a quarter";
    // The kill counter in the middle below the bar, and the bag's row at the bottom left.
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-3.0f, 22.0f), b2Vec2(3.0f, 26.5f), notSky), 10) << "kill counter";
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-34.0f, -28.0f), b2Vec2(-10.0f, -21.0f), notSky), 100) << "bag";
    EXPECT_EQ(CountViewPixels(shot, b2Vec2(-4.0f, -4.0f), b2Vec2(4.0f, 0.0f), green), 0) << "no offer yet";

    // The own fighter falls on the host: the record brings its health to 0 and the revive
    // offer comes up over a darkened view.
    mode->OwnFighter()->bone->SetHealth(0.0f);
    Run(90);
    ASSERT_TRUE(mode->lostView->isShown);
    Shoot("coop_wave_revive.png", shot);
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-4.0f, -4.0f), b2Vec2(4.0f, 0.0f), green), 200) << "revive button";
}

TEST_F(CoopViewScreenshot, TheExtremeBarHasNoLabelAndFlashesInBossTime)
{
    if (HasFatalFailure())
        return;
    Open(true);
    Tell(coop::ExtremeWelcomeAction(1.0f, 5, 4, 1));
    Tell(coop::ServerAction(coop::BossTime));
    Run(20);
    platform::Image shot;
    Shoot("coop_extreme_view.png", shot, 19);
    auto reddish = [](uint8_t const* c) { return c[0] > c[1] + 40; };
    auto teal = [](uint8_t const* c) { return c[1] > c[0] + 60 && c[2] > c[0] + 60; };
    // The full bar on row 30 - 2.2 pulses toward red; no "wave" label above it.
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-11.0f, 27.6f), b2Vec2(11.0f, 28.0f), reddish), 20) << "boss flash";
    EXPECT_EQ(CountViewPixels(shot, b2Vec2(-4.0f, 28.3f), b2Vec2(4.0f, 30.0f), teal), 0) << "no label";
}

}  // namespace
