#pragma once

#include "app/GameNotification.h"

// The pacing state shared by both kinds of advertisement. Times in frame units (1/60 s):
// 900 is 15 seconds, 216000 one hour. An item cycles: counting (timer grows while neither
// loading nor loaded) -> loading -> loaded, or counting again with the long delay after a
// failure -> shown (the main screen clears loaded) -> counting from 0. Rendering thread only.
class AdsItem : public NotificationDelegate {
public:
    static constexpr float kSuccessDelay = 900.0f;
    static constexpr float kFailureDelay = 216000.0f;

    // initialTimer: where the first count starts; below 0 delays the first load.
    explicit AdsItem(float initialTimer);

    // One game tick: counts while idle; once timer exceeds delay, restarts the count, marks
    // the item loading and calls load (the bridge call of this kind).
    void Pace(float frameFactor, void (*load)());
    // The load succeeded: loaded, and the next count waits successDelay.
    void LoadSucceeded();
    // The load failed: the next automatic attempt waits failureDelay.
    void LoadFailed();

    // A load was requested and not answered.
    bool loading = false;
    // An advertisement is ready to be shown.
    bool loaded = false;
    // Frame units counted while neither loading nor loaded.
    float timer;
    // A load is requested when timer exceeds it.
    float delay = kSuccessDelay;
    float successDelay = kSuccessDelay;
    float failureDelay = kFailureDelay;
};
