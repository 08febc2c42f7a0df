// The scene camera: follow through the dead zone, limits from the map size, zoom and offset,
// and the shakes and pushes that arrive as notifications.

#include "scene_fixture.h"

#include "app/GameNotification.h"
#include "app/graphics/GameCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

using scene_test::SceneTest;

// One frame's chase step of 10 units at frame factor 1: 10 (1 - (88/90)^2).
constexpr float kChaseOf10 = 10.0f * (1.0f - (88.0f / 90.0f) * (88.0f / 90.0f));

struct FollowCase {
    const char* name;
    b2Vec2 start;
    bool chasing;
    b2Vec2 target;
    bool immediate;
    b2Vec2 centre;
    bool chasingAfter;
};

std::ostream& operator<<(std::ostream& out, FollowCase const& c) { return out << c.name; }

// The 200 x 100 test map in an 80 x 60 view: the centre stays within x +-60 and y +-20.
const FollowCase kFollow[] = {
    {"inside the dead zone", {0, 0}, true, {2, -2}, false, {0, 0}, false},
    {"just outside is taken whole", {0, 0}, false, {3.2f, 0}, false, {0.2f, 0}, false},
    {"far outside starts a chase", {0, 0}, false, {13, 0}, false, {kChaseOf10, 0}, true},
    {"a snap lands on the dead zone's edge", {0, 0}, false, {13, -7}, true, {10, -4}, false},
    {"a target beyond the map counts at the limit", {60, 0}, false, {500, 0}, true, {60, 0}, false},
    {"a snap past the top corner stops at the limits", {0, 0}, false, {100, 50}, true, {60, 20}, false},
    {"the last bit of a chase is at least 0.1", {0, 0}, true, {3.05f, 0}, false, {0.1f, 0}, true},
};

