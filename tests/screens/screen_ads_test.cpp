// Advertising on the main screen: interstitials at mode switches after enough weighted play,
// rewarded videos with the simulated network for each of the six rewards, a failed video, and
// the word at once when there is no network to wait for.

#include "app/InterstitialAdsItem.h"
#include "app/RewardAdsItem.h"
#include "app/data/Config.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/LoadingIndicator.h"
#include "app/ui/ToastMessage.h"
#include "app/ui/ToastMessageItem.h"
#include "platform/audio/AudioEngine.h"
#include "tests/screens/menu_screen.h"
#include "screens/settings/SettingMenu.h"
#include "screens/wallets/GemMenu.h"
#include "screens/wallets/AdsPacing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::JavaSideSettings;

// Hears what the screen posts for a mode that asked for a video.
struct RewardProbe : NotificationDelegate {
    int taken = 0;
    void NotificationCallback(int id, void*) override { taken += id == NOTIFICATION_REWARD_TAKEN ? 1 : 0; }
};

class ScreenAds : public menu_screen_test::MenuScreenScene {
protected:
    // Plays `frames` frames of the current mode.
    void Play(int frames) { AdsFrames(frames); }
    // Asks for `mode` and lets the switch happen.
    void SwitchTo(ProcessMode mode)
    {
        screen->SwitchGame(mode);
        AdsFrame();
    }
    std::vector<std::string> VisibleToasts() const
    {
        std::vector<std::string> out;
        for (ToastMessageItem* item : TOAST_MESSAGE->items)
            if (item->hideAction == 0)
                out.push_back(item->text);
        return out;
    }
    int PlayedCount(char const* sound) const
    {
        int n = 0;
        for (auto const& call : platform::AudioEngine::Calls())
            n += call.kind == platform::AudioEngine::Call::Kind::Play &&
                         call.path.find(std::string("/") + sound + ".") != std::string::npos
                     ? 1
                     : 0;
        return n;
    }
};

TEST_F(ScreenAds, InterstitialsComeAtSwitchesAfterEnoughWeightedPlay)
{
    struct Case {
        const char* what;
        int level;
        int tick;      // the mode's play-time weight
        int frames;    // played before the switch
        ProcessMode to;
        bool loaded;   // an interstitial is waiting
        bool shown;
    } const cases[] = {
        {"level 4, long enough", 4, 100, 19, PROCESS_WAVES, true, true},
        {"level 3 never", 3, 100, 19, PROCESS_WAVES, true, false},
        {"not long enough", 4, 100, 16, PROCESS_WAVES, true, false},
        {"back to the fight behind the title", 4, 100, 19, PROCESS_DEMO, true, false},
        {"weight 1: 1800 frames", 4, 1, 1801, PROCESS_STORY, true, true},
    };
    for (Case const& c : cases) {
        WriteSave([&](Setting& s) { s.level = c.level; });
        StartScreen(JavaSideSettings::Ads::Simulated);
        ASSERT_TRUE(Ads()->ready) << c.what;
        modes->tick = c.tick;
        // The mode built at the start weighs by the default; switch once to the weighted one.
        SwitchTo(PROCESS_PRACTICE);
        Ads()->interstitial->loaded = c.loaded;
        Play(c.frames);
        SwitchTo(c.to);
        EXPECT_EQ(CountOf("showInterstitial"), c.shown ? 1 : 0) << c.what;
        EXPECT_EQ(Ads()->interstitial->loaded, c.loaded && !c.shown) << c.what;
        if (c.shown) {
            EXPECT_LE(screen->GetAds()->GetRelaxTimer(), static_cast<float>(c.tick)) << c.what << ": counted from 0 again";
        }
        screen.reset();
        delete GAME_SERVICE;
        GAME_SERVICE = nullptr;
    }
}

