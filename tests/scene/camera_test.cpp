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

// The HUD's buttons and gauge as the last drawn frame left them, in units of the 80 x 60 view
// at zoom 1 from its centre: a row of buttons along the bottom right and a gauge above its end.
// Map 200 x 100: the follow stops at x 60 and y -20, the map's bottom right corner.
b2AABB Area(b2Vec2 lower, b2Vec2 upper)
{
    b2AABB box;
    box.lowerBound = lower;
    box.upperBound = upper;
    return box;
}

const b2AABB kButtons = Area({10, -30}, {40, -20});
const b2AABB kGauge = Area({30, -20}, {40, -10});

struct HudCase {
    const char* name;
    b2AABB fighter;  // world box of the fighter the screen hands in
    b2Vec2 shift;    // where the view settles off the follow's centre (60, -20)
};

std::ostream& operator<<(std::ostream& out, HudCase const& c) { return out << c.name; }

// Half a unit of room is always left and 1.5 sought; the view reaches at most 12 past the
// map's side or bottom.
const HudCase kHud[] = {
    // On the screen (37..39, -22..-18): under the gauge and the buttons. Lifting alone would
    // take 13.5, more than the reach: the view goes 10.5 past the side and lifts it by 3.5.
    {"at the end wall under the gauge", Area({97, -42}, {99, -38}), {10.5f, -3.5f}},
    // (15..17, -22..-18): under the buttons only; a lift of 3.5 is cheaper than 8.5 sideways.
    {"near the wall over the buttons", Area({75, -42}, {77, -38}), {0.0f, -3.5f}},
    {"clear of both", Area({75, -35}, {77, -30}), {0.0f, 0.0f}},
    // (11..15, -32..-28): under the buttons and half below the view. Lifted into view by the
    // whole reach it would still touch them, so the view also goes 6.5 to the right.
    {"half below the view", Area({71, -52}, {75, -48}), {6.5f, -12.0f}},
};

class CameraHud : public SceneTest, public ::testing::WithParamInterface<HudCase> {};

TEST_P(CameraHud, KeepsTheFighterOutFromUnderTheHud)
{
    HudCase const& c = GetParam();
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    context->camera->hudAreas = {kButtons, kGauge};
    scene->keepClear = {c.fighter};
    const b2Vec2 target = 0.5f * (c.fighter.lowerBound + c.fighter.upperBound);
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "snapped" : "followed");
        // The follow already at the map's end, so that the view starts from there.
        scene->cameraCenter.Set(60.0f, -20.0f);
        scene->hudShift.SetZero();
        scene->hudGoal.SetZero();
        scene->UpdateCurrentCamera();
        scene->isChasing = false;
        for (int i = 0; i < (immediate ? 2 : 400); ++i)
            scene->UpdateCameraPosition(target, immediate);
        // The follow stops at the map's end (up to its last chase step past it).
        EXPECT_NEAR(scene->cameraCenter.x, 60.0f, 0.1f);
        EXPECT_NEAR(scene->cameraCenter.y, -20.0f, 0.1f);
        EXPECT_NEAR(context->camera->centre.x, 60.0f + c.shift.x, 0.05f) << "applied";
        EXPECT_NEAR(context->camera->centre.y, -20.0f + c.shift.y, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CameraHud, ::testing::ValuesIn(kHud));

TEST_F(SceneTest, TheViewEasesOffAndBackWithoutAJump)
{
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    context->camera->hudAreas = {kButtons, kGauge};
    const b2AABB wall = Area({97, -42}, {99, -38});
    auto follow = [&](b2AABB box) {
        scene->keepClear = {box};
        scene->UpdateCameraPosition(0.5f * (box.lowerBound + box.upperBound), false);
        return context->camera->centre;
    };
    for (int i = 0; i < 400; ++i)
        follow(Area({57, -42}, {59, -38}));
    // Knocked against the wall in one frame, then walking away at a run.
    float largestStep = 0.0f;
    b2Vec2 last = follow(wall);
    for (int i = 0; i < 30; ++i) {
        const b2Vec2 now = follow(wall);
        largestStep = std::max(largestStep, (now - last).Length());
        last = now;
    }
    // Out from under the gauge within half a second (the fighter's right edge 0.5 short of the
    // gauge's left at 30), the view past the side by at most the reach of 12.
    EXPECT_GE(last.x, 69.5f - 0.01f) << "out from under the gauge within half a second";
    EXPECT_LE(last.x, 72.0f + 0.01f);
    for (int i = 0; i < 400; ++i) {
        const float x = std::max(97.0f - 0.5f * static_cast<float>(i), 0.0f);
        const b2Vec2 now = follow(Area({x, -42}, {x + 2, -38}));
        largestStep = std::max(largestStep, (now - last).Length());
        last = now;
    }
    EXPECT_LT(largestStep, 2.0f);
    EXPECT_NEAR(scene->hudShift.Length(), 0.0f, 1e-4f) << "back on the follow's centre";
    // With no HUD drawn the view stops at the map's end.
    context->camera->hudAreas.clear();
    for (int i = 0; i < 400; ++i)
        follow(wall);
    EXPECT_NEAR(context->camera->centre.x, 60.0f, 0.15f);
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
