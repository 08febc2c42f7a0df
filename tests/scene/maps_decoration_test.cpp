// Weather, decorations and pen lines: how they move per frame unit and what they draw.

#include "maps_scene.h"

#include "app/graphics/GameCamera.h"
#include "app/graphics/GameSprite.h"
#include "scene/maps/DecorationEntities.h"
#include "scene/maps/MagicPenEntity.h"
#include "scene/maps/MagicPenMask.h"
#include "scene/maps/SimpleEffectMask.h"

namespace {

using maps_test::kDot;
using maps_test::Layer;

// Each test writes a map record with a single mask, builds or reads it through the MapScene base,
// and checks the object that comes out. Make returns the entity, Update advances it by whole
// frames and Draws counts the pictures of one draw. Tests also set entity fields or the camera
// directly to reach a state without waiting for it, so such changes must come after Make.
class Decorations : public maps_test::MapScene {
protected:
    // The entity the single mask of `record` makes on a 200 x 100 physics layer.
    SceneEntity* Make(int type, const std::string& values, const std::string& points = "")
    {
        Build(Layer("body," + std::to_string(type) + "," + kDot + "," + values + "\n" + points + "body\n"));
        // Not an ASSERT, because gtest's fatal checks return without a value and this function
        // returns a pointer. When nothing was made the result is null, which the callers'
        // dynamic_cast passes on as null.
        EXPECT_TRUE(built);
        return map->physicsLayer->entities.empty() ? nullptr : map->physicsLayer->entities[0];
    }
    void Update(SceneEntity* e, int frames)
    {
        for (int i = 0; i < frames; ++i)
            e->Update();
    }
    // Pictures drawn by one Draw of `e` (all must be in view).
    int Draws(SceneEntity* e)
    {
        // Pictures from earlier draws are dropped first, so the count belongs to this Draw alone.
        ClearDrawn();
        context->graphic->BeginFrame();
        e->Draw(context->graphic);
        return static_cast<int>(DrawnPictures().size());
    }
};

TEST_F(Decorations, StillRainIsAPicture)
{
    // The two records differ only in the tenth value: 0 gives a still picture, 1 the moving rain.
    EXPECT_NE(dynamic_cast<SimpleEntity*>(Make(16, "0.3,1.5,0,0,0,0,0,0,0,0,0")), nullptr);
    EXPECT_NE(dynamic_cast<RainEntity*>(Make(16, "0.3,1.5,0,0,0,0,0,0,0,1,0")), nullptr);
}

TEST_F(Decorations, RainGrowsToFifteenDropsOnePerFrameUnit)
{
    auto* rain = dynamic_cast<RainEntity*>(Make(16, "0.3,1.5,0,0,0,0,-0.2,0,0,1,0"));
    ASSERT_NE(rain, nullptr);
    Update(rain, 10);
    EXPECT_EQ(rain->dropCount, 10);
    // 210 updates in all would make 210 drops at one each, so the count is held at 15.
    Update(rain, 200);
    EXPECT_EQ(rain->dropCount, 15);
    // Every drop stays inside the view (80 x 60 at zoom 1) with its margins.
    for (const RainEntity::Drop& d : rain->drops) {
        EXPECT_LE(std::fabs(d.position.x), 40.2f);
        EXPECT_LE(d.position.y, 31.6f);
        EXPECT_GE(d.position.y, -31.0f);
    }
    // The rain takes the view's size again in Update. Zoom 2 halves the 80 x 60 view to 40 x 30,
    // so its half sizes are 20 and 15.
    context->camera->zoom = 2.0f;
    context->camera->UpdateCamera();
    rain->Update();
    EXPECT_FLOAT_EQ(rain->halfView.x, 20.0f);
    EXPECT_FLOAT_EQ(rain->halfView.y, 15.0f);
}

TEST_F(Decorations, SnowFlakeLeavingAtTheBottomComesBackAboveTheView)
{
    auto* snow = dynamic_cast<SnowEntity*>(Make(17, "0.5,0.5,0,0,0,0,0,0,0,1,0"));
    ASSERT_NE(snow, nullptr);
    // Placed one unit below the view's lower edge at -30 and still falling, so a single Update has
    // to bring it back.
    snow->flakes[0].position.Set(3.0f, -31.0f);
    snow->flakes[0].velocity.Set(0.0f, -1.0f);
    snow->Update();
    EXPECT_GT(snow->flakes[0].position.y, 30.0f);
    EXPECT_LE(std::fabs(snow->flakes[0].position.x), 40.0f);
}

TEST_F(Decorations, CloudLoopsAcrossTheLayer)
{
    // Width 20 on a layer of half width 100: drawn twice near the edge, moved 200 past it.
    auto* cloud = dynamic_cast<CloudEntity*>(Make(19, "20,5,-95,0,0,0,0,0,0,1,0"));
    ASSERT_NE(cloud, nullptr);
    // The view now spans x from -140 to -60. The cloud at -95 reaches past the layer's edge at
    // -100, so its copy stands at -95 + 200 = 105.
    context->camera->centre.Set(-100.0f, 0.0f);
    context->camera->UpdateCamera();
    EXPECT_EQ(Draws(cloud), 1) << "the copy at +105 is out of view";
    // At -110 the 20 wide cloud spans -120 to -100 and has just left the layer. Draw, not Update,
    // does the wrap: -110 + 200 = 90.
    cloud->sprite->position.x = -110.0f;
    cloud->Draw(context->graphic);
    EXPECT_FLOAT_EQ(cloud->sprite->position.x, 90.0f);
    cloud->sprite->position.x = 0.0f;
    cloud->Update();
    EXPECT_FLOAT_EQ(cloud->sprite->position.x, -0.03f);
}

TEST_F(Decorations, SunPulsesSixtyFrameUnitsEachWay)
{
    auto* sun = dynamic_cast<SunEntity*>(Make(20, "10,10,0,0,0,0,0,0,0,1,0"));
    ASSERT_NE(sun, nullptr);
    Update(sun, 60);
    // Growth is 0.02 per frame unit: 10 + 60 x 0.02 = 11.2. The next sixty take it back to 10,
    // while the angle keeps growing by 0.005 each, 0.6 after 120.
    EXPECT_NEAR(sun->sprite->size.x, 11.2f, 1e-3f);
    Update(sun, 60);
    EXPECT_NEAR(sun->sprite->size.x, 10.0f, 1e-3f);
    EXPECT_NEAR(sun->sprite->angle, 0.6f, 1e-4f);
}

TEST_F(Decorations, LeafFadesInAndOutInAboutTwoHundredTwentyFrameUnits)
{
    auto* leaves = dynamic_cast<FallingLeafEntity*>(Make(18, "40,2,0,10,0,0,0,0,0,1,0"));
    ASSERT_NE(leaves, nullptr);
    leaves->Update();
    ASSERT_TRUE(leaves->leaves[0].active);
    leaves->spawnTimer = 1e9f;  // only the first leaf
    // Starts at 1 to count the Update that released the leaf. The limit of 400 ends the loop if
    // the leaf never fades.
    int life = 1;
    while (leaves->leaves[0].active && life < 400) {
        leaves->Update();
        ++life;
    }
    EXPECT_NEAR(life, 220, 3);
    EXPECT_GE(leaves->leaves[0].size, 1.5f);
}

TEST_F(Decorations, SlowMotionAlmostStopsThem)
{
    auto* sun = dynamic_cast<SunEntity*>(Make(20, "10,10,0,0,0,0,0,0,0,1,0"));
    WORLD_SPEED_RATIO = 0.025f;
    Update(sun, 40);
    // Forty frames at a ratio of 0.025 add up to one frame unit.
    EXPECT_NEAR(sun->timer, 1.0f, 1e-4f);
}

TEST_F(Decorations, GrassSwaysAboutItsPivot)
{
    auto* grass = dynamic_cast<GrassEntity*>(Make(21, "3.2,3.2,0,0,0,-0.5,0.1,0,0,1,0"));
    ASSERT_NE(grass, nullptr);
    EXPECT_FLOAT_EQ(grass->sprite->anchor.y, -0.5f);
    // Checked on every frame because the extremes can fall on any of them. The angle stays within
    // 0.2 of the record's 0.1, and the width between 2.4 and 4.8.
    for (int i = 0; i < 600; ++i) {
        grass->Update();
        ASSERT_LE(std::fabs(grass->sprite->angle - 0.1f), 0.2001f);
        ASSERT_LE(grass->sprite->size.x, 3.2f * 1.5f + 0.01f);
        ASSERT_GE(grass->sprite->size.x, 3.2f * 0.75f - 0.01f);
    }
}

TEST_F(Decorations, PenPointsAreScaledToTheRecordSize)
{
    Read(Layer("body,22," + std::string(kDot) + ",20,5,1,2,0,0,0,0,0,0,0\npoint,0,0\npoint\npoint,10,0\npoint\n"
               "point,10,10\npoint\nbody\n"));
    auto* pen = dynamic_cast<MagicPenMask*>(loaded.at(0)->masks.at(0));
    ASSERT_NE(pen, nullptr);
    ASSERT_EQ(pen->points.size(), 3u);
    // The points span 10 x 10 and the record asks for 20 x 5, so x is doubled and y halved: (10,
    // 10) becomes (20, 5). The record's position (1, 2) is kept apart and not added to the points.
    EXPECT_FLOAT_EQ(pen->points[1].x, 20.0f);
    EXPECT_FLOAT_EQ(pen->points[2].y, 5.0f);
    EXPECT_FLOAT_EQ(pen->GetPosition().x, 1.0f);
}

TEST_F(Decorations, DottedLineEndsWithADotUnlessTheGapIsShort)
{
    // Dots every 0.3: at 0, 0.3, 0.6, 0.9; a line of 1.1 also gets one at 1.2.
    SceneEntity* one = Make(22, "1,0,0,0,0,0,0,0,0,0,0", "point,0,0\npoint\npoint,1,0\npoint\n");
    // After the dot at 0.9 only 0.1 of the line is left, too little for another. The longer line
    // has 0.2 left and gets its fifth dot.
    EXPECT_EQ(Draws(one), 4);
    SceneEntity* longer = Make(22, "1.1,0,0,0,0,0,0,0,0,0,0", "point,0,0\npoint\npoint,1.1,0\npoint\n");
    EXPECT_EQ(Draws(longer), 5);
}

TEST_F(Decorations, SolidPenPlankCanBeStoodOn)
{
    // The points already span the record's width of 10, so scaling leaves them as they are.
    SceneEntity* plank = Make(23, "10,0,0,0,0,0,0,0,0,0,1", "point,-5,0\npoint\npoint,5,0\npoint\n");
    auto* body = dynamic_cast<MagicPenBodyEntity*>(plank);
    ASSERT_NE(body, nullptr);
    // The whole category is compared, so the plank must carry this bit and no other.
    EXPECT_EQ(body->body->GetFixtureList()->GetFilterData().categoryBits, 0x0002);
}

}  // namespace
