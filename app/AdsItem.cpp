/*
 * Turns elapsed frame units into load requests, one outstanding at a time.
 */
#include "app/AdsItem.h"

AdsItem::AdsItem(float initialTimer) : timer(initialTimer) {}

void AdsItem::Pace(float frameFactor, void (*load)())
{
    if (loading || loaded)
        return;
    timer += frameFactor;
    if (timer > delay) {
        timer = 0.0f;
        // Set before the call, so an answer arriving during load is not overwritten.
        loading = true;
        load();
    }
}

void AdsItem::LoadSucceeded()
{
    loading = false;
    loaded = true;
    delay = successDelay;
}

void AdsItem::LoadFailed()
{
    loading = false;
    delay = failureDelay;
}
