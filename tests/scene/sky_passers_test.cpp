// The passers-by of the sky: satellites and rockets, astronauts and meteors enter at an edge
// of the band, cross it and go; the astronauts' canvases are pooled.

#include "scene_fixture.h"

#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameSprite.h"
#include "platform/Director.h"
#include "platform/DrawRecord.h"
#include "platform/Renderer.h"
#include "scene/decorations/SpaceAstronauts.h"
#include "scene/decorations/SpaceMeteors.h"
#include "scene/decorations/SpaceSatellites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using scene_test::SceneTest;

// Launches satellites, rockets, astronauts and meteors into a fixed band and follows them until
// they are removed. The spawners all offer a band, a countdown, a list of items and an Update that
// takes the flight, which is what lets the templates SetBand and Step serve each of them. Tests
// that launch by hand set the countdown to 1e9 before stepping, so that no passer-by of the
// spawner's own joins in. The speed ratio and the pool of canvases are shared beyond one spawner,
// so tests put them into a known state.
constexpr float kWidth = 170.0f;
constexpr float kHeight = 100.0f;
constexpr float kBase = -30.0f;

class SkyPassers : public SceneTest {
protected:
    // Slow motion set by one test would otherwise carry over into the next, as the ratio is a
    // global.
    ~SkyPassers() override { WORLD_SPEED_RATIO = 1.0f; }

    template <class Spawner>
    void SetBand(Spawner& spawner)
    {
        spawner.band.width = kWidth;
        spawner.band.height = kHeight;
        spawner.band.base = kBase;
    }
    template <class Spawner>
    void Step(Spawner& spawner, float flight = 0.0f)
    {
        spawner.Update(flight);
        GameActionManager::Process();
    }
    // The two heights a passer-by may enter at, with no flight.
    static bool AtAnEntryHeight(float y, float lift)
    {
        // With this band the heights are 25 and 0.5 * (-30 + 25) = -2.5, and a lift of 30 makes
        // them 55 and 27.5.
        return std::fabs(y - (0.25f * kHeight + lift)) < 1e-3f ||
               std::fabs(y - (0.5f * (kBase + 0.25f * kHeight) + lift)) < 1e-3f;
    }
};

TEST_F(SkyPassers, SatellitesEnterAtAnEdgeHeadingInAndDieOnceOutOnTheFarSide)
{
    SpaceSatellites satellites;
    SetBand(satellites);
    EXPECT_GE(satellites.countdown, 500.0f);
    EXPECT_LE(satellites.countdown, 1500.0f);
    std::set<bool> sides;
    int rockets = 0;
    for (int round = 0; round < 40; ++round) {
        satellites.SpawShip(0.0f);
        SpaceSatellite* item = satellites.items.back();
        const bool leftward = item->velocity.x < 0.0f;
        sides.insert(leftward);
        auto* ship = dynamic_cast<SpaceSatellite1*>(item);
        // A rocket flies at twice a satellite's speed, 0.2 to 0.4 a frame across and up to 0.1
        // upwards.
        const float speed = ship != nullptr ? 1.0f : 2.0f;
        rockets += ship == nullptr ? 1 : 0;
        EXPECT_GE(std::fabs(item->velocity.x), 0.1f * speed);
        EXPECT_LE(std::fabs(item->velocity.x), 0.2f * speed);
        EXPECT_GE(item->velocity.y, 0.0f);
        EXPECT_LE(item->velocity.y, 0.05f * speed);
        EXPECT_TRUE(AtAnEntryHeight(item->position.y, 0.0f)) << item->position.y;
        float extent = 0.0f;
        if (ship != nullptr) {
            extent = ship->sprite->size.x;
            // Just outside the edge it enters from, nose first, upright either way.
            EXPECT_FLOAT_EQ(std::fabs(item->position.x), 0.5f * kWidth + 0.5f * extent);
            // Heading left turns the sprite by about half a circle, which would put it upside
            // down; the vertical flip rights it again.
            EXPECT_EQ(ship->sprite->flip, leftward ? FLIP_VERTICAL : FLIP_NONE);
            EXPECT_NEAR(ship->sprite->angle, std::atan2(item->velocity.y, item->velocity.x), 1e-5f);
        } else {
            auto* rocket = static_cast<SpaceSatellite2*>(item);
            extent = rocket->rocket.ShipHeight();
            EXPECT_FLOAT_EQ(std::fabs(item->position.x), 0.5f * kWidth);
            // The rocket's picture points up, so a quarter turn comes off the heading: flying
            // level to the right gives -1.5708.
            EXPECT_NEAR(rocket->angle, std::atan2(item->velocity.y, item->velocity.x) - 1.5708f, 1e-5f);
        }
        EXPECT_EQ(item->position.x < 0.0f, !leftward);
        // It crosses the band and its own length (a rocket starts on the edge), then goes.
        satellites.countdown = 1e9f;
        // A satellite goes from half its length outside one edge to half its length outside the
        // other, so its whole length counts. A rocket starts with its centre on the edge and adds
        // only half.
        const float travel = ship != nullptr ? kWidth + extent : kWidth + 0.5f * extent;
        const float frames = travel / std::fabs(item->velocity.x);
        int lived = 0;
        // The limit ends the loop if an item never leaves; a bare 170 units at the slowest speed
        // of 0.1 take 1700 frames.
        while (!satellites.items.empty() && lived < 5000) {
            const float x = item->position.x;
            Step(satellites);
            ++lived;
            // The step may have removed the item, so it is read only while the list still holds
            // it.
            if (!satellites.items.empty()) {
                ASSERT_LE(std::fabs(item->position.x) - 0.5f * extent, 0.5f * kWidth + 0.5f) << x;
            }
        }
        EXPECT_NEAR(static_cast<float>(lived), frames, 2.0f);
    }
    EXPECT_EQ(sides.size(), 2u) << "both sides are taken";
    EXPECT_GT(rockets, 0);
    // Of 40 launches about 8 are expected to be rockets, and the bound of 20 leaves wide room for
    // chance.
    EXPECT_LT(rockets, 20) << "one in five is a rocket";
}

