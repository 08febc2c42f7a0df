#include "app/AdsService.h"
#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/GameService.h"
#include "app/InterstitialAdsItem.h"
#include "app/NativeUtils.h"
#include "app/RewardAdsItem.h"
#include "platform/java/DesktopJavaSide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::DesktopJavaSide;
using platform::JavaSideSettings;

// Plays the main screen's part: hears the game notifications of the rewarded video.
struct ScreenProbe : NotificationDelegate {
    std::vector<int> got;
    void NotificationCallback(int id, void*) override { got.push_back(id); }
};

// A receiver of native ids that notes the thread each came on.
struct ThreadProbe : NativeCallbackDelegate {
    std::mutex mutex;
    std::vector<int> ids;
    std::vector<std::thread::id> threads;
    void NativeCallback(int id) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ids.push_back(id);
        threads.push_back(std::this_thread::get_id());
    }
};

int CountOf(const std::vector<std::string>& calls, const std::string& name)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

class AdsPacingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        float insets[4] = {0, 0, 0, 0};
        InitEnvironmentVariable(1280, 720, insets, 240);
        context = new GameContext();
        GAME_CONTEXT = context;
        // The first registration in a run tells the stand-in that the game's natives are
        // there; the Reset after it drops whatever that scheduled.
        Side().Reset(JavaSideSettings());
        NativeUtils::RegisterCallback(context->notification);
        settings.ads = JavaSideSettings::Ads::Simulated;
        settings.readyDelayMs = 0;
        settings.loadDelayMs = 0;
        settings.showMs = 0;
        settings.useChooser = false;
    }
    void TearDown() override
    {
        delete service;
        NativeUtils::RegisterCallback(nullptr);
        Side().Reset(JavaSideSettings());
        GAME_CONTEXT = nullptr;
        delete context;
    }

    // Applies the settings and starts the advertising state, as the engine layer does.
    void Start()
    {
        Side().Reset(settings);
        service = new GameService(new AdsService());
        for (int id : {NOTIFICATION_REWARD_RECEIVED, NOTIFICATION_REWARDED_LOADED, NOTIFICATION_REWARDED_FAILED})
            context->notification->AddObserver(&screen, id);
    }
    // The Java side reports its advertising layer ready; delivered by the next Tick.
    void ReportReady()
    {
        Side().NativesRegistered();
        Settle();
    }
    // What one frame does for advertising: deliver the Java side's answers, then pace.
    void Tick()
    {
        context->notification->FlushNativeCallback();
        service->Update();
    }
    // Ticks until the bridge has received `count` calls of `method`; returns the number of
    // ticks it took, or -1 when limit ticks were not enough.
    int TicksUntil(const std::string& method, int count, int limit)
    {
        for (int tick = 1; tick <= limit; ++tick) {
            Tick();
            if (CountOf(Side().Calls(), method) >= count)
                return tick;
        }
        return -1;
    }
    static DesktopJavaSide& Side() { return DesktopJavaSide::Instance(); }
    static void Settle() { ASSERT_TRUE(Side().WaitIdle(5000)); }
    InterstitialAdsItem& Interstitial() { return *service->ads->interstitial; }
    RewardAdsItem& Rewarded() { return *service->ads->rewarded; }

    GameContext* context = nullptr;
    GameService* service = nullptr;
    JavaSideSettings settings;
    ScreenProbe screen;
};

TEST_F(AdsPacingTest, NothingIsRequestedUntilTheLayerIsReady)
{
    struct Case {
        const char* name;
        JavaSideSettings::Ads ads;
        bool natives;
    } const cases[] = {
        {"offline network after registration", JavaSideSettings::Ads::Offline, true},
        {"simulated network never told the game is there", JavaSideSettings::Ads::Simulated, false},
    };
    for (const Case& c : cases) {
        settings.ads = c.ads;
        Start();
        if (c.natives)
            ReportReady();
        for (int tick = 0; tick < 250000; ++tick)
            Tick();
        EXPECT_FALSE(service->ads->ready) << c.name;
        EXPECT_TRUE(Side().Calls().empty()) << c.name;
        delete service;
        service = nullptr;
    }
}

