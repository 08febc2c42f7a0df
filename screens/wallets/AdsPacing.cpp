/*
 * Counts play time toward the next interstitial and carries a rewarded video from request to
 * payout. RequestReward notes the reward in pendingReward and shows or loads a video; the answer
 * comes back through Notify, which either reports failure or starts a short timer, and
 * DidFinishAction then calls TakeReward. The pending reward ties these steps together and goes
 * back to kRewardNone on payout, failure or giving up. Init must run before the loading indicator
 * can appear; until then the code passes over it.
 */
#include "screens/wallets/AdsPacing.h"

#include "app/AdsService.h"
#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/GameService.h"
#include "app/InterstitialAdsItem.h"
#include "app/NativeUtils.h"
#include "app/RewardAdsItem.h"
#include "app/data/Config.h"
#include "app/data/GameSoundManager.h"
#include "app/data/Setting.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "app/ui/LoadingIndicator.h"
#include "app/ui/ToastMessage.h"

#include <algorithm>
#include <utility>

namespace {

// Interstitials only come after the first few levels.
constexpr int kAdsFromLevel = 3;

// The advertising state, or null when the run has none.
AdsService* Ads() { return GAME_SERVICE != nullptr ? GAME_SERVICE->ads : nullptr; }

}  // namespace

AdsPacing::AdsPacing(Setting* setting, GameActionManager* pauseProof, Grants grants)
    : setting(setting), pauseProof(pauseProof), grants(std::move(grants))
{
}

AdsPacing::~AdsPacing() = default;

void AdsPacing::Init()
{
    loadingIndicator = std::make_unique<LoadingIndicator>(this);
    pendingReward = kRewardNone;
    rewardTimer = 0;
}

void AdsPacing::Update(GameInput* /*input*/)
{
    GameContext* context = GAME_CONTEXT;
    if (context != nullptr && context->paused)
        return;
    const float ff = context != nullptr ? context->frameFactor : 1.0f;
    // The mode's tick weighs the frame: with a frame factor of 1, a tick of 2 reaches kRelaxLimit
    // in 900 frames from 0. A paused game returns above without asking for the tick.
    const int tick = grants.timeTick ? grants.timeTick() : 1;
    relaxTimer += ff * static_cast<float>(tick);
}

void AdsPacing::Draw(GameGraphic* graphic)
{
    if (loadingIndicator)
        loadingIndicator->Draw(graphic);
}

bool AdsPacing::TakeInput(GameInput* input)
{
    if (!loadingIndicator || !loadingIndicator->visible || input == nullptr)
        return false;
    // A release counts only while no hide action runs, so a second one during the hiding cancels
    // nothing more. The finger is cleared below in either case, so that later readers see no
    // touch.
    if (input->fingers[0].state == 2 && loadingIndicator->hideAction == 0) {
        CancelLoading();
        loadingIndicator->Hide();
    }
    input->fingers[0].state = 0;
    return true;
}

bool AdsPacing::IsRelaxTime()
{
    AdsService* ads = Ads();
    if (setting == nullptr || setting->level <= kAdsFromLevel || relaxTimer < kRelaxLimit || ads == nullptr ||
        !ads->ready)
        return false;
    InterstitialAdsItem* interstitial = ads->interstitial;
    if (interstitial->loaded)
        return true;
    // Asking is also what starts a load; the loading flag keeps repeated calls from starting a
    // second one. The answer stays false until a later call finds the ad loaded.
    if (!interstitial->loading) {
        interstitial->timer = 0.0f;
        interstitial->loading = true;
        NativeUtils::LoadInterstitial();
    }
    return false;
}

// The cap keeps surplus play time from eating up the delay: a timer of 5000 becomes 1800 - 5400 =
// -3600, so a full 5400 units must pass before the limit is reached again. A timer of 600 goes to
// -4800.
void AdsPacing::DelayAds(float frames) { relaxTimer = std::min(relaxTimer, kRelaxLimit) - frames; }

void AdsPacing::ShowInterstitial()
{
    AdsService* ads = Ads();
    if (ads == nullptr || !ads->ready || !ads->interstitial->loaded)
        return;
    ads->interstitial->loaded = false;
    NativeUtils::ShowInterstitial();
}

void AdsPacing::ModeSwitched(bool demo)
{
    // The demo test comes first, so that entering the demo does not even start a load.
    if (!demo && IsRelaxTime()) {
        ShowInterstitial();
        relaxTimer = 0.0f;
    }
}

