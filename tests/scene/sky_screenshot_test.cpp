// The flat ship in flight drawn by the scene with real GL on SDL's offscreen driver, its sky
// full: stars and planets, a satellite, an astronaut and a meteor passing, and a win being
// celebrated with the congratulation ship, its fireworks and the confetti.

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDSkin.h"
#include "fighters/physics/PhysicWorld.h"
#include "platform/Image.h"
#include "scene/BattleScene.h"
#include "scene/BattleSceneDelegate.h"
#include "scene/decorations/CheerFirework.h"
#include "scene/decorations/SpaceAstronauts.h"
#include "scene/decorations/SpaceFireworks.h"
#include "scene/decorations/SpaceMeteors.h"
#include "scene/decorations/SpaceSatellites.h"
#include "scene/decorations/SpaceStars.h"
#include "tests/support/OffscreenFightTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The whole width of the ship in the 40 units wide view of the offscreen game.
constexpr float kZoom = 40.0f / 128.0f;

class SkyScreenshot : public testsupport::OffscreenFightTest, public BattleSceneDelegate {
protected:
    void SetUp() override
    {
        testsupport::OffscreenFightTest::SetUp();
        if (HasFatalFailure())
            return;
        std::srand(11);
        scene = std::make_unique<BattleScene>(this, physics, world);
        scene->SetZoom(kZoom);
        scene->ChangeMap(SCENE_MAP_FLAT_SHIP, false);
        scene->UpdateCameraPosition(scene->fixedPoint + b2Vec2(0.0f, 16.0f), true);
        scene->UpdateCurrentCamera();
    }

    void TearDown() override
    {
        scene.reset();
        delete world;
        world = nullptr;
        RDSkin::ClearCanvasPool();
        testsupport::OffscreenFightTest::TearDown();
    }

    void Tick()
    {
        physics->Update();
        scene->Update();
        scene->UpdateCurrentCamera();
        GameActionManager::Process();
    }

    bool Shoot(std::string const& name, platform::Image& shot)
    {
        viewCentre = context->camera->centre;
        if (!OffscreenGameTest::Shoot(name.c_str(), shot, [&](GameGraphic* graphic) { scene->Draw(graphic); },
                                      GameColor(0.0f, 0.0f, 0.0f, 1.0f)))
            return false;
        // SCENE_SHOTS names a folder that keeps the pictures for a look.
        if (const char* keep = std::getenv("SCENE_SHOTS"))
            shot.SavePng(std::string(keep) + "/" + name);
        return true;
    }

    // The brightness of the shot where the sky shows the point p of the flight.
    int SkyBrightness(platform::Image const& image, b2Vec2 p) const
    {
        const float scale = 10.0f * kZoom;
        const b2Vec2 sky(0.9f * viewCentre.x, viewCentre.y + scene->flightDistance);
        const int px = static_cast<int>((p.x - sky.x) * scale + kWidth * 0.5f);
        const int py = static_cast<int>(kHeight * 0.5f - (p.y - sky.y) * scale);
        if (px < 0 || py < 0 || px >= kWidth || py >= kHeight)
            return -1;
        const uint8_t* c = image.Data() + (static_cast<size_t>(py) * image.Width() + px) * 4;
        return c[0] + c[1] + c[2];
    }

    std::unique_ptr<BattleScene> scene;
};

TEST_F(SkyScreenshot, TheFlyingShipPassesThroughAFullSky)
{
    scene->spaceSatellites->countdown = 1e9f;
    scene->spaceAstronauts->countdown = 1e9f;
    scene->spaceMeteors->countdown = 1e9f;
    for (int i = 0; i < 60; ++i)
        Tick();
    const float flight = scene->flightDistance;
    // One of each passer-by, already some way into the view.
    scene->spaceSatellites->SpawShip(flight);
    SpaceSatellite* satellite = scene->spaceSatellites->items.back();
    satellite->position.Set(-44.0f, 22.0f + flight);
    scene->spaceAstronauts->SpawAstronaut(flight);
    SpaceAstronaut* astronaut = scene->spaceAstronauts->items.back();
    astronaut->canvasSprite->position.Set(36.0f, 12.0f + flight);
    scene->spaceMeteors->SpawMeteor(flight);
    SpaceMeteor* meteor = scene->spaceMeteors->items.back();
    meteor->position.Set(-52.0f, 18.0f + flight);
    meteor->velocity.Set(0.5f, -0.03f);
    scene->SpawFirework(true);
    for (int i = 0; i < 200; ++i)
        Tick();
    ASSERT_EQ(scene->spaceFireworks->ships.size(), 1u);
    ASSERT_EQ(scene->spaceSatellites->items.size(), 1u);
    ASSERT_EQ(scene->spaceAstronauts->items.size(), 1u);
    ASSERT_EQ(scene->spaceMeteors->items.size(), 1u);
    EXPECT_FALSE(scene->cheerFirework->papers.empty());
    const b2Vec2 ship = scene->spaceFireworks->ships.front()->position;
    const b2Vec2 swimmer = astronaut->GetPosition();
    platform::Image full;
    ASSERT_TRUE(Shoot("sky_flight.png", full));

    // The same frame with the celebration and the passers-by gone.
    scene->spaceFireworks->SetSceneInfo(220.0f, 140.0f, -30.0f);
    scene->cheerFirework->papers.clear();
    for (SpaceSatellite* item : scene->spaceSatellites->items)
        delete item;
    scene->spaceSatellites->items.clear();
    for (SpaceAstronaut* item : scene->spaceAstronauts->items)
        delete item;
    scene->spaceAstronauts->items.clear();
    platform::Image empty;
    ASSERT_TRUE(Shoot("sky_flight_empty.png", empty));
    // The rocket's body and the astronaut's helmet show over the sky.
    EXPECT_GT(SkyBrightness(full, ship), SkyBrightness(empty, ship) + 60);
    EXPECT_GT(SkyBrightness(full, swimmer + b2Vec2(0.0f, 1.5f)), SkyBrightness(empty, swimmer + b2Vec2(0.0f, 1.5f)) + 30);
}

}  // namespace
