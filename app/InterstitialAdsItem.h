#pragma once

#include "app/AdsItem.h"

// The interstitial's pacing state. Its first load waits 1800 frame units after the
// advertising layer became ready (the count starts at -900).
class InterstitialAdsItem : public AdsItem {
public:
    InterstitialAdsItem();

    // -8: loaded; -9: the load failed. Other ids are ignored.
    void NotificationCallback(int id, void* data) override;
};
