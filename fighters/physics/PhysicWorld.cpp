#include "fighters/physics/PhysicWorld.h"

#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/FrameClock.h"

#include <algorithm>

namespace {

constexpr uint16_t kOneWayPlatformBit = 0x0004;

}  // namespace

PhysicWorld::PhysicWorld()
{
    InitPhysicWorld(b2Vec2(0.0f, -50.0f));
}

PhysicWorld::~PhysicWorld()
{
    delete world;
}

void PhysicWorld::InitPhysicWorld(b2Vec2 g)
{
    gravity = g;
    enabled = true;
    delete world;
    breakableJoints.clear();
    motorJoints.clear();
    motorJointPositions.clear();
    jointObservers.clear();
    contactObservers.clear();
    ContactObserversChanged();
    destructionObservers.clear();
    world = new b2World(gravity);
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
    contactObservers.push_back(PhysicObserver{body, observer});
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

void PhysicWorld::AppendRegistrationsOf(b2Body* body, std::vector<uint32_t>& positions)
{
    auto it = std::lower_bound(contactIndex.begin(), contactIndex.end(), std::make_pair(body, uint32_t{0}));
    for (; it != contactIndex.end() && it->first == body; ++it)
        positions.push_back(it->second);
}

void PhysicWorld::ContactPreSolve(b2Contact* contact)
{
    b2Body* bodyA = contact->GetFixtureA()->GetBody();
    b2Body* bodyB = contact->GetFixtureB()->GetBody();
    bool vetoed = false;
    if (contactIndexVersion != contactObserversVersion) {
        contactIndex.clear();
        for (size_t i = 0; i < contactObservers.size(); ++i)
            contactIndex.emplace_back(contactObservers[i].body, static_cast<uint32_t>(i));
        std::sort(contactIndex.begin(), contactIndex.end());
        contactIndexVersion = contactObserversVersion;
    }
    // The observers are told in the order they registered, each registration of either body
    // once: the two bodies' positions, merged.
    std::vector<uint32_t>& matched = matchedRegistrations;
    matched.clear();
    AppendRegistrationsOf(bodyA, matched);
    const auto firstOfB = static_cast<std::ptrdiff_t>(matched.size());
    AppendRegistrationsOf(bodyB, matched);
    std::inplace_merge(matched.begin(), matched.begin() + firstOfB, matched.end());
    auto tell = [&](size_t i) {
        const PhysicObserver entry = contactObservers[i];
        b2Body* other = nullptr;
        if (bodyA == entry.body)
            other = bodyB;
        else if (bodyB == entry.body)
            other = bodyA;
        else
            return;
        if (other != nullptr && !entry.observer->PreSolveContact(entry.body, other, contact))
            vetoed = true;
    };
    for (size_t k = 0; k < matched.size(); ++k) {
        const size_t i = matched[k];
        const unsigned long long version = contactObserversVersion;
        tell(i);
        if (contactObserversVersion != version) {
            // An observer registered or let go of bodies from inside its call: the rest of the
            // list is walked as it now stands, by index, past the one just told.
            for (size_t j = i + 1; j < contactObservers.size(); ++j)
                tell(j);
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
    if ((edgeFixture->GetFilterData().categoryBits & kOneWayPlatformBit) == 0)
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
