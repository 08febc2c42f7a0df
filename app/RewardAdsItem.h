#pragma once

#include "app/AdsItem.h"

class GameNotification;

// The rewarded video's pacing state, plus the player's wish to see one. Its first load
// waits 900 frame units after the advertising layer became ready.
class RewardAdsItem : public AdsItem {
public:
    // centre: where the game notifications 3, 4 and 5 are posted; may be null (nothing posted).
    explicit RewardAdsItem(GameNotification* centre);

    // -10: loaded, then 4 is posted; -11: the load failed, then 5; -12: the reward was
    // earned, 3. Each post carries no data. Other ids are ignored.
    void NotificationCallback(int id, void* data) override;

    // The player asked for the video: show it as soon as it is loaded.
    bool showRequested = false;

private:
    GameNotification* centre;
};
