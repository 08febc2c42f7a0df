#include "scene/ArenaMap.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicBridge.h"
#include "fighters/physics/PhysicWorld.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>

namespace {

// Collision categories of map bodies: ground that fighters stand on and items rest on, and
// one-way platforms that fighters pass from below and may drop through.
constexpr uint16_t kSolidCategory = 0x0002 | 0x0010;
constexpr uint16_t kDropThroughCategory = 0x0002 | 0x0004 | 0x0010 | 0x0020;
constexpr float kMapFriction = 0.3f;
constexpr float kPlatformThickness = 1.0f;  // drawn under a platform's line

// Dark earth, and a lighter wood for the platforms.
const GameColor kGroundColor(0.22f, 0.16f, 0.1f, 1.0f);
const GameColor kPlatformColor(0.45f, 0.32f, 0.2f, 1.0f);

enum ArenaShape { ARENA_BOX, ARENA_PLATFORM };
struct ArenaPiece {
    ArenaShape shape;
    b2Vec2 a;  // box: centre; platform: first point (drawn left to right: walked on from above)
    b2Vec2 b;  // box: half extents; platform: last point
};

constexpr float kHalf = ArenaMap::kHalfWidth;
constexpr float kDepth = ArenaMap::kDepth;
const ArenaPiece kPieces[] = {
    {ARENA_BOX, {0.0f, -0.5f * kDepth}, {kHalf + 2.0f, 0.5f * kDepth}},
    {ARENA_BOX, {-kHalf - 1.0f, 40.0f}, {1.0f, 40.0f}},
    {ARENA_BOX, {kHalf + 1.0f, 40.0f}, {1.0f, 40.0f}},
    {ARENA_PLATFORM, {-62.0f, 12.0f}, {-34.0f, 12.0f}},
    {ARENA_PLATFORM, {-55.0f, 24.0f}, {-41.0f, 24.0f}},
    {ARENA_PLATFORM, {8.0f, 13.0f}, {26.0f, 13.0f}},
    {ARENA_PLATFORM, {40.0f, 13.0f}, {58.0f, 13.0f}},
    {ARENA_PLATFORM, {44.0f, 25.0f}, {56.0f, 25.0f}},
};
// The player stands here when the map is loaded: the scene places the hip 12 above it.
const b2Vec2 kFixedPoint(-10.0f, -7.5f);

void SetMapCategory(b2Body* body, uint16_t category)
{
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        filter.categoryBits = category;
        f->SetFilterData(filter);
    }
}

b2Body* BuildPiece(b2World* world, ArenaPiece const& piece)
{
    if (piece.shape == ARENA_BOX) {
        b2Body* body = CorePhysicUtility::CreateRectBody(world, piece.b.x, piece.b.y, piece.a, 0.0f, 0);
        body->SetType(b2_staticBody);
        SetMapCategory(body, kSolidCategory);
        return body;
    }
    b2BodyDef def;
    b2Body* body = world->CreateBody(&def);
    b2EdgeShape edge;
    PhysicBridge::SetEdge(edge, piece.a, piece.b);
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.friction = kMapFriction;
    fixture.filter.categoryBits = kDropThroughCategory;
    fixture.filter.maskBits = 0xFFFF;
    body->CreateFixture(&fixture);
    return body;
}

}  // namespace

ArenaMap::ArenaMap(PhysicWorld* world, SceneMapEnum id) : physics(world)
{
    mapId = id;
    // Wall to wall; the scene keeps its drop points 8 inside it.
    playableWidth = 2.0f * kHalfWidth;
    fixedPoint = kFixedPoint;
    mapSize.Set(2.0f * (kHalfWidth + 2.0f), 2.0f * kDepth);
    if (physics != nullptr) {
        for (ArenaPiece const& piece : kPieces)
            bodies.push_back(BuildPiece(physics->world, piece));
    }
    const uint8_t white[4] = {255, 255, 255, 255};
    GameImage* pixel = GameImage::FromPixels(reinterpret_cast<const char*>(white), sizeof(white), 1, 1);
    // Sprite-owned: the sprite deletes it with itself.
    if (pixel != nullptr)
        plain = std::make_unique<GameSprite>(pixel);
}

ArenaMap::~ArenaMap()
{
    if (physics == nullptr)
        return;
    for (b2Body* body : bodies)
        physics->world->DestroyBody(body);
}

std::vector<AIPath> ArenaMap::GetAIPaths()
{
    std::vector<AIPath> paths;
    AIPath ground;
    ground.points = {b2Vec2(-kHalfWidth, 0.0f), b2Vec2(kHalfWidth, 0.0f)};
    paths.push_back(ground);
    for (ArenaPiece const& piece : kPieces) {
        if (piece.shape != ARENA_PLATFORM)
            continue;
        AIPath ledge;
        ledge.points = {piece.a, piece.b};
        paths.push_back(ledge);
    }
    return paths;
}

std::vector<b2Vec2> ArenaMap::GetGroundArea()
{
    return {{-kHalfWidth, 0.0f}, {kHalfWidth, 0.0f}, {kHalfWidth, kHeight}, {-kHalfWidth, kHeight}};
}

std::unique_ptr<PhysicWorld> ArenaMap::CreateClonePhysicWorld()
{
    auto clone = std::make_unique<PhysicWorld>();
    for (ArenaPiece const& piece : kPieces)
        BuildPiece(clone->world, piece);
    return clone;
}

void ArenaMap::Update(float /*offset*/) {}

void ArenaMap::DrawBackground(GameGraphic* /*graphic*/) {}

void ArenaMap::DrawForceground(GameGraphic* graphic)
{
    if (plain == nullptr || graphic == nullptr)
        return;
    GameImage* frame = plain->frames.front();
    graphic->PushColor();
    for (ArenaPiece const& piece : kPieces) {
        if (piece.shape == ARENA_BOX) {
            graphic->SetColor(kGroundColor);
            graphic->drawing.Draw(frame, piece.a, 2.0f * piece.b.x, 2.0f * piece.b.y, 0.0f, b2Vec2(0.0f, 0.0f),
                                  0.0f, FLIP_NONE);
            continue;
        }
        // A slab hanging under the platform's line.
        const b2Vec2 along = piece.b - piece.a;
        const float angle = std::atan2(along.y, along.x);
        const b2Vec2 down(std::sin(angle), -std::cos(angle));
        const b2Vec2 centre = 0.5f * (piece.a + piece.b) + (0.5f * kPlatformThickness) * down;
        graphic->SetColor(kPlatformColor);
        graphic->drawing.Draw(frame, centre, along.Length(), kPlatformThickness, angle, b2Vec2(0.0f, 0.0f), 0.0f,
                              FLIP_NONE);
    }
    graphic->PopColor();
}
