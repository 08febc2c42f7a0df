/*
 * Builds Box2D bodies from boxes, polygons, geometry lists, drawn lines and chains, and has
 * helpers that walk joints, change collision filters, copy bodies and apply spring forces.
 * Geometry lists and drawn lines are checked before they reach Box2D, which stops the program on
 * shapes it cannot hold; an unusable piece is left out. Fixtures built here take either the
 * standard material with a caller's collision group or the ground material with a category. The
 * default density is the one piece of state kept between calls. Bodies and joints belong to the
 * world they are created in, which must not be in the middle of a step.
 */
#include "fighters/physics/CorePhysicUtility.h"

#include "fighters/physics/Geometry.h"
#include "fighters/physics/PhysicBridge.h"

#include <algorithm>
#include <cmath>

namespace {

// Read when CreateStandardBody attaches a fixture, so a change affects rectangle and polygon
// bodies made afterwards. Custom and drawn bodies use density 1 and chain links 100, whatever this
// holds.
float g_defaultDensity = 1.0f;

constexpr float kFriction = 0.3f;
constexpr uint16_t kStandardCategory = 0x0001;
constexpr uint16_t kStandardMask = 0xFFFF;
// Edge ends closer than this count as connected.
constexpr float kPathWeld = 1e-5f;

// The standard material: friction 0.3, restitution 0, category 0x0001, mask 0xFFFF.
b2FixtureDef StandardFixture(const b2Shape* shape, int group, float density)
{
    b2FixtureDef def;
    // The definition merely points at the shape. CreateFixture clones it, so the shape has to live
    // until that call and no longer.
    def.shape = shape;
    def.friction = kFriction;
    def.restitution = 0.0f;
    def.density = density;
    def.isSensor = false;
    def.filter.categoryBits = kStandardCategory;
    def.filter.maskBits = kStandardMask;
    // Two fixtures with the same non-zero group ignore category and mask: a positive group makes
    // them collide, a negative one keeps them apart. The group must fit in 16 bits; 65536 would
    // end up as 0, which means no group.
    def.filter.groupIndex = static_cast<int16>(group);
    return def;
}

b2Body* CreateStandardBody(b2World* world, const b2Shape& shape, b2Vec2 position, float angle, int group,
                           b2BodyType type = b2_dynamicBody)
{
    PhysicBridge::AssertFinite(position);
    PhysicBridge::AssertFinite(angle);
    b2BodyDef bodyDef;
    bodyDef.type = type;
    bodyDef.position = position;
    bodyDef.angle = angle;
    bodyDef.allowSleep = true;
    bodyDef.awake = true;
    bodyDef.enabled = true;
    bodyDef.fixedRotation = false;
    bodyDef.bullet = false;
    bodyDef.gravityScale = 1.0f;
    b2Body* body = world->CreateBody(&bodyDef);

    const b2FixtureDef fixtureDef = StandardFixture(&shape, group, g_defaultDensity);
    body->CreateFixture(&fixtureDef);
    return body;
}

}  // namespace

float CorePhysicUtility::GetDefaultDensity()
{
    return g_defaultDensity;
}

void CorePhysicUtility::SetDefaultDensity(float density)
{
    g_defaultDensity = density;
}

b2Body* CorePhysicUtility::CreateRectBody(b2World* world, float halfWidth, float halfHeight, b2Vec2 position,
                                          float angle, int group, b2BodyType type)
{
    // SetAsBox takes half extents: a box 4 wide needs halfWidth 2. The sizes go to Box2D
    // unchecked, so the caller must pass positive ones.
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight);
    return CreateStandardBody(world, box, position, angle, group, type);
}

