// The main screen on the battle scene: the saved map is built through the scene, the player
// is placed on it and followed by the scene camera, and a map change during the fight
// rebuilds the ground without leaving bodies behind.

#include "screen_scene.h"

#include "fighters/RagdollWorld.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"
#include "tests/support/SceneTicks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class MainScreenScene : public screentest::ScreenScene {
protected:
    void Start(int selectedMap)
    {
        WriteSave([selectedMap](Setting& s) { s.selectedMap = selectedMap; });
        ScreenScene::Start();
    }
    // Maps build static bodies; fighters and items are dynamic.
    static int StaticBodies(b2World* world)
    {
        int n = 0;
        for (b2Body* b = world->GetBodyList(); b != nullptr; b = b->GetNext())
            n += b->GetType() == b2_staticBody ? 1 : 0;
        return n;
    }
};

TEST_F(MainScreenScene, TheSavedMapIsBuiltAndThePlayerStandsAtItsFixedPoint)
{
    Start(SCENE_MAP_GRASS);
    BattleScene* scene = screen->GetScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->sceneMap, nullptr);
    EXPECT_EQ(scene->sceneMap->mapId, SCENE_MAP_GRASS);
    const b2Vec2 hip = screen->GetPlayer()->bone->Hip()->GetPosition();
    EXPECT_NEAR(hip.x, scene->fixedPoint.x, 1e-3f);
    EXPECT_NEAR(hip.y, scene->fixedPoint.y + 12.0f, 1e-3f);
    EXPECT_EQ(screen->GetArenaPaths().size(), scene->sceneMap->GetAIPaths().size());
    // Snapped: the player's body is within the dead zone of the view's centre.
    const b2Vec2 off = screen->GetPlayer()->GetPosition() - context->camera->centre;
    EXPECT_LE(std::fabs(off.x), scene->deadZone.x + 1.0f);
}

TEST_F(MainScreenScene, AnUnknownSavedMapFightsOnTheFirstCampaignMap)
{
    Start(42);
    EXPECT_EQ(screen->GetScene()->sceneMap->mapId, SCENE_MAP_GRASS);
    EXPECT_EQ(context->setting->selectedMap, SCENE_MAP_GRASS);
}

TEST_F(MainScreenScene, TheSceneCameraFollowsThePlayer)
{
    Start(SCENE_MAP_GRASS);
    screen->GetPlayer()->bone->SetPosition(b2Vec2(40.0f, 4.5f));
    for (int i = 0; i < 240; ++i)
        Frame();
    // The bots may be pushing the player about: the camera catches up within two seconds.
    BattleScene* scene = screen->GetScene();
    const bool near = testsupport::RunTicksUntil(120, [this] { Frame(); }, [&] {
        return std::fabs(scene->cameraCenter.x - screen->GetPlayer()->GetPosition().x) <= scene->deadZone.x + 0.5f;
    });
    EXPECT_TRUE(near) << scene->cameraCenter.x << " for " << screen->GetPlayer()->GetPosition().x;
    EXPECT_FLOAT_EQ(context->camera->centre.x, screen->GetScene()->cameraCenter.x);
}

TEST_F(MainScreenScene, AMapChangeInTheFightRebuildsTheGroundOnce)
{
    Start(SCENE_MAP_GRASS);
    for (int i = 0; i < 30; ++i)
        Frame();
    b2World* physics = screen->GetPlayer()->bone->World();
    const int before = StaticBodies(physics);
    screen->GetScene()->ChangeMap(SCENE_MAP_GATE, true);
    for (int i = 0; i < 100; ++i)
        Frame();
    BattleScene* scene = screen->GetScene();
    EXPECT_EQ(scene->sceneMap->mapId, SCENE_MAP_GATE);
    EXPECT_EQ(scene->mapFadeAction, 0);
    ASSERT_NE(screen->GetPlayer(), nullptr);
    EXPECT_GT(screen->GetPlayer()->GetPosition().y, scene->fixedPoint.y) << "standing on the new ground";
    EXPECT_EQ(StaticBodies(physics), before) << "the old ground's bodies are gone";
}

}  // namespace
