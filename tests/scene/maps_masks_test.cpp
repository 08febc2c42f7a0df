// Masks built into a map layer: props, their sizes and categories, joints and what a map
// change leaves behind in the battle's world.

#include "maps_scene.h"

#include "scene/maps/BasePhysicMask.h"
#include "scene/maps/DecorationEntities.h"
#include "scene/maps/MagicPenEntity.h"

#include <cstdio>

#include <cmath>

namespace {

using maps_test::kDot;
using maps_test::Layer;

// A body record of `type` with the dot picture.
std::string Body(int type, const std::string& values)
{
    return "body," + std::to_string(type) + "," + kDot + "," + values + "\nbody\n";
}

class MapMasks : public maps_test::MapScene {
protected:
    EntityLayer* Physics() { return map->physicsLayer; }

    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            physics->Update();
            for (EntityLayer* layer : map->layers)
                layer->Update();
        }
    }

    // The prop body of entity `i` of the physics layer.
    b2Body* PropBody(size_t i)
    {
        auto* prop = dynamic_cast<BasePhysicEntity*>(Physics()->entities.at(i));
        return prop != nullptr ? prop->body : nullptr;
    }
};

TEST_F(MapMasks, AspectKeepingBallTakesItsSizeFromTheHeight)
{
    Build(Layer(Body(3, "10,4,0,0,0,0,0,0,0,0,0") + Body(4, "10,4,20,0,0,0,0,0,0,0,0")));
    ASSERT_TRUE(built);
    b2Body* ball = PropBody(0);
    b2Body* box = PropBody(1);
    ASSERT_TRUE(ball && box);
    EXPECT_FLOAT_EQ(ball->GetFixtureList()->GetShape()->m_radius, 2.0f);
    b2AABB aabb;
    box->GetFixtureList()->GetShape()->ComputeAABB(&aabb, box->GetTransform(), 0);
    EXPECT_NEAR(aabb.GetExtents().x, 5.0f, 0.02f);
    EXPECT_NEAR(aabb.GetExtents().y, 2.0f, 0.02f);
}

TEST_F(MapMasks, SolidPropIsGroundOnly)
{
    Build(Layer(Body(7, "4,4,0,0,0,0,0,0,0,0,1") + Body(4, "4,4,10,0,0,0,0,0,0,0,0")));
    b2Body* solid = PropBody(0);
    EXPECT_EQ(solid->GetType(), b2_staticBody);
    EXPECT_EQ(solid->GetFixtureList()->GetFilterData().categoryBits, 0x0002);
    EXPECT_EQ(PropBody(1)->GetFixtureList()->GetFilterData().categoryBits, 0x0001);
}

TEST_F(MapMasks, PinOverALooseBoxSwingsItFromTheWorld)
{
    Build(Layer(Body(4, "4,2,0,0,0,0,0,0,0,0,0") + Body(10, "1,1,1.5,0.5,0,0,0,0,0,0,0")));
    b2Body* box = PropBody(0);
    ASSERT_EQ(physics->breakableJoints.size(), 1u);
    EXPECT_EQ(physics->breakableJoints[0]->GetBodyA(), physics->anchorBody);
    Step(90);
    // It hangs from the pin: its centre swings below the point but never falls away.
    EXPECT_LT(b2Distance(box->GetPosition(), b2Vec2(1.5f, 0.5f)), 1.7f);
    EXPECT_LT(box->GetPosition().y, 0.5f);
}

TEST_F(MapMasks, HingeOverOneBodyMakesNothingAndAJointOverNothingTakesNoGroup)
{
    Build(Layer(Body(4, "4,2,0,0,0,0,0,0,0,0,0") + Body(12, "1,1,1,0,0,0,0,0,0,0,0")));
    EXPECT_TRUE(physics->breakableJoints.empty());
    const int group = physics->nextGroup;
    Build(Layer(Body(10, "1,1,50,50,0,0,0,0,0,0,0")));
    EXPECT_TRUE(physics->breakableJoints.empty());
    EXPECT_EQ(physics->nextGroup, group);
}

TEST_F(MapMasks, TurningMotorSpinsAtItsSpeed)
{
    // Speed 2: 2 x 0.1 x pi x 0.5 rad/s; gravity off so that only the motor acts.
    physics->world->SetGravity(b2Vec2(0, 0));
    Build(Layer(Body(4, "4,2,0,0,0,0,0,0,0,0,0") + Body(13, "1,1,0,0,0,0,0,0,2,0,0")));
    Step(30);
    EXPECT_NEAR(PropBody(0)->GetAngularVelocity(), 2.0f * 0.1f * b2_pi * 0.5f, 0.01f);
}

TEST_F(MapMasks, SliderRunsAlongItsAngleAndTurnsWhenPushedBack)
{
    physics->world->SetGravity(b2Vec2(0, 0));
    // A wall at x 6 stops the box that slides right at 30 x 0.1 = 3 units a second.
    Build(Layer(Body(15, "1,1,0,0,0,0,0,0,30,0,0") + Body(4, "2,2,0,0,0,0,0,0,0,0,0") +
                "geometry,0,1,10,6.5,0,0\ngeometry\n"));
    ASSERT_EQ(physics->motorJoints.size(), 1u);
    b2Body* box = PropBody(0);
    Step(20);
    EXPECT_NEAR(box->GetLinearVelocity().x, 3.0f, 0.1f);
    bool reversed = false;
    for (int i = 0; i < 240 && !reversed; ++i) {
        Step(1);
        reversed = box->GetLinearVelocity().x < -1.0f;
    }
    EXPECT_TRUE(reversed);
}

