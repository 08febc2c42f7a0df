/*
 * Checks a physics world built on Box2D by the state it leaves behind: body positions and
 * velocities, its public lists of joints and registrations, and what observers were told. No world
 * is shared between tests; a test adds a few bodies, then steps the world with Update or calls one
 * check directly. Contacts are put to the registered observers before they are solved, and a
 * refusal there keeps a one-way edge solid. Where bodies or joints are destroyed, the tests look
 * at the lists afterwards, since a freed pointer left in one could be reached by a later Update.
 */
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicBridge.h"
#include "fighters/physics/PhysicWorld.h"
#include "fighters/physics/RayCastLimitCallback.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Records what it is told so that a test can count and compare afterwards. The joint and body
// pointers it keeps may refer to freed objects by then, so the tests only compare them and never
// follow them.
class CountingObserver : public PhysicEventDelegate {
public:
    int contacts = 0;
    int destructions = 0;
    b2Body* destroyed = nullptr;
    // Returned from every PreSolveContact call; a test sets it to false to refuse the passage
    // through a one-way edge.
    bool answer = true;
    std::function<void(b2Body*)> onDestruction;

    std::vector<b2Joint*> jointsGone;

    void JointDestruction(b2Joint* joint) override { jointsGone.push_back(joint); }

    bool PreSolveContact(b2Body*, b2Body*, b2Contact*) override
    {
        ++contacts;
        return answer;
    }
    void BodyDestruction(b2Body* body) override
    {
        ++destructions;
        destroyed = body;
        // Runs after the counters are updated, so the hook may change the world's registrations
        // from inside the notice. The check is needed because calling an empty std::function
        // throws.
        if (onDestruction)
            onDestruction(body);
    }
};

TEST(PhysicWorldSetUp, StartsWithTheGameValues)
{
    PhysicWorld pw;
    EXPECT_EQ(pw.gravity, b2Vec2(0.0f, -50.0f));
    EXPECT_EQ(pw.world->GetGravity(), b2Vec2(0.0f, -50.0f));
    EXPECT_FLOAT_EQ(pw.stepTime, 1.0f / 60.0f);
    EXPECT_EQ(pw.velocityIterations, 8);
    EXPECT_EQ(pw.positionIterations, 3);
    // Group numbers are handed out downwards from here. In Box2D two fixtures with the same
    // negative group never collide, whatever their category and mask bits say.
    EXPECT_EQ(pw.nextGroup, -1);
    EXPECT_FLOAT_EQ(pw.breakDistance, 0.5f);
    EXPECT_TRUE(pw.enabled);
    EXPECT_FLOAT_EQ(pw.speedFactor, 1.0f);

    ASSERT_NE(pw.anchorBody, nullptr);
    EXPECT_EQ(pw.anchorBody->GetType(), b2_staticBody);
    EXPECT_EQ(pw.anchorBody->GetPosition(), b2Vec2(0.0f, -75.0f));
    // Box2D lets two fixtures of different groups collide only if each one's mask contains the
    // other's category. With this mask the anchor can meet only fixtures that carry the 0x8000
    // bit, so ordinary bodies pass through it.
    const b2Filter& filter = pw.anchorBody->GetFixtureList()->GetFilterData();
    EXPECT_EQ(filter.categoryBits, 0x0001);
    EXPECT_EQ(filter.maskBits, 0x8000);
    EXPECT_EQ(filter.groupIndex, 0);
}

// Velocity shows the step length directly, since one step adds gravity times step time. The first
// step gives -50/60 = -0.833; the second, at half the step time, adds -50/120 = -0.417 and brings
// it to -1.25.
TEST(PhysicWorldStep, FollowsTheGameSpeedAndStopsWhenDisabled)
{
    PhysicWorld pw;
    b2Body* normal = CorePhysicUtility::CreateRectBody(pw.world, 0.5f, 0.5f, b2Vec2(0, 0), 0, 0);
    pw.Update();
    EXPECT_NEAR(normal->GetLinearVelocity().y, -50.0f / 60.0f, 1e-4f);

    pw.speedFactor = 0.5f;
    pw.stepTime = 0.5f / 60.0f;
    pw.Update();
    EXPECT_NEAR(normal->GetLinearVelocity().y, -50.0f / 60.0f - 50.0f / 120.0f, 1e-4f);

    pw.enabled = false;
    // The body still moves at about -1.25 here, so even a single step would shift it. That is why
    // an exact comparison of positions proves that the disabled world did not step.
    const b2Vec2 before = normal->GetPosition();
    pw.Update();
    EXPECT_EQ(normal->GetPosition(), before);
}