bool CorePhysicUtility::KeepsInertia(const std::vector<b2MassData>& parts)
{
    // Box2D takes the inertia about the centre of mass as the inertia about the body's origin
    // less m |c|^2, in floats, at every fixture added, and stops the program when the rest is
    // not positive. For shapes far from the origin against their size the difference is lost
    // to rounding; a millionth of the total leaves a wide margin over the float error.
    constexpr double kKeptShare = 1e-6;
    // Running sums over the parts, in double so that this check adds little rounding of its own.
    // Each part's inertia is taken about the body's origin, as ComputeMass delivers it.
    double mass = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    double inertia = 0.0;
    for (const b2MassData& part : parts) {
        mass += part.mass;
        cx += double(part.mass) * part.center.x;
        cy += double(part.mass) * part.center.y;
        inertia += part.I;
        // Parts without mass so far would make the division below divide by zero.
        if (!(mass > 0.0))
            continue;
        // A 1 by 1 box of density 1 has an inertia of about 0.167 about its own centre. Placed 100
        // away, its total is about 10000.167 and the limit 0.01, so it passes. Placed 1000 away,
        // the limit is about 1, more than the 0.167 left, and it is refused.
        const double aboutCentre = inertia - (cx * cx + cy * cy) / mass;
        // Tested after each part, because a later part cannot rescue a body that already failed
        // while it was being built. The negated comparison also refuses a NaN.
        if (!(aboutCentre > kKeptShare * inertia))
            return false;
    }
    return true;
}

bool CorePhysicUtility::IsValidPolygon(const std::vector<b2Vec2>& vertices)
{
    // The count is tested before welding, as Box2D does it: with a limit of 8, nine points are
    // refused even if two of them coincide.
    if (vertices.size() < 3 || vertices.size() > static_cast<size_t>(b2_maxPolygonVertices))
        return false;
    for (const b2Vec2& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            return false;
    }
    // What b2PolygonShape::Set does with the points, in the same order and arithmetic: it
    // stops the program on a polygon it cannot make, so this must refuse every such one.
    // Box2D welds points closer than half a linear slop.
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> ps;
    for (const b2Vec2& v : vertices) {
        bool unique = true;
        for (const b2Vec2& d : ps) {
            // A point is compared with the points kept so far, so the input order decides which
            // ones survive. With a slop of 0.005 the weld distance is 0.0025: of x = 0, 0.002 and
            // 0.004 on one line, the second is dropped and the third stays, being 0.004 from the
            // first.
            if (b2DistanceSquared(v, d) < weld * weld) {
                unique = false;
                break;
            }
        }
        if (unique)
            ps.push_back(v);
    }
    const int n = static_cast<int>(ps.size());
    if (n < 3)
        return false;
    // The gift-wrapped hull from the rightmost point, collinear points dropped.
    int i0 = 0;
    for (int i = 1; i < n; ++i) {
        // The rightmost point, the lowest one on a tie, is certain to be a hull corner, so the
        // wrap below can end when it comes back to it.
        if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y))
            i0 = i;
    }
    std::vector<b2Vec2> hull;
    int ih = i0;
    for (;;) {
        // Rounding could keep the wrap from returning to its start; this bound ends the loop in
        // that case.
        if (static_cast<int>(hull.size()) >= b2_maxPolygonVertices)
            return false;
        hull.push_back(ps[ih]);
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            // The candidate is still the current corner itself, which gives no direction to
            // compare with, so the next point replaces it.
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - hull.back();
            const b2Vec2 v = ps[j] - hull.back();
            // A negative cross product means that j lies to the right of the line to the
            // candidate, so j takes over and the hull runs counter-clockwise. On a tie the farther
            // point wins: from (2, 0), the point (2, 2) beats (2, 1), which drops out as
            // collinear.
            const float c = b2Cross(r, v);
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared()))
                ie = j;
        }
        ih = ie;
        if (ie == i0)
            break;
    }
    const int m = static_cast<int>(hull.size());
    if (m < 3)
        return false;
    // Every edge must be longer than the weld distance (Box2D needs more than its epsilon;
    // the margin keeps a rounding apart from the line), and the area, summed from the first
    // hull point as Box2D sums it, must clear Box2D's epsilon by a margin as well.
    float area = 0.0f;
    for (int i = 0; i < m; ++i) {
        const b2Vec2 e1 = hull[i] - hull[0];
        const b2Vec2 e2 = hull[(i + 1) % m] - hull[0];
        // Sums a fan of triangles around the first corner; the first and last rounds add 0. A unit
        // square gives 0.5 + 0.5 = 1.
        area += 0.5f * b2Cross(e1, e2);
        if (b2DistanceSquared(hull[i], hull[(i + 1) % m]) < weld * weld)
            return false;
    }
    return area > b2_linearSlop * b2_linearSlop;
}

