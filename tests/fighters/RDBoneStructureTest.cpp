/*
 * Builds fighters in a small Box2D world and checks the bodies, joints, filters and registrations
 * that make them up. FighterScene holds the physics and the fighters, AddFighter returns the
 * RDBone under test, and RDBoneTestAccess reaches the parts that RDBone does not publish. The
 * first tests read the body straight after it is built; the later ones move, copy, clone or delete
 * it and then count what is left in the world. The tests share no state, since each makes its own
 * scene. Unless a size is passed, the expected numbers are those of a size 2 fighter.
 */
#include "FighterScene.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Reads the first fixture only, so the body must have at least one: GetFixtureList returns null
// for a bare body. The filter comes back as a copy, and a change made later by the fighter needs a
// new call.
b2Filter FilterOf(const b2Body* body)
{
    return body->GetFixtureList()->GetFilterData();
}

// For a circle m_radius is its size, but for a polygon it is just the thin skin around the edges,
// so the result says nothing useful about the rectangular blocks.
float RadiusOf(const b2Body* body)
{
    return body->GetFixtureList()->GetShape()->m_radius;
}

// One size with the measures it must give. Radius is 0.45 times the size, the head 1.5 times that
// radius, the height 4.15 times the size, and the frequency 30 divided by the size. Size 3 thus
// gives 1.35, 2.025, 12.45 and 10.
struct SizeCase {
    float size;
    float radius;
    float headRadius;
    float height;
    float segmentFrequency;
};

class BodyGeometry : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BodyGeometry, ScalesWithTheSize)
{
    const SizeCase& c = GetParam();
    FighterScene scene;
    RDBone* bone = scene.AddFighter(b2Vec2(0, 10), -1, c.size);
    EXPECT_FLOAT_EQ(bone->Radius(), c.radius);
    EXPECT_FLOAT_EQ(bone->Height(), c.height);
    for (b2Body* circle : bone->JointBodies()) {
        // The head is the one circle with a larger radius, so it is left out here and compared on
        // its own below.
        if (circle != bone->Head()) {
            EXPECT_FLOAT_EQ(RadiusOf(circle), c.radius);
        }
    }
    EXPECT_FLOAT_EQ(RadiusOf(bone->Head()), c.headRadius);
    for (RDSoftBody* segment : bone->Segments())
        EXPECT_FLOAT_EQ(segment->GetFrequency(), c.segmentFrequency);
    EXPECT_FLOAT_EQ(bone->Tuning().springStiffness, 150.0f * c.size);
    // The forces grow with the square of the size while the stiffness grows in proportion. Size 1
    // gives 1000 and 3500, size 2 gives 4000 and 14000, but the stiffness only doubles, from 150
    // to 300.
    EXPECT_FLOAT_EQ(bone->Tuning().footAnchorForce, 1000.0f * c.size * c.size);
    EXPECT_FLOAT_EQ(bone->Tuning().attackForce, 3500.0f * c.size * c.size);
    EXPECT_FLOAT_EQ(RadiusOf(RDBoneTestAccess::SubSensors(bone)[0]), 3.0f * c.radius);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BodyGeometry,
                         ::testing::Values(SizeCase{2.0f, 0.9f, 1.35f, 8.3f, 15.0f},
                                           SizeCase{1.0f, 0.45f, 0.675f, 4.15f, 30.0f},
                                           SizeCase{3.0f, 1.35f, 2.025f, 12.45f, 10.0f}));

