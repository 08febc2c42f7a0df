// Readying the modes' AI bots for the battle they are placed in.

#include "modes/shared/BotPlacement.h"

#include "fighters/control/DummyControl.h"
#include "fighters/physics/PhysicWorld.h"
#include "fighters/control/RDControlAI.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/RagdollWorld.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"

#include <gtest/gtest.h>

namespace {

// Checks how a bot is fitted to its battle: PlaceInScene turns telegraphing off, has the speed
// worked out again, and takes bounds, paths and ground from the scene, or opens the bounds wide
// when there is none. AIControlOf is the step before it, picking out the fighters whose control
// can be readied at all.
TEST(BotPlacement, ABotInAMapSeeksWithinTheWallsWithoutAimingArrows)
{
    PhysicWorld physics;
    RagdollWorld world;
    BattleScene scene(nullptr, &physics, &world);
    scene.ChangeMap(SCENE_MAP_GRASS, false);
    ASSERT_NE(scene.sceneMap, nullptr);
    ASSERT_GT(scene.playableWidth, 0.0f);

    RDControlAI ai(nullptr);
    // Run while telegraphing is still on, so that the pause after a strike is above zero and its
    // later drop to 0 proves a recalculation.
    ai.UpdateAISpeed(40);
    ASSERT_GT(ai.attackDelayBase, 0.0f) << "a telegraphing bot pauses after its strikes";
    bots::PlaceInScene(&ai, &scene);

    EXPECT_FALSE(ai.telegraph);
    // The speed is worked out again with telegraphing off: the pause moves before the strike.
    EXPECT_EQ(ai.attackDelayBase, 0.0f);
    EXPECT_GT(ai.attackWaitBase, 0.0f);
    EXPECT_EQ(ai.level, 40);
    // The bounds reach 2 past the playable width on each side: a width of 100 would give -52 to
    // 52.
    const float half = (scene.playableWidth + 4.0f) / 2.0f;
    EXPECT_FLOAT_EQ(ai.areaMin.x, -half);
    EXPECT_FLOAT_EQ(ai.areaMax.x, half);
    EXPECT_EQ(ai.areaMin.y, -1e9f);
    EXPECT_EQ(ai.areaMax.y, 1e9f);
    EXPECT_FALSE(ai.paths.empty());
    EXPECT_EQ(ai.paths.size(), AIPath::CopyValid(scene.sceneMap->GetAIPaths()).size());
    EXPECT_FALSE(ai.groundArea.empty());
}

TEST(BotPlacement, WithoutASceneTheBotSeeksEverywhere)
{
    RDControlAI ai(nullptr);
    // Narrow bounds set beforehand show that the call widens them, not that they were wide
    // already.
    ai.areaMin.Set(-3.0f, -3.0f);
    ai.areaMax.Set(3.0f, 3.0f);
    bots::PlaceInScene(&ai, nullptr);
    EXPECT_FALSE(ai.telegraph);
    EXPECT_EQ(ai.areaMin.x, -1e9f);
    EXPECT_EQ(ai.areaMax.x, 1e9f);
    EXPECT_TRUE(ai.paths.empty());
}

TEST(BotPlacement, OnlyAnAIControlMakesABotToReady)
{
    Ragdoll fighter;
    EXPECT_EQ(bots::AIControlOf(nullptr), nullptr);
    EXPECT_EQ(bots::AIControlOf(&fighter), nullptr) << "no control";
    fighter.SetControl(std::make_unique<DummyControl>());
    EXPECT_EQ(bots::AIControlOf(&fighter), nullptr) << "the dummy is no bot to teach";
    auto made = std::make_unique<RDControlAI>(nullptr);
    // The plain pointer is taken before the move, as made is null afterwards.
    auto* ai = made.get();
    fighter.SetControl(std::move(made));
    EXPECT_EQ(bots::AIControlOf(&fighter), ai);
}

}  // namespace
