/*
 * Checks the camera's arithmetic and its stack of saved views against hand-computed numbers for an
 * 800 x 600 screen. The tests write zoom, centre and baseScale as plain fields and then call
 * UpdateCamera, which derives scale, origin and viewSize from them and gives the fingers of the
 * attached GameInput their camera-space positions. The backup tests check that a restore brings
 * back the derived values along with the fields. ScreenMetrics is declared ahead of the camera
 * because construction already takes the screen size.
 */
#include "app/graphics/GameCamera.h"
#include "app/ui/GameInput.h"
#include "graphics_test_support.h"

#include <gtest/gtest.h>

namespace {

using graphics_test::ScreenMetrics;

// The rows follow scale = 10 * zoom * baseScale, origin = centre * scale - screen / 2 and viewSize
// = screen / scale. For zoom2 that is 10 * 2 * 1 = 20, origin (5 * 20 - 400, -3 * 20 - 300) =
// (-300, -360) and a view of 40 x 30 units.
struct ViewCase {
    const char* label;
    float zoom;
    b2Vec2 centre;
    float baseScale;
    // Expected, computed by hand for an 800 x 600 screen.
    float scale;
    b2Vec2 origin;
    b2Vec2 viewSize;
    b2Vec2 world;        // a world point ...
    b2Vec2 screen;       // ... and where it lands
    b2Vec2 fingerAtZero; // a finger at screen (0, 0) in camera space
};

class CameraViewTest : public ::testing::TestWithParam<ViewCase> {
protected:
    ScreenMetrics metrics;
};

TEST_P(CameraViewTest, UpdateGivesScaleOriginViewAndProjectsFingers) {
    const ViewCase c = GetParam();
    GameInput input;
    GameCamera camera;
    camera.input = &input;
    input.fingers[0].x = 0.0f;
    input.fingers[0].y = 0.0f;
    input.fingers[2].x = 400.0f;
    input.fingers[2].y = 300.0f;
    camera.zoom = c.zoom;
    camera.centre = c.centre;
    camera.baseScale = c.baseScale;
    camera.UpdateCamera();

    EXPECT_FLOAT_EQ(camera.scale, c.scale);
    EXPECT_NEAR(camera.origin.x, c.origin.x, 1e-3f);
    EXPECT_NEAR(camera.origin.y, c.origin.y, 1e-3f);
    EXPECT_NEAR(camera.viewSize.x, c.viewSize.x, 1e-3f);
    EXPECT_NEAR(camera.viewSize.y, c.viewSize.y, 1e-3f);

    // Projection is world * scale - origin, in the zoom2 row (6 * 20 + 300, -3 * 20 + 360) = (420,
    // 300). Feeding the result back checks that ScreenToWorld undoes it.
    const b2Vec2 screen = camera.WorldToScreen(c.world);
    EXPECT_NEAR(screen.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(screen.y, c.screen.y, 1e-3f);
    const b2Vec2 back = camera.ScreenToWorld(screen);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);

    EXPECT_NEAR(input.fingers[0].camX, c.fingerAtZero.x, 1e-3f);
    EXPECT_NEAR(input.fingers[0].camY, c.fingerAtZero.y, 1e-3f);
    // The screen's middle is always the camera's centre.
    EXPECT_NEAR(input.fingers[2].camX, c.centre.x, 1e-4f);
    EXPECT_NEAR(input.fingers[2].camY, c.centre.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Views, CameraViewTest,
    ::testing::Values(
        ViewCase{"start", 1.0f, {0, 0}, 1.0f, 10.0f, {-400, -300}, {80, 60}, {1, 2}, {410, 320}, {-40, -30}},
        // centre + (1, 0) lands at SCREEN_WIDTH / 2 + 2 * INVERT_WORLD_RATIO * baseScale.
        ViewCase{"zoom2", 2.0f, {5, -3}, 1.0f, 20.0f, {-300, -360}, {40, 30}, {6, -3}, {420, 300}, {-15, -18}},
        ViewCase{"baseScale", 0.5f, {10, 10}, 1.6875f, 8.4375f, {-315.625f, -215.625f}, {94.814815f, 71.111111f},
                 {0, 0}, {315.625f, 215.625f}, {-37.407407f, -25.555556f}}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.label); });

TEST(CameraStart, TakesScreenSizeAndBaseScaleFromTheMetrics) {
    ScreenMetrics metrics;
    // Set before the camera is constructed, because baseScale is taken during construction. No
    // UpdateCamera call follows, so the values below come from the constructor alone.
    INVERT_WORLD_SCALE = 1.6875f;
    GameCamera camera;
    EXPECT_EQ(camera.screenWidth, 800);
    EXPECT_EQ(camera.screenHeight, 600);
    // Left at 1, the view would be SCREEN_WIDTH / 10 wide instead of the world's width.
    EXPECT_FLOAT_EQ(camera.baseScale, 1.6875f);
    EXPECT_FLOAT_EQ(camera.zoom, 1.0f);
}

TEST(CameraBackups, RestoreUnwindsNestedBackupsInnermostFirst) {
    ScreenMetrics metrics;
    GameInput input;
    GameCamera camera;
    camera.input = &input;
    input.fingers[1].x = 0.0f;
    input.fingers[1].y = 0.0f;

    camera.UpdateCamera();
    camera.BackupCamera();  // zoom 1, centre (0, 0)
    camera.zoom = 2.0f;
    camera.centre.Set(1.0f, 1.0f);
    camera.UpdateCamera();
    camera.BackupCamera();  // zoom 2, centre (1, 1)
    camera.zoom = 3.0f;
    camera.centre.Set(2.0f, 2.0f);
    // Changed only after the second backup, so the first restore has to undo it too: scale is then
    // 10 * 2 * 1 = 20, while a leftover 4 would give 80.
    camera.baseScale = 4.0f;
    camera.UpdateCamera();

    camera.RestoreCamera();
    EXPECT_FLOAT_EQ(camera.zoom, 2.0f);
    EXPECT_FLOAT_EQ(camera.centre.x, 1.0f);
    EXPECT_FLOAT_EQ(camera.baseScale, 1.0f);
    EXPECT_FLOAT_EQ(camera.scale, 20.0f);
    // The fingers follow the restored view at once: (origin + 0) / scale = (20 - 400) / 20.
    EXPECT_FLOAT_EQ(input.fingers[1].camX, -19.0f);

    camera.RestoreCamera();
    EXPECT_FLOAT_EQ(camera.zoom, 1.0f);
    EXPECT_FLOAT_EQ(camera.centre.x, 0.0f);
    EXPECT_FLOAT_EQ(camera.scale, 10.0f);
    EXPECT_FLOAT_EQ(input.fingers[1].camX, -40.0f);

    // An empty stack leaves the view alone.
    camera.zoom = 5.0f;
    camera.UpdateCamera();
    camera.RestoreCamera();
    EXPECT_FLOAT_EQ(camera.zoom, 5.0f);
    EXPECT_TRUE(camera.backups.empty());
}

TEST(CameraBackups, SceneViewWrittenIntoTheOutermostBackupIsWhereOverlaysLand) {
    ScreenMetrics metrics;
    GameCamera camera;
    camera.UpdateCamera();
    // An overlay inside an overlay saves twice ...
    camera.BackupCamera();
    camera.zoom = 1.0f;
    camera.UpdateCamera();
    camera.BackupCamera();
    // ... while the scene moves its camera on.
    camera.zoom = 1.5f;
    camera.centre.Set(7.0f, -2.0f);
    camera.UpdateCamera();
    // Overwrites the bottom entry of the stack and leaves the inner one alone, so the first
    // restore gives zoom 1 and the second the scene's 1.5 at (7, -2). Had the top entry been
    // written instead, the first restore would already show 1.5.
    camera.UpdateOutermostBackup();

    camera.zoom = 1.0f;
    camera.centre.SetZero();
    camera.UpdateCamera();
    camera.RestoreCamera();
    EXPECT_FLOAT_EQ(camera.zoom, 1.0f);
    camera.RestoreCamera();
    EXPECT_FLOAT_EQ(camera.zoom, 1.5f);
    EXPECT_FLOAT_EQ(camera.centre.x, 7.0f);
    EXPECT_FLOAT_EQ(camera.centre.y, -2.0f);
    EXPECT_FLOAT_EQ(camera.scale, 15.0f);
}

TEST(CameraBackups, ResetGivesTheStartViewWithoutSavedViews) {
    ScreenMetrics metrics;
    GameCamera camera;
    camera.zoom = 3.0f;
    camera.centre.Set(4.0f, 4.0f);
    camera.BackupCamera();
    // The test makes no UpdateCamera call, so ResetCamera itself must leave scale in step with the
    // new zoom.
    camera.ResetCamera();
    EXPECT_FLOAT_EQ(camera.zoom, 1.0f);
    EXPECT_FLOAT_EQ(camera.centre.x, 0.0f);
    EXPECT_FLOAT_EQ(camera.scale, 10.0f);
    EXPECT_TRUE(camera.backups.empty());
}

}  // namespace
