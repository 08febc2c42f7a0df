#include "fighters/physics/PhysicWorld.h"

#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/FrameClock.h"

#include <algorithm>
#include <functional>

namespace {

constexpr uint16_t kOneWayPlatformBit = 0x0004;

}  // namespace

PhysicWorld::PhysicWorld()
{
    InitPhysicWorld(b2Vec2(0.0f, -50.0f));
}

PhysicWorld::~PhysicWorld()
{
    // The Box2D world goes before the observer lists that name its bodies and joints.
    world = nullptr;
    box.reset();
}

void PhysicWorld::InitPhysicWorld(b2Vec2 g)
{
    gravity = g;
    enabled = true;
    world = nullptr;
    box.reset();
    breakableJoints.clear();
    motorJoints.clear();
    motorJointPositions.clear();
    jointObservers.clear();
    contactObservers.clear();
    ContactObserversChanged();
    destructionObservers.clear();
    box = std::make_unique<b2World>(gravity);
    world = box.get();
    world->SetContactListener(this);
    world->SetDestructionListener(this);
    nextGroup = -1;
    breakDistance = 0.5f;
    stepTime = 1.0f / 60.0f;
    speedFactor = 1.0f;

    anchorBody = CorePhysicUtility::CreateRectBody(world, 0.5f, 0.5f, b2Vec2(0.0f, -75.0f), 0.0f, 0);
    anchorBody->SetType(b2_staticBody);
    for (b2Fixture* f = anchorBody->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2Filter filter;
        filter.categoryBits = 0x0001;
        filter.maskBits = 0x8000;
        filter.groupIndex = 0;
        f->SetFilterData(filter);
    }
}

void PhysicWorld::Update()
{
    if (!enabled)
        return;
    world->Step(FrameClock::FrameFactor() * stepTime, velocityIterations, positionIterations);
    CheckBreakableJoint(breakDistance);

    for (size_t i = 0; i < motorJoints.size(); ++i) {
        b2PrismaticJoint* joint = motorJoints[i];
        const b2Vec2 now = joint->GetBodyB()->GetPosition();
        const b2Vec2 moved = now - motorJointPositions[i];
        // Moving against the drive means the body bounced back from a limit.
        if (b2Dot(moved, joint->GetLocalAxisA()) * joint->GetMotorSpeed() < 0.0f)
            joint->SetMotorSpeed(-joint->GetMotorSpeed());
        motorJointPositions[i] = now;
    }
}

void PhysicWorld::CheckBreakableJoint(float distance)
{
    std::vector<b2Joint*> broken;
    for (auto it = breakableJoints.begin(); it != breakableJoints.end();) {
        b2Joint* joint = *it;
        if (b2Distance(joint->GetAnchorB(), joint->GetAnchorA()) > distance) {
            broken.push_back(joint);
            it = breakableJoints.erase(it);
        } else {
            ++it;
        }
    }
    for (b2Joint* joint : broken) {
        b2Body* a = joint->GetBodyA();
        b2Body* b = joint->GetBodyB();
        DestroyJoint(joint);
        CorePhysicUtility::SetGroupForAllBodyRelate(NextGroup(), a, anchorBody);
        CorePhysicUtility::SetGroupForAllBodyRelate(NextGroup(), b, anchorBody);
    }
}

int PhysicWorld::NextGroup()
{
    nextGroup -= 1;
    return nextGroup;
}

void PhysicWorld::AddContactObserver(b2Body* body, PhysicEventDelegate* observer)
{
    contactObservers.push_back(PhysicObserver{body, observer, observer != nullptr && observer->HearsOneWayEdgesOnly()});
    ContactObserversChanged();
}

void PhysicWorld::AddDestructionObserver(b2Body* body, PhysicEventDelegate* observer)
{
    destructionObservers.push_back(PhysicObserver{body, observer});
}

void PhysicWorld::AddBreakableJoint(b2Joint* joint)
{
    breakableJoints.push_back(joint);
}

void PhysicWorld::AddMotorJoint(b2PrismaticJoint* joint)
{
    motorJoints.push_back(joint);
    motorJointPositions.push_back(joint->GetBodyB()->GetPosition());
}

namespace {

void RemoveFirst(std::vector<PhysicObserver>& list, b2Body* body, PhysicEventDelegate* observer)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->body == body && it->observer == observer) {
            list.erase(it);
            return;
        }
    }
}

}  // namespace

void PhysicWorld::RemoveContactObserver(b2Body* body, PhysicEventDelegate* observer)
{
    RemoveFirst(contactObservers, body, observer);
    ContactObserversChanged();
}

void PhysicWorld::RemoveDestructionObserver(b2Body* body, PhysicEventDelegate* observer)
{
    RemoveFirst(destructionObservers, body, observer);
}

