#pragma once

#include "app/GameNotification.h"

#include <box2d/b2_math.h>

class InterstitialAdsItem;
class RewardAdsItem;

// The advertising state of the run: one interstitial and one rewarded video, paced by
// GameService::Update once the Java side reported its advertising layer ready (-4).
// When to show an interstitial, and when to ask for a video, is the main screen's choice.
class AdsService : public NotificationDelegate {
public:
    // The toast the main screen shows when a video the player waited for failed to load.
    static constexpr const char* kVideoUnavailableText = "Video is unavailable, please try again later";

    // Creates both items and registers them and itself with the notification centre of
    // GAME_CONTEXT (none registers without a context): the interstitial for -8 and -9,
    // the rewarded video for -10, -11 and -12, the service for -4.
    AdsService();
    // Removes the registrations of itself and both items, then deletes the items.
    ~AdsService() override;
    AdsService(AdsService const&) = delete;
    AdsService& operator=(AdsService const&) = delete;

    // -4: the advertising layer is ready.
    void NotificationCallback(int id, void* data) override;

    // Tells the player that the video they waited for cannot be shown now
    // (kVideoUnavailableText), centred at `at` of the screen-fixed view. The one place that
    // shows this toast.
    static void ShowVideoUnavailable(b2Vec2 const& at = b2Vec2(0.0f, 0.0f));

    // Owned.
    InterstitialAdsItem* interstitial;
    RewardAdsItem* rewarded;
    bool ready = false;

private:
    // Where the registrations were made; not owned.
    GameNotification* centre;
};
