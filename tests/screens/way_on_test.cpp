// What a stuck player meets on the main screen: every place a fight or a menu can leave the
// player has a way on, driven through the input record as the game loop reads a mouse.

#include "tests/screens/campaign_scene.h"

#include "app/AdsService.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/ToastMessage.h"
#include "app/ui/ToastMessageItem.h"
#include "modes/shared/LostView.h"
#include "net/lobby/ServerList.h"
#include "net/modes/MultiplayerGame.h"
#include "screens/title/GameMenu.h"
#include "screens/title/GamePlayMode.h"
#include "screens/play/MainActionMenu.h"
#include "screens/play/PlayFlow.h"
#include "screens/wallets/AdsPacing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kGrass = 4;

class WayOn : public screentest::CampaignScene {
protected:
    std::vector<std::string> VisibleToasts() const
    {
        std::vector<std::string> out;
        if (TOAST_MESSAGE == nullptr)
            return out;
        for (ToastMessageItem* item : TOAST_MESSAGE->items)
            if (item->hideAction == 0)
                out.push_back(item->text);
        return out;
    }
    MainActionMenu* Bar() const { return screen->GetActionMenu(); }
};

// Each case leads the player into a place that used to hold it for good, then takes the way
// out the player sees, through the input record, and checks where it leads.
TEST_F(WayOn, EveryStuckPlaceHasAWayOut)
{
    struct Case {
        const char* name;
        ProcessMode mode;  // PROCESS_DEMO: the title menu of a returning player
        int map;
        std::function<void()> into;  // where the player gets stuck
        std::function<void()> out;   // the way out, as the player takes it
        std::function<void()> check;
    };
    const auto near = [this](b2Vec2 p, b2Vec2 q) { return (p - q).Length() < 4.0f; };
    const auto die = [this] {
        Fell(Player());
        // The offer fades in after the fall is seen.
        Frames(95);
        ASSERT_TRUE(Campaign()->lostView->isShown);
    };
    const auto reviveWithoutVideo = [this] {
        Tap(b2Vec2(0.0f, 0.0f));
        EXPECT_EQ(VisibleToasts(), std::vector<std::string>{AdsService::kVideoUnavailableText})
            << "the button says at once that there is no video";
        EXPECT_EQ(screen->GetAds()->GetPendingReward(), AdsPacing::kRewardNone);
        EXPECT_TRUE(Bar()->shown);
        EXPECT_FALSE(Bar()->tapToResume) << "the finished fight's overlay comes by itself";
        Frames(2);
    };
    const auto playsAgainFromTheStart = [this, near] {
        Frames(5);
        ASSERT_NE(Campaign(), nullptr);
        EXPECT_FALSE(Campaign()->lostView->isShown);
        EXPECT_GT(Player()->bone->Health(), 0.0f);
        const b2Vec2 start = screen->GetScene()->fixedPoint;
        EXPECT_TRUE(near(b2Vec2(Player()->GetPosition().x, start.y), start))
            << "at the level's start, not where it fell: x " << Player()->GetPosition().x;
        EXPECT_FALSE(SceneTexts().empty()) << "with the level's title";
    };
    const Case cases[] = {
        {"waves, no video for the revive: play again", PROCESS_WAVES, kGrass,
         [&] {
             Player()->bone->SetPosition(Player()->GetPosition() + b2Vec2(15.0f, 0.0f));
             Frames(30);
             die();
             reviveWithoutVideo();
         },
         [&] { Tap(Bar()->replayButton->sprite->position); }, playsAgainFromTheStart},
        {"story, no video for the revive: title menu", PROCESS_STORY, kGrass,
         [&] {
             die();
             reviveWithoutVideo();
         },
         [&] { Tap(Bar()->menuButton->sprite->position); },
         [&] {
             Frames(40);
             EXPECT_EQ(screen->GetProcessMode(), PROCESS_DEMO);
             EXPECT_TRUE(screen->GetGameMenu()->shown);
         }},
        {"the pause overlay's first tap, at once", PROCESS_WAVES, kGrass,
         [&] {
             Player()->bone->SetPosition(Player()->GetPosition() + b2Vec2(15.0f, 0.0f));
             Frames(30);
             Tap(Bar()->pauseButton->sprite->position);
             ASSERT_TRUE(context->paused);
         },
         // Right after the overlay appeared, while it still fades in.
         [&] { Tap(Bar()->replayButton->sprite->position); }, playsAgainFromTheStart},
        {"knocked off the flat ship's deck", PROCESS_WAVES, 0,
         [&] {
             Frames(30);
             Player()->bone->SetPosition(b2Vec2(80.0f, -110.0f));
         },
         [&] { Frames(100); },
         [&] {
             EXPECT_LE(Player()->bone->Health(), 0.0f) << "a fall off the ship is a fall";
             EXPECT_TRUE(Campaign()->lostView->isShown);
         }},
        {"knocked off the ground ship in the story", PROCESS_STORY, 1,
         [&] {
             Frames(30);
             Player()->bone->SetPosition(b2Vec2(-80.0f, -110.0f));
         },
         [&] { Frames(100); }, [&] { EXPECT_TRUE(Campaign()->lostView->isShown); }},
        {"the LAN lobby the title menu's LAN entry opens", PROCESS_DEMO, kGrass,
         [&] {
             Frames(60);
             ASSERT_TRUE(screen->GetGameMenu()->shown);
             Tap(screen->GetGameMenu()->playButton->sprite->position);
             Frames(60);
             ASSERT_EQ(screen->GetProcessMode(), PROCESS_LAN);
             auto* lobby = dynamic_cast<MultiplayerGame*>(screen->GetProcess());
             ASSERT_NE(lobby, nullptr);
             ASSERT_NE(lobby->roomList, nullptr);
             EXPECT_TRUE(lobby->roomList->visible) << "the room list shows";
             EXPECT_TRUE(VisibleToasts().empty()) << "no word of LAN play coming";
         },
         // Back to the title menu: the pause button, then the menu button of the overlay.
         [&] {
             Tap(Bar()->pauseButton->sprite->position);
             Frames(30);
             Tap(Bar()->menuButton->sprite->position);
             Frames(60);
         },
         [&] {
             EXPECT_EQ(screen->GetProcessMode(), PROCESS_DEMO);
             EXPECT_TRUE(screen->GetGameMenu()->shown);
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode == PROCESS_DEMO) {
            WriteSave([&](Setting& s) {
                s.level = 2;
                s.selectedGame = PLAY_MODE_LAN;
                s.selectedMap = c.map;
            });
            Start();
        } else {
            StartIn(c.mode, c.map, 3);
        }
        Frames(60);
        c.into();
        if (HasFatalFailure())
            return;
        c.out();
        c.check();
        screen.reset();
        LAUNCH_CHOICE = LaunchChoice();
    }
}

}  // namespace