b2Body* CorePhysicUtility::CreatePolygonBody(b2World* world, const std::vector<b2Vec2>& vertices,
                                             b2Vec2 position, float angle, int group)
{
    // Refused before anything is created, so a null result leaves the world unchanged. The order
    // of the vertices does not matter, because Set builds the hull itself; a concave outline
    // becomes its convex hull.
    if (!IsValidPolygon(vertices))
        return nullptr;
    b2PolygonShape polygon;
    polygon.Set(vertices.data(), static_cast<int32>(vertices.size()));
    return CreateStandardBody(world, polygon, position, angle, group);
}

// Sorts the points by x and splits them by the line from the leftmost to the rightmost. Points
// below the line follow the leftmost from left to right, and the others fill the list from its
// end, so they read from right to left. (0, 0), (1, 1), (2, 0), (1, -1) becomes (0, 0), (1, -1),
// (2, 0), (1, 1). The list is rewritten in place.
void CorePhysicUtility::ArrangeCouterClockwise(std::vector<b2Vec2>& points)
{
    const size_t n = points.size();
    if (n < 2)
        return;
    std::vector<b2Vec2> sorted = points;
    // A plain exchange sort: points of equal x keep the order this exchange gives them.
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (sorted[i].x > sorted[j].x)
                std::swap(sorted[i], sorted[j]);
        }
    }
    const b2Vec2 left = sorted.front();
    const b2Vec2 right = sorted.back();
    std::vector<b2Vec2> out(n);
    out[0] = left;
    size_t front = 1;
    size_t back = n - 1;
    for (size_t i = 1; i + 1 < n; ++i) {
        const b2Vec2& p = sorted[i];
        // Positive above the line from left to right, negative below it; a point on the line goes
        // with the upper ones.
        const float cross = (right.x - left.x) * (p.y - left.y) - (right.y - left.y) * (p.x - left.x);
        if (cross < 0.0f)
            out[front++] = p;
        else
            out[back--] = p;
    }
    // The inner points have filled all slots but one, so front and back have met here, between the
    // lower and the upper points.
    out[front] = right;
    points = out;
}

// Returns the vertices of the unbroken run of edges around the given one: three joined edges give
// four points. Neighbours are looked for in creation order and not by position, so edges that
// touch but were not created one after the other do not join. Null or a fixture that is not an
// edge gives an empty path.
std::vector<b2Vec2> CorePhysicUtility::FindFixturePath(b2Fixture* edge)
{
    std::vector<b2Vec2> path;
    if (edge == nullptr || edge->GetType() != b2Shape::e_edge)
        return path;
    // Box2D lists a body's fixtures newest first; reversed they stand in creation order.
    std::vector<b2EdgeShape*> edges;
    int e = -1;
    for (b2Fixture* f = edge->GetBody()->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (f->GetType() != b2Shape::e_edge)
            continue;
        if (f == edge)
            e = static_cast<int>(edges.size());
        edges.push_back(static_cast<b2EdgeShape*>(f->GetShape()));
    }
    std::reverse(edges.begin(), edges.end());
    // The index was counted newest first and has to be mirrored to match the reversed list: of
    // five edges, index 1 becomes 3.
    e = static_cast<int>(edges.size()) - 1 - e;

    int s = e;
    // An edge joins when its end meets the next one's start, so two edges drawn in opposite
    // directions break the run.
    while (s > 0 && b2Distance(edges[s - 1]->m_vertex2, edges[s]->m_vertex1) <= kPathWeld)
        --s;
    int t = e;
    while (t + 1 < static_cast<int>(edges.size()) &&
           b2Distance(edges[t]->m_vertex2, edges[t + 1]->m_vertex1) <= kPathWeld)
        ++t;
    for (int i = s; i <= t; ++i)
        path.push_back(edges[i]->m_vertex1);
    path.push_back(edges[t]->m_vertex2);
    return path;
}

