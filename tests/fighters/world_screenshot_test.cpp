// Two fighters standing on the ground, drawn with real GL on SDL's offscreen driver into a
// render target, saved as a picture and read back.

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/CorePhysicUtility.h"
#include "fighters/PhysicWorld.h"
#include "fighters/RDBone.h"
#include "fighters/RDSkin.h"
#include "fighters/Ragdoll.h"
#include "fighters/RagdollWorld.h"
#include "platform/Director.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/GLView.h"
#include "platform/Image.h"
#include "platform/RenderTexture.h"
#include "platform/audio/AudioEngine.h"
#include "support/OffscreenGameTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

class WorldScreenshot : public testsupport::OffscreenGameTest {
protected:
    void SetUp() override
    {
        testsupport::OffscreenGameTest::SetUp();
        if (HasFatalFailure())
            return;
        std::srand(3);
    }

    void TearDown() override
    {
        delete world;
        testsupport::OffscreenGameTest::TearDown();
    }

    Ragdoll* AddFighter(float x, int group, GameColor colour)
    {
        auto* bone = new RDBone();
        bone->CreateRagdollBone(physics, b2Vec2(x, 4.5f), 2.0f, group, RDBoneDef());
        bone->health = bone->maxHealth = 1e9f;
        bone->energy = bone->maxEnergy = 30.0f;
        auto* fighter = new Ragdoll(bone);
        fighter->SetSkin(new RDSkin());
        fighter->skin->bodyColor = colour;
        world->AddRagdoll(fighter);
        return fighter;
    }

    // Whether the pixel at world point p (camera centre (0, 10), zoom 1) is close to `c`.
    bool Near(const platform::Image& image, b2Vec2 p, GameColor c, int tolerance = 40) const
    {
        const int px = static_cast<int>(p.x * 10.0f + kWidth * 0.5f);
        const int py = static_cast<int>(kHeight * 0.5f - (p.y - 10.0f) * 10.0f);
        if (px < 0 || py < 0 || px >= image.Width() || py >= image.Height())
            return false;
        const uint8_t* rgba = image.Data() + (static_cast<size_t>(py) * image.Width() + px) * 4;
        const int want[3] = {static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)};
        for (int i = 0; i < 3; ++i)
            if (std::abs(rgba[i] - want[i]) > tolerance)
                return false;
        return true;
    }

    // How many pixels of a world box are close to `c`.
    int Count(const platform::Image& image, b2Vec2 lower, b2Vec2 upper, GameColor c) const
    {
        int n = 0;
        for (float y = lower.y; y <= upper.y; y += 0.1f)
            for (float x = lower.x; x <= upper.x; x += 0.1f)
                n += Near(image, b2Vec2(x, y), c) ? 1 : 0;
        return n;
    }

    RagdollWorld* world = new RagdollWorld();
};

TEST_F(WorldScreenshot, TwoFightersStandOnTheGround)
{
    b2Body* ground = CorePhysicUtility::CreateRectBody(physics->world, 100.0f, 1.0f, b2Vec2(0.0f, -1.0f), 0.0f, 0);
    ground->SetType(b2_staticBody);
    for (b2Fixture* f = ground->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        filter.categoryBits = 0x0012;
        f->SetFilterData(filter);
    }
    const GameColor black(0.0f, 0.0f, 0.0f, 1.0f);
    const GameColor red(0.8f, 0.1f, 0.1f, 1.0f);
    const GameColor sky(0.5f, 0.7f, 0.9f, 1.0f);
    Ragdoll* left = AddFighter(-8.0f, -1, black);
    Ragdoll* right = AddFighter(8.0f, -2, red);
    for (int i = 0; i < 60; ++i) {
        physics->Update();
        world->Update(context);
    }
    ASSERT_TRUE(left->bone->IsAnchored());
    ASSERT_TRUE(right->bone->IsAnchored());

    GameCamera* camera = context->camera;
    camera->centre.Set(0.0f, 10.0f);
    camera->UpdateCamera();
    GameCustomImage target(kWidth, kHeight);
    ASSERT_NE(target.renderTarget, nullptr);
    GameGraphic* graphic = context->graphic;
    graphic->BeginFrame();
    graphic->PushTarget(&target, sky);
    world->Draw(graphic);
    graphic->PopTarget();
    ASSERT_TRUE(target.renderTarget->SaveToFile("two_fighters.png"));

    platform::Image shot;
    ASSERT_TRUE(shot.DecodeFile(dir.Path() + "two_fighters.png"));
    ASSERT_EQ(shot.Width(), kWidth);
    for (Ragdoll* fighter : {left, right}) {
        const GameColor colour = fighter == left ? black : red;
        const b2Vec2 hip = fighter->bone->hip->GetPosition();
        const b2Vec2 neck = fighter->bone->neck->GetPosition();
        // The torso bar between hip and neck is drawn in the body colour.
        EXPECT_TRUE(Near(shot, 0.5f * (hip + neck), colour)) << (fighter == left ? "left" : "right");
        // Both feet stand on the ground line, in the body colour.
        EXPECT_GT(Count(shot, b2Vec2(hip.x - 3.0f, 0.0f), b2Vec2(hip.x + 3.0f, 1.0f), colour), 20);
    }
    EXPECT_TRUE(Near(shot, b2Vec2(0.0f, 5.0f), sky)) << "nothing between them";
    EXPECT_TRUE(Near(shot, b2Vec2(-8.0f, 20.0f), sky)) << "nothing above them";
    EXPECT_EQ(Count(shot, b2Vec2(-12.0f, 0.0f), b2Vec2(-4.0f, 12.0f), red), 0) << "each in its own colour";
}

}  // namespace
