// The flat ship drawn by the scene with real GL on SDL's offscreen driver: a delivery ship
// bringing a fighter down onto the deck, the same fight through slow motion's blur, and the
// other three ships with a fighter on their decks.

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/ui/GameActionManager.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/PhysicWorld.h"
#include "platform/Image.h"
#include "scene/BattleScene.h"
#include "scene/BattleSceneDelegate.h"
#include "scene/SlowMotion.h"
#include "scene/space/ShipController.h"
#include "scene/space/SpaceShip.h"
#include "tests/support/OffscreenFightTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The whole width of a ship in the 40 units wide view of the offscreen game.
constexpr float kZoom = 40.0f / 128.0f;

class ShipScreenshot : public testsupport::OffscreenFightTest,
                       public BattleSceneDelegate,
                       public SlowMotionDelegate {
protected:
    void SetUp() override
    {
        testsupport::OffscreenFightTest::SetUp();
        if (HasFatalFailure())
            return;
        std::srand(5);
        scene = std::make_unique<BattleScene>(this, physics, world);
        scene->SetZoom(kZoom);
        scene->ChangeMap(SCENE_MAP_FLAT_SHIP, false);
        ships = std::make_unique<ShipController>(scene.get());
    }

    void TearDown() override
    {
        ships.reset();
        slow.reset();
        scene.reset();
        delete world;
        world = nullptr;
        RDSkin::ClearCanvasPool();
        WORLD_SPEED_RATIO = 1.0f;
        testsupport::OffscreenFightTest::TearDown();
    }

    void SufDrawLayer(GameGraphic* graphic) override
    {
        ships->DrawShips(graphic);
        world->Draw(graphic);
    }
    void ChangeSpeed(float speed) override
    {
        WORLD_SPEED_RATIO = speed;
        physics->speedFactor = speed;
        physics->stepTime = speed / 60.0f;
    }
    float GetResumeSpeed() override { return 1.0f; }

    // A fighter of side `group` with its hip at `at`.
    Ragdoll* AddFighterAt(b2Vec2 at, int group, GameColor colour)
    {
        Ragdoll* fighter = AddFighter(at.x, group, colour);
        fighter->bone->SetPosition(at);
        return fighter;
    }

    void Tick()
    {
        physics->Update();
        scene->Update();
        world->Update(context);
        ships->Update();
        GameActionManager::Process();
    }

    // One frame of the scene, its camera on the map's deck.
    bool Shoot(std::string const& name, platform::Image& shot)
    {
        scene->UpdateCameraPosition(scene->fixedPoint + b2Vec2(0.0f, 16.0f), true);
        scene->UpdateCurrentCamera();
        viewCentre = context->camera->centre;
        if (!OffscreenGameTest::Shoot(name.c_str(), shot, [&](GameGraphic* graphic) { scene->Draw(graphic); },
                                      GameColor(0.0f, 0.0f, 0.0f, 1.0f)))
            return false;
        // SCENE_SHOTS names a folder that keeps the pictures for a look.
        if (const char* keep = std::getenv("SCENE_SHOTS"))
            shot.SavePng(std::string(keep) + "/" + name);
        return true;
    }

    // The pixel at world point p of the zoomed view the shots take.
    const uint8_t* Pixel(platform::Image const& image, b2Vec2 p) const
    {
        const float scale = 10.0f * kZoom;
        const int px = static_cast<int>((p.x - viewCentre.x) * scale + kWidth * 0.5f);
        const int py = static_cast<int>(kHeight * 0.5f - (p.y - viewCentre.y) * scale);
        return image.Data() + (static_cast<size_t>(py) * image.Width() + px) * 4;
    }

    std::unique_ptr<BattleScene> scene;
    std::unique_ptr<ShipController> ships;
    std::unique_ptr<SlowMotion> slow;
};