// Collects the bodies reachable through joints, depth first. The list doubles as the record of
// visited bodies, so bodies the caller has already put in it are not walked through again.
// stopBody is neither added nor passed, which cuts the walk off at that body.
void CorePhysicUtility::GetAllBodyRelate(b2Body* body, std::vector<b2Body*>& bodies, b2Body* stopBody)
{
    if (body == nullptr || body == stopBody)
        return;
    if (std::find(bodies.begin(), bodies.end(), body) != bodies.end())
        return;
    // Added before the joints are followed; otherwise two jointed bodies would call each other
    // without end.
    bodies.push_back(body);
    for (b2JointEdge* je = body->GetJointList(); je != nullptr; je = je->next) {
        // One end of the joint is this body itself, so both ends are tried and the body's own is
        // skipped.
        b2Body* a = je->joint->GetBodyA();
        if (a != nullptr && a != body)
            GetAllBodyRelate(a, bodies, stopBody);
        b2Body* b = je->joint->GetBodyB();
        if (b != nullptr && b != body)
            GetAllBodyRelate(b, bodies, stopBody);
    }
}

void CorePhysicUtility::SetGroupForAllBodyRelate(int group, b2Body* body, b2Body* stopBody)
{
    std::vector<b2Body*> bodies;
    GetAllBodyRelate(body, bodies, stopBody);
    for (b2Body* b : bodies) {
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            // Starts from the fixture's present filter, so category and mask survive and just the
            // group changes.
            b2Filter filter = f->GetFilterData();
            filter.groupIndex = static_cast<int16>(group);
            f->SetFilterData(filter);
        }
    }
}

// Applies a damped spring for the coming step. Box2D clears forces after a step by default, so a
// lasting spring needs this call before each one.
void CorePhysicUtility::AddSpringForce(b2Body* bodyA, b2Vec2 localAnchorA, b2Body* bodyB, b2Vec2 localAnchorB,
                                       float stiffness, float damping, float restLength)
{
    const b2Vec2 pA = bodyA->GetWorldPoint(localAnchorA);
    const b2Vec2 pB = bodyB->GetWorldPoint(localAnchorB);
    const b2Vec2 rA = pA - bodyA->GetPosition();
    const b2Vec2 rB = pB - bodyB->GetPosition();

    b2Vec2 d = pB - pA;
    float length = d.Length();
    b2Vec2 n = d;
    // Anchors that coincide give no direction. Leaving n as the tiny difference avoids a division
    // by zero and makes the force practically vanish.
    if (length < b2_epsilon)
        length = 0.0f;
    else
        n = (1.0f / length) * d;

    const b2Vec2 vA = bodyA->GetLinearVelocity() + b2Cross(bodyA->GetAngularVelocity(), rA);
    const b2Vec2 vB = bodyB->GetLinearVelocity() + b2Cross(bodyB->GetAngularVelocity(), rB);
    const b2Vec2 vRel = vB - vA;

    // Measured along n, which points from A to B. With stiffness 10, rest length 1, length 3 and
    // no relative motion it is -10 * 2 = -20, a pull on B towards A; a length below the rest
    // length turns it into a push. The damping term opposes the anchors moving apart or together.
    const float magnitude = -stiffness * (length - restLength) - damping * b2Dot(vRel, n);
    const b2Vec2 f = magnitude * n;
    PhysicBridge::AssertFinite(f);

    if (bodyB->GetType() == b2_dynamicBody) {
        // ApplyForce with false as its last argument does nothing to a sleeping body, so the body
        // is woken first.
        bodyB->SetAwake(true);
        bodyB->ApplyForce(f, pA, false);
    }
    if (bodyA->GetType() == b2_dynamicBody) {
        bodyA->SetAwake(true);
        bodyA->ApplyForce(-f, pB, false);
    }
}