void PhysicWorld::AddJointObserver(b2Joint* joint, PhysicEventDelegate* observer)
{
    jointObservers.emplace_back(joint, observer);
}

void PhysicWorld::RemoveJointObserver(b2Joint* joint, PhysicEventDelegate* observer)
{
    for (auto it = jointObservers.begin(); it != jointObservers.end(); ++it) {
        if (it->first == joint && it->second == observer) {
            jointObservers.erase(it);
            return;
        }
    }
}

void PhysicWorld::RemoveObserver(PhysicEventDelegate* observer)
{
    jointObservers.erase(std::remove_if(jointObservers.begin(), jointObservers.end(),
                                        [observer](const auto& o) { return o.second == observer; }),
                         jointObservers.end());
    auto byObserver = [observer](const PhysicObserver& o) { return o.observer == observer; };
    contactObservers.erase(std::remove_if(contactObservers.begin(), contactObservers.end(), byObserver),
                           contactObservers.end());
    ContactObserversChanged();
    destructionObservers.erase(
        std::remove_if(destructionObservers.begin(), destructionObservers.end(), byObserver),
        destructionObservers.end());
}

void PhysicWorld::ForgetJoint(b2Joint* joint)
{
    // A joint is listed once, when it is made. A map of many links lets go of them all at once,
    // the first made first or the last made first: look from both ends and stop at the one
    // found, instead of sweeping the whole list for each joint. The order of the rest stays.
    for (size_t front = 0, back = breakableJoints.size(); front < back; ++front) {
        if (breakableJoints[front] == joint) {
            breakableJoints.erase(breakableJoints.begin() + static_cast<long>(front));
            break;
        }
        if (--back > front && breakableJoints[back] == joint) {
            breakableJoints.erase(breakableJoints.begin() + static_cast<long>(back));
            break;
        }
    }
    for (size_t i = motorJoints.size(); i-- > 0;) {
        if (motorJoints[i] == joint) {
            motorJoints.erase(motorJoints.begin() + static_cast<long>(i));
            motorJointPositions.erase(motorJointPositions.begin() + static_cast<long>(i));
        }
    }
    // Remove first, then tell: an observer may register or let go of joints in its call.
    std::vector<PhysicEventDelegate*> told;
    for (auto it = jointObservers.begin(); it != jointObservers.end();) {
        if (it->first == joint) {
            told.push_back(it->second);
            it = jointObservers.erase(it);
        } else {
            ++it;
        }
    }
    for (PhysicEventDelegate* observer : told)
        observer->JointDestruction(joint);
}

void PhysicWorld::DestroyJoint(b2Joint* joint)
{
    if (joint == nullptr)
        return;
    ForgetJoint(joint);
    world->DestroyJoint(joint);
}

void PhysicWorld::RebuildContactIndex()
{
    contactIndex.clear();
    contactIndex.reserve(contactObservers.size());
    for (size_t i = 0; i < contactObservers.size(); ++i)
        contactIndex.push_back(IndexedObserver{contactObservers[i].body, static_cast<uint32_t>(i),
                                               contactObservers[i].oneWayEdgesOnly, contactObservers[i].observer});
    std::sort(contactIndex.begin(), contactIndex.end(), [](const IndexedObserver& a, const IndexedObserver& b) {
        return a.body != b.body ? std::less<b2Body*>()(a.body, b.body) : a.position < b.position;
    });
    indexBodies.clear();
    indexBodies.reserve(contactIndex.size());
    onlyOneWayEdgeRegistrations = true;
    for (const IndexedObserver& entry : contactIndex) {
        indexBodies.push_back(entry.body);
        onlyOneWayEdgeRegistrations = onlyOneWayEdgeRegistrations && entry.oneWayEdgesOnly;
    }
    contactIndexVersion = contactObserversVersion;
}

PhysicWorld::BodyRun PhysicWorld::RunOf(b2Body* body) const
{
    // The bodies alone, packed, are searched: a few cache lines, warm after the first contact.
    const auto first = std::lower_bound(indexBodies.begin(), indexBodies.end(), body, std::less<b2Body*>());
    auto end = first;
    while (end != indexBodies.end() && *end == body)
        ++end;
    return BodyRun{static_cast<uint32_t>(first - indexBodies.begin()), static_cast<uint32_t>(end - first)};
}

bool PhysicWorld::IsOneWayEdge(const b2Fixture* fixture)
{
    return fixture->GetType() == b2Shape::e_edge && (fixture->GetFilterData().categoryBits & kOneWayPlatformBit) != 0;
}

