/*
 * Checks the layer that sets Box2D's tags, ropes, springs, mouse joints and edges from game-level
 * values such as a frequency and a damping ratio. Joint tests look at two sides: the stored
 * stiffness and limits, compared with what b2LinearStiffness gives for the same bodies, and the
 * motion over some steps of 1/60 s. Most joints hang a dynamic circle on a static one, so only one
 * body moves and the distance between centres tells how the joint behaves.
 */
#include "fighters/physics/PhysicBridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Two unit circles in a zero-gravity world.
class BridgeWorld : public ::testing::Test {
protected:
    std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));

    // The area is pi x 0.25, so at density 1 a dynamic circle has a mass of about 0.785. A static
    // one has mass 0.
    b2Body* Circle(b2Vec2 p, b2BodyType type = b2_dynamicBody)
    {
        b2BodyDef def;
        def.type = type;
        def.position = p;
        b2Body* body = world->CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = 0.5f;
        body->CreateFixture(&shape, 1.0f);
        return body;
    }

    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i)
            world->Step(1.0f / 60.0f, 8, 3);
    }
};

// Tags are compared by address, so the two ints need only be distinct objects. A body made without
// a tag reads as null, and so does a null body.
TEST_F(BridgeWorld, BodyTagRoundTripsThroughDefinitionAndBody)
{
    int tagA = 1;
    int tagB = 2;
    b2BodyDef def;
    PhysicBridge::SetBodyTag(def, &tagA);
    b2Body* fromDef = world->CreateBody(&def);
    EXPECT_EQ(PhysicBridge::GetBodyTag(fromDef), &tagA);

    b2Body* plain = Circle(b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(PhysicBridge::GetBodyTag(plain), nullptr);
    PhysicBridge::SetBodyTag(plain, &tagB);
    EXPECT_EQ(PhysicBridge::GetBodyTag(plain), &tagB);
    EXPECT_EQ(PhysicBridge::GetBodyTag(nullptr), nullptr);
}

TEST_F(BridgeWorld, RopeHoldsItsMaximumLengthAndGoesSlackInside)
{
    b2Body* a = Circle(b2Vec2(0.0f, 0.0f), b2_staticBody);
    b2Body* b = Circle(b2Vec2(2.0f, 0.0f));
    PhysicBridge::CreateRope(world.get(), a, b, a->GetPosition(), b->GetPosition(), 3.0f, false);

    // Pulled outward hard for a second: never farther than the rope allows.
    float farthest = 0.0f;
    // Each step adds about 2000 / 0.785 / 60 = 42 to the speed, so the slack of 1 is used up
    // within a few steps and the limit is under load for the rest of the second.
    for (int i = 0; i < 60; ++i) {
        b->ApplyForceToCenter(b2Vec2(2000.0f, 0.0f), true);
        Step(1);
        farthest = std::fmax(farthest, b2Distance(a->GetPosition(), b->GetPosition()));
    }
    EXPECT_LT(farthest, 3.0f + 0.05f);
    // The lower bound shows that the body really reached the limit and was not held at its
    // starting distance of 2.
    EXPECT_GT(farthest, 2.9f);

    // Pushed inward: a rope does not hold the body out.
    b->SetLinearVelocity(b2Vec2(-30.0f, 0.0f));
    // At 30 units a second, four steps cover about 2 units, from near 3 to near 1. A rigid rod
    // would have kept the distance.
    Step(4);
    EXPECT_LT(b2Distance(a->GetPosition(), b->GetPosition()), 2.0f);
}

TEST_F(BridgeWorld, SpringIsSoftAndKeepsItsFrequency)
{
    b2Body* a = Circle(b2Vec2(0.0f, 0.0f), b2_staticBody);
    b2Body* b = Circle(b2Vec2(2.0f, 0.0f));
    b2DistanceJoint* spring =
        PhysicBridge::CreateSpring(world.get(), a, b, a->GetPosition(), b->GetPosition(), 2.0f, 4.0f, 0.0f);
    float stiffness = 0.0f;
    float damping = 0.0f;
    // Box2D stores stiffness, not frequency, and the conversion depends on the masses. With a
    // static, the mass of b alone counts.
    b2LinearStiffness(stiffness, damping, 4.0f, 0.0f, a, b);
    EXPECT_FLOAT_EQ(spring->GetStiffness(), stiffness);
    EXPECT_GT(spring->GetStiffness(), 0.0f);
    // Equal limits would make the joint rigid whatever its stiffness.
    EXPECT_LT(spring->GetMinLength(), spring->GetMaxLength());

    // A rigid rod would hold 2.0; the spring stretches 10 % and swings back past rest.
    b->SetTransform(b2Vec2(2.2f, 0.0f), 0.0f);
    float shortest = 10.0f;
    // Thirty steps are half a second, two full periods at 4 Hz, so the undamped swing has time to
    // pass below the rest length.
    for (int i = 0; i < 30; ++i) {
        Step(1);
        shortest = std::fmin(shortest, b2Distance(a->GetPosition(), b->GetPosition()));
    }
    EXPECT_LT(shortest, 1.95f);

    // Retuning must replace both values: the damping was 0 until now and becomes non-zero with a
    // ratio of 1.
    PhysicBridge::SetSpringFrequency(spring, 8.0f, 1.0f);
    b2LinearStiffness(stiffness, damping, 8.0f, 1.0f, a, b);
    EXPECT_FLOAT_EQ(spring->GetStiffness(), stiffness);
    EXPECT_FLOAT_EQ(spring->GetDamping(), damping);
}

TEST_F(BridgeWorld, SpringOfFrequencyZeroIsARigidRodAndCanSoftenAgain)
{
    b2Body* a = Circle(b2Vec2(0.0f, 0.0f), b2_staticBody);
    b2Body* b = Circle(b2Vec2(2.0f, 0.0f));
    b2DistanceJoint* rod =
        PhysicBridge::CreateSpring(world.get(), a, b, a->GetPosition(), b->GetPosition(), 2.0f, 0.0f, 0.5f);
    // Frequency 0 would mean stiffness 0, a joint that pulls with nothing, so the length is pinned
    // by equal limits instead.
    EXPECT_FLOAT_EQ(rod->GetMinLength(), 2.0f);
    EXPECT_FLOAT_EQ(rod->GetMaxLength(), 2.0f);

    // Pulled hard for half a second: the rod keeps its length.
    for (int i = 0; i < 30; ++i) {
        b->ApplyForceToCenter(b2Vec2(500.0f, 0.0f), true);
        Step(1);
    }
    EXPECT_NEAR(b2Distance(a->GetPosition(), b->GetPosition()), 2.0f, 0.05f);

    // Softening has to open the limits again as well as set a stiffness, or the joint would stay
    // rigid.
    PhysicBridge::SetSpringFrequency(rod, 4.0f, 0.0f);
    EXPECT_LT(rod->GetMinLength(), rod->GetMaxLength());
    EXPECT_GT(rod->GetStiffness(), 0.0f);
}

TEST_F(BridgeWorld, MouseJointAlwaysHasASpring)
{
    // A mouse joint needs a second body, though only the other one is pulled. This one sits 10
    // units below, out of the way.
    b2Body* ground = Circle(b2Vec2(0.0f, -10.0f), b2_staticBody);
    b2Body* body = Circle(b2Vec2(0.0f, 0.0f));
    b2MouseJoint* joint =
        PhysicBridge::CreateMouseJoint(world.get(), ground, body, body->GetPosition(), 1000.0f, 20.0f, 0.7f);
    float stiffness = 0.0f;
    float damping = 0.0f;
    b2LinearStiffness(stiffness, damping, 20.0f, 0.7f, ground, body);
    EXPECT_FLOAT_EQ(joint->GetStiffness(), stiffness);
    EXPECT_FLOAT_EQ(joint->GetDamping(), damping);
    EXPECT_GT(joint->GetStiffness(), 0.0f);

    joint->SetTarget(b2Vec2(3.0f, 0.0f));
    // One second at 20 Hz with a damping ratio of 0.7 is long enough for the body to settle on the
    // new target.
    Step(60);
    EXPECT_NEAR(body->GetPosition().x, 3.0f, 0.05f);

    PhysicBridge::SetMouseFrequency(joint, 100.0f, 0.7f);
    b2LinearStiffness(stiffness, damping, 100.0f, 0.7f, ground, body);
    EXPECT_FLOAT_EQ(joint->GetStiffness(), stiffness);
}

TEST(PhysicBridgeEdge, SetEdgeMakesATwoSidedSegment)
{
    b2EdgeShape edge;
    PhysicBridge::SetEdge(edge, b2Vec2(-1.0f, 0.0f), b2Vec2(1.0f, 2.0f));
    // A one-sided edge collides from one side only, so a body coming from the other side would
    // pass through.
    EXPECT_FALSE(edge.m_oneSided);
    EXPECT_EQ(edge.m_vertex1, b2Vec2(-1.0f, 0.0f));
    EXPECT_EQ(edge.m_vertex2, b2Vec2(1.0f, 2.0f));
}

}  // namespace
