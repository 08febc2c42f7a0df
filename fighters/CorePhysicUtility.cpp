/*
 * Builds one-fixture dynamic Box2D bodies, orders and checks polygon points, and works on edges,
 * jointed bodies and spring forces. Both body builders end in CreateStandardBody, the polygon one
 * only after IsValidPolygon has accepted its points. They share one piece of state, the default
 * density, which is read when a fixture is made, so it has to be set before the build.
 * SetGroupForAllBodyRelate changes exactly the bodies that GetAllBodyRelate collects. A spring
 * force lasts for one step, since Box2D by default clears forces after stepping, so it has to be
 * applied again before each step.
 */
#include "fighters/CorePhysicUtility.h"

#include "fighters/PhysicBridge.h"

#include <algorithm>
#include <cmath>

namespace {

// Shared by the whole process; changing it leaves the fixtures already built as they were.
float g_defaultDensity = 1.0f;

constexpr float kFriction = 0.3f;
constexpr uint16_t kStandardCategory = 0x0001;
constexpr uint16_t kStandardMask = 0xFFFF;
// Edge ends closer than this count as connected.
constexpr float kPathWeld = 1e-5f;

b2Body* CreateStandardBody(b2World* world, const b2Shape& shape, b2Vec2 position, float angle, int group)
{
    PhysicBridge::AssertFinite(position);
    PhysicBridge::AssertFinite(angle);
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    bodyDef.position = position;
    bodyDef.angle = angle;
    bodyDef.allowSleep = true;
    bodyDef.awake = true;
    bodyDef.enabled = true;
    bodyDef.fixedRotation = false;
    bodyDef.bullet = false;
    bodyDef.gravityScale = 1.0f;
    b2Body* body = world->CreateBody(&bodyDef);

    b2FixtureDef fixtureDef;
    // CreateFixture clones the shape, so the callers can pass one that lives on their stack.
    fixtureDef.shape = &shape;
    fixtureDef.density = g_defaultDensity;
    fixtureDef.friction = kFriction;
    fixtureDef.restitution = 0.0f;
    fixtureDef.isSensor = false;
    fixtureDef.filter.categoryBits = kStandardCategory;
    fixtureDef.filter.maskBits = kStandardMask;
    // Two fixtures with the same nonzero group ignore category and mask: a negative group never
    // collides, a positive one always does. The group must fit in 16 bits.
    fixtureDef.filter.groupIndex = static_cast<int16>(group);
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
                                          float angle, int group)
{
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight);
    return CreateStandardBody(world, box, position, angle, group);
}

bool CorePhysicUtility::IsValidPolygon(const std::vector<b2Vec2>& vertices)
{
    if (vertices.size() < 3 || vertices.size() > static_cast<size_t>(b2_maxPolygonVertices))
        return false;
    for (const b2Vec2& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            return false;
    }
    // Box2D welds points closer than half a linear slop; fewer than three left is no polygon.
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> distinct;
    // Keeps a point only if it lies at least the weld distance from each point kept before it, so
    // a repeated corner counts once.
    for (const b2Vec2& v : vertices) {
        bool unique = true;
        for (const b2Vec2& d : distinct) {
            if (b2DistanceSquared(v, d) < weld * weld) {
                unique = false;
                break;
            }
        }
        if (unique)
            distinct.push_back(v);
    }
    if (distinct.size() < 3)
        return false;
    // Shoelace sum over the points in the given order; the absolute value accepts either winding.
    // A unit square sums to 2, area 1. The same corners taken crosswise, (0,0), (1,1), (1,0),
    // (0,1), sum to 0 and are refused.
    float twiceArea = 0.0f;
    for (size_t i = 0; i < distinct.size(); ++i)
        twiceArea += b2Cross(distinct[i], distinct[(i + 1) % distinct.size()]);
    return std::fabs(twiceArea) * 0.5f > b2_epsilon;
}

