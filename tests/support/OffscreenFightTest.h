#pragma once

#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "tests/support/OffscreenGameTest.h"

namespace testsupport {

// An offscreen game with a ragdoll world over flat ground whose top is y = 0, for pictures of
// fighters; the shots look at (0, 10).
class OffscreenFightTest : public OffscreenGameTest {
protected:
    void SetUp() override
    {
        OffscreenGameTest::SetUp();
        viewCentre.Set(0.0f, 10.0f);
    }

    void TearDown() override
    {
        delete world;
        world = nullptr;
        OffscreenGameTest::TearDown();
    }

    // Ground 200 wide under y = 0, in the map's categories.
    void AddGround()
    {
        b2Body* ground = CorePhysicUtility::CreateRectBody(physics->world, 100.0f, 1.0f, b2Vec2(0.0f, -1.0f), 0.0f, 0);
        ground->SetType(b2_staticBody);
        for (b2Fixture* f = ground->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            b2Filter filter = f->GetFilterData();
            filter.categoryBits = 0x0012;
            f->SetFilterData(filter);
        }
    }

    // A standing fighter of side `group` drawn in `colour`, added to the world.
    Ragdoll* AddFighter(float x, int group, GameColor colour)
    {
        auto bone = std::make_unique<RDBone>();
        bone->CreateRagdollBone(physics, b2Vec2(x, 4.5f), 2.0f, group, RDBoneDef());
        bone->ResetHealth(1e9f);
        bone->ResetEnergy(30.0f);
        auto* fighter = new Ragdoll(std::move(bone));
        fighter->SetSkin(std::make_unique<RDSkin>());
        fighter->skin->bodyColor = colour;
        world->AddRagdoll(std::unique_ptr<Ragdoll>(fighter));
        return fighter;
    }

    // Steps physics and world `frames` times.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            physics->Update();
            world->Update(context);
        }
    }

    RagdollWorld* world = new RagdollWorld();
};

}  // namespace testsupport