// A static edge from (-10, 0) to (10, 0) and a small box above or below it.
class OneWayPlatform : public ::testing::Test {
protected:
    PhysicWorld pw;
    b2Fixture* edge = nullptr;

    // Places the edge on a body with a default definition, which is static and at the origin, so
    // the edge's coordinates are world coordinates. The category decides the behaviour under test:
    // 0x0002 with 0x0004 makes a one-way platform, 0x0002 alone a solid edge. CreateFixture clones
    // the shape, so the local one may go out of scope.
    void Platform(uint16_t category)
    {
        b2BodyDef def;
        b2Body* body = pw.world->CreateBody(&def);
        b2EdgeShape shape;
        PhysicBridge::SetEdge(shape, b2Vec2(-10, 0), b2Vec2(10, 0));
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.filter.categoryBits = category;
        edge = body->CreateFixture(&fixture);
    }

    // The sizes are half extents, so a box lying on the edge at height 0 has its centre at 0.5.
    // The tests below compare against that height.
    b2Body* Box(float y, float vy)
    {
        b2Body* box = CorePhysicUtility::CreateRectBody(pw.world, 0.5f, 0.5f, b2Vec2(0, y), 0, 0);
        box->SetLinearVelocity(b2Vec2(0, vy));
        return box;
    }

    // At the starting step time of 1/60, 60 frames are one second of simulated time.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            pw.Update();
    }
};

// The underside starts 2.5 above the edge and needs about 0.32 seconds, or 19 frames, to reach it
// under a gravity of 50. The remaining frames let the box settle.
TEST_F(OneWayPlatform, CarriesABodyFallingFromAbove)
{
    Platform(0x0002 | 0x0004);
    b2Body* box = Box(3.0f, 0.0f);
    Run(90);
    EXPECT_NEAR(box->GetPosition().y, 0.5f, 0.05f);
}

// A speed of 30 against a gravity of 50 carries the box up by 30 x 30 / 100 = 9, from -2 to about
// 7. It is back on the edge after some 67 frames, so 120 frames cover the flight and the landing.
TEST_F(OneWayPlatform, LetsABodyJumpThroughFromBelowAndLand)
{
    Platform(0x0002 | 0x0004);
    b2Body* box = Box(-2.0f, 30.0f);
    Run(120);
    EXPECT_NEAR(box->GetPosition().y, 0.5f, 0.05f);
}

// Starts exactly in the resting position, where box and edge touch from the first step. A one-way
// rule that took this contact for a passage from below would drop the box.
TEST_F(OneWayPlatform, KeepsARestingBody)
{
    Platform(0x0002 | 0x0004);
    b2Body* box = Box(0.5f, 0.0f);
    Run(60);
    EXPECT_NEAR(box->GetPosition().y, 0.5f, 0.05f);
}

TEST_F(OneWayPlatform, EdgeWithoutThePlatformBitIsSolidFromBelow)
{
    Platform(0x0002);
    b2Body* box = Box(-2.0f, 30.0f);
    Run(120);
    // A box held back by the edge has its centre at -0.5 or lower and then falls away. The bound
    // of -0.4 leaves room for a small overlap during the impact.
    EXPECT_LT(box->GetPosition().y, -0.4f);
}

TEST_F(OneWayPlatform, ObserverThatSaysNoKeepsTheEdgeSolid)
{
    Platform(0x0002 | 0x0004);
    b2Body* box = Box(-2.0f, 30.0f);
    CountingObserver observer;
    observer.answer = false;
    pw.AddContactObserver(box, &observer);
    Run(120);
    // Makes sure the observer was really asked; without this the next check could pass for a
    // reason that has nothing to do with its answer.
    EXPECT_GT(observer.contacts, 0);
    EXPECT_LT(box->GetPosition().y, -0.4f);
}