TEST(BodyStructure, HasItsPartsSegmentsAndJoints)
{
    FighterScene scene(7, false);
    // Only the difference is compared, so joints the scene may already hold do not count.
    const int jointsBefore = scene.physics.world->GetJointCount();
    RDBone* bone = scene.AddFighter(b2Vec2(0, 10), -1);
    EXPECT_EQ(bone->Bodies().size(), 15u);
    EXPECT_EQ(bone->JointBodies().size(), 11u);
    EXPECT_EQ(bone->Segments().size(), 9u);
    EXPECT_EQ(RDBoneTestAccess::SubSensors(bone).size(), 1u);
    // The order of Bodies() is fixed and other tests index into it: the neck comes first, the head
    // is at 10 after the other circles, and the four blocks fill 11 to 14.
    EXPECT_EQ(bone->Bodies()[0], bone->Neck());
    EXPECT_EQ(bone->Bodies()[10], bone->Head());
    EXPECT_EQ(bone->Bodies()[14], bone->RightFootBlock());
    for (b2FrictionJoint* joint : RDBoneTestAccess::FrictionJoints(bone))
        EXPECT_NE(joint, nullptr);
    // Per segment a rope and a spring, a slide for the four end segments; the head joint,
    // four block joints and fourteen friction joints.
    EXPECT_EQ(scene.physics.world->GetJointCount() - jointsBefore, 9 * 2 + 4 + 1 + 4 + 14);
    // The eleven circles and four blocks, the main sensor and one attack sensor.
    EXPECT_EQ(scene.physics.world->GetBodyCount(), 1 + 15 + 2);
    EXPECT_EQ(scene.physics.contactObservers.size(), 15u);
    // Both sensors start disabled. Box2D makes no contacts for a disabled body, so a fresh fighter
    // strikes nothing until a sensor is enabled.
    EXPECT_FALSE(RDBoneTestAccess::MainSensor(bone)->IsEnabled());
    EXPECT_FALSE(RDBoneTestAccess::SubSensors(bone)[0]->IsEnabled());
}

TEST(BodyStructure, HeadWeighsNoMoreThanTheNeck)
{
    FighterScene scene(7, false);
    RDBone* bone = scene.AddFighter(b2Vec2(0, 10), -1);
    EXPECT_FLOAT_EQ(bone->Head()->GetMass(), bone->Neck()->GetMass());
    // The head's radius is 1.35, yet its mass is that of a circle of radius 0.9 at density 1,
    // about 2.54. Taken from its own area it would be about 5.73, more than twice the neck's.
    EXPECT_FLOAT_EQ(bone->Head()->GetMass(), b2_pi * 0.9f * 0.9f);
    // The head may rotate, unlike the neck and the hip, so overriding its mass must leave it some
    // inertia. With none, Box2D would treat its rotation as immovable.
    EXPECT_GT(bone->Head()->GetInertia(), 0.0f);
    EXPECT_TRUE(bone->Neck()->IsFixedRotation());
    EXPECT_TRUE(bone->Hip()->IsFixedRotation());
    EXPECT_FALSE(bone->Head()->IsFixedRotation());
}

TEST(BodyStructure, StockPosePointsFollowTheLengthsAndDirections)
{
    FighterScene scene(7, false);
    RDBone* bone = scene.AddFighter(b2Vec2(1, 10), -1);
    const float tolerance = 1e-3f;
    // The position given to AddFighter is the hip's. From y = 10 the neck sits 2.4 higher at 12.4,
    // and the head another 1.3 higher at 13.7.
    EXPECT_NEAR(bone->Neck()->GetPosition().y, 12.4f, tolerance);
    EXPECT_NEAR(bone->Head()->GetPosition().y, 13.7f, tolerance);
    // The thigh is 2.4 long and points down and to the left: the cosine of -2.5708 is about -0.84,
    // which puts the knee near x = -1.02.
    EXPECT_NEAR(bone->LeftKnee()->GetPosition().x, 1.0f + 2.4f * std::cos(-2.5708f), tolerance);
    EXPECT_NEAR(bone->LeftFoot()->GetPosition().y, bone->LeftKnee()->GetPosition().y - 2.2f, tolerance);
    EXPECT_NEAR(bone->LeftFootBlock()->GetPosition().x, bone->LeftFoot()->GetPosition().x - 0.6f, tolerance);
    EXPECT_NEAR(bone->RightFootBlock()->GetPosition().x, bone->RightFoot()->GetPosition().x + 0.6f, tolerance);
    EXPECT_LT(bone->LeftHand()->GetPosition().x, bone->RightHand()->GetPosition().x);
}

