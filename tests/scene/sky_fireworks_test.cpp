// A win celebrated in the sky: the congratulation ship and its V of fireworks, and the
// confetti over the view with its fanfare.

#include "scene_fixture.h"

#include "app/data/GameSoundManager.h"
#include "app/graphics/GameCamera.h"
#include "scene/decorations/CheerFirework.h"
#include "scene/decorations/SpaceFireworks.h"
#include "scene/decorations/SpaceStars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using scene_test::SceneTest;

// Plays the two parts of a win celebration: the ship that climbs the band with its fireworks, and
// the paper rain over the camera's view with its sound. A test either steps one decoration alone,
// through the Step overload for its type, or launches both through the fixture's scene. Frames are
// the clock throughout, so the expected positions, fades and counts follow from the number of
// steps made since the launch.
class SkyFireworks : public SceneTest {
protected:
    // The ratio is a global, so a slow-motion test has to hand it back at 1. The destructor does
    // so even when an ASSERT has ended the test early.
    ~SkyFireworks() override { WORLD_SPEED_RATIO = 1.0f; }

    // One frame of the fireworks alone, flight 0, the managers included.
    void Step(SpaceFireworks& fireworks)
    {
        fireworks.Update(0.0f);
        GameActionManager::Process();
    }
    void Step(CheerFirework& cheer)
    {
        // Loading comes before falling, so the first step after Start already has papers to move.
        cheer.LoadAllPapersIfNeeded();
        cheer.UpdatePaperFall();
        GameActionManager::Process();
    }
    bool WinPlayed() const
    {
        for (auto const& sound : context->soundManager->playing) {
            if (sound->name == "win")
                return true;
        }
        return false;
    }
};

TEST_F(SkyFireworks, TheShipRisesThroughTheBandInAVOfFireworksAndFadesAtTheEnd)
{
    SpaceFireworks sky;
    sky.SetSceneInfo(170.0f, 140.0f, -30.0f);
    Step(sky);
    sky.SpawFirework(5.0f);
    ASSERT_EQ(sky.ships.size(), 1u);
    ASSERT_EQ(sky.fireworks.size(), 6u);
    CongratShip* ship = sky.ships.front();
    EXPECT_NEAR(ship->position.y, -70.0f, 1e-4f);
    EXPECT_NEAR(ship->angle, 0.0f, 1e-4f) << "straight up, as the picture points";
    // Measured from the ship at (5, -70), the sparks sit 9, 18 and 27 to either side and 3, 7 and
    // 11 below.
    const float xs[6] = {-22.0f, -13.0f, -4.0f, 14.0f, 23.0f, 32.0f};
    const float ys[6] = {-81.0f, -77.0f, -73.0f, -73.0f, -77.0f, -81.0f};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(sky.fireworks[i]->position.x, xs[i], 1e-4f) << i;
        EXPECT_NEAR(sky.fireworks[i]->position.y, ys[i], 1e-4f) << i;
    }
    for (int i = 0; i < 300; ++i)
        Step(sky);
    // The climb covers 170 units in 600 frames, from -70 to 100, so 300 frames give -70 + 85 = 15.
    EXPECT_NEAR(ship->position.y, 15.0f, 0.5f) << "half way to 100 after 300 frames";
    EXPECT_NEAR(ship->color.a, 1.0f, 1e-4f);
    for (int i = 0; i < 270; ++i)
        Step(sky);
    // After 570 frames half of the 60 fading frames have passed.
    EXPECT_NEAR(ship->color.a, 0.5f, 0.05f) << "fading over the last 60 frames";
    EXPECT_NEAR(sky.fireworks.front()->fade, 0.5f, 0.05f);
    // The trail reuses its faded sparks: one every 2 frames lives 50 to 67 frames.
    for (SpaceFirework const* firework : sky.fireworks) {
        EXPECT_GE(firework->trail.particles.size(), 25u);
        EXPECT_LE(firework->trail.particles.size(), 36u);
    }
    // This makes 602 steps since the launch, two more than the flight lasts.
    for (int i = 0; i < 32; ++i)
        Step(sky);
    EXPECT_TRUE(sky.ships.empty());
    EXPECT_TRUE(sky.fireworks.empty());
}

TEST_F(SkyFireworks, SlowMotionStretchesTheFlight)
{
    SpaceFireworks sky;
    sky.SetSceneInfo(170.0f, 140.0f, -30.0f);
    sky.SpawFirework(0.0f);
    WORLD_SPEED_RATIO = 0.025f;
    // 600 frames at 0.025 count as 15 frames of flight, a climb of 4.25 units, and the fade is
    // still far off.
    for (int i = 0; i < 600; ++i)
        Step(sky);
    ASSERT_EQ(sky.ships.size(), 1u);
    EXPECT_NEAR(sky.ships.front()->position.y, -70.0f + 170.0f * 0.025f, 0.2f);
    EXPECT_NEAR(sky.ships.front()->color.a, 1.0f, 1e-4f);
}

