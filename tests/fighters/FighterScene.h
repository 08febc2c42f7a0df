#pragma once

#include "fighters/body/RDBone.h"
#include "fighters/body/RDBoneDelegate.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicBridge.h"
#include "fighters/physics/PhysicWorld.h"
#include "tests/support/SceneTicks.h"

#include <box2d/box2d.h>

#include <cstdlib>
#include <memory>
#include <vector>

// Records what a fighter body tells its fighter.
class RecordingBoneDelegate : public RDBoneDelegate {
public:
    struct Hit {
        b2Body* part;
        float damage;
        b2Vec2 direction;
        HitType type;
        void* source;
    };
    struct Block {
        RDBone* other;
        b2Vec2 point;
    };
    std::vector<Hit> hits;
    std::vector<Block> blocks;

    void BeAttacked(b2Body* part, float damage, const b2Vec2& direction, HitType type, void* source) override
    {
        hits.push_back(Hit{part, damage, direction, type, source});
    }
    void BeBlocked(RDBone* other, const b2Vec2& point) override { blocks.push_back(Block{other, point}); }
    std::vector<RDBone*> FindOtherRagdollBone() override { return {}; }
};

// A battle in miniature: a physics world with flat ground whose top lies at y = 0, fighters
// built as the factory builds them, and the frame order of the game (world step, then
// every fighter's update). The C generator is seeded so that runs repeat.
class FighterScene {
public:
    static constexpr uint16_t kMapCategory = 0x0002 | 0x0010;

    PhysicWorld physics;
    b2Body* ground = nullptr;
    std::vector<std::unique_ptr<RDBone>> fighters;
    std::vector<std::unique_ptr<RecordingBoneDelegate>> delegates;

    explicit FighterScene(unsigned seed = 7, bool withGround = true)
    {
        std::srand(seed);
        if (withGround)
            ground = AddGroundBox(b2Vec2(0.0f, -1.0f), 200.0f, 1.0f);
    }

    ~FighterScene()
    {
        // Fighters go before their world.
        fighters.clear();
    }

    // A static map box (categories of map bodies) centred at `centre`.
    b2Body* AddGroundBox(b2Vec2 centre, float halfWidth, float halfHeight)
    {
        b2Body* body = CorePhysicUtility::CreateRectBody(physics.world, halfWidth, halfHeight, centre, 0.0f, 0);
        body->SetType(b2_staticBody);
        SetCategory(body, kMapCategory);
        return body;
    }

    // A static body at the origin with one edge from a to b in the given category.
    b2Fixture* AddEdge(b2Vec2 a, b2Vec2 b, uint16_t category)
    {
        b2BodyDef def;
        b2Body* body = physics.world->CreateBody(&def);
        b2EdgeShape edge;
        PhysicBridge::SetEdge(edge, a, b);
        b2FixtureDef fixture;
        fixture.shape = &edge;
        fixture.friction = 0.3f;
        fixture.filter.categoryBits = category;
        fixture.filter.maskBits = 0xFFFF;
        return body->CreateFixture(&fixture);
    }

    static void SetCategory(b2Body* body, uint16_t category)
    {
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            b2Filter filter = f->GetFilterData();
            filter.categoryBits = category;
            f->SetFilterData(filter);
        }
    }

    // A fighter with its hip at `hip`, with the stats the factory gives.
    RDBone* AddFighter(b2Vec2 hip, int group, float size = 2.0f)
    {
        auto bone = std::make_unique<RDBone>();
        bone->CreateRagdollBone(&physics, hip, size, group, RDBoneDef());
        bone->SetStrength(1.0f);
        bone->ResetHealth(1e9f);
        bone->ResetEnergy(30.0f);
        bone->ResetMana(1e9f);
        BoneTuning tuning = bone->Tuning();
        tuning.hitStun = 30.0f;
        bone->SetTuning(tuning);
        auto delegate = std::make_unique<RecordingBoneDelegate>();
        bone->SetDelegate(delegate.get());
        delegates.push_back(std::move(delegate));
        fighters.push_back(std::move(bone));
        return fighters.back().get();
    }

    // The hip height at which a size-s fighter in the stock pose touches ground at y = 0.
    static float StandingHipY(float size = 2.0f) { return 2.25f * size; }

    RecordingBoneDelegate* DelegateOf(const RDBone* bone)
    {
        return static_cast<RecordingBoneDelegate*>(bone->Delegate());
    }

    // One game tick.
    void Tick()
    {
        physics.Update();
        for (auto& f : fighters)
            f->Update();
    }

    void Run(int frames)
    {
        testsupport::RunTicks(frames, [this] { Tick(); });
    }

    // Runs until `done` holds or `frames` ticks have passed; whether it held.
    template <typename Pred>
    bool RunUntil(int frames, Pred done)
    {
        return testsupport::RunTicksUntil(frames, [this] { Tick(); }, done);
    }
};