TEST(BodyStructure, EveryPartCarriesTheFighterTag)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(b2Vec2(0, 10), -1);
    for (b2Body* body : bone->Bodies())
        EXPECT_EQ(RDBone::FromBody(body), bone);
    EXPECT_EQ(RDBone::FromBody(RDBoneTestAccess::MainSensor(bone)), bone);
    EXPECT_EQ(RDBone::FromBody(RDBoneTestAccess::SubSensors(bone)[0]), bone);
    EXPECT_EQ(RDBone::FromBody(scene.ground), nullptr);
    EXPECT_EQ(RDBone::FromBody(nullptr), nullptr);

    // A body tagged with another kind belongs to no fighter.
    RDBodyTag other{2, bone};
    PhysicBridge::SetBodyTag(scene.ground, &other);
    EXPECT_EQ(RDBone::FromBody(scene.ground), nullptr);
}

struct FilterCase {
    const char* part;
    int index;  // in bodies; 15 the attack sensor, 16 the main sensor
    uint16_t category;
    uint16_t mask;
    // Whether the part still has the fighter's group after the first step; false for the two foot
    // blocks.
    bool bodyGroup;
};

class PartFilters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(PartFilters, MatchTheCollisionTable)
{
    FighterScene scene(7, false);
    RDBone* bone = scene.AddFighter(b2Vec2(0, 10), -3);
    const FilterCase& c = GetParam();
    b2Body* body = c.index < 15 ? bone->Bodies()[c.index] : (c.index == 15 ? RDBoneTestAccess::SubSensors(bone)[0] : RDBoneTestAccess::MainSensor(bone));
    const b2Filter filter = FilterOf(body);
    EXPECT_EQ(filter.categoryBits, c.category);
    EXPECT_EQ(filter.maskBits, c.mask);
    EXPECT_EQ(filter.groupIndex, -3);
    EXPECT_EQ(body->GetFixtureList()->IsSensor(), c.index >= 15);

    // Once the body has stepped, the foot blocks leave the body group.
    scene.Tick();
    // Bodies sharing a negative group never collide. Group 0 switches that rule off, and from then
    // on category and mask alone decide for the foot blocks.
    EXPECT_EQ(FilterOf(body).groupIndex, c.bodyGroup ? -3 : 0);
}

// The main sensor's category is 0, which no mask can match, so its bits let it collide with
// nothing. The part names become the test names and must therefore stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Parts, PartFilters,
    ::testing::Values(FilterCase{"neck", 0, 0x0001, 0x0002, true}, FilterCase{"hip", 1, 0x0001, 0x0002, true},
                      FilterCase{"left_foot", 4, 0x0001, 0x0002, true}, FilterCase{"head", 10, 0x0001, 0x0002, true},
                      FilterCase{"left_hand_block", 11, 0x0001, 0x8000, true},
                      FilterCase{"right_hand_block", 12, 0x0001, 0x8000, true},
                      FilterCase{"left_foot_block", 13, 0x0001, 0x0010, false},
                      FilterCase{"right_foot_block", 14, 0x0001, 0x0010, false},
                      FilterCase{"attack_sensor", 15, 0x000A, 0xFFF5, true},
                      FilterCase{"main_sensor", 16, 0x0000, 0x8000, true}),
    [](const auto& info) { return std::string(info.param.part); });

