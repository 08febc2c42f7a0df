// Melee replicas drawn with real GL on SDL's offscreen driver, as a joiner shows them.

#include "tests/support/OffscreenGameTest.h"

#include "net/objects/NetItemManager.h"
#include "net/objects/melee/NetFireSpear.h"
#include "net/objects/melee/NetMeleeItem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Builds four weapon replicas from hand-written records, draws them into one offscreen picture and
// checks a few pixels by world position. Shown makes a replica and applies its record, Shoot
// renders, and Dark turns a world point into a pixel and tests its colour.
class MeleeReplicaScreenshot : public testsupport::OffscreenGameTest {
protected:
    std::unique_ptr<NetItem> Shown(RDItemTypeEnum type, std::string fields)
    {
        std::unique_ptr<NetItem> replica(registry.CreateNetItem(type));
        std::string text = "1,2," + std::to_string(type) + "*" + fields;
        NetData record;
        // Unpacking takes a writable buffer, so text is a local string that lives until the record
        // is applied.
        EXPECT_TRUE(record.UnpackData(text.data()));
        replica->ApplyNetData(record);
        return replica;
    }
    bool Dark(platform::Image const& shot, b2Vec2 p) const
    {
        uint8_t const* rgba = Pixel(shot, p);
        EXPECT_NE(rgba, nullptr) << "outside the shot";
        // The sky is about 128, 179, 230 in bytes, so a limit of 60 per channel separates it
        // clearly from a black silhouette.
        return rgba != nullptr && rgba[0] < 60 && rgba[1] < 60 && rgba[2] < 60;
    }
    NetItemManager registry;
};

TEST_F(MeleeReplicaScreenshot, LyingAndSwungWeaponsAreDrawnWhereTheRecordsSay)
{
    std::unique_ptr<NetItem> shown[] = {
        Shown(ITEM_SWORD, "-14,0,1.571,9,1.5,0,1,0,0"),
        Shown(ITEM_HAMMER, "-5,0,0,6,6,0,1,1,0"),
        Shown(ITEM_LIGHTSABER, "4,0,0.785,11,1.2,0,1,0,0"),
        Shown(ITEM_FIRE_SPEAR, "12,-8,0,14,1.5,0,1,1,1,12,-5"),
    };
    for (auto& replica : shown)
        replica->Update();
    platform::Image shot;
    GameColor const sky(0.5f, 0.7f, 0.9f, 1.0f);
    ASSERT_TRUE(Shoot("melee_replicas.png", shot, [&](GameGraphic* graphic) {
        for (auto& replica : shown)
            replica->Draw(graphic);
    }, sky));
    // The sword stands upright as a black silhouette; nothing is drawn far from the weapons.
    EXPECT_TRUE(Dark(shot, b2Vec2(-14.0f, 3.0f)));
    // The sword is 9 long, 1.5 wide and upright at (-14, 0), so it reaches from y -4.5 to 4.5.
    // Height 3 lies inside, 10 above the tip, and x -10.5 in the gap before the hammer.
    EXPECT_FALSE(Dark(shot, b2Vec2(-14.0f, 10.0f)));
    EXPECT_FALSE(Dark(shot, b2Vec2(-10.5f, 0.0f)));
    // Copies the picture to the path in the variable, for looking at by eye.
    if (char const* keep = std::getenv("GAME_KEEP_SHOT")) {
        std::ifstream in(dir.Path() + "melee_replicas.png", std::ios::binary);
        std::ofstream out(keep, std::ios::binary);
        out << in.rdbuf();
    }
}

}  // namespace
