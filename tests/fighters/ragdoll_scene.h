#pragma once

// A battle in miniature for the fighter, world, control and skin tests: the null engine with
// an 800 x 600 screen (80 x 60 world units, camera scale 10, world (0, 0) at the screen's
// centre), the generated pictures, null audio, a physics world with flat ground whose top
// is y = 0, a ragdoll world and fighters built as the factory builds them. The C generator
// is seeded so that runs repeat. The frame order is the game's: physics step, then world.

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameImageManager.h"
#include "app/ui/GameInput.h"
#include "fighters/RDWorldDelegate.h"
#include "fighters/RDWorldPlugin.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "platform/Director.h"
#include "platform/DrawRecord.h"
#include "platform/Renderer.h"
#include "platform/TestHost.h"
#include "platform/audio/AudioEngine.h"
#include "tests/support/SavedScreenGlobals.h"
#include "tests/support/SceneTicks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace ragdoll_test {

// What the world's owner hears, as one log line per call.
class RecordingOwner : public RDWorldDelegate {
public:
    std::vector<std::string>* log = nullptr;
    std::vector<Ragdoll*> goodbyes;
    int hits = 0;

    void RagdollBeAttacked(Ragdoll*, b2Body*, float, b2Vec2 const&, HitType, void*) override
    {
        ++hits;
        if (log != nullptr)
            log->push_back("owner");
    }
    void GoodbyeRagdoll(Ragdoll* fighter) override { goodbyes.push_back(fighter); }
};

// A world plug-in that writes its name into a shared log for every call it gets.
class LogPlugin : public RDWorldPlugin {
public:
    LogPlugin(std::string tag, std::vector<std::string>* out) : name(std::move(tag)), log(out) {}
    void RagdollBeAttacked(Ragdoll*, b2Body*, float, b2Vec2 const&, HitType, void*) override
    {
        log->push_back(name);
    }
    void HelloRagdoll(Ragdoll*) override { log->push_back(name + " hello"); }
    void GoodbyeRagdoll(Ragdoll* fighter) override { goodbyes.push_back(fighter); }

    std::string name;
    std::vector<std::string>* log;
    std::vector<Ragdoll*> goodbyes;
};

// A fighter that remembers what its control and its own rules asked of it.
class CountingRagdoll : public Ragdoll {
public:
    using Ragdoll::Ragdoll;
    struct Order {
        int type;
        b2Vec2 at;
        float power;
    };
    bool Attack(AttackTypeEnum attackType, b2Vec2 const& target, float power, bool onlyWhenIdle) override
    {
        attacks.push_back(Order{attackType, target, power});
        return Ragdoll::Attack(attackType, target, power, onlyWhenIdle);
    }
    bool AttackControl(AttackTypeEnum attackType, b2Vec2 const& point, float power, bool onlyWhenIdle) override
    {
        strikes.push_back(Order{attackType, point, power});
        return Ragdoll::AttackControl(attackType, point, power, onlyWhenIdle);
    }
    void Jump(JumpTypeEnum jumpType, b2Vec2 const& velocity) override
    {
        jumps.push_back(Order{jumpType, velocity, 0.0f});
        Ragdoll::Jump(jumpType, velocity);
    }
    std::vector<Order> attacks;
    std::vector<Order> strikes;
    std::vector<Order> jumps;
};

class RagdollScene : public ::testing::Test {
protected:
    static constexpr uint16_t kMapCategory = 0x0002 | 0x0010;

    RagdollScene() : host(800, 600, 60)
    {
        savedScreen.Replace(800.0f, 600.0f, 80.0f, 60.0f);
        platform::AudioEngine::Init(platform::AudioEngine::Backend::Null);
        savedContext = GAME_CONTEXT;
        savedSpeed = WORLD_SPEED_RATIO;
        WORLD_SPEED_RATIO = 1.0f;
        context = new GameContext();
        context->frameFactor = 1.0f;
        GAME_CONTEXT = context;
        context->InitContext();
        std::srand(7);
        ground = AddGroundBox(b2Vec2(0.0f, -1.0f), 200.0f, 1.0f);
        world = new RagdollWorld(&owner);
        // The scene stands in for the running mode: the fighters steer by the context's record.
        world->SetTouches(context->input);
    }

