#pragma once

// The battle ground the benchmarks fight on: flat ground 240 units wide with a platform
// 30 wide at height 12, and the bots' knowledge of it.
#include "fighters/control/RDControlAI.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicBridge.h"
#include "fighters/physics/PhysicWorld.h"

#include <box2d/box2d.h>

#include <vector>

namespace bench {

// A walkable ledge from `from` to `to`.
inline AIPath Ledge(b2Vec2 from, b2Vec2 to)
{
    AIPath path;
    path.points = {from, to};
    return path;
}

// Adds the static ground box and the platform edge to `physics`.
inline void BuildArenaGround(PhysicWorld* physics)
{
    b2Body* ground = CorePhysicUtility::CreateRectBody(physics->world, 120.0f, 1.0f, b2Vec2(0, -1), 0, 0);
    ground->SetType(b2_staticBody);
    for (b2Fixture* f = ground->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        filter.categoryBits = 0x0002 | 0x0010;
        f->SetFilterData(filter);
    }
    b2BodyDef def;
    b2Body* platform = physics->world->CreateBody(&def);
    b2EdgeShape edge;
    PhysicBridge::SetEdge(edge, b2Vec2(-15, 12), b2Vec2(15, 12));
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.filter.categoryBits = 0x0002 | 0x0010 | 0x0004 | 0x0020;
    platform->CreateFixture(&fixture);
}

// Walls at x = -80 and 80, 80 high, so that nobody is pushed off the ground.
inline void BuildArenaWalls(PhysicWorld* physics)
{
    for (float x : {-81.0f, 81.0f}) {
        b2Body* wall = CorePhysicUtility::CreateRectBody(physics->world, 1.0f, 40.0f, b2Vec2(x, 40.0f), 0, 0);
        wall->SetType(b2_staticBody);
        for (b2Fixture* f = wall->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            b2Filter filter = f->GetFilterData();
            filter.categoryBits = 0x0002 | 0x0010;
            f->SetFilterData(filter);
        }
    }
}

// Keeps a bot within the arena and tells it the ledges and the ground area.
inline void TuneArenaBot(RDControlAI* ai)
{
    ai->areaMin = b2Vec2(-80.0f, -1e9f);
    ai->areaMax = b2Vec2(80.0f, 1e9f);
    ai->SetPaths({Ledge({-120, 0}, {120, 0}), Ledge({-15, 12}, {15, 12})});
    ai->SetGroundArea({{-80, 0}, {-80, 60}, {80, 60}, {80, 0}});
}

}  // namespace bench