void PhysicWorld::ContactPreSolve(b2Contact* contact)
{
    b2Body* bodyA = contact->GetFixtureA()->GetBody();
    b2Body* bodyB = contact->GetFixtureB()->GetBody();
    bool vetoed = false;
    if (contactIndexVersion != contactObserversVersion)
        RebuildContactIndex();
    // Most contacts (limbs on limbs, on items, on plain ground) have no one-way edge: the
    // fighters' bodies, which only look at those, are not told of them, and the platform
    // rule below has nothing to do.
    const bool oneWayEdge = IsOneWayEdge(contact->GetFixtureA()) || IsOneWayEdge(contact->GetFixtureB());
    if (!oneWayEdge && onlyOneWayEdgeRegistrations)
        return;
    auto tellEntry = [&](b2Body* body, PhysicEventDelegate* observer, bool oneWayEdgesOnly) {
        if (oneWayEdgesOnly && !oneWayEdge)
            return;
        b2Body* other = nullptr;
        if (bodyA == body)
            other = bodyB;
        else if (bodyB == body)
            other = bodyA;
        else
            return;
        if (other != nullptr && !observer->PreSolveContact(body, other, contact))
            vetoed = true;
    };
    // The observers are told in the order they registered, each registration of either body
    // once: the two bodies' runs of the index, merged by position. Each entry of the index
    // carries its registration, so the list itself is not read while it stands unchanged.
    const BodyRun runA = RunOf(bodyA);
    const BodyRun runB = RunOf(bodyB);
    uint32_t a = runA.first;
    uint32_t b = runB.first;
    const uint32_t endA = runA.first + runA.count;
    const uint32_t endB = runB.first + runB.count;
    while (a < endA || b < endB) {
        const bool takeA = b >= endB || (a < endA && contactIndex[a].position <= contactIndex[b].position);
        const IndexedObserver entry = contactIndex[takeA ? a++ : b++];
        const unsigned long long version = contactObserversVersion;
        tellEntry(entry.body, entry.observer, entry.oneWayEdgesOnly);
        if (contactObserversVersion != version) {
            // An observer registered or let go of bodies from inside its call: the rest of the
            // list is walked as it now stands, by index, past the one just told.
            for (size_t j = entry.position + 1; j < contactObservers.size(); ++j) {
                const PhysicObserver next = contactObservers[j];
                tellEntry(next.body, next.observer, next.oneWayEdgesOnly);
            }
            break;
        }
    }
    if (vetoed || !contact->IsEnabled())
        return;

    b2Fixture* edgeFixture = nullptr;
    b2Fixture* otherFixture = nullptr;
    if (contact->GetFixtureA()->GetType() == b2Shape::e_edge) {
        edgeFixture = contact->GetFixtureA();
        otherFixture = contact->GetFixtureB();
    } else if (contact->GetFixtureB()->GetType() == b2Shape::e_edge) {
        edgeFixture = contact->GetFixtureB();
        otherFixture = contact->GetFixtureA();
    } else {
        return;
    }
    if (!IsOneWayEdge(edgeFixture))
        return;

    const b2EdgeShape* edge = static_cast<const b2EdgeShape*>(edgeFixture->GetShape());
    const b2Vec2 p = edge->m_vertex1;
    b2Vec2 n = edge->m_vertex2 - p;
    n.Normalize();
    // The swept proxy box, as the broad phase sees the fixture.
    const b2Vec2 c = otherFixture->GetAABB(0).GetCenter();
    const b2Vec2 w = otherFixture->GetBody()->GetLinearVelocity();
    if (b2Cross(n, c - p) < 0.0f) {
        contact->SetEnabled(false);
        return;
    }
    const float speed = w.Length();
    if (speed > 0.01f && b2Cross(n, (1.0f / speed) * w) > 0.001f)
        contact->SetEnabled(false);
}

void PhysicWorld::BeginContact(b2Contact* contact)
{
    ContactPreSolve(contact);
}

void PhysicWorld::EndContact(b2Contact*) {}

void PhysicWorld::PreSolve(b2Contact* contact, const b2Manifold*)
{
    ContactPreSolve(contact);
}

void PhysicWorld::PostSolve(b2Contact*, const b2ContactImpulse*) {}

void PhysicWorld::SayGoodbye(b2Joint* joint)
{
    ForgetJoint(joint);
}

void PhysicWorld::SayGoodbye(b2Fixture* fixture)
{
    b2Body* body = fixture->GetBody();
    // Remove first, then tell: an observer may register or let go of bodies in its call.
    std::vector<PhysicEventDelegate*> told;
    for (size_t i = destructionObservers.size(); i-- > 0;) {
        if (destructionObservers[i].body == body) {
            told.push_back(destructionObservers[i].observer);
            destructionObservers.erase(destructionObservers.begin() + static_cast<long>(i));
        }
    }
    contactObservers.erase(std::remove_if(contactObservers.begin(), contactObservers.end(),
                                          [body](const PhysicObserver& o) { return o.body == body; }),
                           contactObservers.end());
    ContactObserversChanged();
    for (PhysicEventDelegate* observer : told)
        observer->BodyDestruction(body);
}