TEST_F(AdsPacingTest, FirstLoadsFollowTheFrameFactor)
{
    // Loads are answered far later than the test runs, so only the counting shows.
    settings.loadDelayMs = 600000;
    struct Case {
        float frameFactor;
        int rewardedTick;
        int interstitialTick;
    } const cases[] = {{1.0f, 901, 1801}, {0.5f, 1801, 3601}, {0.25f, 3601, 7201}};
    for (const Case& c : cases) {
        Start();
        context->frameFactor = c.frameFactor;
        ReportReady();
        // The tick that delivers the readiness already counts.
        EXPECT_EQ(TicksUntil("loadRewardedVideo", 1, 10000), c.rewardedTick) << c.frameFactor;
        EXPECT_EQ(TicksUntil("loadInterstitial", 1, 10000), c.interstitialTick - c.rewardedTick) << c.frameFactor;
        EXPECT_TRUE(service->ads->ready);
        EXPECT_TRUE(Interstitial().loading);
        EXPECT_TRUE(Rewarded().loading);
        // Nothing more is asked while both loads are unanswered.
        for (int tick = 0; tick < 5000; ++tick)
            Tick();
        EXPECT_EQ(Side().Calls(), (std::vector<std::string>{"loadRewardedVideo", "loadInterstitial"}));
        delete service;
        service = nullptr;
    }
}

TEST_F(AdsPacingTest, FailedLoadWaitsAnHourOfFrameUnits)
{
    settings.ads = JavaSideSettings::Ads::SimulatedFailing;
    Start();
    ReportReady();
    ASSERT_EQ(TicksUntil("loadRewardedVideo", 1, 1000), 901);
    Settle();
    // The failure is delivered by the next tick, which already counts towards the retry.
    EXPECT_EQ(TicksUntil("loadRewardedVideo", 2, 300000), 216001);
    EXPECT_EQ(Rewarded().delay, 216000.0f);
    EXPECT_FALSE(Rewarded().loaded);
    EXPECT_EQ(screen.got, (std::vector<int>{NOTIFICATION_REWARDED_FAILED}));
    // The interstitial failed meanwhile too and waits its own hour.
    EXPECT_EQ(CountOf(Side().Calls(), "loadInterstitial"), 1);
    EXPECT_EQ(Interstitial().delay, 216000.0f);
}

TEST_F(AdsPacingTest, ShownInterstitialCountsAgainFromZero)
{
    Start();
    ReportReady();
    ASSERT_EQ(TicksUntil("loadInterstitial", 1, 3000), 1801);
    Settle();
    Tick();
    EXPECT_TRUE(Interstitial().loaded);
    EXPECT_FALSE(Interstitial().loading);
    for (int tick = 0; tick < 5000; ++tick)
        Tick();
    EXPECT_EQ(CountOf(Side().Calls(), "loadInterstitial"), 1) << "a loaded interstitial is not loaded again";

    // What the main screen does when it shows one.
    Interstitial().loaded = false;
    NativeUtils::ShowInterstitial();
    EXPECT_EQ(TicksUntil("loadInterstitial", 2, 3000), 901);
}

TEST_F(AdsPacingTest, VideoAskedForWhileLoadingShowsInTheFirstTickAfterItsSuccess)
{
    Start();
    ReportReady();
    Tick();
    // What the main screen does when the player asks and nothing is loaded or loading.
    Rewarded().timer = 0.0f;
    Rewarded().loading = true;
    Rewarded().showRequested = true;
    NativeUtils::LoadRewardedVideo();
    Settle();
    // The answer waits in the centre's queue until the next frame delivers it.
    EXPECT_TRUE(Rewarded().loading);
    EXPECT_FALSE(Rewarded().loaded);
    EXPECT_EQ(CountOf(Side().Calls(), "showRewardedVideo"), 0);

    Tick();
    EXPECT_EQ(Side().Calls().back(), "showRewardedVideo");
    EXPECT_FALSE(Rewarded().loaded);
    EXPECT_FALSE(Rewarded().showRequested);
    EXPECT_EQ(screen.got, (std::vector<int>{NOTIFICATION_REWARDED_LOADED}));

    Settle();
    Tick();
    EXPECT_EQ(screen.got, (std::vector<int>{NOTIFICATION_REWARDED_LOADED, NOTIFICATION_REWARD_RECEIVED}));
}

TEST_F(AdsPacingTest, AnswersComeFromAnotherThreadAndEarlyOnesAreDropped)
{
    settings.ads = JavaSideSettings::Ads::Offline;
    Start();
    ThreadProbe probe;
    NativeUtils::RegisterCallback(&probe);
    NativeUtils::LoadInterstitial();
    NativeUtils::LoadRewardedVideo();
    Settle();
    {
        std::lock_guard<std::mutex> lock(probe.mutex);
        EXPECT_EQ(probe.ids, (std::vector<int>{NATIVE_DID_LOAD_INTERSTITIAL_FAIL, NATIVE_DID_LOAD_REWARDED_FAIL}));
        for (std::thread::id id : probe.threads)
            EXPECT_NE(id, std::this_thread::get_id());
    }

    // Without a receiver the Java side's answers go nowhere, and stay gone.
    NativeUtils::RegisterCallback(nullptr);
    Side().Send("didAdsReady");
    Settle();
    NativeUtils::RegisterCallback(context->notification);
    Tick();
    EXPECT_FALSE(service->ads->ready);
}