// The registration list keeps duplicates, and each entry is told separately. Two equal worlds are
// run for the same ten steps, with one and with two registrations, so the second count has to be
// exactly double the first.
TEST(PhysicWorldObservers, BodyRegisteredTwiceIsToldTwice)
{
    auto countFor = [](int registrations) {
        PhysicWorld pw;
        b2Body* ground = CorePhysicUtility::CreateRectBody(pw.world, 10, 1, b2Vec2(0, -1), 0, 0);
        // CreateRectBody gives a body that falls, so the ground has to be made static by hand. Its
        // centre at -1 with a half height of 1 puts its top at 0, where the box's underside
        // starts.
        ground->SetType(b2_staticBody);
        b2Body* box = CorePhysicUtility::CreateRectBody(pw.world, 0.5f, 0.5f, b2Vec2(0, 0.5f), 0, 0);
        CountingObserver observer;
        for (int i = 0; i < registrations; ++i)
            pw.AddContactObserver(box, &observer);
        for (int i = 0; i < 10; ++i)
            pw.Update();
        return observer.contacts;
    };
    const int once = countFor(1);
    EXPECT_GT(once, 0);
    EXPECT_EQ(countFor(2), 2 * once);
}

// Differs from the plain observer only in asking for contacts with one-way edges, so a difference
// in the counts can come only from that request.
class OneWayEdgeHearer : public CountingObserver {
public:
    bool HearsOneWayEdgesOnly() const override { return true; }
};

struct HearingCase {
    const char* name;
    bool edge;           // the ground is an edge (else a static box)
    uint16_t category;   // the ground's category bits
    bool plainBeside;    // a plain observer registered on the same box too
    bool hearerTold;
};

// The last row carries both category bits on a box instead of an edge and still expects silence,
// so the bits alone do not make a one-way edge. The rows with a plain observer show that the
// narrower request of one observer does not hide contacts from another on the same body.
const HearingCase kHearingCases[] = {
    {"OneWayEdge", true, 0x0002 | 0x0004, false, true},
    {"OneWayEdgeBesideAPlainObserver", true, 0x0002 | 0x0004, true, true},
    {"PlainEdge", true, 0x0002, false, false},
    {"PlainEdgeBesideAPlainObserver", true, 0x0002, true, false},
    {"Box", false, 0x0002 | 0x0004, true, false},
};

class OneWayEdgeHearing : public ::testing::TestWithParam<HearingCase> {};

// An observer that hears one-way edges only is told of its body's contacts with a one-way
// platform edge and of no others; a plain observer of the same body is told of every one.
TEST_P(OneWayEdgeHearing, TellsOnlyContactsWithAOneWayEdge)
{
    const HearingCase& c = GetParam();
    PhysicWorld pw;
    b2BodyDef def;
    b2Body* ground = pw.world->CreateBody(&def);
    b2EdgeShape edge;
    PhysicBridge::SetEdge(edge, b2Vec2(-10, 0), b2Vec2(10, 0));
    b2PolygonShape box;
    // The offset of -1 puts the box's top at 0, level with the edge, so the resting body starts
    // and ends at 0.5 on either ground.
    box.SetAsBox(10, 1, b2Vec2(0, -1), 0);
    b2FixtureDef fixture;
    // The casts give both branches the same pointer type; the two shape classes are siblings, and
    // the conditional operator would not convert one to the other. Both shapes are built
    // beforehand so that the chosen one is alive when CreateFixture clones it.
    fixture.shape = c.edge ? static_cast<b2Shape*>(&edge) : static_cast<b2Shape*>(&box);
    fixture.filter.categoryBits = c.category;
    ground->CreateFixture(&fixture);
    b2Body* resting = CorePhysicUtility::CreateRectBody(pw.world, 0.5f, 0.5f, b2Vec2(0, 0.5f), 0, 0);
    OneWayEdgeHearer hearer;
    CountingObserver plain;
    pw.AddContactObserver(resting, &hearer);
    if (c.plainBeside)
        pw.AddContactObserver(resting, &plain);
    for (int i = 0; i < 10; ++i)
        pw.Update();
    EXPECT_EQ(hearer.contacts > 0, c.hearerTold) << hearer.contacts;
    if (c.plainBeside) {
        EXPECT_GT(plain.contacts, 0);
    }
    EXPECT_NEAR(resting->GetPosition().y, 0.5f, 0.05f) << "it rests on the ground either way";
}

// The generator turns each row's name into part of the test name, so the names must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Grounds, OneWayEdgeHearing, ::testing::ValuesIn(kHearingCases),
                         [](const ::testing::TestParamInfo<HearingCase>& info) { return std::string(info.param.name); });