// ShouldCollide first compares groups: an equal negative group forbids contact whatever the bits
// say, which spares friends. Otherwise each category must be in the other's mask. An attack sensor
// (000A, FFF5) and an enemy hip (0001, 0002) match both ways, two hips do not, and two sensors do
// not, because FFF5 leaves out 000A.
TEST(BodyFilters, FightersMeetOnlyThroughTheSensorsOfAnotherSide)
{
    FighterScene scene(7, false);
    RDBone* a = scene.AddFighter(b2Vec2(0, 10), -1);
    RDBone* friendOfA = scene.AddFighter(b2Vec2(10, 10), -1);
    RDBone* enemy = scene.AddFighter(b2Vec2(20, 10), -2);
    b2ContactFilter filter;
    auto meets = [&](b2Body* x, b2Body* y) { return filter.ShouldCollide(x->GetFixtureList(), y->GetFixtureList()); };

    EXPECT_FALSE(meets(a->Hip(), friendOfA->Hip()));
    EXPECT_FALSE(meets(RDBoneTestAccess::SubSensors(a)[0], friendOfA->Hip()));
    EXPECT_FALSE(meets(a->Hip(), enemy->Hip()));
    EXPECT_FALSE(meets(a->LeftHandBlock(), enemy->Head()));
    EXPECT_TRUE(meets(RDBoneTestAccess::SubSensors(a)[0], enemy->Hip()));
    EXPECT_TRUE(meets(RDBoneTestAccess::SubSensors(enemy)[0], a->Head()));
    EXPECT_FALSE(meets(RDBoneTestAccess::SubSensors(a)[0], RDBoneTestAccess::SubSensors(enemy)[0]));
    // Only the filters are asked, so it does not matter that the box is far away from the fighter.
    EXPECT_TRUE(meets(a->Hip(), scene.AddGroundBox(b2Vec2(0, -50), 1, 1)));
}

TEST(BodyFriction, SettingTheSameFactorsTwiceChangesNothing)
{
    FighterScene scene(7, false);
    RDBone* bone = scene.AddFighter(b2Vec2(0, 10), -1);
    EXPECT_FLOAT_EQ(RDBoneTestAccess::FrictionJoints(bone)[0]->GetMaxForce(), 15.0f * 4.0f);
    EXPECT_FLOAT_EQ(RDBoneTestAccess::FrictionJoints(bone)[9]->GetMaxForce(), 15.0f * 4.0f);
    // Some joints get a share of the base force of 60: joint 10 a fifth, which is 12, and joint 13
    // a tenth, which is 6.
    EXPECT_FLOAT_EQ(RDBoneTestAccess::FrictionJoints(bone)[10]->GetMaxForce(), 0.2f * 15.0f * 4.0f);
    EXPECT_FLOAT_EQ(RDBoneTestAccess::FrictionJoints(bone)[13]->GetMaxForce(), 0.1f * 15.0f * 4.0f);
    EXPECT_FLOAT_EQ(RDBoneTestAccess::FrictionJoints(bone)[5]->GetMaxTorque(), 2.0f * 4.0f);
    EXPECT_FLOAT_EQ(bone->Head()->GetAngularDamping(), 0.2f * 4.0f * 15.0f);
    EXPECT_FLOAT_EQ(bone->LeftHandBlock()->GetAngularDamping(), 0.3f * 4.0f * 15.0f);

    // An odd value planted by hand works as a marker. It survives only if the call with unchanged
    // factors leaves the joints alone; writing them again would restore 60.
    RDBoneTestAccess::FrictionJoints(bone)[0]->SetMaxForce(123.0f);
    bone->SetFrictionForce(15.0f, 2.0f);
    EXPECT_FLOAT_EQ(RDBoneTestAccess::FrictionJoints(bone)[0]->GetMaxForce(), 123.0f);
    // One changed factor is enough to have the joints rewritten: the torque factor stays 2, and
    // the force becomes 500 times 4.
    bone->SetFrictionForce(500.0f, 2.0f);
    EXPECT_FLOAT_EQ(RDBoneTestAccess::FrictionJoints(bone)[0]->GetMaxForce(), 2000.0f);
}

