// The ads pacing on its own, without a screen: the weighted count toward the next interstitial,
// the modal loading indicator, and the rewards that reach the screen only through its grants.

#include "screens/wallets/AdsPacing.h"

#include "app/AdsService.h"
#include "app/GameContext.h"
#include "app/GameNotification.h"
#include "app/GameService.h"
#include "app/data/Setting.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "app/ui/LoadingIndicator.h"
#include "tests/support/OffscreenGameTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a fresh pacing whose grants only count, so a test can read what would have
// reached the screen. Frames stands in for the game loop: the pacing's Update, then the tweens.
class AdsPacingComponent : public testsupport::OffscreenGameTest {
protected:
    void SetUp() override
    {
        testsupport::OffscreenGameTest::SetUp();
        // A fatal failure in the base class ends only its own SetUp; without this check the lines
        // below would go on with an engine that may not have started.
        if (HasFatalFailure())
            return;
        // One Update then counts as one whole frame, so 30 frames at weight 1 add exactly 30.
        context->frameFactor = 1.0f;
        pauseProof = std::make_unique<GameActionManager>();
        pauseProof->runWhilePaused = true;
        AdsPacing::Grants grants;
        grants.revenge = [this] { ++revenges; };
        grants.gem = [this] { ++gems; };
        grants.noRevivalVideo = [this] { ++deadEnds; };
        grants.timeTick = [this] { return tick; };
        ads = std::make_unique<AdsPacing>(&setting, pauseProof.get(), grants);
        ads->Init();
    }
    void TearDown() override
    {
        // The pacing was given a pointer to pauseProof, so it goes first.
        ads.reset();
        pauseProof.reset();
        // Deleting null does nothing in tests that never called ReadyAds, and clearing the pointer
        // lets the next test start without an advertising layer.
        delete GAME_SERVICE;
        GAME_SERVICE = nullptr;
        context->paused = false;
        testsupport::OffscreenGameTest::TearDown();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            ads->Update(context->input);
            GameActionManager::Process();
        }
    }

    Setting setting;
    std::unique_ptr<GameActionManager> pauseProof;
    std::unique_ptr<AdsPacing> ads;
    int tick = 1;
    int revenges = 0;
    int gems = 0;
    int deadEnds = 0;
};

// An advertising layer that is up: videos load (nothing answers them here).
void ReadyAds()
{
    // TearDown deletes one service, so a test calls this once; a second call would lose the first
    // service.
    GAME_SERVICE = new GameService(new AdsService());
    GAME_SERVICE->ads->ready = true;
}

TEST_F(AdsPacingComponent, UnpausedPlayCountsByTheModesWeightAndADelayStartsFromTheLimit)
{
    struct Case {
        const char* what;
        int tick;
        bool paused;
        int frames;
        float delay;
        float expected;
    } const cases[] = {
        {"weight 1", 1, false, 30, 0.0f, 30.0f},
        {"weight 100", 100, false, 3, 0.0f, 300.0f},
        {"weight 0 stops the count", 0, false, 30, 0.0f, 0.0f},
        {"paused counts nothing", 5, true, 30, 0.0f, 0.0f},
        {"a delay under the limit", 10, false, 10, 60.0f, 40.0f},
        {"a delay past the limit is taken from the limit", 100, false, 25, 60.0f, AdsPacing::kRelaxLimit - 60.0f},
    };
    for (Case const& c : cases) {
        // A new pacing for each case starts the count at zero. Its grants refer to c, so its
        // frames must run within the same pass of the loop.
        ads = std::make_unique<AdsPacing>(&setting, pauseProof.get(), AdsPacing::Grants{{}, {}, {}, [&] { return c.tick; }});
        context->paused = c.paused;
        Frames(c.frames);
        // Ten frames at weight 10 count 100, and 60 less leaves 40. Twenty-five frames at weight
        // 100 make 2500, which is over the limit, so the 60 come off kRelaxLimit instead.
        ads->DelayAds(c.delay);
        EXPECT_FLOAT_EQ(ads->GetRelaxTimer(), c.expected) << c.what;
    }
}