TEST_F(SkyPassers, EachSpawnerSpawnsWhenItsCountdownRunsOutAndSlowMotionSlowsIt)
{
    SpaceMeteors meteors;
    SetBand(meteors);
    EXPECT_GE(meteors.countdown, 1000.0f);
    EXPECT_LE(meteors.countdown, 2000.0f);
    // At full speed each step takes 1 off, so two steps leave 1 and the third one spawns.
    meteors.countdown = 3.0f;
    Step(meteors);
    Step(meteors);
    EXPECT_TRUE(meteors.items.empty());
    Step(meteors);
    ASSERT_EQ(meteors.items.size(), 1u);
    EXPECT_GE(meteors.countdown, 1000.0f) << "the next one waits again";
    // It has made its first move already.
    SpaceMeteor const* meteor = meteors.items.front();
    // Taking one frame's velocity off again gives the height at which it entered.
    EXPECT_TRUE(AtAnEntryHeight(meteor->position.y - meteor->velocity.y, 30.0f)) << "meteors come in 30 higher";
    // At the slow-motion speed everything takes forty times as long.
    WORLD_SPEED_RATIO = 0.025f;
    const float countdown = meteors.countdown;
    const float x = meteors.items.front()->position.x;
    Step(meteors);
    EXPECT_NEAR(meteors.countdown, countdown - 0.025f, 1e-4f);
    EXPECT_NEAR(meteors.items.front()->position.x - x, 0.025f * meteors.items.front()->velocity.x, 1e-5f);
}

TEST_F(SkyPassers, AMeteorSagsLeavesTheBandStopsSparkingAndGoesWhenItsSparksHaveFaded)
{
    SpaceMeteors meteors;
    SetBand(meteors);
    meteors.countdown = 1e9f;
    meteors.SpawMeteor(0.0f);
    SpaceMeteor* meteor = meteors.items.front();
    EXPECT_LE(meteor->velocity.y, 0.0f);
    int frames = 0;
    // The meteor is marked gone while still in the list, because its sparks have yet to fade.
    for (; frames < 1000 && !meteor->gone; ++frames)
        Step(meteors);
    ASSERT_TRUE(meteor->gone);
    EXPECT_LT(meteor->sag, -1.0f) << "its path bends down ever faster";
    const float sag = meteor->sag;
    const size_t sparks = meteor->trail.particles.size();
    EXPECT_LE(sparks, 36u) << "faded sparks are reused";
    int after = 0;
    // The list is tested before each round reads the meteor, so the pointer is not used once the
    // item has been removed.
    for (; after < 200 && !meteors.items.empty(); ++after) {
        EXPECT_EQ(meteor->sag, sag);
        EXPECT_EQ(meteor->trail.particles.size(), sparks) << "no spark once gone";
        Step(meteors);
    }
    EXPECT_TRUE(meteors.items.empty());
    // The bounds fit sparks that live 50 to 67 frames, with two frames to spare at either end.
    EXPECT_GE(after, 48);
    EXPECT_LE(after, 69);
}