TEST(BodyPlacement, SetPositionKeepsOwnJointsAndDropsForeignOnes)
{
    FighterScene scene;
    RDBone* bone = scene.AddFighter(b2Vec2(0, FighterScene::StandingHipY()), -1);
    scene.Run(30);
    ASSERT_TRUE(bone->IsAnchored());
    bone->DisableAllAction();
    // Counted after DisableAllAction, so that joints which that call lets go cannot blur the
    // comparison after the move.
    const int ownJoints = scene.physics.world->GetJointCount();

    // A rope to a map body and a joint to a ship-like body.
    b2RevoluteJointDef toGround;
    toGround.Initialize(scene.ground, bone->LeftHand(), bone->LeftHand()->GetPosition());
    b2Joint* foreign = scene.physics.world->CreateJoint(&toGround);
    scene.physics.AddBreakableJoint(foreign);
    // A held item's owner keeps its joint and hears when the move takes it.
    struct ItemOwner : PhysicEventDelegate {
        // Ends up null only if the owner was told of the destruction. Box2D frees a destroyed
        // joint, so a holder that is not told would keep a dangling pointer.
        b2Joint* joint = nullptr;
        void JointDestruction(b2Joint* gone) override
        {
            if (gone == joint)
                joint = nullptr;
        }
    } item;
    // The sword takes the fighter's negative group, so it cannot collide with the hand block it
    // overlaps.
    b2Body* sword = CorePhysicUtility::CreateRectBody(scene.physics.world, 1, 0.2f, bone->RightHandBlock()->GetPosition(),
                                                      0, bone->Group());
    b2WeldJointDef grip;
    grip.Initialize(bone->RightHandBlock(), sword, sword->GetPosition());
    item.joint = scene.physics.world->CreateJoint(&grip);
    scene.physics.AddJointObserver(item.joint, &item);
    b2Body* ship = CorePhysicUtility::CreateRectBody(scene.physics.world, 1, 1, b2Vec2(0, 20), 0, 0);
    b2DistanceJointDef toShip;
    toShip.Initialize(ship, bone->Head(), ship->GetPosition(), bone->Head()->GetPosition());
    scene.physics.world->CreateJoint(&toShip);
    // A hit still waiting at the moment of the move must be dropped, not dealt at the new place.
    bone->QueueHit(HitEntry{bone->Hip(), 5.0f, 5.0f, b2Vec2(1, 0), HIT_NORMAL, nullptr});

    const b2Vec2 neckOffset = bone->Neck()->GetPosition() - bone->Hip()->GetPosition();
    bone->SetPosition(b2Vec2(30, 12));
    EXPECT_EQ(scene.physics.world->GetJointCount(), ownJoints);
    EXPECT_TRUE(scene.physics.breakableJoints.empty());
    EXPECT_EQ(item.joint, nullptr);
    EXPECT_TRUE(bone->HitQueue().empty());
    // The hip must land exactly on the target, as b2Vec2 compares without tolerance. The neck
    // keeps its offset from the hip only up to rounding.
    EXPECT_EQ(bone->Hip()->GetPosition(), b2Vec2(30, 12));
    EXPECT_NEAR(b2Distance(bone->Neck()->GetPosition() - bone->Hip()->GetPosition(), neckOffset), 0.0f, 1e-4f);
    scene.Run(10);
}

TEST(BodyPlacement, SetRagdollPoseUsesTheStoredLengths)
{
    FighterScene scene(7, false);
    RDBone* bone = scene.AddFighter(b2Vec2(0, 10), -1);
    RDBoneDef raised;
    raised[0] = 5.0f;  // a pose's lengths are ignored
    // Entries 10 and 11 turn the left arm straight up, a quarter turn being 1.5708. The elbow then
    // lies 1.72 above the neck and the hand 1.52 above the elbow, 3.24 in all.
    raised[10] = 1.5708f;
    raised[11] = 1.5708f;
    bone->SetRagdollPose(raised);
    const b2Vec2 neck = bone->Neck()->GetPosition();
    EXPECT_NEAR(bone->Head()->GetPosition().y - neck.y, 1.3f, 1e-3f);
    EXPECT_NEAR(bone->LeftElbow()->GetPosition().y, neck.y + 1.72f, 1e-3f);
    EXPECT_NEAR(bone->LeftHand()->GetPosition().y, neck.y + 1.72f + 1.52f, 1e-3f);
    EXPECT_NEAR(bone->LeftHand()->GetAngle(), 1.5708f, 1e-4f);
    EXPECT_NEAR(bone->Head()->GetAngle(), 0.0f, 1e-4f);
}

