// Thrown weapons, bombs and consumables drawn by their joiner replicas with real GL on SDL's
// offscreen driver.

#include "tests/support/OffscreenGameTest.h"

#include "net/objects/NetItemManager.h"
#include "net/objects/bombs/NetBombItem.h"
#include "net/objects/thrown/NetThrownItem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class ItemReplicaScreenshot : public testsupport::OffscreenGameTest {
protected:
    std::unique_ptr<NetItem> Shown(RDItemTypeEnum type, std::string fields)
    {
        std::unique_ptr<NetItem> replica(registry.CreateNetItem(type));
        if (auto* rock = dynamic_cast<NetRockItem*>(replica.get()))
            rock->physics = physics;
        std::string text = "1,2," + std::to_string(type) + "*" + fields;
        NetData record;
        EXPECT_TRUE(record.UnpackData(text.data()));
        replica->ApplyNetData(record);
        return replica;
    }
    int Count(platform::Image const& shot, b2Vec2 lower, b2Vec2 upper, bool (*test)(uint8_t const*))
    {
        return CountPixels(shot, lower, upper, [test](uint8_t const* p) { return test(p); });
    }
    static bool Dark(uint8_t const* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; }
    static bool Sky(uint8_t const* p) { return p[0] == 128 && p[2] > 220; }
    // Redder than the sky (128, 179, 230) by a smoke puff or the ring over it.
    static bool Reddish(uint8_t const* p) { return p[0] > 150 && p[0] > p[1] + 20; }
    NetItemManager registry;
};

TEST_F(ItemReplicaScreenshot, FlyingBladesBurstsAndShardsAreDrawnWhereTheRecordsSay)
{
    std::vector<std::unique_ptr<NetItem>> shown;
    shown.push_back(Shown(ITEM_KUNAI, "-14,9,0.3,5,1,1,1,0"));
    shown.push_back(Shown(ITEM_SHURIKEN, "-5,9,2,3.5,1,1,0"));
    shown.push_back(Shown(ITEM_FOOD, "3,9,0,3.7,1,0,40,2"));
    shown.push_back(Shown(ITEM_POTION, "10,9,3.1,3,1,1,60"));
    shown.push_back(Shown(ITEM_BOMB, "-11,-6,0,3,0.6,1,1"));
    shown.push_back(Shown(ITEM_BOMB_BLASH, "6,-6,0,2.8,1,1,1"));
    shown.push_back(Shown(ITEM_ROCK, "15,-4,0,3.5,1,1,1"));
    for (int frame = 0; frame < 40; ++frame) {
        physics->Update();
        for (auto& replica : shown) {
            // The bursts are shown a few frames into their growth.
            int const shownAt = replica->itemType == ITEM_BOMB ? 6 : replica->itemType == ITEM_BOMB_BLASH ? 3 : 40;
            if (frame < shownAt)
                replica->Update();
        }
    }
    platform::Image shot;
    GameColor const sky(0.5f, 0.7f, 0.9f, 1.0f);
    ASSERT_TRUE(Shoot("item_replicas.png", shot, [&](GameGraphic* graphic) {
        for (auto& replica : shown)
            replica->Draw(graphic);
    }, sky));
    // The knife is a black silhouette in flight; the smoke and the red ring show round their
    // bombs; the sky stays clear between the rows.
    EXPECT_GT(Count(shot, b2Vec2(-15.0f, 8.7f), b2Vec2(-13.0f, 9.3f), Dark), 4);
    EXPECT_GT(Count(shot, b2Vec2(-16.0f, -10.0f), b2Vec2(-6.0f, -2.0f), Reddish), 50);
    EXPECT_GT(Count(shot, b2Vec2(-2.0f, -6.5f), b2Vec2(14.0f, -5.5f), Reddish), 5);
    EXPECT_GT(Count(shot, b2Vec2(-19.0f, 2.0f), b2Vec2(-1.0f, 4.0f), Sky), 1000);
    if (char const* keep = std::getenv("GAME_KEEP_SHOT")) {
        std::ifstream in(dir.Path() + "item_replicas.png", std::ios::binary);
        std::ofstream out(keep, std::ios::binary);
        out << in.rdbuf();
    }
}

}  // namespace
