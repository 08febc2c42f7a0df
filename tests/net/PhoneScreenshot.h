#pragma once

// The lobby and joiner pictures: a real offscreen GL game at the size of a phone held sideways
// (800 x 600 pixels showing 80 x 60 world units, 10 pixels a unit), looked at from (0, 0)
// over a sky, with flat ground and standing fighters for the views that show a fight.

#include "app/graphics/GameCustomImage.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "tests/support/OffscreenGameTest.h"

#include <functional>
#include <memory>

namespace phone_shot {

class PhoneScreenshot : public testsupport::OffscreenContextTest {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    // Fixtures that build more check HasFatalFailure() after this.
    void SetUp() override { StartGame(kWidth, kHeight, 80.0f, 60.0f); }
    // Frees the fight, when one was started, before the game.
    void TearDown() override
    {
        delete world;
        delete physics;
        StopGame();
    }

    // A physics world with the ground and an empty fighters' world for the views over a fight.
    void StartFight()
    {
        physics = new PhysicWorld();
        world = new RagdollWorld();
        AddGround(physics);
    }
    // Lets the fight's fighters stand for `frames` frames.
    void Settle(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            physics->Update();
            world->Update(context);
        }
    }

    // Ground 200 wide whose top is y = -20, in the map's categories.
    static void AddGround(PhysicWorld* physics)
    {
        b2Body* ground = CorePhysicUtility::CreateRectBody(physics->world, 100.0f, 1.0f, b2Vec2(0.0f, -21.0f), 0.0f, 0);
        ground->SetType(b2_staticBody);
        for (b2Fixture* f = ground->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            b2Filter filter = f->GetFilterData();
            filter.categoryBits = 0x0012;
            f->SetFilterData(filter);
        }
    }
    // The bone of a fighter of side `group` standing at `at`, with `health` of both kinds.
    static std::unique_ptr<RDBone> StandingBone(PhysicWorld* physics, b2Vec2 at, int group, float health)
    {
        auto bone = std::make_unique<RDBone>();
        bone->CreateRagdollBone(physics, at, 2.0f, group, RDBoneDef());
        bone->ResetHealth(health);
        return bone;
    }
    // Gives the fighter its skin in `colour` and adds it to the world.
    static void Dress(Ragdoll* fighter, GameColor colour, RagdollWorld* world)
    {
        fighter->SetSkin(std::make_unique<RDSkin>());
        fighter->skin->bodyColor = colour;
        world->AddRagdoll(std::unique_ptr<Ragdoll>(fighter));
    }

    // Draws `draw` with the camera on (0, 0) into a render target cleared to the sky, saves it
    // as `name`, keeps it where TAMBERK_TEST_SHOTS names and reads it back into `shot`.
    bool Shoot(char const* name, platform::Image& shot, std::function<void(GameGraphic*)> const& draw)
    {
        context->camera->centre.Set(0.0f, 0.0f);
        context->camera->UpdateCamera();
        GameCustomImage target(kWidth, kHeight);
        if (target.renderTarget == nullptr)
            return false;
        GameGraphic* graphic = context->graphic;
        graphic->BeginFrame();
        graphic->PushTarget(&target, GameColor(0.45f, 0.62f, 0.8f, 1.0f));
        draw(graphic);
        graphic->PopTarget();
        if (!target.renderTarget->SaveToFile(name))
            return false;
        testsupport::KeepShot(dir.Path(), name);
        return shot.DecodeFile(dir.Path() + name);
    }

    PhysicWorld* physics = nullptr;  // StartFight
    RagdollWorld* world = nullptr;   // StartFight
};

}  // namespace phone_shot
