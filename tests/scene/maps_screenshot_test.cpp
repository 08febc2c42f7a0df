// The fixture map drawn with real GL offscreen: parallax layers behind the physics layer, rain
// and leaves in front, saved as a picture and read back.

#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "platform/Image.h"
#include "scene/maps/SceneryMaps.h"
#include "tests/scene/map_shot.h"
#include "tests/support/OffscreenGameTest.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class MapScreenshot : public testsupport::OffscreenGameTest {
protected:
    // The colour of pixel (x, y), top row first.
    static const uint8_t* At(const platform::Image& image, int x, int y)
    {
        return image.Data() + (static_cast<size_t>(y) * image.Width() + x) * 4;
    }
};

TEST_F(MapScreenshot, FixtureMapWithParallaxLayersAndRain)
{
    std::srand(5);
    auto* map = new ScenerySceneMap(SCENE_MAP_GRASS, b2Vec2(0.0f, -34.0f), "GameData/Data/RDFightingMapFixture.dat",
                                    physics);
    ASSERT_TRUE(map->IsLoaded());
    // Zoomed out to 80 x 60 units: from the sun down to the dirt.
    GameCamera* camera = context->camera;
    camera->centre.Set(0.0f, -8.0f);
    camera->zoom = 0.5f;
    camera->UpdateCamera();
    for (int i = 0; i < 90; ++i) {
        physics->Update();
        map->Update(0.0f);
    }
    ASSERT_TRUE(ShootMap(map, context->graphic, kWidth, kHeight, "fixture_map.png"));
    delete map;

    platform::Image shot;
    ASSERT_TRUE(shot.DecodeFile(dir.Path() + "fixture_map.png"));
    ASSERT_EQ(shot.Width(), kWidth);
    // Sky at the top (blue over red), dirt along the bottom.
    const uint8_t* sky = At(shot, 20, 20);
    EXPECT_GT(sky[2], sky[0] + 30);
    const uint8_t* dirt = At(shot, 150, kHeight - 4);
    EXPECT_GT(dirt[0], dirt[2] + 30);
    EXPECT_LT(dirt[0], 180);
    // Nothing is left black: every layer together covers the view.
    int black = 0;
    for (int y = 0; y < shot.Height(); y += 4)
        for (int x = 0; x < shot.Width(); x += 4) {
            const uint8_t* p = At(shot, x, y);
            black += (p[0] < 10 && p[1] < 10 && p[2] < 10) ? 1 : 0;
        }
    EXPECT_EQ(black, 0);
    if (const char* keep = std::getenv("TAMBERK_KEEP_SHOTS"))
        std::system((std::string("cp ") + dir.Path() + "fixture_map.png " + keep).c_str());
}

}  // namespace