void AdsPacing::RequestReward(int reward)
{
    // Set before any exit, because VideoUnavailable reads it to tell a revive from other rewards.
    pendingReward = reward;
    AdsService* ads = Ads();
    if (ads == nullptr || !ads->ready) {
        VideoUnavailable();
        return;
    }
    RewardAdsItem* video = ads->rewarded;
    // A load already under way only needs showRequested; a second one is not started.
    if (video->loading) {
        video->showRequested = true;
    } else if (video->loaded) {
        // Ready: shown at once, nothing to wait for.
        video->loaded = false;
        NativeUtils::ShowRewardedVideo();
        return;
    } else {
        video->timer = 0.0f;
        video->loading = true;
        video->showRequested = true;
        NativeUtils::LoadRewardedVideo();
    }
    if (loadingIndicator)
        loadingIndicator->Show();
}

void AdsPacing::VideoUnavailable()
{
    // A revive without a video brings up the pause overlay at once: the toast stands between
    // its replay button (15 high on the centre) and the action bar (7 high on the bottom edge),
    // where it covers neither for the seconds it shows.
    constexpr float kReplayBottom = -7.5f;
    constexpr float kBarHeight = 7.0f;
    // Halfway between the button's bottom and the bar's top: a WORLD_HEIGHT of 60 would put that
    // top at 7 - 30 = -23 and the toast at -15.25.
    AdsService::ShowVideoUnavailable(b2Vec2(0.0f, 0.5f * (kReplayBottom + kBarHeight - WORLD_HEIGHT / 2.0f)));
    // Read before the reset below. The callback comes last, when nothing is pending any more.
    const bool revive = pendingReward == kRewardModeVideo;
    pendingReward = kRewardNone;
    if (loadingIndicator)
        loadingIndicator->Hide();
    if (revive && grants.noRevivalVideo)
        grants.noRevivalVideo();
}

void AdsPacing::CancelLoading()
{
    // A video still loading stays loaded for a later request.
    AdsService* ads = Ads();
    if (ads != nullptr && ads->ready)
        ads->rewarded->showRequested = false;
    pendingReward = kRewardNone;
}

std::vector<int> AdsPacing::Notifications() const
{
    return {NOTIFICATION_REWARD_RECEIVED, NOTIFICATION_REWARDED_LOADED, NOTIFICATION_REWARDED_FAILED,
            NOTIFICATION_WATCH_VIDEO};
}

bool AdsPacing::Notify(int id, void* /*data*/)
{
    switch (id) {
    case NOTIFICATION_REWARD_RECEIVED:
        // Granted in the next frame, also while the game is paused.
        pauseProof->StopAction(rewardTimer);
        // An earlier timer has been stopped first, so two reports in quick succession pay once.
        rewardTimer = pauseProof->AddItem(std::make_unique<ActionScheduleItem>(1.0f, false), this);
        if (TOAST_MESSAGE != nullptr)
            TOAST_MESSAGE->HideAll();
        if (loadingIndicator)
            loadingIndicator->Hide();
        return true;
    case NOTIFICATION_REWARDED_LOADED:
        // The advertising service shows the video itself.
        if (pendingReward != kRewardNone && loadingIndicator)
            loadingIndicator->Hide();
        return true;
    // After the player has given up, nothing is pending and the failure passes without a toast.
    case NOTIFICATION_REWARDED_FAILED:
        if (pendingReward != kRewardNone)
            VideoUnavailable();
        return true;
    case NOTIFICATION_WATCH_VIDEO: RequestReward(kRewardModeVideo); return true;
    default: return false;
    }
}

void AdsPacing::DidFinishAction(int id)
{
    if (id == 0 || id != rewardTimer)
        return;
    // Cleared before the payout, so the timer already counts as finished while the grants run.
    rewardTimer = 0;
    TakeReward();
}

void AdsPacing::TakeReward()
{
    switch (pendingReward) {
    case kRewardRevenge:
        if (grants.revenge)
            grants.revenge();
        break;
    case kRewardCoins:
        if (COIN_BAG != nullptr)
            COIN_BAG->TakeRewardCoin();
        break;
    case kRewardGems:
        if (GEM_BAG != nullptr)
            GEM_BAG->TakeRewardGem();
        break;
    case kRewardGem:
        if (grants.gem)
            grants.gem();
        break;
    case kRewardModeVideo:
        if (GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr)
            GAME_CONTEXT->notification->PostNotification(NOTIFICATION_REWARD_TAKEN, nullptr);
        break;
    case kRewardX2Score:
        if (GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
            GAME_CONTEXT->soundManager->PlaySound("level_up", 1.0f, false);
        // Modes started from now on double their score.
        if (CONFIG != nullptr)
            CONFIG->x2Score = true;
        break;
    default: break;
    }
    // With nothing pending, as after giving up, no reward is paid, but the next interstitial is
    // still put off.
    pendingReward = kRewardNone;
    DelayAds(kRewardAdsDelay);
}
