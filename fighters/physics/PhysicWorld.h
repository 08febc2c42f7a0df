#pragma once

#include "fighters/physics/PhysicEventDelegate.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// One registration of a body whose owner wants to hear of its contacts or destruction.
struct PhysicObserver {
    b2Body* body = nullptr;
    PhysicEventDelegate* observer = nullptr;  // not owned
    bool oneWayEdgesOnly = false;             // contacts only: what the observer said at registration
};

// One Box2D world of the game: fixed gravity and stepping at the game speed, a static
// anchor body for joints to the world, contact routing to registered owners, one-way
// platforms, joints that break when pulled apart and slide motors that swing between
// their limits. Only the rendering thread touches it.
class PhysicWorld : public b2ContactListener, public b2DestructionListener {
public:
    b2World* world = nullptr;        // the Box2D world this one holds (see `box`), as every caller reads it
    b2Body* anchorBody = nullptr;    // static 1 x 1 box at (0, -75) that meets only category 0x8000
    float stepTime = 1.0f / 60.0f;   // seconds simulated per frame unit: speedFactor / 60
    int velocityIterations = 8;
    int positionIterations = 3;
    std::vector<b2Joint*> breakableJoints;           // not owned
    std::vector<b2PrismaticJoint*> motorJoints;      // not owned
    std::vector<b2Vec2> motorJointPositions;         // body B of each motor joint after the last step
    int nextGroup = -1;              // last collision group handed out
    float breakDistance = 0.5f;      // anchor separation that breaks a breakable joint
    b2Vec2 gravity{0.0f, -50.0f};
    bool enabled = true;             // steps are taken only while true
    float speedFactor = 1.0f;        // game speed of this world; set together with stepTime
    // Changed only through the methods below: the contact rule keeps an index of it.
    std::vector<PhysicObserver> contactObservers;
    std::vector<PhysicObserver> destructionObservers;
    // Owners that keep a pointer to a joint they did not create through their own body
    // (held items, ropes, ship moorings) and must hear when it goes.
    std::vector<std::pair<b2Joint*, PhysicEventDelegate*>> jointObservers;

    // A world with gravity (0, -50).
    PhysicWorld();
    // Deletes the Box2D world with every body and joint in it, without callbacks: whoever
    // owns bodies in it (fighters, items, maps) must be deleted before.
    ~PhysicWorld() override;

    // (Re)creates the Box2D world with `gravity`, the anchor body and the initial values.
    void InitPhysicWorld(b2Vec2 gravity);
    // One tick: steps frame factor x stepTime seconds, breaks stretched joints, reverses
    // motors that bounced back. Nothing while not enabled.
    void Update();
    // Breaks every breakable joint whose anchors are more than `distance` apart; each broken
    // side gets a fresh collision group.
    void CheckBreakableJoint(float distance);

    // Hands out the next collision group (nextGroup - 1) and returns it.
    int NextGroup();

    // Registration. A body registered twice is told twice.
    void AddContactObserver(b2Body* body, PhysicEventDelegate* observer);
    void AddDestructionObserver(b2Body* body, PhysicEventDelegate* observer);
    void AddBreakableJoint(b2Joint* joint);
    void AddMotorJoint(b2PrismaticJoint* joint);
    // Removes the first registration of exactly this body and observer, if any.
    void RemoveContactObserver(b2Body* body, PhysicEventDelegate* observer);
    void RemoveDestructionObserver(b2Body* body, PhysicEventDelegate* observer);
    // Tells `observer` when `joint` is destroyed, by DestroyJoint or with a body.
    void AddJointObserver(b2Joint* joint, PhysicEventDelegate* observer);
    // Removes the first registration of exactly this joint and observer, if any.
    void RemoveJointObserver(b2Joint* joint, PhysicEventDelegate* observer);
    // Removes every registration of this observer from all lists.
    void RemoveObserver(PhysicEventDelegate* observer);

    // The one way to destroy a joint of this world: it leaves the breakable and motor
    // lists and its observers are told first, so that nothing keeps a freed joint. Null
    // is ignored.
    void DestroyJoint(b2Joint* joint);

    // The contact rule: tells the observers, then applies the one-way platform rule.
    void ContactPreSolve(b2Contact* contact);
    // An edge fixture with the platform category bit: the one-way platform rule's fixtures.
    static bool IsOneWayEdge(const b2Fixture* fixture);

    // b2ContactListener
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
    // b2DestructionListener: a joint freed with its body leaves our lists; a fixture of a
    // destroyed body ends its body's registrations (destruction observers are told).
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

private:
    std::unique_ptr<b2World> box;    // the Box2D world; `world` points at it
    void ForgetJoint(b2Joint* joint);
    // Called by every change of contactObservers.
    void ContactObserversChanged() { ++contactObserversVersion; }

    // One registration as the contact rule keeps it: the body, its position in
    // contactObservers and its observer.
    struct IndexedObserver {
        b2Body* body = nullptr;
        uint32_t position = 0;
        bool oneWayEdgesOnly = false;
        PhysicEventDelegate* observer = nullptr;
    };
    // The registrations of one body: a run of contactIndex (empty for a body nobody registered).
    struct BodyRun {
        uint32_t first = 0;
        uint32_t count = 0;
    };
    void RebuildContactIndex();
    BodyRun RunOf(b2Body* body) const;

    // contactObservers sorted by body (then position), so that a contact finds its bodies'
    // registrations without a walk of every registration, and the bodies of it alone, in the
    // same order, for the search; both rebuilt when stale.
    std::vector<IndexedObserver> contactIndex;
    std::vector<b2Body*> indexBodies;
    // Whether every registration hears one-way edges only: a contact without one then has
    // nobody to tell and nothing for the platform rule.
    bool onlyOneWayEdgeRegistrations = false;
    unsigned long long contactObserversVersion = 0;
    unsigned long long contactIndexVersion = ~0ull;
};