class CameraFollow : public SceneTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(CameraFollow, MovesTheCentreByTheDeadZoneRules)
{
    FollowCase const& c = GetParam();
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    scene->hudCorners.SetZero();
    scene->cameraCenter = c.start;
    scene->isChasing = c.chasing;
    scene->UpdateCameraPosition(c.target, c.immediate);
    EXPECT_NEAR(scene->cameraCenter.x, c.centre.x, 1e-4f);
    EXPECT_NEAR(scene->cameraCenter.y, c.centre.y, 1e-4f);
    EXPECT_EQ(scene->isChasing, c.chasingAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraFollow, ::testing::ValuesIn(kFollow));

TEST_F(SceneTest, AChaseEndsOnceTheTargetIsBackInsideAndTheGameCameraFollows)
{
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    scene->cameraCenter.SetZero();
    scene->isChasing = true;
    scene->UpdateCameraPosition(b2Vec2(3.05f, 0.0f), false);
    scene->UpdateCameraPosition(b2Vec2(3.05f, 0.0f), false);
    EXPECT_FALSE(scene->isChasing);
    EXPECT_NEAR(context->camera->centre.x, 0.1f, 1e-5f);
    // Chasing 30 units settles within a couple of seconds.
    for (int i = 0; i < 200; ++i)
        scene->UpdateCameraPosition(b2Vec2(33.0f, 0.0f), false);
    EXPECT_NEAR(scene->cameraCenter.x, 30.0f, 0.2f);
}

struct LimitCase {
    const char* name;
    b2Vec2 mapSize;
    float zoom;
    float offset;
    float minX, maxX, minY, maxY;
};

std::ostream& operator<<(std::ostream& out, LimitCase const& c) { return out << c.name; }

const LimitCase kLimits[] = {
    {"a map larger than the view", {200, 100}, 1.0f, 0.0f, -60, 60, -20, 20},
    {"a map smaller than the view", {50, 40}, 1.0f, 0.0f, 0, 0, 0, 0},
    {"zoomed in, the view is half as large", {200, 100}, 2.0f, 0.0f, -80, 80, -35, 35},
    {"an offset raises the lowest view", {200, 66}, 1.0f, 10.0f, -60, 60, 3, 3},
    {"an offset of 0 is ignored", {200, 100}, 1.0f, 0.0f, -60, 60, -20, 20},
    {"a negative offset is ignored", {200, 100}, 1.0f, -1.0f, -60, 60, -20, 20},
};

class CameraLimits : public SceneTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(CameraLimits, FollowTheMapSizeZoomAndOffset)
{
    LimitCase const& c = GetParam();
    scene->hudCorners.SetZero();
    scene->shapes[SCENE_MAP_GATE].size = c.mapSize;
    scene->ChangeMap(SCENE_MAP_GATE, false);
    scene->SetZoom(c.zoom);
    scene->SetOffset(c.offset);
    EXPECT_FLOAT_EQ(scene->cameraMinX, c.minX);
    EXPECT_FLOAT_EQ(scene->cameraMaxX, c.maxX);
    EXPECT_FLOAT_EQ(scene->cameraMinY, c.minY);
    EXPECT_FLOAT_EQ(scene->cameraMaxY, c.maxY);
    // The centre is kept inside whatever the limits became.
    scene->UpdateCameraPosition(b2Vec2(-1000.0f, -1000.0f), true);
    EXPECT_FLOAT_EQ(scene->cameraCenter.x, c.minX);
    EXPECT_FLOAT_EQ(scene->cameraCenter.y, c.minY);
    EXPECT_FLOAT_EQ(context->camera->zoom, c.zoom);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraLimits, ::testing::ValuesIn(kLimits));

TEST_F(SceneTest, ANewZoomPullsTheCentreBackIntoTheLimits)
{
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    scene->SetZoom(2.0f);
    scene->UpdateCameraPosition(b2Vec2(200.0f, 0.0f), true);
    EXPECT_FLOAT_EQ(scene->cameraCenter.x, 80.0f);
    scene->SetZoom(1.0f);
    EXPECT_FLOAT_EQ(scene->cameraCenter.x, 60.0f);
    EXPECT_FLOAT_EQ(context->camera->centre.x, 60.0f);
}

// The HUD has buttons in the view's corners, 12 x 26 units at zoom 1. A fighter at the map's
// side low or high in the view would stand under them while the view stops at the map's edge:
// the view goes on past the edge, at most by the corner's width, until the fighter stands
// clear. Map 200 x 100 in the 80 x 60 view: limits x +-60, y +-20.
struct CornerCase {
    const char* name;
    b2Vec2 fighter;
    float zoom;
    float centreX;  // where the view settles
};

std::ostream& operator<<(std::ostream& out, CornerCase const& c) { return out << c.name; }

const CornerCase kCorners[] = {
    {"low at the right side", {99, -45}, 1.0f, 71.0f},
    {"low at the left side", {-99, -45}, 1.0f, -71.0f},
    {"high at the right side", {99, 45}, 1.0f, 71.0f},
    {"handed in beyond the map, counted at its side", {400, -45}, 1.0f, 72.0f},
    {"zoomed in, the corner is smaller in the world", {99, -45}, 2.0f, 85.0f},
    {"at the side between the corners", {99, -20}, 1.0f, 60.0f},
    {"low, short of the corner", {85, -45}, 1.0f, 60.0f},
};

class CameraCorners : public SceneTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(CameraCorners, KeepTheFighterClearOfTheHud)
{
    CornerCase const& c = GetParam();
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    scene->SetZoom(c.zoom);
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "snapped" : "followed");
        scene->cameraCenter.SetZero();
        scene->isChasing = false;
        for (int i = 0; i < (immediate ? 1 : 400); ++i)
            scene->UpdateCameraPosition(c.fighter, immediate);
        EXPECT_NEAR(scene->cameraCenter.x, c.centreX, 0.05f);
        EXPECT_NEAR(context->camera->centre.x, scene->cameraCenter.x, 1e-5f) << "applied";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CameraCorners, ::testing::ValuesIn(kCorners));

TEST_F(SceneTest, AViewPastTheMapsSideComesBackWithoutAJumpOnceTheFighterLeavesTheCorner)
{
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    for (int i = 0; i < 400; ++i)
        scene->UpdateCameraPosition(b2Vec2(99.0f, -45.0f), false);
    ASSERT_GT(scene->cameraCenter.x, 70.0f);
    // Walking back left at a run, half a unit a frame.
    float largestStep = 0.0f;
    for (int i = 0; i < 400; ++i) {
        const float before = scene->cameraCenter.x;
        scene->UpdateCameraPosition(b2Vec2(std::max(99.0f - 0.5f * static_cast<float>(i), 0.0f), -45.0f), false);
        largestStep = std::max(largestStep, std::fabs(scene->cameraCenter.x - before));
    }
    EXPECT_LT(largestStep, 1.0f);
    EXPECT_NEAR(scene->cameraCenter.x, 3.0f, 0.05f) << "within the limits, on the dead zone's edge";
    // Switched off, the view stops at the map's edge.
    scene->hudCorners.SetZero();
    for (int i = 0; i < 400; ++i)
        scene->UpdateCameraPosition(b2Vec2(99.0f, -45.0f), false);
    EXPECT_NEAR(scene->cameraCenter.x, 60.0f, 0.1f);
}

