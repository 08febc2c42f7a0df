/*
 * Feeds the interstitial's load answers into the shared pacing, whose negative starting count
 * delays the first load.
 */
#include "app/InterstitialAdsItem.h"

namespace {

constexpr float kFirstCount = -900.0f;

}  // namespace

InterstitialAdsItem::InterstitialAdsItem() : AdsItem(kFirstCount) {}

void InterstitialAdsItem::NotificationCallback(int id, void* /*data*/)
{
    if (id == NATIVE_DID_LOAD_INTERSTITIAL_SUCCESS)
        LoadSucceeded();
    else if (id == NATIVE_DID_LOAD_INTERSTITIAL_FAIL)
        LoadFailed();
}