namespace {

// The other two categories contain both bits of 0x0012, so a mask with these bits matches all
// three kinds of ground. None of them contains the standard category 0x0001.
constexpr uint16_t kGroundCategory = 0x0012;
constexpr uint16_t kDropChainCategory = 0x0036;
constexpr uint16_t kOneWayGroundCategory = 0x0016;
// Segments shorter than this count as length 0 when a chain is resampled.
constexpr float kChainEpsilon = 1.1920929e-7f;

bool Finite(const b2Vec2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A box or circle Box2D can hold: finite and of a size above the slop.
bool SolidSize(float w, float h)
{
    return std::isfinite(w) && std::isfinite(h) && w > b2_linearSlop && h > b2_linearSlop;
}

b2FixtureDef GroundFixture(const b2Shape* shape, uint16_t category)
{
    b2FixtureDef def;
    def.shape = shape;
    def.friction = 0.3f;
    def.restitution = 0.0f;
    def.density = 1.0f;
    def.isSensor = false;
    def.filter.categoryBits = category;
    def.filter.maskBits = 0xFFFF;
    // Group 0 leaves the decision to category and mask, whatever group the other fixture has.
    def.filter.groupIndex = 0;
    return def;
}

// A convex polygon in counter-clockwise order, or false when it cannot be one. The check
// runs on the reordered points, the ones Box2D gets: the reordering changes which nearly
// equal points are welded.
bool MakePolygon(std::vector<b2Vec2> points, b2PolygonShape& polygon)
{
    // The points were passed by value, so the geometry's own vertices keep their order.
    CorePhysicUtility::ArrangeCouterClockwise(points);
    if (!CorePhysicUtility::IsValidPolygon(points))
        return false;
    polygon.Set(points.data(), static_cast<int32>(points.size()));
    return true;
}

void AddChain(b2Body* body, const std::vector<b2Vec2>& vertices, uint16_t category)
{
    // Starting at 1 makes an empty or single-point list add nothing. A segment too short for Box2D
    // is left out and leaves a gap below the slop; a non-finite vertex drops the segments on both
    // its sides and splits the chain.
    for (size_t i = 1; i < vertices.size(); ++i) {
        const b2Vec2& a = vertices[i - 1];
        const b2Vec2& b = vertices[i];
        if (!Finite(a) || !Finite(b) || b2Distance(a, b) < b2_linearSlop)
            continue;
        b2EdgeShape edge;
        PhysicBridge::SetEdge(edge, a, b);
        const b2FixtureDef def = GroundFixture(&edge, category);
        body->CreateFixture(&def);
    }
}

}  // namespace

// Puts the geometries on one static body at the world's origin, so their coordinates act as world
// coordinates. The body is returned even when no geometry was usable.
b2Body* CorePhysicUtility::CreateLayerBone(b2World* world, const std::vector<Geometry>& geometries)
{
    // Static from the start: a dynamic body would compute mass per fixture as it grows.
    b2BodyDef bodyDef;
    bodyDef.type = b2_staticBody;
    b2Body* body = world->CreateBody(&bodyDef);
    for (const Geometry& g : geometries) {
        switch (g.type) {
        case GEOMETRY_BOX: {
            if (!SolidSize(g.width, g.height) || !Finite(g.position) || !std::isfinite(g.angle))
                break;
            b2PolygonShape box;
            box.SetAsBox(g.width * 0.5f, g.height * 0.5f, g.position, g.angle);
            const b2FixtureDef def = GroundFixture(&box, kGroundCategory);
            body->CreateFixture(&def);
            break;
        }
        case GEOMETRY_CIRCLE: {
            // A circle takes its diameter from the width; the height plays no part.
            if (!SolidSize(g.width, g.width) || !Finite(g.position))
                break;
            b2CircleShape circle;
            circle.m_radius = g.width * 0.5f;
            circle.m_p = g.position;
            const b2FixtureDef def = GroundFixture(&circle, kGroundCategory);
            body->CreateFixture(&def);
            break;
        }
        case GEOMETRY_POLYGON: {
            b2PolygonShape polygon;
            // The vertices are used as they stand; position and angle of the geometry do not move
            // them.
            if (!MakePolygon(g.vertices, polygon))
                break;
            const b2FixtureDef def = GroundFixture(&polygon, kGroundCategory);
            body->CreateFixture(&def);
            break;
        }
        case GEOMETRY_DROP_CHAIN:
            AddChain(body, g.vertices, kDropChainCategory);
            break;
        case GEOMETRY_GROUND_LINE:
            AddChain(body, g.vertices, kGroundCategory);
            break;
        case GEOMETRY_ONE_WAY_CHAIN:
            AddChain(body, g.vertices, kOneWayGroundCategory);
            break;
        default:
            break;
        }
    }
    return body;
}

// Makes a body with the same type, damping, fixtures and transform in another world. Velocities
// and joints are not carried over. The copy is not returned, but right after the call it is the
// first in the world's body list.
void CorePhysicUtility::CopyBody(b2Body* source, b2World* world)
{
    b2BodyDef def;
    def.type = source->GetType();
    def.linearDamping = source->GetLinearDamping();
    def.angularDamping = source->GetAngularDamping();
    def.allowSleep = source->IsSleepingAllowed();
    def.awake = true;
    def.enabled = true;
    def.gravityScale = 1.0f;
    b2Body* copy = world->CreateBody(&def);
    // Box2D lists fixtures newest first: copy them oldest first to keep the source's order.
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = source->GetFixtureList(); f != nullptr; f = f->GetNext())
        fixtures.push_back(f);
    for (auto it = fixtures.rbegin(); it != fixtures.rend(); ++it) {
        b2FixtureDef fd;
        // CreateFixture clones the shape, so the two bodies share nothing and the source may be
        // destroyed later.
        fd.shape = (*it)->GetShape();
        fd.density = (*it)->GetDensity();
        fd.friction = (*it)->GetFriction();
        fd.restitution = (*it)->GetRestitution();
        fd.filter = (*it)->GetFilterData();
        fd.isSensor = (*it)->IsSensor();
        copy->CreateFixture(&fd);
    }
    // Done last: SetTransform also moves the fixtures just added to their place in the collision
    // tree.
    copy->SetTransform(source->GetPosition(), source->GetAngle());
}

