// Every shipped scenery map drawn with real GL offscreen around its fixed point at the widest
// zoom: the layers together cover the whole view, with no hole down to the clear colour.

#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "platform/Image.h"
#include "scene/maps/SceneryMaps.h"
#include "tests/scene/map_shot.h"
#include "tests/support/OffscreenGameTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class SceneryScreenshot : public testsupport::OffscreenGameTest, public ::testing::WithParamInterface<int> {};

TEST_P(SceneryScreenshot, LayersCoverTheView)
{
    std::srand(5);
    ScenerySceneMap* map = ScenerySceneMap::Create(static_cast<SceneMapEnum>(GetParam()), physics);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->IsLoaded());
    // The fixture shows 40 x 30 units at zoom 1: this zoom shows the 133 x 100 units of a 4:3
    // screen at the widest zoom of the settings. The camera goes to the corners it can reach.
    GameCamera* camera = context->camera;
    camera->zoom = 0.3f;
    camera->UpdateCamera();
    const b2Vec2 view = camera->viewSize;
    const float x = std::max(0.0f, (map->mapSize.x - view.x) / 2.0f);
    const float y = std::max(0.0f, (map->mapSize.y - view.y) / 2.0f);
    for (const b2Vec2 centre : {b2Vec2(map->fixedPoint.x, map->fixedPoint.y + 20.0f), b2Vec2(-x, -y), b2Vec2(x, y)}) {
        camera->centre.Set(std::min(x, std::max(-x, centre.x)), std::min(y, std::max(-y, centre.y)));
        camera->UpdateCamera();
        for (int i = 0; i < 60; ++i) {
            physics->Update();
            map->Update(0.0f);
        }
        const std::string file = "scenery_" + std::to_string(GetParam()) + ".png";
        ASSERT_TRUE(ShootMap(map, context->graphic, kWidth, kHeight, file.c_str()));
        platform::Image shot;
        ASSERT_TRUE(shot.DecodeFile(dir.Path() + file));
        int black = 0;
        for (int py = 0; py < shot.Height(); py += 4)
            for (int px = 0; px < shot.Width(); px += 4) {
                const uint8_t* p = shot.Data() + (static_cast<size_t>(py) * shot.Width() + px) * 4;
                black += (p[0] == 0 && p[1] == 0 && p[2] == 0) ? 1 : 0;
            }
        EXPECT_EQ(black, 0) << "map " << GetParam() << " at " << camera->centre.x << ", " << camera->centre.y;
        if (const char* keep = std::getenv("TAMBERK_KEEP_SHOTS")) {
            const std::string name = std::string(keep) + "/scenery_" + std::to_string(GetParam()) + "_" +
                                     std::to_string(static_cast<int>(camera->centre.x)) + ".png";
            std::system(("cp " + dir.Path() + file + " " + name).c_str());
        }
    }
    delete map;
}

INSTANTIATE_TEST_SUITE_P(Shipped, SceneryScreenshot, ::testing::Range(4, 12));

}  // namespace