TEST_F(AdsPacingComponent, WithoutAnAdvertisingLayerNothingWaitsAndARevivalIsNoDeadEnd)
{
    struct Case {
        const char* what;
        int reward;
        int deadEnds;
    } const cases[] = {
        {"coins", AdsPacing::kRewardCoins, 0},
        {"the mode's revive offer", AdsPacing::kRewardModeVideo, 1},
    };
    for (Case const& c : cases) {
        deadEnds = 0;
        // With no service the request is dropped at once. Of the two rewards only the revive offer
        // reports it, through noRevivalVideo.
        ads->RequestReward(c.reward);
        EXPECT_EQ(ads->GetPendingReward(), AdsPacing::kRewardNone) << c.what;
        EXPECT_FALSE(ads->GetLoadingIndicator()->visible) << c.what;
        EXPECT_EQ(deadEnds, c.deadEnds) << c.what;
    }
}

TEST_F(AdsPacingComponent, TheLoadingIndicatorHoldsFingerZeroUntilARelease)
{
    ReadyAds();
    Finger& finger = context->input->fingers[0];
    finger.state = 1;
    EXPECT_FALSE(ads->TakeInput(context->input)) << "nothing waits: the touch is the menus'";
    EXPECT_EQ(finger.state, 1);

    ads->RequestFreeCoin();
    EXPECT_EQ(ads->GetPendingReward(), AdsPacing::kRewardCoins);
    ASSERT_TRUE(ads->GetLoadingIndicator()->visible);
    finger.state = 1;
    EXPECT_TRUE(ads->TakeInput(context->input));
    EXPECT_EQ(finger.state, 0) << "no menu under the indicator sees the press";
    EXPECT_EQ(ads->GetPendingReward(), AdsPacing::kRewardCoins) << "a press does not give up the wait";

    // TakeInput has zeroed the state, so the release is set anew.
    finger.state = 2;
    EXPECT_TRUE(ads->TakeInput(context->input));
    EXPECT_EQ(ads->GetPendingReward(), AdsPacing::kRewardNone) << "the release gives up the wait";
    EXPECT_NE(ads->GetLoadingIndicator()->hideAction, 0);
}

TEST_F(AdsPacingComponent, AReceivedRewardIsGrantedOnceInTheNextFrameAlsoWhilePaused)
{
    ReadyAds();
    struct Case {
        const char* what;
        int reward;
        int revenges;
        int gems;
    } const cases[] = {
        {"revival", AdsPacing::kRewardRevenge, 1, 0},
        {"gem power-up", AdsPacing::kRewardGem, 0, 1},
    };
    for (Case const& c : cases) {
        revenges = gems = 0;
        context->paused = true;
        ads->RequestReward(c.reward);
        // The same pacing serves both cases, so the count is compared with its value before the
        // reward. Play is paused and adds nothing, which leaves kRewardAdsDelay as the only
        // change.
        const float relax = ads->GetRelaxTimer();
        ASSERT_TRUE(ads->Notify(NOTIFICATION_REWARD_RECEIVED, nullptr)) << c.what;
        EXPECT_EQ(revenges + gems, 0) << c.what << ": not in the same frame";
        // Three frames, not one, so that a reward granted again would show as 2.
        Frames(3);
        EXPECT_EQ(revenges, c.revenges) << c.what;
        EXPECT_EQ(gems, c.gems) << c.what;
        EXPECT_EQ(ads->GetPendingReward(), AdsPacing::kRewardNone) << c.what;
        EXPECT_FLOAT_EQ(ads->GetRelaxTimer(), relax - AdsPacing::kRewardAdsDelay) << c.what;
    }
    EXPECT_FALSE(ads->Notify(NOTIFICATION_SLOW_MOTION, nullptr)) << "not the pacing's to answer";
}

}  // namespace