// Works in three steps: turn the geometries into shapes, check the inertia of a dynamic body, then
// attach the fixtures. Kinds other than box, circle and polygon are passed over.
b2Body* CorePhysicUtility::CreateCustomBody(b2World* world, b2Vec2 position, float angle, float scale,
                                            const std::vector<Geometry>& geometries, b2Vec2 offset, int group,
                                            b2BodyType type)
{
    PhysicBridge::AssertFinite(position);
    PhysicBridge::AssertFinite(angle);
    // The shapes first: a moving body must keep its inertia with every one of them.
    std::vector<b2PolygonShape> polygons;
    std::vector<b2CircleShape> circles;
    std::vector<const b2Shape*> shapes;
    // The shapes list points into these two vectors. A geometry adds at most one entry, so the
    // reserved room suffices; if a vector had to grow, it would move its elements and leave the
    // pointers dangling.
    polygons.reserve(geometries.size());
    circles.reserve(geometries.size());
    for (const Geometry& g : geometries) {
        // The offset is taken off before scaling: position (3, 1), offset (1, 1) and scale 2 give
        // (4, 0).
        const b2Vec2 c = scale * (g.position - offset);
        if (g.type == GEOMETRY_BOX) {
            // The size is tested after scaling, since a small scale can push a sound box under the
            // slop: 0.02 * 0.2 = 0.004 is refused at a slop of 0.005.
            if (!SolidSize(g.width * scale, g.height * scale) || !Finite(c) || !std::isfinite(g.angle))
                continue;
            polygons.emplace_back();
            polygons.back().SetAsBox(g.width * scale * 0.5f, g.height * scale * 0.5f, c, g.angle);
            shapes.push_back(&polygons.back());
        } else if (g.type == GEOMETRY_CIRCLE) {
            if (!SolidSize(g.width * scale, g.width * scale) || !Finite(c))
                continue;
            circles.emplace_back();
            circles.back().m_radius = g.width * scale * 0.5f;
            circles.back().m_p = c;
            shapes.push_back(&circles.back());
        } else if (g.type == GEOMETRY_POLYGON) {
            std::vector<b2Vec2> points;
            for (const b2Vec2& v : g.vertices)
                points.push_back(scale * (v - offset));
            b2PolygonShape polygon;
            if (MakePolygon(points, polygon)) {
                polygons.push_back(polygon);
                shapes.push_back(&polygons.back());
            }
        }
    }
    b2BodyDef bodyDef;
    bodyDef.type = type;
    bodyDef.position = position;
    bodyDef.angle = angle;
    b2Body* body = world->CreateBody(&bodyDef);
    if (type == b2_dynamicBody) {
        std::vector<b2MassData> parts(shapes.size());
        // Density 1 here must match the density of the fixtures below, or the check would judge
        // other masses than Box2D computes.
        for (size_t i = 0; i < shapes.size(); ++i)
            shapes[i]->ComputeMass(&parts[i], 1.0f);
        // All or nothing: when the check fails, the caller gets the body without a single fixture.
        if (!KeepsInertia(parts))
            return body;
    }
    for (const b2Shape* shape : shapes) {
        const b2FixtureDef def = StandardFixture(shape, group, 1.0f);
        body->CreateFixture(&def);
    }
    return body;
}

