// Gun, bullet and magic replicas drawn with real GL on SDL's offscreen driver, as a joiner
// shows them.

#include "tests/support/OffscreenGameTest.h"

#include "app/ui/GameActionManager.h"
#include "net/objects/NetItem.h"
#include "net/objects/NetItemManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class GunMagicReplicaScreenshot : public testsupport::OffscreenGameTest {
protected:
    NetItem* Shown(RDItemTypeEnum type, std::vector<std::string> const& records)
    {
        shown.emplace_back(registry.CreateNetItem(type));
        for (std::string fields : records) {
            std::string text = "1,2," + std::to_string(type) + "*" + fields;
            NetData record;
            EXPECT_TRUE(record.UnpackData(text.data()));
            shown.back()->ApplyNetData(record);
        }
        return shown.back().get();
    }
    // The pixel's distance from the sky colour, summed over red, green and blue.
    int FromSky(platform::Image const& shot, b2Vec2 p) const
    {
        uint8_t const* rgba = Pixel(shot, p);
        int const sky[3] = {115, 128, 153};
        int d = 0;
        for (int i = 0; i < 3; ++i)
            d += std::abs(rgba[i] - sky[i]);
        return d;
    }
    // The replicas' pictures go before the engine that holds them.
    void TearDown() override
    {
        shown.clear();
        OffscreenGameTest::TearDown();
    }
    NetItemManager registry;
    std::vector<std::unique_ptr<NetItem>> shown;
};

TEST_F(GunMagicReplicaScreenshot, ALaserBeamAGunShotAndTheAurasShowWhereTheRecordsSay)
{
    // A laser cast from the hand at (-18, 8) along +x: its body jumped to the beam's middle.
    Shown(ITEM_LAZER, {"-18,8,1,0,0", "232,8,1,1,1"});
    // A raised pistol at (-12, -6) that has just fired, its ball in flight with the flash at the muzzle.
    Shown(ITEM_GUN, {"-12,-6,0,5.5,3,0,1,1,3", "-12,-6,0,5.5,3,0,1,1,2"});
    Shown(ITEM_GUN_BULLET, {"-3,-5.5,0,-7.5,-5.5,1,45"});
    // A sniper lying on the ground.
    Shown(ITEM_SNIPER, {"-12,-12,0,10,3,0,1,0,3"});
    // Idle glows: fireball, ice shot, lightning; a ki ball charged for its flight.
    Shown(ITEM_FIRE, {"5,-6,1,100,100,0,0"});
    Shown(ITEM_ICE, {"12,-6,0,1,100,100,0,0"});
    Shown(ITEM_LIGHTNING, {"16,2,1,70,70,0,0,0"});
    Shown(ITEM_KI_BALL, {"6,3,1,70,70,0,0", "6,3,1,70,68,1,0"});
    // A few joiner frames for the glows to grow and the charge to run.
    for (int frame = 0; frame < 40; ++frame) {
        GameActionManager::Process();
        for (auto& replica : shown)
            replica->Update();
        context->graphic->BeginFrame();
        if (frame >= 35)
            continue;
        for (auto& replica : shown) {
            // The gun's flash and trail are what the shot should show: left alone until then.
            if (replica->itemType != ITEM_GUN && replica->itemType != ITEM_GUN_BULLET)
                replica->Draw(context->graphic);
        }
    }
    platform::Image shot;
    GameColor const sky(0.45f, 0.5f, 0.6f, 1.0f);
    ASSERT_TRUE(Shoot("gun_magic_replicas.png", shot, [&](GameGraphic* graphic) {
        for (auto& replica : shown)
            replica->Draw(graphic);
    }, sky));
    if (char const* keep = std::getenv("GAME_KEEP_SHOT")) {
        std::ifstream in(dir.Path() + "gun_magic_replicas.png", std::ios::binary);
        std::ofstream out(keep, std::ios::binary);
        out << in.rdbuf();
    }
    EXPECT_LT(FromSky(shot, b2Vec2(0.0f, -14.0f)), 10) << "nothing drawn far from the items";
    EXPECT_GT(FromSky(shot, b2Vec2(0.0f, 8.0f)), 40) << "the beam crosses the whole view";
    EXPECT_GT(FromSky(shot, b2Vec2(15.0f, 8.0f)), 40);
    auto dark = [](uint8_t const* rgba) { return rgba[0] < 60 && rgba[1] < 60 && rgba[2] < 60; };
    auto bright = [](uint8_t const* rgba) { return rgba[0] > 200 && rgba[1] > 200 && rgba[2] > 180; };
    EXPECT_GT(CountPixels(shot, b2Vec2(-14.5f, -7.0f), b2Vec2(-9.5f, -5.0f), dark), 200)
        << "the gun is a black silhouette";
    EXPECT_GT(CountPixels(shot, b2Vec2(-10.0f, -6.5f), b2Vec2(-6.0f, -4.5f), bright), 50)
        << "the muzzle flash brightens the sky at the muzzle";
    EXPECT_EQ(CountPixels(shot, b2Vec2(-14.5f, 2.0f), b2Vec2(-9.5f, 4.0f), dark), 0);
    uint8_t const* fire = Pixel(shot, b2Vec2(5.0f, -6.0f));
    EXPECT_GT(fire[0], fire[2] + 30) << "the fireball glows orange";
}

}  // namespace