// The watcher holds two registrations on the body, one for destruction and one for contacts, and
// must still hear of the destruction once. Its hook removes an entry from the same list that the
// world is working through, so the telling has to survive a list that shrinks under it.
TEST(PhysicWorldObservers, DestructionIsToldOnceAndEndsEveryRegistration)
{
    PhysicWorld pw;
    b2Body* body = CorePhysicUtility::CreateRectBody(pw.world, 0.5f, 0.5f, b2Vec2(0, 0), 0, 0);
    b2Body* other = CorePhysicUtility::CreateRectBody(pw.world, 0.5f, 0.5f, b2Vec2(5, 0), 0, 0);
    CountingObserver watcher;
    CountingObserver bystander;
    pw.AddDestructionObserver(body, &watcher);
    pw.AddContactObserver(body, &watcher);
    pw.AddDestructionObserver(other, &bystander);
    // An observer may let go of other registrations while it is told.
    watcher.onDestruction = [&](b2Body*) { pw.RemoveDestructionObserver(other, &bystander); };

    // Destroys the body on the Box2D world itself, without a call on the wrapper, so the notice
    // has to arrive through the wrapper's own listening.
    pw.world->DestroyBody(body);
    EXPECT_EQ(watcher.destructions, 1);
    EXPECT_EQ(watcher.destroyed, body);
    EXPECT_TRUE(pw.contactObservers.empty());
    // Empty for two reasons: the watcher's entry ended with its body, and the bystander's was
    // removed by the hook. This is also why the bystander hears nothing when the other body goes.
    EXPECT_TRUE(pw.destructionObservers.empty());

    pw.world->DestroyBody(other);
    EXPECT_EQ(bystander.destructions, 0);
}

TEST(PhysicWorldObservers, RemovalTakesOnlyThatBodyAndObserver)
{
    PhysicWorld pw;
    b2Body* ground = CorePhysicUtility::CreateRectBody(pw.world, 0.5f, 0.5f, b2Vec2(0, 0), 0, 0);
    CountingObserver first;
    CountingObserver second;
    pw.AddDestructionObserver(ground, &first);
    pw.AddDestructionObserver(ground, &second);
    pw.RemoveDestructionObserver(ground, &second);
    // Stops the test if the size is wrong, because the next line reads the first element.
    ASSERT_EQ(pw.destructionObservers.size(), 1u);
    EXPECT_EQ(pw.destructionObservers[0].observer, &first);
}

// An observer that writes its name and the body it hears about into a shared log, and may
// change the registrations from inside its call.
class LoggingObserver : public PhysicEventDelegate {
public:
    // Keeps a reference to the log, so the string must outlive the observer.
    LoggingObserver(char name, std::string& log) : name(name), log(log) {}
    // Adds two characters for each call: the observer's name, then whether the body it was told
    // for is the watched one. An observer 'b' registered on the ground therefore writes "bo" when
    // the box is the watched body.
    bool PreSolveContact(b2Body* mine, b2Body*, b2Contact*) override
    {
        log += name;
        log += mine == watched ? 'w' : 'o';
        if (onContact) {
            // Moves the hook out and clears it before the call, so it runs once even if the call
            // leads back here. The explicit null is needed because a moved-from std::function is
            // left in an unspecified state.
            auto once = std::move(onContact);
            onContact = nullptr;
            once();
        }
        return true;
    }
    void BodyDestruction(b2Body*) override {}

    char name;
    std::string& log;
    b2Body* watched = nullptr;  // logged as 'w', any other body as 'o'
    std::function<void()> onContact;
};

// The observers of a contact are told in the order they registered, each registration of
// either body once, and a change of the registrations made while one is told holds for the
// rest of that same contact.
struct ContactOrderCase {
    const char* name;
    int change;  // 0 none, 1 the first told lets go of c, 2 the first told registers d on the box
    const char* told;
};

// The expected text is read in pairs. 'a' and 'c' are registered on the box and 'b' on the ground
// between them, which gives "aw", "bo", "cw". In the second row 'a' removes 'c' before its turn
// comes; in the third 'd' joins at the end and is still reached.
const ContactOrderCase kContactOrderCases[] = {
    {"registration_order", 0, "awbocw"},
    {"a_registration_let_go_of_is_not_told", 1, "awbo"},
    {"a_registration_made_is_told_in_the_same_contact", 2, "awbocwdw"},
};