// --- shakes and pushes ---

struct Swing {
    b2Vec2 first;      // the first step's offset
    float largestUp;   // the largest upward offset before the view first swings below
    int frames;        // steps until the shake is over
};

Swing RunShake(BattleScene& scene)
{
    Swing swing{scene.ShakeStep(1.0f), 0.0f, 1};
    bool below = false;
    while (!scene.shakeSamples.empty() && swing.frames < 1000) {
        const b2Vec2 offset = scene.ShakeStep(1.0f);
        below = below || scene.shakePosition < 0.0f;
        if (!below)
            swing.largestUp = std::max(swing.largestUp, offset.y);
        ++swing.frames;
    }
    return swing;
}

TEST_F(SceneTest, AShakeLiftsTheViewByUpToTwiceItsStrengthAndLastsAboutASecond)
{
    scene->isShakingEnabled = true;
    float strength = 2.0f;
    context->notification->PostNotification(NOTIFICATION_IMPACT_SHAKING, &strength);
    ASSERT_EQ(scene->shakeSamples.size(), 20u);
    const Swing swing = RunShake(*scene);
    EXPECT_NEAR(swing.first.x, 0.0f, 1e-4f);
    EXPECT_NEAR(swing.first.y, (190.0f / 30.0f) * 2.0f * (2.0f / 19.0f), 1e-4f) << "straight up at first";
    EXPECT_GT(swing.largestUp, 3.0f);
    EXPECT_LE(swing.largestUp, 4.0f + 1e-4f);
    EXPECT_NEAR(swing.frames, 60, 3);
}

TEST_F(SceneTest, APushMovesTheViewAwayFromItsDirectionBySomeOfItsStrength)
{
    scene->isShakingEnabled = true;
    float push[3] = {1.5f, 1.0f, 0.0f};
    context->notification->PostNotification(NOTIFICATION_IMPACT_PUSHING, push);
    const b2Vec2 first = scene->ShakeStep(1.0f);
    EXPECT_LT(first.x, 0.0f) << "a push to the right moves the view left";
    EXPECT_NEAR(first.y, 0.0f, 1e-4f);
    float furthest = 0.0f;
    for (int i = 0; i < 3; ++i)
        furthest = std::min(furthest, scene->ShakeStep(1.0f).x);
    EXPECT_NEAR(furthest, -1.5f, 0.35f);
}

TEST_F(SceneTest, ImpactsAreIgnoredWhenShakingIsOffOrWithoutData)
{
    float strength = 2.0f;
    float push[3] = {1.0f, 1.0f, 0.0f};
    context->notification->PostNotification(NOTIFICATION_IMPACT_SHAKING, &strength);
    context->notification->PostNotification(NOTIFICATION_IMPACT_PUSHING, push);
    EXPECT_TRUE(scene->shakeSamples.empty()) << "shaking is off";
    scene->isShakingEnabled = true;
    context->notification->PostNotification(NOTIFICATION_IMPACT_SHAKING, nullptr);
    context->notification->PostNotification(NOTIFICATION_IMPACT_PUSHING, nullptr);
    EXPECT_TRUE(scene->shakeSamples.empty()) << "no data";
}

TEST_F(SceneTest, TheShakeMovesOnlyTheDrawnViewNeverTheCameraCentre)
{
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    scene->isShakingEnabled = true;
    scene->cameraCenter.Set(5.0f, 2.0f);
    scene->UpdateCurrentCamera();
    float strength = 3.0f;
    context->notification->PostNotification(NOTIFICATION_IMPACT_SHAKING, &strength);
    for (int i = 0; i < 10; ++i) {
        Tick();
        EXPECT_FLOAT_EQ(context->camera->centre.x, 5.0f);
        EXPECT_FLOAT_EQ(context->camera->centre.y, 2.0f);
        EXPECT_TRUE(context->camera->backups.empty()) << "every saved view was restored";
    }
    EXPECT_FALSE(scene->shakeSamples.empty());
}

TEST_F(SceneTest, TheSceneCameraReachesTheSavedViewOfAnOverlay)
{
    context->camera->BackupCamera();
    scene->cameraCenter.Set(1.0f, 1.0f);
    scene->zoom = 1.5f;
    scene->UpdateCurrentCamera();
    context->camera->RestoreCamera();
    EXPECT_FLOAT_EQ(context->camera->centre.x, 1.0f);
    EXPECT_FLOAT_EQ(context->camera->zoom, 1.5f);
}

}  // namespace