TEST_F(SkyPassers, AstronautsCrossTheBandAndShareTheirCanvasesThroughThePool)
{
    // The pool is static and may hold canvases from earlier use, which would upset the counts
    // below.
    SpaceAstronaut::ClearCanvasPool();
    {
        // The inner block ends the spawner's life before the last check, which expects its end to
        // empty the pool.
        SpaceAstronauts astronauts;
        SetBand(astronauts);
        EXPECT_GE(astronauts.countdown, 3000.0f);
        EXPECT_LE(astronauts.countdown, 5000.0f);
        astronauts.countdown = 1e9f;
        std::set<GameCustomImage*> canvases;
        // The first wave needs three canvases and the smaller ones after it must draw on those:
        // with one astronaut out the pool holds 2, with two out it holds 1.
        for (int wave : {3, 1, 2}) {
            for (int i = 0; i < wave; ++i)
                astronauts.SpawAstronaut(0.0f);
            for (SpaceAstronaut const* astronaut : astronauts.items)
                canvases.insert(astronaut->canvas);
            EXPECT_EQ(canvases.size(), 3u) << "no more canvases than astronauts at once";
            EXPECT_EQ(SpaceAstronaut::CanvasPoolSize(), 3u - astronauts.items.size());
            // Each one drifts across and goes; its canvas goes back to the pool.
            int frames = 0;
            for (; frames < 3000 && !astronauts.items.empty(); ++frames) {
                for (SpaceAstronaut* astronaut : astronauts.items) {
                    const b2Vec2 p = astronaut->GetPosition();
                    ASSERT_LE(std::fabs(p.x) - 0.5f * astronaut->canvasSprite->size.x, 0.5f * kWidth + 0.2f);
                }
                Step(astronauts);
            }
            EXPECT_TRUE(astronauts.items.empty());
            EXPECT_GT(frames, 1000) << "slow swimmers";
            EXPECT_EQ(SpaceAstronaut::CanvasPoolSize(), 3u);
        }
        // One the flight has left half a band behind goes at once.
        astronauts.SpawAstronaut(0.0f);
        // The flight passed in is 51 above the astronaut, just over half of the band's height of
        // 100.
        Step(astronauts, astronauts.items.front()->GetPosition().y + 0.5f * kHeight + 1.0f);
        EXPECT_TRUE(astronauts.items.empty());
    }
    EXPECT_EQ(SpaceAstronaut::CanvasPoolSize(), 0u) << "the spare canvases go with the scene's spawner";
}

TEST_F(SkyPassers, AnAstronautRedrawsItsCanvasEveryFrameAndTurnsWithTheGameSpeed)
{
    SpaceAstronauts astronauts;
    SetBand(astronauts);
    astronauts.countdown = 1e9f;
    astronauts.SpawAstronaut(0.0f);
    SpaceAstronaut* astronaut = astronauts.items.front();
    // It stays in the band for the whole test.
    astronaut->velocity.SetZero();
    platform::Renderer& renderer = platform::Director::Get().GetRenderer();
    WORLD_SPEED_RATIO = 0.025f;
    for (int i = 0; i < 3; ++i) {
        // A new frame is begun before each step so that the records read below belong to that step
        // alone.
        renderer.BeginFrame();
        Step(astronauts);
        int redraws = 0;
        int parts = 0;
        bool inCanvas = false;
        for (platform::DrawRecord const& record : renderer.Records()) {
            // The target's width of 100 tells the astronaut's canvas from other targets, and
            // strips count as parts only between its begin and end.
            if (record.kind == platform::DrawRecord::Kind::TargetBegin && record.targetSize.width == 100.0f) {
                ++redraws;
                inCanvas = true;
            } else if (record.kind == platform::DrawRecord::Kind::TargetEnd) {
                inCanvas = false;
            } else if (record.kind == platform::DrawRecord::Kind::Strip && inCanvas) {
                ++parts;
            }
        }
        EXPECT_EQ(redraws, 1) << "every frame, even in slow motion";
        EXPECT_EQ(parts, 1 + static_cast<int>(astronaut->handSprites.size())) << "the body and its hands";
    }
    // The slow turn: 2000 frames at full speed, forty times longer now.
    const float turned = std::fabs(astronaut->canvasSprite->angle);
    EXPECT_GT(turned, 0.0f);
    // Three frames at 0.025 make 0.075 of the 2000 frames, so the turn is at most about 0.00002 by
    // now; the factor 1.001 allows for rounding.
    EXPECT_LE(turned, 0.5236f * 3.0f * 0.025f / 2000.0f * 1.001f);
    WORLD_SPEED_RATIO = 1.0f;
    // Just under 2000 frames of the turn remain at full speed, and angleless waiting is cut off at
    // 2100.
    for (int i = 0; i < 2100 && astronaut->turnAction != 0; ++i)
        Step(astronauts);
    EXPECT_EQ(astronaut->turnAction, 0);
    // The turn may go either way, so only its size is compared.
    EXPECT_NEAR(std::fabs(astronaut->canvasSprite->angle), 0.5236f, 1e-4f);
}

}  // namespace