class ContactOrder : public ::testing::TestWithParam<ContactOrderCase> {};

TEST_P(ContactOrder, FollowsTheRegistrationsAsTheyStand)
{
    const ContactOrderCase& c = GetParam();
    PhysicWorld pw;
    b2Body* ground = CorePhysicUtility::CreateRectBody(pw.world, 10, 1, b2Vec2(0, -1), 0, 0);
    ground->SetType(b2_staticBody);
    // Overlaps the ground by 0.05, so the first step already yields a touching contact.
    b2Body* box = CorePhysicUtility::CreateRectBody(pw.world, 0.5f, 0.5f, b2Vec2(0, 0.45f), 0, 0);
    b2Body* away = CorePhysicUtility::CreateRectBody(pw.world, 0.5f, 0.5f, b2Vec2(30, 0), 0, 0);
    std::string log;
    LoggingObserver a('a', log), b('b', log), cc('c', log), d('d', log), x('x', log);
    for (LoggingObserver* o : {&a, &b, &cc, &d, &x})
        o->watched = box;
    pw.AddContactObserver(box, &a);
    // Registered on a body far from the others, between the entries that matter. An 'x' in the log
    // would mean that observers of uninvolved bodies are told too.
    pw.AddContactObserver(away, &x);
    pw.AddContactObserver(ground, &b);
    pw.AddContactObserver(box, &cc);
    pw.Update();
    b2Contact* contact = nullptr;
    // Box2D also lists contacts whose bounding boxes merely overlap, hence the test for touching.
    for (b2Contact* k = pw.world->GetContactList(); k != nullptr; k = k->GetNext())
        if (k->IsTouching())
            contact = k;
    ASSERT_NE(contact, nullptr);
    // Set only after the step above, because the hook fires once and the step's own contact
    // handling would have used it up.
    if (c.change == 1)
        a.onContact = [&] { pw.RemoveContactObserver(box, &cc); };
    if (c.change == 2)
        a.onContact = [&] { pw.AddContactObserver(box, &d); };
    log.clear();
    // Calls the handler directly with the one contact, so the log holds exactly one round of
    // telling.
    pw.ContactPreSolve(contact);
    EXPECT_EQ(log, c.told);
    log.clear();
    pw.ContactPreSolve(contact);
    // The hook is spent by now, but its change lasts: 'c' stays away, and 'd' is told once because
    // it was added once.
    EXPECT_EQ(log, c.change == 1 ? "awbo" : c.change == 2 ? "awbocwdw" : "awbocw") << "the next contact sees the same";
}

INSTANTIATE_TEST_SUITE_P(Changes, ContactOrder, ::testing::ValuesIn(kContactOrderCases),
                         [](auto const& info) { return std::string(info.param.name); });

// Two bodies whose joint anchors lie `apart` units from each other.
class BreakableJoint : public ::testing::Test {
protected:
    PhysicWorld pw;
    b2Body* a = nullptr;
    b2Body* b = nullptr;
    b2Body* tail = nullptr;

    // Default anchors lie at each body's origin, so the anchors are exactly `apart` from each
    // other as long as the world does not step. The rod ties the tail to b and is not registered
    // as breakable, so it shows what happens to bodies that hang on one side of a break. All three
    // bodies start in group -1.
    b2Joint* Join(float apart)
    {
        a = CorePhysicUtility::CreateRectBody(pw.world, 0.1f, 0.1f, b2Vec2(0, 0), 0, -1);
        b = CorePhysicUtility::CreateRectBody(pw.world, 0.1f, 0.1f, b2Vec2(apart, 0), 0, -1);
        tail = CorePhysicUtility::CreateRectBody(pw.world, 0.1f, 0.1f, b2Vec2(3, 0), 0, -1);
        b2RevoluteJointDef def;
        def.bodyA = a;
        def.bodyB = b;
        b2Joint* joint = pw.world->CreateJoint(&def);
        b2DistanceJointDef rod;
        rod.Initialize(b, tail, b->GetPosition(), tail->GetPosition());
        pw.world->CreateJoint(&rod);
        pw.AddBreakableJoint(joint);
        return joint;
    }

    static int Group(b2Body* body) { return body->GetFixtureList()->GetFilterData().groupIndex; }
};