TEST_F(SkyFireworks, TheSceneLaunchesOverTheCameraOnWideMapsAndAMapChangeClearsTheSky)
{
    struct Case {
        float playableWidth;
        float expectedX;
    };
    scene->cameraCenter.Set(12.0f, 0.0f);
    // The 180 wide map launches over the camera at x = 12, the 150 wide one over its fixed point
    // at x = -7.
    for (Case c : {Case{180.0f, 12.0f}, Case{150.0f, -7.0f}}) {
        scene->shapes[SCENE_MAP_FLAT_SHIP].playableWidth = c.playableWidth;
        scene->shapes[SCENE_MAP_FLAT_SHIP].fixedPoint.Set(-7.0f, -30.0f);
        // Leaving for the grass map first makes the flat ship be entered again with the shape just
        // changed.
        scene->ChangeMap(SCENE_MAP_GRASS, false);
        scene->ChangeMap(SCENE_MAP_FLAT_SHIP, false);
        scene->SpawFirework(true);
        ASSERT_EQ(scene->spaceFireworks->ships.size(), 1u);
        EXPECT_NEAR(scene->spaceFireworks->ships.front()->position.x, c.expectedX, 1e-4f) << c.playableWidth;
        EXPECT_NE(scene->cheerFirework->winTimer, 0);
        const size_t stars = scene->spaceStars->items.size();
        scene->ChangeMap(SCENE_MAP_GRASS, false);
        EXPECT_TRUE(scene->spaceFireworks->ships.empty());
        EXPECT_TRUE(scene->spaceFireworks->fireworks.empty());
        EXPECT_EQ(scene->spaceStars->items.size(), stars) << "the stars stay through a map change";
    }
}

TEST_F(SkyFireworks, WithoutSpaceOnlyTheConfettiFallsAndTheFanfarePlaysASecondLater)
{
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    scene->SpawFirework(false);
    EXPECT_TRUE(scene->spaceFireworks->ships.empty());
    EXPECT_TRUE(scene->spaceFireworks->fireworks.empty());
    Tick();
    EXPECT_EQ(scene->cheerFirework->papers.size(), 100u);
    // The count starts at 1 for the tick above. If the sound never plays, the loop ends at 100 and
    // the check for 60 fails.
    int frame = 1;
    for (; frame < 100 && !WinPlayed(); ++frame)
        Tick();
    EXPECT_NEAR(frame, 60, 1);
}

TEST_F(SkyFireworks, TenByTenPapersStartAboveTheViewAndThinOutAfterTheCheer)
{
    CheerFirework cheer;
    context->camera->centre.Set(10.0f, 5.0f);
    context->camera->UpdateCamera();
    const b2Vec2 view = context->camera->viewSize;  // 80 x 60
    cheer.Start();
    Step(cheer);
    ASSERT_EQ(cheer.papers.size(), 100u);
    for (FallingPaper const& paper : cheer.papers) {
        // The view is 60 high around y = 5, so its top edge is at 35 and the papers start between
        // 33 and 96, up to a view height above it.
        EXPECT_GT(paper.position.y, 5.0f + 0.5f * view.y - 2.0f) << "above the view";
        EXPECT_LT(paper.position.y, 5.0f + 1.5f * view.y + 1.0f);
        EXPECT_NE(paper.velocity.x, 0.0f);
        EXPECT_LT(paper.velocity.y, 0.0f);
    }
    size_t least = 100;
    for (int i = 1; i < 300; ++i) {
        Step(cheer);
        least = std::min(least, cheer.papers.size());
        for (FallingPaper const& paper : cheer.papers) {
            // With the view 80 wide around x = 10, papers may stray to -40.5 and 60.5.
            ASSERT_GE(paper.position.x, 10.0f - 0.5f * view.x - 10.5f);
            ASSERT_LE(paper.position.x, 10.0f + 0.5f * view.x + 10.5f);
        }
    }
    EXPECT_EQ(least, 100u) << "every paper comes back in at the top during the cheer";
    // After it the rain thins out paper by paper until none is left, and none starts again.
    size_t last = cheer.papers.size();
    int frames = 0;
    for (; frames < 2000 && !cheer.papers.empty(); ++frames) {
        Step(cheer);
        ASSERT_LE(cheer.papers.size(), last);
        last = cheer.papers.size();
    }
    EXPECT_TRUE(cheer.papers.empty());
    EXPECT_GT(frames, 100) << "a few places keep falling a while";
    // Stepping on with no papers left must not load new ones; only another Start does that.
    for (int i = 0; i < 10; ++i)
        Step(cheer);
    EXPECT_TRUE(cheer.papers.empty());
    // A new cheer starts the rain anew.
    cheer.Start();
    Step(cheer);
    EXPECT_EQ(cheer.papers.size(), 100u);
}

}  // namespace