TEST(BodyCopy, CoppyAttributeClampsToTheCopysMaxima)
{
    FighterScene scene(7, false);
    RDBone* original = scene.AddFighter(b2Vec2(0, 10), -1);
    RDBone* copy = scene.AddFighter(b2Vec2(20, 10), -1);
    original->ResetHealth(100.0f);
    // Health is pushed above the 100 it was reset to and energy below zero; the copy must end
    // within its range, at 100 and 0.
    original->SetHealth(500.0f);
    original->ResetEnergy(30.0f);
    original->SetEnergy(-4.0f);
    original->SetStrength(7.0f);
    original->SetDefending(true);
    RDBoneTestAccess::SetLeftHandTarget(original, b2Vec2(-3, 1));
    // The frequency a segment aims for and the one it has now are separate values, and both must
    // reach the copy.
    original->Segments()[2]->targetFrequency = 9.0f;
    original->Segments()[2]->SetFrequency(4.0f);

    copy->CoppyAttribute(original);
    EXPECT_FLOAT_EQ(copy->Health(), 100.0f);
    EXPECT_FLOAT_EQ(copy->Energy(), 0.0f);
    EXPECT_FLOAT_EQ(copy->Strength(), 7.0f);
    EXPECT_TRUE(copy->Defending());
    EXPECT_EQ(copy->LeftHandTarget(), b2Vec2(-3, 1));
    EXPECT_EQ(copy->Hip()->GetPosition(), original->Hip()->GetPosition());
    EXPECT_FLOAT_EQ(copy->Segments()[2]->targetFrequency, 9.0f);
    EXPECT_FLOAT_EQ(copy->Segments()[2]->GetFrequency(), 4.0f);

    // A fighter in deep pain cannot keep defending.
    RDBoneTestAccess::Attack(copy).painTimer = 31.0f;
    copy->CoppyAttribute(original);
    EXPECT_FALSE(copy->Defending());
}

TEST(BodyCopy, CloneLivesInAnotherWorldWithTheSameStats)
{
    FighterScene scene(7, false);
    RDBone* original = scene.AddFighter(b2Vec2(5, 10), -4);
    original->SetHealth(321.0f);
    PhysicWorld other;
    // Clone hands over a raw pointer that the caller owns. The world is declared before the clone
    // and so outlives it, which lets the clone remove its bodies.
    std::unique_ptr<RDBone> clone(original->Clone(&other));
    EXPECT_EQ(clone->World(), other.world);
    EXPECT_EQ(clone->Group(), -4);
    EXPECT_FLOAT_EQ(clone->Size(), 2.0f);
    EXPECT_FLOAT_EQ(clone->Health(), 321.0f);
    EXPECT_EQ(clone->Hip()->GetPosition(), original->Hip()->GetPosition());
    // The clone's parts must carry tags that point to the clone itself; a tag taken over from the
    // original would credit its hits to the wrong fighter.
    EXPECT_EQ(RDBone::FromBody(clone->Head()), clone.get());

    // A dead body yields a dead clone.
    original->SetHealth(0.0f);
    std::unique_ptr<RDBone> dead(original->Clone(&other));
    EXPECT_FLOAT_EQ(dead->Health(), 0.0f);
}

