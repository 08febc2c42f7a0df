// The room creation dialog drawn with real GL on SDL's offscreen driver over two fighters, at
// the size of a phone held sideways (80 x 60 world units). Set TAMBERK_TEST_SHOTS to a folder
// to keep the pictures for a look.

#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameSlider.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "net/ServerModeSelection.h"
#include "tests/support/OffscreenGameTest.h"

#include <gtest/gtest.h>

namespace {

class RoomDialogScreenshot : public testsupport::OffscreenContextTest {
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
        b2Body* ground = CorePhysicUtility::CreateRectBody(physics->world, 100.0f, 1.0f, b2Vec2(0.0f, -21.0f), 0.0f, 0);
        ground->SetType(b2_staticBody);
        for (b2Fixture* f = ground->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            b2Filter filter = f->GetFilterData();
            filter.categoryBits = 0x0012;
            f->SetFilterData(filter);
        }
        AddFighter(-20.0f, -1, GameColor(0.15f, 0.15f, 0.15f, 1.0f));
        AddFighter(20.0f, -2, GameColor(0.8f, 0.2f, 0.2f, 1.0f));
        for (int i = 0; i < 30; ++i) {
            physics->Update();
            world->Update(context);
        }
    }
    void TearDown() override
    {
        delete world;
        delete physics;
        StopGame();
    }

    void AddFighter(float x, int group, GameColor colour)
    {
        auto* bone = new RDBone();
        bone->CreateRagdollBone(physics, b2Vec2(x, -15.5f), 2.0f, group, RDBoneDef());
        bone->health = bone->maxHealth = 1e9f;
        auto* fighter = new Ragdoll(bone);
        fighter->SetSkin(new RDSkin());
        fighter->skin->bodyColor = colour;
        world->AddRagdoll(fighter);
    }

    // The fight and the dialog over it, saved as name and read back into shot.
    bool Shoot(char const* name, ServerModeSelection& dialog, platform::Image& shot)
    {
        context->camera->centre.Set(0.0f, 0.0f);
        context->camera->UpdateCamera();
        GameCustomImage target(kWidth, kHeight);
        if (target.renderTarget == nullptr)
            return false;
        GameGraphic* graphic = context->graphic;
        graphic->BeginFrame();
        graphic->PushTarget(&target, GameColor(0.45f, 0.62f, 0.8f, 1.0f));
        world->Draw(graphic);
        dialog.Draw(graphic);
        graphic->PopTarget();
        if (!target.renderTarget->SaveToFile(name))
            return false;
        testsupport::KeepShot(dir.Path(), name);
        return shot.DecodeFile(dir.Path() + name);
    }

    static void Tick(int frames)
    {
        for (int i = 0; i < frames; ++i)
            GameActionManager::Process();
    }

    PhysicWorld* physics = nullptr;
    RagdollWorld* world = nullptr;
};

TEST_F(RoomDialogScreenshot, OpenVersusDialogOverAFight)
{
    ServerModeSelection dialog(nullptr);
    dialog.Open();
    Tick(16);
    dialog.ButtonClickEventHandler(dialog.versusIcon);
    dialog.firstSlider->SetValue(50.0f);
    dialog.secondSlider->SetValue(20.0f);
    platform::Image shot;
    ASSERT_TRUE(Shoot("room_dialog.png", dialog, shot));

    // The chosen icon is tinted green, the others dimmed; confirm green, close red.
    auto greenish = [](const uint8_t* c) { return c[1] > c[0] + 40 && c[1] > c[2] + 40; };
    auto reddish = [](const uint8_t* c) { return c[0] > c[1] + 60 && c[0] > c[2] + 60; };
    EXPECT_GT(CountViewPixels(shot, b2Vec2(5, -22), b2Vec2(11, -14), greenish), 40) << "confirm";
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-11, -22), b2Vec2(-5, -14), reddish), 40) << "close";
    // The knobs' stars: the first at the right end of its track (50), the second at 20, that
    // is 19 of 49 steps from the left end (x = 3 - 19 + 38 * 19 / 49).
    auto star = [](const uint8_t* c) { return c[0] > 200 && c[1] > 160 && c[2] < 110; };
    EXPECT_GT(CountViewPixels(shot, b2Vec2(20, 1.5f), b2Vec2(24, 4.5f), star), 10) << "first knob";
    EXPECT_EQ(CountViewPixels(shot, b2Vec2(-18, 1.5f), b2Vec2(-14, 4.5f), star), 0) << "first knob";
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-3, -5.5f), b2Vec2(0.5f, -2.5f), star), 10) << "second knob";
    auto light = [](const uint8_t* c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; };
    // The labels' white text stands left of the tracks.
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-35, 2), b2Vec2(-21, 4), light), 5) << "setting label";
    // The header.
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-12, 24), b2Vec2(12, 26), light), 10) << "header";
}

TEST_F(RoomDialogScreenshot, HalfwayThroughTheFadeTheDialogIsHalfSeen)
{
    ServerModeSelection dialog(nullptr);
    dialog.Open();
    Tick(16);
    platform::Image open;
    ASSERT_TRUE(Shoot("room_dialog_open.png", dialog, open));
    dialog.ButtonClickEventHandler(dialog.closeButton);
    Tick(8);
    platform::Image fading;
    ASSERT_TRUE(Shoot("room_dialog_fading.png", dialog, fading));
    // The close button's red (above its cross) over the sky: weaker while fading than when open.
    uint8_t const* a = ViewPixel(open, b2Vec2(-8.0f, -14.8f));
    uint8_t const* b = ViewPixel(fading, b2Vec2(-8.0f, -14.8f));
    int const openRed = a[0] - a[2];
    int const fadingRed = b[0] - b[2];
    EXPECT_GT(openRed, fadingRed + 20);
    EXPECT_GT(fadingRed, 0);
    Tick(8);
    EXPECT_FALSE(dialog.visible);
}

}  // namespace