b2Body* CorePhysicUtility::CreateBodyForMagicPenBody(b2World* world, b2Vec2 position,
                                                     const std::vector<b2Vec2>& points, float thickness,
                                                     float extra, int group)
{
    PhysicBridge::AssertFinite(position);
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    bodyDef.position = position;
    b2Body* body = world->CreateBody(&bodyDef);
    std::vector<b2PolygonShape> boxes;
    std::vector<b2MassData> parts;
    for (size_t i = 1; i < points.size(); ++i) {
        const b2Vec2& p = points[i - 1];
        const b2Vec2& q = points[i];
        const b2Vec2 d = q - p;
        // The extra length is shared between both ends, so that neighbouring boxes can overlap at
        // a corner. From (0, 0) to (3, 4) with extra 0.2 the box is 5.2 long, centred at (1.5, 2)
        // and turned by about 0.93 radians.
        const float length = d.Length() + extra;
        if (!Finite(p) || !Finite(q) || !SolidSize(length, thickness))
            continue;
        boxes.emplace_back();
        boxes.back().SetAsBox(length * 0.5f, thickness * 0.5f, 0.5f * (p + q), std::atan2(d.y, d.x));
        parts.emplace_back();
        boxes.back().ComputeMass(&parts.back(), 1.0f);
    }
    // A line drawn far from its body's origin would lose its inertia (see KeepsInertia).
    if (!KeepsInertia(parts))
        return body;
    for (const b2PolygonShape& box : boxes) {
        const b2FixtureDef def = StandardFixture(&box, group, 1.0f);
        body->CreateFixture(&def);
    }
    return body;
}

