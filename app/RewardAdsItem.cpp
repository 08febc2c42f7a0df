/*
 * Turns the rewarded video's answers into pacing updates and game notifications.
 */
#include "app/RewardAdsItem.h"

RewardAdsItem::RewardAdsItem(GameNotification* centre) : AdsItem(0.0f), centre(centre) {}

void RewardAdsItem::NotificationCallback(int id, void* /*data*/)
{
    int post = 0;
    if (id == NATIVE_DID_LOAD_REWARDED_SUCCESS) {
        LoadSucceeded();
        post = NOTIFICATION_REWARDED_LOADED;
    } else if (id == NATIVE_DID_LOAD_REWARDED_FAIL) {
        LoadFailed();
        post = NOTIFICATION_REWARDED_FAILED;
    } else if (id == NATIVE_DID_RECEIVE_REWARD) {
        post = NOTIFICATION_REWARD_RECEIVED;
    }
    // Posting comes last because the observer runs inside this call, after the load answer has
    // been taken in.
    if (post != 0 && centre != nullptr)
        centre->PostNotification(post, nullptr);
}
