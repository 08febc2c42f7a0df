// The local player's power HUD: which buttons the mana pays for, what a touch reports and the
// gauge's fill.

#include "FighterReplicaScene.h"

#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "net/objects/power/NetPowerPotion.h"
#include "net/objects/power/NetPowerPotionDelegate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using fighter_replica::FighterReplicaScene;

class Requests : public NetPowerPotionDelegate {
public:
    void DidPowerUp() override { log += 'P'; }
    void DidDefend() override { log += 'D'; }
    void DidTeleport(b2Vec2 const& target) override
    {
        log += 'T';
        at = target;
    }
    void DidTeleportActive() override { log += 'A'; }
    std::string log;
    b2Vec2 at{0.0f, 0.0f};
};

class PowerHud : public FighterReplicaScene {
protected:
    PowerHud() { player = HostFighter(0.0f, -1); }
    std::unique_ptr<NetPowerPotion> Hud()
    {
        auto made = std::make_unique<NetPowerPotion>(player, &requests);
        made->powerUpCost = 200.0f;
        made->defendCost = 20.0f;
        made->teleportCost = 20.0f;
        return made;
    }
    // One frame of the HUD with finger 0 going down at a point of the screen (the scene's
    // camera shows the screen's own view, so world and screen points are the same).
    void Touch(NetPowerPotion& hud, b2Vec2 at)
    {
        SetFinger(0, 1, at, at);
        hud.PowerPotionUpdate(GAME_CONTEXT->input);
        hud.TeleportTargetUpdate(GAME_CONTEXT->input);
    }
    // The vertical extent of the strips drawn with a picture, in pixels.
    float DrawnHeight(std::string const& picture)
    {
        float low = 1e9f;
        float high = -1e9f;
        for (platform::DrawRecord const& record : platform::Director::Get().GetRenderer().Records()) {
            if (record.kind != platform::DrawRecord::Kind::Strip || PictureOf(record) != picture)
                continue;
            for (platform::Vec2 const& v : record.vertices) {
                low = std::min(low, v.y);
                high = std::max(high, v.y);
            }
        }
        return high >= low ? high - low : 0.0f;
    }

    NetRagdoll* player = nullptr;
    Requests requests;
    // Button centres for the 80 x 60 screen.
    b2Vec2 const powerUpAt{31.0f, -24.5f};
    b2Vec2 const defendAt{22.0f, -24.5f};
    b2Vec2 const teleportAt{13.0f, -24.5f};
};

TEST_F(PowerHud, TheManaEnablesTheButtonsItPaysFor)
{
    struct Case {
        float mana;
        bool powerUp;
        bool defend;
        bool teleport;
    };
    Case const cases[] = {{19.5f, false, false, false}, {20.0f, false, true, true}, {200.0f, true, true, true}};
    auto hud = Hud();
    for (Case const& c : cases) {
        player->bone->SetMana(c.mana);
        hud->PowerPotionUpdate(GAME_CONTEXT->input);
        EXPECT_EQ(hud->powerUpButton->enabled, c.powerUp) << c.mana;
        EXPECT_EQ(hud->defendButton->enabled, c.defend) << c.mana;
        EXPECT_EQ(hud->teleportButton->enabled, c.teleport) << c.mana;
    }
}

TEST_F(PowerHud, ATouchIsAPressOrATeleportTargetNeverBoth)
{
    struct Case {
        char const* what;
        b2Vec2 at;
        float mana;
        int teleportFlag;
        float health;
        char const* reported;
    };
    b2Vec2 const field(-10.0f, 5.0f);
    Case const cases[] = {
        {"power-up", powerUpAt, 200.0f, 0, 900.0f, "P"},
        {"defend", defendAt, 200.0f, 0, 900.0f, "D"},
        {"teleport button arms", teleportAt, 200.0f, 0, 900.0f, "A"},
        {"teleport button disarms", teleportAt, 200.0f, 1, 900.0f, "A"},
        {"defend while armed", defendAt, 200.0f, 1, 900.0f, "D"},
        {"field while armed", field, 200.0f, 1, 900.0f, "T"},
        {"field while idle", field, 200.0f, 0, 900.0f, ""},
        {"disabled button while armed", powerUpAt, 100.0f, 1, 900.0f, ""},
        {"button's margin", powerUpAt + b2Vec2(4.3f, 0.0f), 200.0f, 0, 900.0f, "P"},
        {"dead on a button", defendAt, 200.0f, 0, 0.0f, ""},
        {"dead on the field while armed", field, 200.0f, 1, 0.0f, ""},
    };
    for (Case const& c : cases) {
        auto hud = Hud();
        player->bone->SetMana(c.mana);
        player->bone->SetHealth(c.health);
        player->teleportFlag = c.teleportFlag;
        requests.log.clear();
        Touch(*hud, c.at);
        EXPECT_EQ(requests.log, c.reported) << c.what;
        if (requests.log == "T") {
            EXPECT_NEAR(requests.at.x, field.x, 1e-3f);
            EXPECT_NEAR(requests.at.y, field.y, 1e-3f);
        }
    }
    // Without a delegate every press is swallowed.
    auto hud = Hud();
    hud->delegate = nullptr;
    player->bone->SetHealth(900.0f);
    requests.log.clear();
    Touch(*hud, defendAt);
    EXPECT_EQ(requests.log, "");
}

TEST_F(PowerHud, TheFillRisesWithTheMana)
{
    auto hud = Hud();
    std::string const fill = "game_images/rdworld/power_potion_rate";
    float const full = hud->fillSprite->size.y * 10.0f;  // pixels at the screen's scale
    ASSERT_GT(full, 0.0f);
    struct Case {
        float mana;
        float rate;
    };
    // Mana past full is held at full by the body, so the fill never passes the track.
    for (Case const c : {Case{0.0f, 0.0f}, Case{500.0f, 0.5f}, Case{1000.0f, 1.0f}, Case{1500.0f, 1.0f}}) {
        player->bone->SetMana(c.mana);
        ClearDrawn();
        hud->DrawPotion(context->graphic);
        EXPECT_NEAR(DrawnHeight(fill) / full, c.rate, 0.01f) << c.mana;
        EXPECT_GT(DrawnHeight("game_images/rdworld/power_potion"), 0.0f);
    }
    // An armed teleport tints its button green; the buttons all draw.
    player->teleportFlag = 1;
    ClearDrawn();
    hud->DrawPowerButton(context->graphic);
    std::vector<std::string> const drawn = DrawnPictures();
    EXPECT_EQ(drawn.size(), 3u);
}

}  // namespace
