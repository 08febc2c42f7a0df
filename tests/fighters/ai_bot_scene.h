#pragma once

// The battle of the ragdoll tests with bots: their controls, one-way platforms and ledges.

#include "ragdoll_scene.h"

#include "fighters/control/RDControlAI.h"
#include "fighters/physics/PhysicBridge.h"

#include <cmath>

namespace ai_test {

constexpr uint16_t kPlatformBits = 0x0002 | 0x0010 | 0x0004 | 0x0020;  // one-way, may drop through

inline AIPath Ledge(b2Vec2 from, b2Vec2 to)
{
    AIPath path;
    path.points = {from, to};
    return path;
}

class BotScene : public ragdoll_test::RagdollScene {
protected:
    // A one-way platform drawn left to right (fighters pass it from below and may drop).
    b2Fixture* AddPlatform(b2Vec2 a, b2Vec2 b)
    {
        b2BodyDef def;
        b2Body* body = physics->world->CreateBody(&def);
        b2EdgeShape edge;
        PhysicBridge::SetEdge(edge, a, b);
        b2FixtureDef fixture;
        fixture.shape = &edge;
        fixture.friction = 0.3f;
        fixture.filter.categoryBits = kPlatformBits;
        fixture.filter.maskBits = 0xFFFF;
        return body->CreateFixture(&fixture);
    }

    RDControlAI* GiveBot(Ragdoll* fighter)
    {
        auto made = std::make_unique<RDControlAI>(context);
        auto* ai = made.get();
        fighter->SetControl(std::move(made));
        fighter->controlEnabled = true;
        return ai;
    }

    static bool Finite(const Ragdoll* fighter)
    {
        for (const b2Body* body : fighter->bone->Bodies()) {
            const b2Vec2 p = body->GetPosition();
            const b2Vec2 v = body->GetLinearVelocity();
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(v.x) || !std::isfinite(v.y))
                return false;
        }
        return true;
    }
};

}  // namespace ai_test