TEST(BodyDestruction, DeletingAFighterFreesItsBodiesJointsAndRegistrations)
{
    FighterScene scene;
    const int bodiesBefore = scene.physics.world->GetBodyCount();
    const int jointsBefore = scene.physics.world->GetJointCount();
    RDBone* standing = scene.AddFighter(b2Vec2(0, FighterScene::StandingHipY()), -1);
    RDBone* striking = scene.AddFighter(b2Vec2(8, FighterScene::StandingHipY()), -2);
    scene.Run(30);
    ASSERT_TRUE(standing->IsAnchored());
    ASSERT_NE(RDBoneTestAccess::Motion(standing).legSpreadJoint, nullptr);
    // Added once the others stand, so that it can be caught in the middle of a step while they
    // hold their stance and strike joints.
    RDBone* walking = scene.AddFighter(b2Vec2(30, FighterScene::StandingHipY()), -1);
    scene.Run(30);
    ASSERT_TRUE(striking->Attack(ATTACK_LEFT_HAND, b2Vec2(0, 8), 1.0f));
    RDBoneTestAccess::Motion(walking).moveDirection = 2;
    // A target this far away is never reached, so the walk cannot end before the step joint is
    // made.
    RDBoneTestAccess::Motion(walking).moveTargetX = 1e9f;
    RDBoneTestAccess::Motion(walking).restCounter = 0;
    scene.Run(2);
    // Makes sure the short-lived joints exist at the moment of deletion. Without them the counts
    // below would match even if the cleanup forgot them.
    ASSERT_NE(RDBoneTestAccess::StrikeGuide(striking), nullptr);
    ASSERT_NE(RDBoneTestAccess::Motion(walking).stepJoint, nullptr);

    scene.fighters.clear();
    EXPECT_EQ(scene.physics.world->GetBodyCount(), bodiesBefore);
    EXPECT_EQ(scene.physics.world->GetJointCount(), jointsBefore);
    EXPECT_TRUE(scene.physics.contactObservers.empty());
    EXPECT_TRUE(scene.physics.destructionObservers.empty());
    scene.Run(5);
}

TEST(BodyDestruction, CopyTakesItsSensorOutOfTheOtherWorld)
{
    // A copy in a world of its own gets a second attack sensor in the battle's world, so
    // that it can strike the fighters there; deleting the copy empties both worlds.
    FighterScene scene(7, false);
    RDBone* original = scene.AddFighter(b2Vec2(5, 10), -4);
    PhysicWorld copyWorld;
    const int battleBodies = scene.physics.world->GetBodyCount();
    const int copyBodies = copyWorld.world->GetBodyCount();
    std::unique_ptr<RDBone> copy(original->Clone(&copyWorld));
    copy->AddSubAttackSensor(&scene.physics);
    ASSERT_EQ(RDBoneTestAccess::SubSensors(copy.get()).size(), 2u);
    EXPECT_EQ(RDBoneTestAccess::SubSensors(copy.get())[1]->GetWorld(), scene.physics.world);
    EXPECT_EQ(scene.physics.world->GetBodyCount(), battleBodies + 1);

    // The copy's bodies now lie in two worlds, and each must be destroyed through the world that
    // made it.
    copy.reset();
    EXPECT_EQ(scene.physics.world->GetBodyCount(), battleBodies);
    EXPECT_EQ(copyWorld.world->GetBodyCount(), copyBodies);
    scene.Run(3);
}

TEST(BodyDestruction, GroundDestroyedUnderTheFeetIsForgotten)
{
    FighterScene scene;
    // The fighter that stood first stays, so that its registrations come first in the list.
    RDBone* staying = scene.AddFighter(b2Vec2(6, FighterScene::StandingHipY()), -1);
    RDBone* leaving = scene.AddFighter(b2Vec2(-6, FighterScene::StandingHipY()), -1);
    scene.Run(30);
    ASSERT_NE(staying->LeftGround(), nullptr);
    ASSERT_EQ(staying->LeftGround()->GetBody(), scene.ground);
    ASSERT_NE(leaving->LeftGround(), nullptr);

    // The second fighter leaves; its registrations on the shared ground go with it, and
    // the first fighter's stay.
    scene.fighters.erase(scene.fighters.begin() + 1);
    // Two registrations remain, one for each foot of the fighter that stayed.
    EXPECT_EQ(scene.physics.destructionObservers.size(), 2u);

    // Destroying the body makes Box2D announce its fixtures, and both feet's entries must go
    // during that one announcement.
    scene.physics.world->DestroyBody(scene.ground);
    // The scene's pointer would otherwise refer to a freed body during the steps below.
    scene.ground = nullptr;
    EXPECT_EQ(staying->LeftGround(), nullptr);
    EXPECT_EQ(staying->RightGround(), nullptr);
    EXPECT_TRUE(scene.physics.destructionObservers.empty());
    scene.Run(10);
}

}  // namespace