TEST_F(ScreenAds, ASwitchWithNothingLoadedLoadsForTheNext)
{
    WriteSave([](Setting& s) { s.level = 4; });
    StartScreen(JavaSideSettings::Ads::Simulated);
    modes->tick = 200;
    SwitchTo(PROCESS_PRACTICE);
    Play(10);
    SwitchTo(PROCESS_WAVES);
    EXPECT_EQ(CountOf("loadInterstitial"), 1);
    EXPECT_EQ(CountOf("showInterstitial"), 0);
    EXPECT_TRUE(Ads()->interstitial->loading);
    EXPECT_EQ(Ads()->interstitial->timer, 0.0f);
    Answer();
    EXPECT_TRUE(Ads()->interstitial->loaded);
    SwitchTo(PROCESS_SHOOTING);
    EXPECT_EQ(CountOf("showInterstitial"), 1);
    EXPECT_FALSE(Ads()->interstitial->loaded);
}

TEST_F(ScreenAds, EachRewardFollowsItsVideo)
{
    RewardProbe probe;
    struct Case {
        const char* what;
        std::function<void(ScreenMain*)> ask;
        std::function<void()> granted;
    } const cases[] = {
        {"revival", [](ScreenMain* s) { s->RevengeAction(); },
         [this] { EXPECT_EQ(modes->log.revenges, 1); }},
        {"coins", [](ScreenMain* s) { s->GetAds()->RequestFreeCoin(); },
         [this] {
             EXPECT_EQ(context->setting->coin, 500 + 500);
             EXPECT_EQ(SavedFile().coin, 1000) << "saved at once";
             EXPECT_EQ(VisibleToasts(), std::vector<std::string>{"+ 500 coins"});
         }},
        {"gems", [](ScreenMain* s) { s->GetAds()->RequestFreeGem(); },
         [this] {
             EXPECT_EQ(context->setting->gem, 50 + 15);
             EXPECT_EQ(SavedFile().gem, 65);
             EXPECT_EQ(VisibleToasts(), std::vector<std::string>{"+ 15 gems"});
         }},
        {"gem power-up", [](ScreenMain* s) { s->GemAction(GEM_SNIPER, false); },
         [this] { EXPECT_EQ(modes->log.gemsUsed, std::vector<int>{GEM_SNIPER}); }},
        {"the mode's own",
         [](ScreenMain*) { GAME_CONTEXT->notification->PostNotification(NOTIFICATION_WATCH_VIDEO, nullptr); },
         [&probe] { EXPECT_EQ(probe.taken, 1); }},
        {"double score", [](ScreenMain* s) { s->X2ScoreRequest(); },
         [this] {
             EXPECT_TRUE(CONFIG->x2Score);
             EXPECT_EQ(PlayedCount("level_up"), 1);
         }},
    };
    for (Case const& c : cases) {
        platform::FileSystem::Remove(dir.Path() + "setting.dat");
        StartScreen(JavaSideSettings::Ads::Simulated);
        CONFIG->x2Score = false;
        context->notification->AddObserver(&probe, NOTIFICATION_REWARD_TAKEN);
        probe.taken = 0;
        platform::AudioEngine::ClearCalls();
        c.ask(screen.get());
        // The rest of the frame the player asked in: the tweens run after the screen.
        GameActionManager::Process();
        EXPECT_NE(screen->GetAds()->GetPendingReward(), AdsPacing::kRewardNone) << c.what;
        EXPECT_TRUE(screen->GetAds()->GetLoadingIndicator()->visible) << c.what << ": waits for the video to load";
        EXPECT_EQ(CountOf("loadRewardedVideo"), 1) << c.what;
        // Loaded: the indicator goes and the service shows the video, which pays at its end.
        Answer();
        EXPECT_EQ(CountOf("showRewardedVideo"), 1) << c.what;
        EXPECT_NE(screen->GetAds()->GetLoadingIndicator()->hideAction, 0) << c.what;
        Answer();
        // The reward one frame after the video said so, even while paused.
        context->paused = true;
        AdsFrames(2);
        context->paused = false;
        c.granted();
        EXPECT_EQ(screen->GetAds()->GetPendingReward(), AdsPacing::kRewardNone) << c.what;
        EXPECT_LE(screen->GetAds()->GetRelaxTimer(), AdsPacing::kRelaxLimit - AdsPacing::kRewardAdsDelay) << c.what;
        context->notification->RemoveAllObservers(&probe);
        // The flag lasts for the run: the tests after this one start without it.
        CONFIG->x2Score = false;
        screen.reset();
        delete GAME_SERVICE;
        GAME_SERVICE = nullptr;
    }
}

