/*
 * Turns each game tick into load pacing for both advertisement kinds and, when due, the showing of
 * a rewarded video.
 */
#include "app/GameService.h"

#include "app/AdsService.h"
#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/InterstitialAdsItem.h"
#include "app/NativeUtils.h"
#include "app/RewardAdsItem.h"

GameService::GameService(AdsService* ads) : ads(ads) {}

GameService::~GameService()
{
    delete ads;
}

void GameService::Update()
{
    if (ads == nullptr || !ads->ready)
        return;
    const float frameFactor = GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f;
    ads->interstitial->Pace(frameFactor, &NativeUtils::LoadInterstitial);
    RewardAdsItem* rewarded = ads->rewarded;
    rewarded->Pace(frameFactor, &NativeUtils::LoadRewardedVideo);
    if (rewarded->loaded && rewarded->showRequested) {
        // Both flags are cleared before the show call, so one wish gives one showing and another
        // needs a fresh load.
        rewarded->loaded = false;
        rewarded->showRequested = false;
        NativeUtils::ShowRewardedVideo();
    }
}
