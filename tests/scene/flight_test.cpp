// The flight every map keeps, its sway and the floating of the fight layer on a space map.

#include "scene_fixture.h"

#include "scene/SceneMessage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using scene_test::SceneTest;

// Checks how the scene's flight distance and speed evolve frame by frame, and what that does to
// the map and the fight layer. Tests that need floating first change to a map marked as space,
// then arm a trigger that the next tick acts on; the sway then swings the speed until a duration
// runs out or StopFloating is called. The expected values are counted in ticks at a normal speed
// of 0.02 per frame.
class Flight : public SceneTest {
protected:
    void SpaceMap()
    {
        // Marked before the change, so that the map is already a space map when the scene switches
        // to it.
        scene->shapes[SCENE_MAP_FLAT_SHIP].space = true;
        scene->ChangeMap(SCENE_MAP_FLAT_SHIP, false);
    }
    // A trigger already passed: the sway starts with the next frame.
    void TriggerNow(float duration)
    {
        scene->floatingTrigger = scene->flightDistance + scene->fixedPoint.y - 1.0f;
        scene->floatingDuration = duration;
    }
    // The cast is unchecked and the pointer lasts only until the next ChangeMap, so fetch it anew
    // each time.
    scene_test::TestMap* Map() { return static_cast<scene_test::TestMap*>(scene->sceneMap); }
};

TEST_F(Flight, TheFlightClimbsAtItsSpeedOnEveryMap)
{
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    Ticks(50);
    EXPECT_NEAR(scene->flightDistance, 1.0f, 1e-4f);
    // 49 steps of 0.02 rather than 50.
    EXPECT_NEAR(Map()->lastOffset, 0.98f, 1e-4f) << "the map hears the flight before this frame's step";
}

TEST_F(Flight, TheSwayStartsAtTheTriggerAndTheLayerFloatsOnceTheSpeedTurns)
{
    SpaceMap();
    TriggerNow(-1.0f);
    Tick();
    EXPECT_NE(scene->swayAction, 0);
    EXPECT_EQ(scene->floatingTrigger, BattleScene::kNeverFloat);
    int frames = 1;
    // The count starts at 1 for the tick above, and the bound of 200 ends the loop if floating
    // never starts.
    for (; frames < 200 && !scene->isFloating; ++frames)
        Tick();
    EXPECT_NEAR(frames, 51, 2) << "the speed reaches 0 half way from 0.02 to -0.02";
    // The speed swings on between the two bounds for as long as nobody stops it.
    float low = 1.0f;
    float high = -1.0f;
    for (int i = 0; i < 400; ++i) {
        Tick();
        low = std::min(low, scene->flightSpeed);
        high = std::max(high, scene->flightSpeed);
    }
    EXPECT_NEAR(low, -0.02f, 1e-3f);
    EXPECT_NEAR(high, 0.02f, 1e-3f);
    EXPECT_TRUE(scene->isFloating);
}

TEST_F(Flight, ALimitedFloatEndsByItself)
{
    SpaceMap();
    TriggerNow(120.0f);
    // The 120 frames run from the trigger, not from the turn of the speed near frame 51: floating
    // still holds at 110 and is over by 125.
    Ticks(110);
    EXPECT_TRUE(scene->isFloating);
    Ticks(15);
    EXPECT_FALSE(scene->isFloating);
    EXPECT_EQ(scene->swayAction, 0);
    EXPECT_EQ(scene->floatingTimer, 0);
}

TEST_F(Flight, AfterStoppingTheSpeedClimbsPastNormalThenSnapsBack)
{
    SpaceMap();
    TriggerNow(-1.0f);
    Ticks(100);  // the sway is at -0.02 now
    ASSERT_NEAR(scene->flightSpeed, -0.02f, 1e-3f);
    scene->StopFloating();
    std::vector<float> speeds;
    for (int i = 0; i < 60; ++i) {
        Tick();
        speeds.push_back(scene->flightSpeed);
    }
    EXPECT_NEAR(speeds[0] - (-0.02f), 0.003f, 2e-3f);
    const float highest = *std::max_element(speeds.begin(), speeds.end());
    // At about 0.003 a frame, climbing from -0.02 to 0.1 takes some 40 frames, and the last step
    // may overshoot slightly before the snap to 0.02.
    EXPECT_GE(highest, 0.1f - 1e-4f);
    EXPECT_LT(highest, 0.104f);
    EXPECT_FLOAT_EQ(speeds.back(), 0.02f);
    EXPECT_FALSE(scene->isFloating);
}

TEST_F(Flight, ABurstOfSpeedEasesBackToNormal)
{
    SpaceMap();
    scene->SpeedUp(4.0f, 60.0f);
    EXPECT_FLOAT_EQ(scene->flightSpeed, 4.0f);
    // The first tick still shows the start value, so 31 ticks make 30 of 60 steps: (4 + 0.02) / 2
    // = 2.01.
    Ticks(31);
    EXPECT_NEAR(scene->flightSpeed, 2.01f, 0.1f);
    Ticks(40);
    EXPECT_NEAR(scene->flightSpeed, 0.02f, 1e-5f);
    EXPECT_NEAR(scene->normalFlightSpeed, 0.02f, 1e-5f);
}

TEST_F(Flight, StoppingOnASpaceMapCancelsATriggerAModeHasSet)
{
    SpaceMap();
    // Still 100 units ahead, so no sway is running and only the pending trigger can be cancelled.
    scene->floatingTrigger = scene->flightDistance + 100.0f;
    scene->StopFloating();
    EXPECT_EQ(scene->floatingTrigger, BattleScene::kNeverFloat);
}

TEST_F(Flight, OnAScenicMapStopAndSpeedUpFadeMessagesInstead)
{
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    const GameColor white(1.0f, 1.0f, 1.0f, 1.0f);
    auto* kept = new SceneMessageText("kept", 4.0f, white, b2Vec2(0, 0), 0.0f, 999.0f);
    auto* timed = new SceneMessageText("timed", 4.0f, white, b2Vec2(0, 0), 0.0f, 999.0f);
    kept->KeepShowing();
    scene->sceneMessages->items.emplace_back(kept);
    scene->sceneMessages->items.emplace_back(timed);
    scene->StopFloating();
    EXPECT_FALSE(kept->IsKeepShowing()) << "faded";
    EXPECT_EQ(timed->motion.riseInAction != 0, true) << "left as it was";
    scene->SpeedUp(4.0f, 60.0f);
    EXPECT_FLOAT_EQ(scene->flightSpeed, 0.02f) << "no burst of speed";
    Ticks(62);
    // StopFloating left the timed message alone, so its disappearance here comes from SpeedUp.
    EXPECT_TRUE(scene->sceneMessages->items.empty());
}

TEST_F(Flight, WhileFloatingTheFightLayerIsDrawnLoweredAndTheMapHearsTheOffset)
{
    SpaceMap();
    TriggerNow(-1.0f);
    Ticks(150);
    ASSERT_TRUE(scene->isFloating);
    // The tolerance covers the step of up to 0.02 made after the map was told.
    EXPECT_NEAR(Map()->lastOffset, scene->flightDistance + scene->floatingOffset, 0.05f);
    Tick();
    EXPECT_NEAR(delegate.fightLayerCentre.y, scene->cameraCenter.y - scene->floatingOffset, 1e-4f);
    EXPECT_FLOAT_EQ(context->camera->centre.y, scene->cameraCenter.y) << "restored after drawing";
}

}  // namespace