    ~RagdollScene() override
    {
        // The battle goes before its physics world, and the context last.
        delete world;
        delete physics;
        // The skins gave their canvases back; they belong to this test's engine.
        RDSkin::ClearCanvasPool();
        GAME_CONTEXT = savedContext;
        WORLD_SPEED_RATIO = savedSpeed;
        delete context;
        platform::AudioEngine::Init(platform::AudioEngine::Backend::Null);
        savedScreen.Restore();
    }

    b2Body* AddGroundBox(b2Vec2 centre, float halfWidth, float halfHeight)
    {
        b2Body* body = CorePhysicUtility::CreateRectBody(physics->world, halfWidth, halfHeight, centre, 0.0f, 0);
        body->SetType(b2_staticBody);
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            b2Filter filter = f->GetFilterData();
            filter.categoryBits = kMapCategory;
            f->SetFilterData(filter);
        }
        return body;
    }

    // A dressed fighter standing with its hip at x, of side `group`, added to the world.
    Ragdoll* AddFighter(float x, int group, float size = 2.0f) { return AddFighterAs<Ragdoll>(x, group, size); }

    template <typename T>
    T* AddFighterAs(float x, int group, float size = 2.0f)
    {
        auto bone = std::make_unique<RDBone>();
        bone->CreateRagdollBone(physics, b2Vec2(x, 2.25f * size), size, group, RDBoneDef());
        bone->SetStrength(1.0f);
        bone->ResetHealth(1e9f);
        bone->ResetEnergy(30.0f);
        bone->ResetMana(1e9f);
        BoneTuning tuning = bone->Tuning();
        tuning.hitStun = 30.0f;
        bone->SetTuning(tuning);
        auto* fighter = new T(std::move(bone));
        fighter->SetSkin(std::make_unique<RDSkin>());
        world->AddRagdoll(std::unique_ptr<Ragdoll>(fighter));
        return fighter;
    }

    // One game tick.
    void Tick()
    {
        physics->Update();
        world->Update(context);
        context->input->ResetInput();
    }

    void Run(int frames)
    {
        testsupport::RunTicks(frames, [this] { Tick(); });
    }

    template <typename Pred>
    bool RunUntil(int frames, Pred done)
    {
        return testsupport::RunTicksUntil(frames, [this] { Tick(); }, done);
    }

    // Finger `slot` this frame at a world point (camera at zoom 1, centre (0, 0)).
    void SetFinger(int slot, int state, b2Vec2 at, b2Vec2 before)
    {
        Finger& f = context->input->fingers[slot];
        f.x = at.x * 10.0f + 400.0f;
        f.y = at.y * 10.0f + 300.0f;
        f.prevX = before.x * 10.0f + 400.0f;
        f.prevY = before.y * 10.0f + 300.0f;
        f.state = state;
        context->camera->UpdateCamera();
    }

    // The names of the listed pictures drawn since the renderer's frame began, in order.
    std::vector<std::string> DrawnPictures()
    {
        std::vector<std::string> names;
        for (const platform::DrawRecord& record : platform::Director::Get().GetRenderer().Records()) {
            if (record.kind != platform::DrawRecord::Kind::Strip)
                continue;
            names.push_back(PictureOf(record));
        }
        return names;
    }

    // Pictures on one atlas page share its texture: the strip's texture coordinates tell which.
    std::string PictureOf(const platform::DrawRecord& strip) const
    {
        platform::Vec2 middle{0.0f, 0.0f};
        for (const platform::Vec2& uv : strip.texCoords) {
            middle.x += uv.x / strip.texCoords.size();
            middle.y += uv.y / strip.texCoords.size();
        }
        for (GameImage* image : context->imageManager->images) {
            if (!image->HasTexture() || static_cast<unsigned>(image->textureName) != strip.texture)
                continue;
            const float* r = image->texRect;
            if (!image->DrawnFromAtlas() ||
                (r[0] <= middle.x && middle.x <= r[2] && r[1] <= middle.y && middle.y <= r[3]))
                return image->name;
        }
        return "?";
    }

    void ClearDrawn() { platform::Director::Get().GetRenderer().BeginFrame(); }

    testsupport::SavedScreenGlobals savedScreen;
    platform::TestHost host;
    GameContext* context = nullptr;
    GameContext* savedContext = nullptr;
    float savedSpeed = 1.0f;
    PhysicWorld* physics = new PhysicWorld();
    b2Body* ground = nullptr;
    RecordingOwner owner;
    RagdollWorld* world = nullptr;
};

}  // namespace ragdoll_test