// Resamples a line into points one link length apart. Each new stretch is aimed from the last
// point placed, not from the corner, so the rounding at one corner is not carried along the line.
std::vector<b2Vec2> CorePhysicUtility::ChainLinkPoints(const std::vector<b2Vec2>& points, float linkLength)
{
    std::vector<b2Vec2> links;
    if (points.empty() || !(linkLength > 0.0f))
        return links;
    links.push_back(points.front());
    b2Vec2 walker = points.front();
    for (size_t i = 1; i < points.size(); ++i) {
        b2Vec2 u = points[i] - walker;
        float rest = u.Length();
        // A repeated or non-finite point gets distance 0 and is passed over, and the walk goes on
        // to the next one.
        if (!std::isfinite(rest) || rest < kChainEpsilon)
            rest = 0.0f;
        else
            u *= 1.0f / rest;
        // Half a link as the limit rounds to the nearest count. With links of 1, a stretch of 2.6
        // gets three steps and overshoots by 0.4, while 2.4 gets two and stops 0.4 short.
        while (rest > linkLength * 0.5f) {
            // A line that needs too many links gives an empty list, not a shortened one. This also
            // ends the loop when the distance is so large that subtracting a link no longer
            // changes it.
            if (static_cast<int>(links.size()) > kMaxChainLinks)
                return {};
            walker += linkLength * u;
            links.push_back(walker);
            rest -= linkLength;
        }
    }
    return links;
}

// Appends its links and joints to the caller's lists: four resampled points give three links and
// two joints. Without at least two points or with a link too small for Box2D, nothing is created.
void CorePhysicUtility::CreateChainBody(b2World* world, b2Vec2 position, const std::vector<b2Vec2>& points,
                                        std::vector<b2Body*>& bodies, std::vector<b2Joint*>& joints,
                                        float thickness, float linkLength, float overlap, int group)
{
    const std::vector<b2Vec2> links = ChainLinkPoints(points, linkLength);
    if (links.size() < 2 || !Finite(position) || !SolidSize(linkLength + overlap, thickness))
        return;
    b2PolygonShape shape;
    shape.SetAsBox((linkLength + overlap) * 0.5f, thickness * 0.5f);
    // Heavy links: a chain holds its shape against fighters running into it.
    const b2FixtureDef fixture = StandardFixture(&shape, group, 100.0f);
    // The list may already hold other bodies; joints are made from this index on, so the new chain
    // is not tied to them.
    const size_t first = bodies.size();
    for (size_t i = 1; i < links.size(); ++i) {
        const b2Vec2 d = links[i] - links[i - 1];
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = position + 0.5f * (links[i - 1] + links[i]);
        def.angle = std::atan2(d.y, d.x);
        b2Body* link = world->CreateBody(&def);
        link->CreateFixture(&fixture);
        bodies.push_back(link);
    }
    for (size_t k = first; k + 1 < bodies.size(); ++k) {
        b2RevoluteJointDef def;
        // The joint sits where the two links meet. With first = 4 and k = 4, bodies 4 and 5 are
        // joined at links[1], the end of one and the start of the other.
        def.Initialize(bodies[k], bodies[k + 1], position + links[k - first + 1]);
        // Neighbouring links may overlap at their joint, and colliding there would make them push
        // each other apart.
        def.collideConnected = false;
        joints.push_back(world->CreateJoint(&def));
    }
}

void CorePhysicUtility::SetCategory(b2Body* body, uint16_t category)
{
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        // A fresh filter replaces the old one entirely, so a group set earlier is lost. When a
        // body needs both, the group has to be set after the category.
        b2Filter filter;
        filter.categoryBits = category;
        filter.maskBits = 0xFFFF;
        filter.groupIndex = 0;
        f->SetFilterData(filter);
    }
}
