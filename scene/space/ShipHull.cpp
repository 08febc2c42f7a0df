/*
 * Turns lists of plain shape descriptions into static Box2D bodies and copies existing bodies into
 * another world. Box, Chain and Bounds only fill in values; nothing reaches the physics until
 * Create makes fixtures of them on one body. Create and Copy leave the new body in the world they
 * were given, which owns it, and no state is kept between calls.
 */
#include "scene/space/ShipHull.h"

#include "fighters/physics/PhysicBridge.h"

#include <cstdint>
#include <utility>

namespace {

constexpr uint16_t kBoxCategory = 0x0012;
constexpr uint16_t kDropCategory = 0x0036;
constexpr uint16_t kGroundCategory = 0x0016;
constexpr float kFriction = 0.3f;
constexpr float kBoundThickness = 10.0f;
constexpr float kBoundMargin = 100.0f;

b2FixtureDef HullFixture(b2Shape const* shape, uint16_t category)
{
    b2FixtureDef def;
    def.shape = shape;
    def.friction = kFriction;
    def.restitution = 0.0f;
    def.density = 1.0f;
    def.filter.categoryBits = category;
    def.filter.maskBits = 0xFFFF;
    def.filter.groupIndex = 0;
    return def;
}

}  // namespace

ShipHull::Shape ShipHull::Box(float width, float height, b2Vec2 centre)
{
    Shape shape;
    shape.kind = BOX;
    shape.size.Set(width, height);
    shape.centre = centre;
    return shape;
}

ShipHull::Shape ShipHull::Chain(Kind kind, std::vector<b2Vec2> points)
{
    Shape shape;
    shape.kind = kind;
    shape.points = std::move(points);
    return shape;
}

b2Body* ShipHull::Create(b2World* world, std::vector<Shape> const& shapes)
{
    b2BodyDef def;
    def.type = b2_staticBody;
    b2Body* body = world->CreateBody(&def);
    for (Shape const& shape : shapes) {
        if (shape.kind == BOX) {
            // A box without width or height would be a degenerate polygon, so it is skipped and
            // the rest of the hull is still built.
            if (shape.size.x <= 0.0f || shape.size.y <= 0.0f)
                continue;
            b2PolygonShape box;
            box.SetAsBox(0.5f * shape.size.x, 0.5f * shape.size.y, shape.centre, 0.0f);
            const b2FixtureDef fixture = HullFixture(&box, kBoxCategory);
            body->CreateFixture(&fixture);
            continue;
        }
        const uint16_t category = shape.kind == DROP_EDGES ? kDropCategory : kGroundCategory;
        // Starting at the second point makes an empty or one-point chain add nothing; three points
        // give two edges.
        for (size_t i = 1; i < shape.points.size(); ++i) {
            // Compares squares to spare the root. The next edge starts at this edge's end point
            // all the same, so each skipped piece leaves a gap no longer than the slop.
            if (b2DistanceSquared(shape.points[i - 1], shape.points[i]) <= b2_linearSlop * b2_linearSlop)
                continue;
            b2EdgeShape edge;
            PhysicBridge::SetEdge(edge, shape.points[i - 1], shape.points[i]);
            const b2FixtureDef fixture = HullFixture(&edge, category);
            body->CreateFixture(&fixture);
        }
    }
    return body;
}

std::vector<ShipHull::Shape> ShipHull::Bounds(b2Vec2 mapSize)
{
    // Half the map plus 50: for a map 400 wide hx is 250, and the right wall, centred at 255, has
    // its inner face at 250, which is 50 past the map's edge at 200.
    const float hx = 0.5f * (mapSize.x + kBoundMargin);
    const float hy = 0.5f * (mapSize.y + kBoundMargin);
    const float t = kBoundThickness;
    return {
        Box(t, 2.0f * hy + 2.0f * t, b2Vec2(-hx - 0.5f * t, 0.0f)),
        Box(t, 2.0f * hy + 2.0f * t, b2Vec2(hx + 0.5f * t, 0.0f)),
        Box(2.0f * hx + 2.0f * t, t, b2Vec2(0.0f, hy + 0.5f * t)),
        Box(2.0f * hx + 2.0f * t, t, b2Vec2(0.0f, t - hy)),
    };
}

b2Body* ShipHull::Copy(b2Body const* source, b2World* world)
{
    b2BodyDef def;
    def.type = source->GetType();
    def.linearDamping = source->GetLinearDamping();
    def.angularDamping = source->GetAngularDamping();
    def.allowSleep = source->IsSleepingAllowed();
    def.awake = source->IsAwake();
    def.enabled = source->IsEnabled();
    def.position = source->GetPosition();
    def.angle = source->GetAngle();
    b2Body* copy = world->CreateBody(&def);
    // Box2D puts each new fixture at the head of the list, so the copy holds them in reverse
    // order. CreateFixture clones the shape, so the two bodies share none.
    for (b2Fixture const* f = source->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2FixtureDef fixture;
        fixture.shape = f->GetShape();
        fixture.density = f->GetDensity();
        fixture.friction = f->GetFriction();
        fixture.restitution = f->GetRestitution();
        fixture.filter = f->GetFilterData();
        fixture.isSensor = f->IsSensor();
        copy->CreateFixture(&fixture);
    }
    return copy;
}