TEST_F(MapMasks, JointsNeverTakeAFighterStandingThereDuringTheMapChange)
{
    Ragdoll* fighter = AddFighter(0.0f, -1);
    const b2Vec2 hip = fighter->bone->Hip()->GetPosition();
    const int group = fighter->bone->Hip()->GetFixtureList()->GetFilterData().groupIndex;
    char pin[96];
    std::snprintf(pin, sizeof pin, "1,1,%.3f,%.3f,0,0,0,0,0,0,0", hip.x, hip.y);
    Build(Layer(Body(10, pin) + Body(11, pin)));
    EXPECT_TRUE(physics->breakableJoints.empty());
    for (b2JointEdge* je = fighter->bone->Hip()->GetJointList(); je != nullptr; je = je->next)
        EXPECT_NE(je->other, physics->anchorBody);
    EXPECT_EQ(fighter->bone->Hip()->GetFixtureList()->GetFilterData().groupIndex, group);
}

TEST_F(MapMasks, BodiesNoEntityHoldsGoWithTheMap)
{
    const int before = BodyCount();
    Build(Layer(Body(8, "2,2,0,0,0,0,0,0,0,0,0") + Body(26, "2,2,5,0,0,0,0,0,0,0,0") +
                Body(27, "2,2,10,0,0,0,0,0,0,0,0") + Body(4, "2,2,15,0,0,0,0,0,0,0,0")));
    EXPECT_EQ(BodyCount(), before + 5);  // the ground body and four props
    EXPECT_EQ(map->physicsLayer->ownBodies.size(), 3u);
    delete map;
    map = nullptr;
    EXPECT_EQ(BodyCount(), before);
}

// The battle's world outlives its maps: a map change must leave no freed joint in the
// breakable or motor lists that the next step walks.
TEST_F(MapMasks, MapChangeTakesItsJointsOffTheWorldsLists)
{
    const std::string joints =
        Layer(Body(4, "4,2,0,0,0,0,0,0,0,0,0") + Body(10, "1,1,1.5,0.5,0,0,0,0,0,0,0") +
              Body(4, "2,2,20,0,0,0,0,0,0,0,0") + Body(15, "1,1,20,0,0,0,0,0,10,0,0") + "body,24," + kDot +
              ",0,8,-20,5,0,0,0,0,0,0,0\npoint,0,0\npoint\npoint,0,-8\npoint\nbody\n");
    Build(joints);
    ASSERT_GT(physics->breakableJoints.size(), 3u);
    ASSERT_EQ(physics->motorJoints.size(), 1u);
    Step(10);
    delete map;
    map = nullptr;
    EXPECT_TRUE(physics->breakableJoints.empty());
    EXPECT_TRUE(physics->motorJoints.empty());
    EXPECT_TRUE(physics->motorJointPositions.empty());
    physics->Update();  // walks both lists
    // And the next map builds and runs in the same world.
    Build(joints);
    Step(10);
    EXPECT_GT(physics->breakableJoints.size(), 3u);
}

TEST_F(MapMasks, StretchedChainBreaksAndIsDrawnInTwoPieces)
{
    Build(Layer("body,24," + std::string(kDot) + ",0,6,0,0,0,0,0,0,0,0,0\npoint,0,0\npoint\npoint,0,-6\npoint\nbody\n"));
    auto* chain = dynamic_cast<MagicPenChainEntity*>(map->physicsLayer->entities.at(0));
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->links.size(), 5u);
    EXPECT_EQ(chain->Pieces().size(), 1u);
    physics->DestroyJoint(physics->breakableJoints.at(1));
    EXPECT_EQ(chain->Pieces().size(), 2u);
}

// A decoration layer's own world of static bodies alone is left unstepped, since nothing in it
// can move; it is stepped again as soon as something can: a loose body put into it falls, and
// a breakable joint made stretched there breaks.
TEST_F(MapMasks, DecorationWorldStepsOnceSomethingInItCanMove)
{
    const std::string solid = Body(7, "4,4,0,0,0,0,0,0,0,0,1");
    Build(Layer(solid) + Layer(solid, "layer,200,100,0"));
    ASSERT_TRUE(built);
    EntityLayer* decoration = nullptr;
    for (EntityLayer* layer : map->layers) {
        if (layer->ownWorld != nullptr)
            decoration = layer;
    }
    ASSERT_NE(decoration, nullptr);
    PhysicWorld* own = decoration->ownWorld;

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(30.0f, 20.0f);
    b2Body* loose = own->world->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 1.0f;
    loose->CreateFixture(&circle, 1.0f);
    Step(10);
    EXPECT_LT(loose->GetPosition().y, 19.5f) << "it falls";
    own->world->DestroyBody(loose);

    def.type = b2_staticBody;
    b2Body* far = own->world->CreateBody(&def);
    b2DistanceJointDef stretched;
    stretched.Initialize(own->anchorBody, far, own->anchorBody->GetPosition(), far->GetPosition());
    own->AddBreakableJoint(own->world->CreateJoint(&stretched));
    Step(1);
    EXPECT_TRUE(own->breakableJoints.empty());
}

}  // namespace