TEST_F(AdsPacingTest, EntryPointsHandTheirIds)
{
    Start();
    ThreadProbe probe;
    NativeUtils::RegisterCallback(&probe);
    void (*const entries[])() = {
        &NativeUtils::DidLoadImage,           &NativeUtils::DidAllowIDFA,
        &NativeUtils::DidDenyIDFA,            &NativeUtils::DidAdsReady,
        &NativeUtils::DidPrivacySettingAvailable, &NativeUtils::DidPause,
        &NativeUtils::DidResume,              &NativeUtils::DidLoadInterstitialSuccess,
        &NativeUtils::DidLoadInterstitialFail, &NativeUtils::DidLoadRewardedSuccess,
        &NativeUtils::DidLoadRewardedFail,    &NativeUtils::DidReceiveReward,
    };
    for (auto entry : entries)
        entry();
    EXPECT_EQ(probe.ids, (std::vector<int>{-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12}));

    // The Java side's natives reach the same ids; -2 and -3 have none.
    probe.ids.clear();
    for (const char* name : {"didLoadImage", "didAdsReady", "didPrivacySettingAvailable", "didPause", "didResume",
                             "didLoadInterstitialSuccess", "didLoadInterstitialFail", "didLoadRewardedSuccess",
                             "didLoadRewardedFail", "didReceiveReward", "didAllowIDFA", "didDenyIDFA"})
        Side().Send(name);
    Settle();
    std::lock_guard<std::mutex> lock(probe.mutex);
    EXPECT_EQ(probe.ids, (std::vector<int>{-1, -4, -5, -6, -7, -8, -9, -10, -11, -12}));
}

TEST_F(AdsPacingTest, ServiceLeavesTheCentreWhenDeleted)
{
    ScreenProbe older;
    context->notification->AddObserver(&older, NATIVE_DID_ADS_READY);
    Start();
    // While the service lives it is the newest observer of -4.
    context->notification->PostNotification(NATIVE_DID_ADS_READY, nullptr);
    EXPECT_TRUE(service->ads->ready);
    EXPECT_TRUE(older.got.empty());
    delete service;
    service = nullptr;
    // Only the probes' registrations are left; the ids reach nothing freed.
    for (NotificationDelegate* observer : context->notification->observers)
        EXPECT_TRUE(observer == &screen || observer == &older);
    context->notification->PostNotification(NATIVE_DID_LOAD_INTERSTITIAL_SUCCESS, nullptr);
    context->notification->PostNotification(NATIVE_DID_RECEIVE_REWARD, nullptr);
    context->notification->PostNotification(NATIVE_DID_ADS_READY, nullptr);
    EXPECT_EQ(older.got, (std::vector<int>{NATIVE_DID_ADS_READY}));
}

}  // namespace

namespace {

// A receiver that takes its time, so that a replacement is likely to meet an id in flight.
struct SlowProbe : NativeCallbackDelegate {
    std::atomic<int> inside{0};
    std::atomic<int> calls{0};
    void NativeCallback(int) override
    {
        ++inside;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ++calls;
        --inside;
    }
};

TEST(NativeBridgeReceiver, OldReceiverIsLeftAloneOnceReplaced)
{
    SlowProbe probe;
    NativeUtils::RegisterCallback(&probe);
    std::atomic<bool> stop{false};
    std::atomic<long> pauses{0};
    std::thread java([&] {
        while (!stop.load()) {
            NativeUtils::DidPause();
            ++pauses;
        }
    });
    // Bounded waits on what the Java thread has done, however busy the machine.
    auto waitFor = [](auto done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    };
    const bool reached = waitFor([&] { return probe.calls.load() >= 5; });
    NativeUtils::RegisterCallback(nullptr);
    // From here on the probe may be deleted: nobody is inside it and nobody enters it.
    EXPECT_EQ(probe.inside.load(), 0);
    const int seen = probe.calls.load();
    // Many more calls from the Java thread, none of which may reach the old receiver.
    const long from = pauses.load();
    const bool calledOn = waitFor([&] { return pauses.load() >= from + 1000; });
    EXPECT_EQ(probe.calls.load(), seen);
    stop.store(true);
    java.join();
    EXPECT_TRUE(reached) << "the receiver was never called";
    EXPECT_TRUE(calledOn) << "the Java thread stopped calling";
}

}  // namespace
