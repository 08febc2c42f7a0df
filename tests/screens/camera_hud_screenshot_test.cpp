// The battle camera keeps a fighter pinned against a map's end wall, and the bot it fights
// beside it, out from under the HUD's buttons and gauge, on every map: a waves fight on the
// real main screen, drawn with real GL on SDL's offscreen driver at a phone's proportions.
// What may not overlap is taken from the widgets' own geometry. Set TAMBERK_TEST_SHOTS to a
// folder to keep the pictures for a look.

#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "modes/CampaignGame.h"
#include "modes/shared/BotSpawningSetting.h"
#include "modes/shared/PowerPotion.h"
#include "modes/shared/WeaponBag.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"
#include "screens/LaunchChoice.h"
#include "screens/ScreenMain.h"
#include "screens/play/MainActionMenu.h"
#include "tests/screens/screen_loop.h"
#include "tests/support/OffscreenGameTest.h"
#include "sprite_box.h"
#include "widgets/WeaponItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// A 16:9 phone held sideways, as the game lays out 1280 x 720 points; 10 pixels a unit.
constexpr int kWidth = 1160;
constexpr int kHeight = 650;
constexpr float kWorldWidth = 116.0f;
constexpr float kWorldHeight = 65.0f;

// One case a map, so that the maps run side by side and none waits for the others.
class CameraHudScreenshot : public testsupport::OffscreenContextTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { StartGame(kWidth, kHeight, kWorldWidth, kWorldHeight); }
    void TearDown() override
    {
        screen.reset();
        LAUNCH_CHOICE = LaunchChoice();
        StopGame();
    }
    void StartWaves(int map)
    {
        delete context->setting;
        context->setting = new Setting();
        // Three weapons in the bag: its row is as wide as it gets.
        context->setting->weapons = {15, 30, 3, 5, 1, 2};
        context->setting->equipWeapons = {15, 3, 1};
        std::srand(5);
        LAUNCH_CHOICE.mode = PROCESS_WAVES;
        LAUNCH_CHOICE.map = map;
        screen = std::make_unique<ScreenMain>();
        screen->StartScreen();
    }
    // One drawn tick of the game loop, as the game runs it.
    void Frame() { screentest::PlayFrame(*screen, *context); }
    // The screen as the player sees it, kept for a look.
    void Shot(std::string const& name)
    {
        ASSERT_TRUE(screentest::ShootScreen(*screen, *context, kWidth, kHeight, dir.Path(), name));
    }
    // A fighter's joint box with its limbs, on the screen (units of the view at zoom 1 from
    // its centre) as the scene's camera shows it now.
    Box OnScreen(Ragdoll* fighter) const
    {
        BattleScene* scene = screen->GetScene();
        RDBone* body = fighter->bone;
        b2Vec2 lower = body->Hip()->GetPosition();
        b2Vec2 upper = lower;
        for (b2Body* part : body->Bodies()) {
            if (part == body->LeftHandBlock() || part == body->RightHandBlock() || part == body->LeftFootBlock() ||
                part == body->RightFootBlock())
                continue;
            lower = b2Min(lower, part->GetPosition());
            upper = b2Max(upper, part->GetPosition());
        }
        const b2Vec2 centre = context->camera->centre;
        const float z = scene->zoom;
        return {z * (lower - centre) - b2Vec2(z, z), z * (upper - centre) + b2Vec2(z, z)};
    }
    // Every button and gauge of the fight's HUD, from the widgets themselves.
    std::vector<std::pair<std::string, Box>> HudParts() const
    {
        std::vector<std::pair<std::string, Box>> parts;
        auto* mode = dynamic_cast<CampaignGame*>(screen->GetProcess());
        if (mode == nullptr)
            return parts;
        PowerPotion* potion = mode->powerPotion.get();
        parts.emplace_back("potion gauge", SpriteBox(potion->potionSprite.get()));
        for (GameButton* b : {potion->powerBoostButton.get(), potion->defendButton.get(), potion->teleportButton.get()})
            parts.emplace_back("power button", SpriteBox(b->sprite));
        for (const std::unique_ptr<WeaponItem>& item : mode->weaponBag->items)
            parts.emplace_back("weapon bag", SpriteBox(item->button->sprite));
        parts.emplace_back("spawn toggle", SpriteBox(mode->spawnSetting->toggleButton->sprite));
        MainActionMenu* bar = screen->GetActionMenu();
        for (GameButton* b : {bar->pauseButton, bar->weaponButton})
            parts.emplace_back("action bar", SpriteBox(b->sprite));
        return parts;
    }

    std::unique_ptr<ScreenMain> screen;
};

TEST_P(CameraHudScreenshot, APinnedFighterAndItsFoeStayClearOfTheHud)
{
    if (HasFatalFailure())
        return;
    for (int map : {GetParam()}) {
        for (int side : {1, -1}) {
            SCOPED_TRACE("map " + std::to_string(map) + (side > 0 ? ", right wall" : ", left wall"));
            StartWaves(map);
            for (int i = 0; i < 200; ++i)
                Frame();
            BattleScene* scene = screen->GetScene();
            // Where fighters can go on the map, and its start point's height to drop them from.
            const float end = side * 0.5f * scene->playableWidth;
            const float floor = scene->fixedPoint.y;
            ASSERT_GT(scene->playableWidth, 20.0f);
            // The player against the wall, knocked down, and one bot beaten there beside it.
            Ragdoll* player = screen->GetPlayer();
            Ragdoll* foe = nullptr;
            for (Ragdoll* fighter : screen->GetWorld()->Ragdolls())
                if (fighter != player && fighter->active && fighter->bone != nullptr && foe == nullptr)
                    foe = fighter;
            ASSERT_NE(foe, nullptr) << "a bot of the wave";
            const float wallX = end - side * 2.0f;
            for (int i = 0; i < 240; ++i) {
                for (auto [fighter, x] : {std::pair{player, wallX}, std::pair{foe, wallX - side * 4.0f}}) {
                    if (fighter->bone == nullptr)
                        continue;
                    const b2Vec2 at = fighter->GetPosition();
                    if (i == 0 || std::fabs(at.x - x) > 1.0f)
                        fighter->bone->SetPosition(b2Vec2(x, i == 0 ? floor + 8.0f : at.y));
                    fighter->bone->SetHealth(std::max(fighter->bone->Health(), 100.0f));
                }
                Frame();
            }
            const std::string name = "camera_hud_" + std::to_string(map) + (side > 0 ? "_right" : "_left") + ".png";
            Shot(name);
            for (auto [who, fighter] : {std::pair{"the player", player}, std::pair{"its foe", foe}}) {
                const Box seen = OnScreen(fighter);
                for (auto const& [part, box] : HudParts())
                    EXPECT_FALSE(seen.Overlaps(box)) << who << " under the " << part << " (" << name << ")";
            }
            screen.reset();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMap, CameraHudScreenshot, ::testing::Range(0, 12));

}  // namespace