b2Body* CorePhysicUtility::CreatePolygonBody(b2World* world, const std::vector<b2Vec2>& vertices,
                                             b2Vec2 position, float angle, int group)
{
    if (!IsValidPolygon(vertices))
        return nullptr;
    b2PolygonShape polygon;
    polygon.Set(vertices.data(), static_cast<int32>(vertices.size()));
    return CreateStandardBody(world, polygon, position, angle, group);
}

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
    // The line from the leftmost to the rightmost point splits the rest into a lower and an upper
    // chain.
    const b2Vec2 left = sorted.front();
    const b2Vec2 right = sorted.back();
    std::vector<b2Vec2> out(n);
    out[0] = left;
    size_t front = 1;
    size_t back = n - 1;
    for (size_t i = 1; i + 1 < n; ++i) {
        const b2Vec2& p = sorted[i];
        const float cross = (right.x - left.x) * (p.y - left.y) - (right.y - left.y) * (p.x - left.x);
        // Points below the line fill the output from the front with x rising, the others from the
        // back, so that x falls along the upper side. For the square (0,0), (2,0), (2,2), (0,2)
        // the sort ends on (2,0), the upper points take slots 3 and 2, and the result is the same
        // order again. The two indices meet on the one free slot, which is left for the rightmost
        // point.
        if (cross < 0.0f)
            out[front++] = p;
        else
            out[back--] = p;
    }
    out[front] = right;
    points = out;
}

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
    // Turns the newest-first index into a creation-order one: of 4 edges, index 1 becomes 2.
    e = static_cast<int>(edges.size()) - 1 - e;

    // Grows the run both ways from the given edge, but only between neighbours in creation order
    // whose end meets the next one's start.
    int s = e;
    while (s > 0 && b2Distance(edges[s - 1]->m_vertex2, edges[s]->m_vertex1) <= kPathWeld)
        --s;
    int t = e;
    while (t + 1 < static_cast<int>(edges.size()) &&
           b2Distance(edges[t]->m_vertex2, edges[t + 1]->m_vertex1) <= kPathWeld)
        ++t;
    for (int i = s; i <= t; ++i)
        path.push_back(edges[i]->m_vertex1);
    // Each edge gave its start, so the last end closes the run: 4 edges give 5 points, and a
    // closed loop repeats its first point.
    path.push_back(edges[t]->m_vertex2);
    return path;
}

void CorePhysicUtility::GetAllBodyRelate(b2Body* body, std::vector<b2Body*>& bodies, b2Body* stopBody)
{
    if (body == nullptr || body == stopBody)
        return;
    // The output list is also the visited set, which ends the recursion on joint loops. Bodies the
    // caller left in it are not entered.
    if (std::find(bodies.begin(), bodies.end(), body) != bodies.end())
        return;
    bodies.push_back(body);
    for (b2JointEdge* je = body->GetJointList(); je != nullptr; je = je->next) {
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
            b2Filter filter = f->GetFilterData();
            filter.groupIndex = static_cast<int16>(group);
            // Setting the filter back also makes Box2D filter the fixture's existing contacts
            // again.
            f->SetFilterData(filter);
        }
    }
}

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
    // With the anchors together there is no direction to normalize; n stays almost zero and so
    // does the force, whatever the rest length.
    if (length < b2_epsilon)
        length = 0.0f;
    else
        n = (1.0f / length) * d;

    const b2Vec2 vA = bodyA->GetLinearVelocity() + b2Cross(bodyA->GetAngularVelocity(), rA);
    const b2Vec2 vB = bodyB->GetLinearVelocity() + b2Cross(bodyB->GetAngularVelocity(), rB);
    const b2Vec2 vRel = vB - vA;

    // Positive pushes the anchors apart, negative pulls them together: length 3, rest 2, stiffness
    // 10 and no damping give -10, which draws B towards A.
    const float magnitude = -stiffness * (length - restLength) - damping * b2Dot(vRel, n);
    const b2Vec2 f = magnitude * n;
    PhysicBridge::AssertFinite(f);

    if (bodyB->GetType() == b2_dynamicBody) {
        // ApplyForce with a false wake flag ignores a sleeping body, so it is woken first.
        bodyB->SetAwake(true);
        // The force runs along the line through both anchors, so applying it at either one gives
        // the same torque.
        bodyB->ApplyForce(f, pA, false);
    }
    if (bodyA->GetType() == b2_dynamicBody) {
        bodyA->SetAwake(true);
        bodyA->ApplyForce(-f, pB, false);
    }
}
