/*
 * Creates the two advertisement items and subscribes them and the service to the ids each one
 * answers. The centre found at construction is kept and used again at destruction, so the context
 * that owns it has to outlive this object; EntryGameScene deletes the service first for that
 * reason.
 */
#include "app/AdsService.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/InterstitialAdsItem.h"
#include "app/RewardAdsItem.h"
#include "app/ui/ToastMessage.h"

AdsService::AdsService()
    : centre(GAME_CONTEXT != nullptr ? GAME_CONTEXT->notification : nullptr)
{
    interstitial = new InterstitialAdsItem();
    rewarded = new RewardAdsItem(centre);
    if (centre != nullptr) {
        centre->AddObserver(interstitial, NATIVE_DID_LOAD_INTERSTITIAL_SUCCESS);
        centre->AddObserver(interstitial, NATIVE_DID_LOAD_INTERSTITIAL_FAIL);
        centre->AddObserver(rewarded, NATIVE_DID_LOAD_REWARDED_SUCCESS);
        centre->AddObserver(rewarded, NATIVE_DID_LOAD_REWARDED_FAIL);
        centre->AddObserver(rewarded, NATIVE_DID_RECEIVE_REWARD);
        centre->AddObserver(this, NATIVE_DID_ADS_READY);
    }
}

AdsService::~AdsService()
{
    // The centre holds plain pointers, so the registrations go before the items: a later post
    // would otherwise call a deleted observer.
    if (centre != nullptr) {
        centre->RemoveAllObservers(this);
        centre->RemoveAllObservers(interstitial);
        centre->RemoveAllObservers(rewarded);
    }
    delete interstitial;
    delete rewarded;
}

void AdsService::NotificationCallback(int id, void* /*data*/)
{
    if (id == NATIVE_DID_ADS_READY)
        ready = true;
}

void AdsService::ShowVideoUnavailable(b2Vec2 const& at)
{
    // 3.5 units high, for 180 frame units, in place of every toast on screen.
    if (TOAST_MESSAGE != nullptr)
        TOAST_MESSAGE->ShowMessage(kVideoUnavailableText, 3.5f, at, 180.0f, 0.0f, true);
}
