// The main screen's side of advertising: rewarded videos asked for by the menus and the
// modes, the loading indicator while one loads, and the rewards they pay.

#include "screens/ScreenMain.h"

#include "app/AdsService.h"
#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameService.h"
#include "app/NativeUtils.h"
#include "app/RewardAdsItem.h"
#include "app/data/Config.h"
#include "app/data/GameSoundManager.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/LoadingIndicator.h"
#include "app/ui/ToastMessage.h"
#include "modes/GameProcess.h"
#include "screens/play/MainActionMenu.h"

namespace {

// The advertising state, or null when the run has none.
AdsService* Ads() { return GAME_SERVICE != nullptr ? GAME_SERVICE->ads : nullptr; }

}  // namespace

void ScreenMain::RequestRewardedVideo()
{
    AdsService* ads = Ads();
    if (ads == nullptr || !ads->ready) {
        VideoUnavailable();
        return;
    }
    {
        RewardAdsItem* video = ads->rewarded;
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
    }
    loadingIndicator->Show();
}

void ScreenMain::VideoUnavailable()
{
    AdsService::ShowVideoUnavailable();
    const bool revive = pendingReward == kRewardModeVideo;
    pendingReward = kRewardNone;
    loadingIndicator->Hide();
    if (!revive || actionMenu == nullptr || (actionMenu->shown && !actionMenu->tapToResume))
        return;
    actionMenu->HidePlayAction(true);
    BackToTitle();
}

void ScreenMain::RequestFreeCoin()
{
    pendingReward = kRewardCoins;
    RequestRewardedVideo();
}

void ScreenMain::RequestFreeGem()
{
    pendingReward = kRewardGems;
    RequestRewardedVideo();
}

void ScreenMain::RevengeAction()
{
    pendingReward = kRewardRevenge;
    RequestRewardedVideo();
}

void ScreenMain::X2ScoreRequest()
{
    pendingReward = kRewardX2Score;
    RequestRewardedVideo();
}

void ScreenMain::CancelLoading()
{
    // A video still loading stays loaded for a later request.
    AdsService* ads = Ads();
    if (ads != nullptr && ads->ready)
        ads->rewarded->showRequested = false;
    pendingReward = kRewardNone;
}

bool ScreenMain::RewardNotification(int id)
{
    switch (id) {
    case NOTIFICATION_REWARD_RECEIVED:
        // Granted in the next frame, also while the game is paused.
        pauseProofManager->StopAction(rewardTimer);
        rewardTimer = pauseProofManager->AddItem(new ActionScheduleItem(1.0f, false), this);
        if (TOAST_MESSAGE != nullptr)
            TOAST_MESSAGE->HideAll();
        loadingIndicator->Hide();
        return true;
    case NOTIFICATION_REWARDED_LOADED:
        // The advertising service shows the video itself.
        if (pendingReward != kRewardNone)
            loadingIndicator->Hide();
        return true;
    case NOTIFICATION_REWARDED_FAILED:
        if (pendingReward != kRewardNone)
            VideoUnavailable();
        return true;
    case NOTIFICATION_WATCH_VIDEO:
        pendingReward = kRewardModeVideo;
        RequestRewardedVideo();
        return true;
    default: return false;
    }
}

void ScreenMain::TakeReward()
{
    switch (pendingReward) {
    case kRewardRevenge: DoRevenge(); break;
    case kRewardCoins:
        if (COIN_BAG != nullptr)
            COIN_BAG->TakeRewardCoin();
        break;
    case kRewardGems:
        if (GEM_BAG != nullptr)
            GEM_BAG->TakeRewardGem();
        break;
    case kRewardGem: UseGem(); break;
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
    pendingReward = kRewardNone;
    DelayAds(kRewardAdsDelay);
}