// The comparison with the limit is strict. The value 0.5 has an exact binary form, so the test
// really sits on the boundary and not a rounding error beside it.
TEST_F(BreakableJoint, HoldsAtExactlyTheBreakDistance)
{
    Join(0.5f);
    pw.CheckBreakableJoint(0.5f);
    EXPECT_EQ(pw.breakableJoints.size(), 1u);
    EXPECT_EQ(pw.world->GetJointCount(), 2);
    EXPECT_EQ(Group(a), -1);
}

TEST_F(BreakableJoint, BreaksJustBeyondAndGivesEachSideAFreshGroup)
{
    Join(0.5001f);
    pw.CheckBreakableJoint(0.5f);
    EXPECT_TRUE(pw.breakableJoints.empty());
    EXPECT_EQ(pw.world->GetJointCount(), 1);
    // Counting down from -1, a's side gets -2 and b's side -3. The tail follows b because the rod
    // still connects them, so the new group reaches everything joined to that side and not just
    // the two bodies of the broken joint.
    EXPECT_EQ(Group(a), -2);
    EXPECT_EQ(Group(b), -3);
    EXPECT_EQ(Group(tail), -3);
    EXPECT_EQ(pw.nextGroup, -3);
}

TEST_F(BreakableJoint, ListsForgetJointsFreedWithTheirBody)
{
    b2Joint* joint = Join(0.2f);
    b2PrismaticJointDef slide;
    slide.Initialize(pw.anchorBody, a, a->GetPosition(), b2Vec2(1, 0));
    pw.AddMotorJoint(static_cast<b2PrismaticJoint*>(pw.world->CreateJoint(&slide)));
    (void)joint;
    // Box2D frees the joints of a destroyed body without an explicit call for them. Both joints
    // attached to this body, the breakable one and the motor one, therefore have to leave the
    // lists by way of the destruction notice.
    pw.world->DestroyBody(a);
    EXPECT_TRUE(pw.breakableJoints.empty());
    EXPECT_TRUE(pw.motorJoints.empty());
    // Runs parallel to the motor joints, so both lists must shrink together.
    EXPECT_TRUE(pw.motorJointPositions.empty());
    pw.Update();
}

TEST_F(BreakableJoint, DestroyingThroughTheWorldForgetsTheJoint)
{
    b2Joint* joint = Join(0.2f);
    pw.DestroyJoint(joint);
    // A null joint is accepted and changes nothing.
    pw.DestroyJoint(nullptr);
    EXPECT_TRUE(pw.breakableJoints.empty());
    EXPECT_EQ(pw.world->GetJointCount(), 1);
    pw.Update();
}

// A joint can go in two ways, by DestroyJoint or together with one of its bodies, and the observer
// must hear of both. The registration that was withdrawn beforehand stays silent, and no entry
// outlives its joint.
TEST(PhysicWorldJointObservers, HearOfTheirJointWhicheverWayItGoes)
{
    PhysicWorld pw;
    b2Body* a = CorePhysicUtility::CreateRectBody(pw.world, 0.5f, 0.5f, b2Vec2(0, 0), 0, 0);
    b2Body* b = CorePhysicUtility::CreateRectBody(pw.world, 0.5f, 0.5f, b2Vec2(2, 0), 0, 0);
    b2Body* c = CorePhysicUtility::CreateRectBody(pw.world, 0.5f, 0.5f, b2Vec2(4, 0), 0, 0);
    b2DistanceJointDef def;
    def.Initialize(a, b, a->GetPosition(), b->GetPosition());
    b2Joint* explicitJoint = pw.world->CreateJoint(&def);
    def.Initialize(b, c, b->GetPosition(), c->GetPosition());
    b2Joint* implicitJoint = pw.world->CreateJoint(&def);
    CountingObserver owner;
    CountingObserver other;
    pw.AddJointObserver(explicitJoint, &owner);
    pw.AddJointObserver(implicitJoint, &owner);
    pw.AddJointObserver(implicitJoint, &other);
    pw.RemoveJointObserver(implicitJoint, &other);

    pw.DestroyJoint(explicitJoint);
    ASSERT_EQ(owner.jointsGone.size(), 1u);
    EXPECT_EQ(owner.jointsGone[0], explicitJoint);

    pw.world->DestroyBody(c);
    ASSERT_EQ(owner.jointsGone.size(), 2u);
    EXPECT_EQ(owner.jointsGone[1], implicitJoint);
    EXPECT_TRUE(other.jointsGone.empty());
    EXPECT_TRUE(pw.jointObservers.empty());
}

