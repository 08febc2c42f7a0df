#pragma once

// A battle in miniature for the thrown, fired and bursting items: the fighters' scene with a
// plug-in that records every hit the world hands round, the sounds played and the view
// shakes posted, and a way to have a fighter throw or fire what it holds along a chosen
// direction at once, without the body's own strike.

#include "app/GameNotification.h"
#include "fighters/physics/PhysicBridge.h"
#include "tests/fighters/ragdoll_scene.h"
#include "items/RDItemCommon.h"
#include "platform/audio/AudioEngine.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ranged_test {

// Every hit the world hands to its plug-ins.
class HitLog : public RDWorldPlugin {
public:
    struct Hit {
        Ragdoll* victim;
        b2Body* part;
        float damage;
        b2Vec2 direction;
        HitType type;
        void* source;
    };
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& direction, HitType type,
                           void* source) override
    {
        hits.push_back(Hit{victim, part, damage, direction, type, source});
    }
    int HitsOn(Ragdoll* victim) const
    {
        return static_cast<int>(std::count_if(hits.begin(), hits.end(), [victim](Hit const& h) { return h.victim == victim; }));
    }
    std::vector<Hit> hits;
};

// The strengths of the view shakes posted.
class ShakeLog : public NotificationDelegate {
public:
    void NotificationCallback(int id, void* data) override
    {
        if (id == NOTIFICATION_IMPACT_SHAKING && data != nullptr)
            shakes.push_back(*static_cast<float*>(data));
    }
    std::vector<float> shakes;
};

class RangedScene : public ragdoll_test::RagdollScene {
protected:
    RangedScene()
    {
        hits = world->AddPlugin(std::make_unique<HitLog>());
        context->notification->AddObserver(&shakes, NOTIFICATION_IMPACT_SHAKING);
        platform::AudioEngine::ClearCalls();
    }
    ~RangedScene() override { context->notification->RemoveAllObservers(&shakes); }

    // A fighter of side `group` at x that stands still and takes its hits.
    Ragdoll* Standing(float x, int group)
    {
        Ragdoll* fighter = AddFighter(x, group);
        return fighter;
    }

    // `thrower` takes `item` into its right hand and lets it go at once along `direction`,
    // as when the hand's strike has run out. The body's strike state is set only for this
    // one item update.
    void Release(Ragdoll* thrower, RDItem* item, b2Vec2 direction)
    {
        thrower->TakeItem(std::unique_ptr<RDItem>(item), BODY_RIGHT_HAND_BLOCK);
        RDBone* b = thrower->bone;
        RDBoneTestAccess::StageStrike(b, ATTACK_RIGHT_HAND, b->RightHand(), 0.0f, direction);
        item->Update(context);
        RDBoneTestAccess::EndStagedStrike(b);
    }

    // Releases `item` from `thrower` and puts it at `at` flying at `velocity`.
    void ThrowFrom(Ragdoll* thrower, RDItem* item, b2Vec2 at, b2Vec2 velocity)
    {
        const float speed = velocity.Length();
        Release(thrower, item, speed > 0.0f ? (1.0f / speed) * velocity : b2Vec2(1.0f, 0.0f));
        b2Body* body = item->GetBody();
        if (body != nullptr) {
            body->SetTransform(at, body->GetAngle());
            body->SetLinearVelocity(velocity);
        }
    }

    bool InWorld(RDItem* item) const
    {
        return std::find(world->Items().begin(), world->Items().end(), item) != world->Items().end();
    }

    // How often a sound of that name was played since the scene began.
    static int Played(std::string const& name)
    {
        int count = 0;
        for (auto const& call : platform::AudioEngine::Calls()) {
            if (call.kind == platform::AudioEngine::Call::Kind::Play &&
                call.path.find("/" + name + ".wav") != std::string::npos)
                ++count;
        }
        return count;
    }

    // A static map body with one edge from a to b in `category`.
    b2Body* AddEdge(b2Vec2 a, b2Vec2 b, uint16_t category)
    {
        b2BodyDef def;
        b2Body* body = physics->world->CreateBody(&def);
        b2EdgeShape edge;
        PhysicBridge::SetEdge(edge, a, b);
        b2FixtureDef fixture;
        fixture.shape = &edge;
        fixture.filter.categoryBits = category;
        body->CreateFixture(&fixture);
        return body;
    }

    static bool Finite(b2Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

    HitLog* hits = nullptr;
    ShakeLog shakes;
};

}  // namespace ranged_test