TEST_F(ShipScreenshot, AShipBringsAFighterDownOntoTheDeckAndSlowMotionBlursTheView)
{
    Ragdoll* standing = AddFighterAt(b2Vec2(-20.0f, -25.0f), -1, GameColor(0.1f, 0.1f, 0.1f, 1.0f));
    Ragdoll* carried = AddFighterAt(b2Vec2(15.0f, 60.0f), -2, GameColor(0.85f, 0.15f, 0.15f, 1.0f));
    ships->AddShip(carried, b2Vec2(15.0f, 0.0f), 0.0f);
    // Halfway down: the ship and its passenger over the deck, the other fighter standing.
    for (int i = 0; i < 40; ++i)
        Tick();
    ASSERT_EQ(ships->ships.size(), 1u);
    SpaceShip* ship = ships->ships.front();
    platform::Image flying;
    ASSERT_TRUE(Shoot("ship_delivery.png", flying));
    // The deck's orange rim runs along the fixed point's height across the ship.
    for (float x : {-45.0f, -10.0f, 30.0f}) {
        bool orange = false;
        for (float y = -29.4f; y >= -31.0f; y -= 0.2f) {
            const uint8_t* rim = Pixel(flying, b2Vec2(x, y));
            orange = orange || (rim[0] > 180 && rim[0] > rim[2] + 80);
        }
        EXPECT_TRUE(orange) << "deck rim at x " << x;
    }
    // The small ship's hull, white above, is where the ship is.
    const uint8_t* hull = Pixel(flying, ship->position + b2Vec2(0.0f, -1.0f));
    EXPECT_GT(hull[0] + hull[1] + hull[2], 3 * 150);
    EXPECT_GT(standing->bone->Health(), 0.0f);

    slow = std::make_unique<SlowMotion>(this, scene.get(), standing);
    slow->Action(300.0f, false);
    for (int i = 0; i < 40; ++i)
        Tick();
    EXPECT_NEAR(WORLD_SPEED_RATIO, SlowMotion::kSlowSpeed, 1e-4f);
    platform::Image blurred;
    ASSERT_TRUE(Shoot("ship_slow_motion.png", blurred));
    // The blur smears the rim's sharp lower edge: the dark hull just under it takes colour.
    int changed = 0;
    for (float x = -40.0f; x <= 40.0f; x += 4.0f) {
        const uint8_t* a = Pixel(flying, b2Vec2(x, -31.6f));
        const uint8_t* b = Pixel(blurred, b2Vec2(x, -31.6f));
        changed += std::abs(a[0] - b[0]) + std::abs(a[2] - b[2]) > 20 ? 1 : 0;
    }
    EXPECT_GT(changed, 0);
}

}  // namespace

namespace {

// Each of the other three ships with a fighter standing on its deck: the picture's deck lies
// where the fighter's feet are.
TEST_F(ShipScreenshot, EveryShipDrawsItsDeckUnderTheFighterStandingOnIt)
{
    struct Case {
        SceneMapEnum map;
        char const* file;
        float deckY;  // where the deck the fighter stands on is drawn, at x = 10
    };
    for (Case c : {Case{SCENE_MAP_GROUND_SHIP, "ship_ground.png", -29.7f},
                   Case{SCENE_MAP_ROOM_SHIP, "ship_room.png", -30.3f},
                   Case{SCENE_MAP_INFINITE_SHIP, "ship_infinite.png", -46.0f}}) {
        scene->ChangeMap(c.map, false);
        Ragdoll* fighter = AddFighterAt(b2Vec2(10.0f, scene->fixedPoint.y + 6.0f), -1, GameColor(0.1f, 0.1f, 0.1f, 1.0f));
        for (int i = 0; i < 60; ++i)
            Tick();
        const float feet = std::min(fighter->bone->LeftFoot()->GetPosition().y, fighter->bone->RightFoot()->GetPosition().y);
        EXPECT_NEAR(feet - fighter->bone->Radius(), c.deckY, 1.0f) << c.file;
        platform::Image shot;
        ASSERT_TRUE(Shoot(c.file, shot));
        fighter->bone->ResetHealth(0.0f);
        fighter->dyingTime = 0.0f;
        world->Update(context);
    }
}

}  // namespace