struct MotorCase {
    const char* name;
    float velocityAlongAxis;
    float expectedSpeed;
};

// Drives a slider along the x axis at 3 and gives it a velocity by hand, to see when the motor's
// sign flips.
class MotorReversal : public ::testing::TestWithParam<MotorCase> {};

TEST_P(MotorReversal, ReversesOnlyWhenTheBodyMovesAgainstTheDrive)
{
    PhysicWorld pw;
    pw.world->SetGravity(b2Vec2(0, 0));
    b2Body* slider = CorePhysicUtility::CreateRectBody(pw.world, 0.5f, 0.5f, b2Vec2(0, 0), 0, 0);
    b2PrismaticJointDef def;
    def.Initialize(pw.anchorBody, slider, slider->GetPosition(), b2Vec2(1, 0));
    def.enableMotor = true;
    def.motorSpeed = 3.0f;
    // With no motor force and no gravity nothing alters the given velocity, so only the
    // bookkeeping in Update can change the outcome.
    def.maxMotorForce = 0.0f;
    auto* joint = static_cast<b2PrismaticJoint*>(pw.world->CreateJoint(&def));
    pw.AddMotorJoint(joint);
    slider->SetLinearVelocity(b2Vec2(GetParam().velocityAlongAxis, 0));
    pw.Update();
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), GetParam().expectedSpeed);
    // The stored position moves on with the body, so the next Update compares against this tick
    // and not against where the joint was registered.
    EXPECT_EQ(pw.motorJointPositions[0], slider->GetPosition());
}

// Standing still does not count as moving against the drive. A velocity of -0.01 shifts the slider
// by only about 0.00017 in one step and still reverses the motor, so there is no noticeable dead
// zone.
INSTANTIATE_TEST_SUITE_P(Moves, MotorReversal,
                         ::testing::Values(MotorCase{"resting", 0.0f, 3.0f}, MotorCase{"with_drive", 1.0f, 3.0f},
                                           MotorCase{"back_a_little", -0.01f, -3.0f},
                                           MotorCase{"bounced_back", -5.0f, -3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three boxes lie below each other on the ray, the middle one a sensor and the last one with a
// different category. Each callback changes one setting, so a count below three shows what that
// setting removed.
TEST(RayCastLimit, FiltersAndStops)
{
    PhysicWorld pw;
    b2Body* near = CorePhysicUtility::CreateRectBody(pw.world, 0.5f, 0.5f, b2Vec2(0, -2), 0, 0);
    b2Body* sensor = CorePhysicUtility::CreateRectBody(pw.world, 0.5f, 0.5f, b2Vec2(0, -4), 0, 0);
    sensor->GetFixtureList()->SetSensor(true);
    b2Body* far = CorePhysicUtility::CreateRectBody(pw.world, 0.5f, 0.5f, b2Vec2(0, -6), 0, 0);
    b2Filter mapFilter;
    mapFilter.categoryBits = 0x0002;
    far->GetFixtureList()->SetFilterData(mapFilter);

    auto cast = [&](RayCastLimitCallback& ray) { pw.world->RayCast(&ray, b2Vec2(0, 0), b2Vec2(0, -10)); };
    RayCastLimitCallback all;
    all.allHits = true;
    cast(all);
    EXPECT_EQ(all.points.size(), 3u);

    RayCastLimitCallback solid;
    solid.allHits = true;
    solid.skipSensors = true;
    cast(solid);
    EXPECT_EQ(solid.fixtures.size(), 2u);

    RayCastLimitCallback mapOnly;
    mapOnly.allHits = true;
    mapOnly.categoryMask = 0x0002;
    cast(mapOnly);
    ASSERT_EQ(mapOnly.fixtures.size(), 1u);
    EXPECT_EQ(mapOnly.fixtures[0]->GetBody(), far);

    RayCastLimitCallback one;
    one.onlyBody = near;
    cast(one);
    ASSERT_EQ(one.fixtures.size(), 1u);
    // The box's centre is at -2 and its half height is 0.5, so a ray from above enters it at -1.5.
    EXPECT_NEAR(one.points[0].y, -1.5f, 1e-4f);
}

}  // namespace