TEST_F(ScreenAds, AVideoAlreadyLoadedShowsAtOnce)
{
    StartScreen(JavaSideSettings::Ads::Simulated);
    // The service loads one by itself 900 frame units after the network is there.
    AdsFrames(901);
    Answer();
    ASSERT_TRUE(Ads()->rewarded->loaded);
    const int loads = CountOf("loadRewardedVideo");
    screen->GetAds()->RequestFreeCoin();
    EXPECT_EQ(CountOf("showRewardedVideo"), 1);
    EXPECT_EQ(CountOf("loadRewardedVideo"), loads);
    EXPECT_FALSE(screen->GetAds()->GetLoadingIndicator()->visible);
    Answer();
    AdsFrames(2);
    EXPECT_EQ(context->setting->coin, 1000);
}

TEST_F(ScreenAds, AFailedVideoIsToldOnlyWhenWaitedFor)
{
    StartScreen(JavaSideSettings::Ads::SimulatedFailing);
    screen->GetAds()->RequestFreeGem();
    GameActionManager::Process();
    Answer();
    EXPECT_EQ(VisibleToasts(), std::vector<std::string>{AdsService::kVideoUnavailableText});
    EXPECT_EQ(screen->GetAds()->GetPendingReward(), AdsPacing::kRewardNone);
    EXPECT_NE(screen->GetAds()->GetLoadingIndicator()->hideAction, 0);
    AdsFrames(200);
    EXPECT_EQ(context->setting->gem, 50);

    // Nobody waits: a failure says nothing.
    TOAST_MESSAGE->HideAll();
    Ads()->rewarded->loading = true;
    NativeUtils::DidLoadRewardedFail();
    AdsFrame();
    EXPECT_TRUE(VisibleToasts().empty());
}

TEST_F(ScreenAds, WithoutANetworkThePlayerIsToldAtOnce)
{
    struct Case {
        const char* what;
        JavaSideSettings::Ads ads;
        bool service;
    } const cases[] = {
        {"offline network", JavaSideSettings::Ads::Offline, true},
        {"no advertising service", JavaSideSettings::Ads::Offline, false},
    };
    for (Case const& c : cases) {
        StartScreen(c.ads, c.service);
        // The settings are open: a spinner over them would be a wait for nothing.
        screen->SettingAction(nullptr);
        AdsFrames(31);
        screen->GetAds()->RequestFreeCoin();
        EXPECT_TRUE(Side().Calls().empty()) << c.what << ": nothing is asked of the Java side";
        AdsFrame();
        EXPECT_EQ(VisibleToasts(), std::vector<std::string>{AdsService::kVideoUnavailableText}) << c.what;
        EXPECT_FALSE(screen->GetAds()->GetLoadingIndicator()->visible) << c.what;
        EXPECT_EQ(screen->GetAds()->GetPendingReward(), AdsPacing::kRewardNone) << c.what;
        // The settings still take their own taps.
        const b2Vec2 done = screen->GetSettingMenu()->doneButton->sprite->position;
        SetFinger(0, 1, done, done);
        AdsFrame();
        EXPECT_TRUE(screen->GetSettingMenu()->doneButton->pressed) << c.what;
        SetFinger(0, 2, done, done);
        AdsFrames(200);
        EXPECT_EQ(context->setting->coin, 500) << c.what;
        screen.reset();
        delete GAME_SERVICE;
        GAME_SERVICE = nullptr;
    }
}

}  // namespace
