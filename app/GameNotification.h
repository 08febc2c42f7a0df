#pragma once

#include <mutex>
#include <vector>

// Notification ids posted by the game.
enum NotificationId {
    NOTIFICATION_ENTER_BACKGROUND = 1,   // makes the centre inactive
    NOTIFICATION_ENTER_FOREGROUND = 2,   // makes the centre active again
    NOTIFICATION_REWARD_RECEIVED = 3,
    NOTIFICATION_REWARDED_LOADED = 4,
    NOTIFICATION_REWARDED_FAILED = 5,
    NOTIFICATION_IMPACT_SHAKING = 6,     // data: float* strength
    NOTIFICATION_IMPACT_PUSHING = 7,     // data: float strength followed by a b2Vec2 direction
    NOTIFICATION_RATE_REQUEST = 8,
    NOTIFICATION_SLOW_MOTION = 9,        // data: float* length
    NOTIFICATION_WATCH_VIDEO = 10,
    NOTIFICATION_REWARD_TAKEN = 11,
};

// Ids of the Java side's callbacks, delivered as notifications on the rendering thread.
enum NativeNotificationId {
    NATIVE_DID_LOAD_IMAGE = -1,
    NATIVE_DID_ALLOW_IDFA = -2,
    NATIVE_DID_DENY_IDFA = -3,
    NATIVE_DID_ADS_READY = -4,
    NATIVE_DID_PRIVACY_SETTING_AVAILABLE = -5,
    NATIVE_DID_PAUSE = -6,
    NATIVE_DID_RESUME = -7,
    NATIVE_DID_LOAD_INTERSTITIAL_SUCCESS = -8,
    NATIVE_DID_LOAD_INTERSTITIAL_FAIL = -9,
    NATIVE_DID_LOAD_REWARDED_SUCCESS = -10,
    NATIVE_DID_LOAD_REWARDED_FAIL = -11,
    NATIVE_DID_RECEIVE_REWARD = -12,
    NATIVE_DID_FAIL_LOAD_IMAGE = -13,  // a picked picture could not be used
    NATIVE_DID_AWAIT_IMAGE_DROP = -14, // no picture to pick from: the player must give one
};

// The Java side's answers to a photo request (NativeUtils::LoadImage), which a screen that asks
// for a photo listens to.
inline constexpr int kPhotoAnswers[] = {NATIVE_DID_LOAD_IMAGE, NATIVE_DID_FAIL_LOAD_IMAGE, NATIVE_DID_AWAIT_IMAGE_DROP};

// An observer of notification ids.
class NotificationDelegate {
public:
    virtual ~NotificationDelegate() = default;
    // A notification of id; data belongs to the poster and is valid during the call only.
    virtual void NotificationCallback(int id, void* data) = 0;
};

// The receiver of the Java side's callbacks, which arrive on a thread of their own.
class NativeCallbackDelegate {
public:
    virtual ~NativeCallbackDelegate() = default;
    // Called from any thread.
    virtual void NativeCallback(int id) = 0;
};

// The notification centre. A post reaches exactly one observer: the one registered last
// for its id, so a newer observer takes an id over from older ones while it stays
// registered. Everything but NativeCallback runs on the rendering thread.
class GameNotification : public NativeCallbackDelegate {
public:
    GameNotification() = default;
    ~GameNotification() override = default;

    GameNotification(GameNotification const&) = delete;
    GameNotification& operator=(GameNotification const&) = delete;

    // Registers observer for id, unless exactly that pair is registered already.
    void AddObserver(NotificationDelegate* observer, int id);
    // Removes the newest registration of exactly that pair, if any.
    void RemoveObserver(NotificationDelegate* observer, int id);
    // Removes every registration of observer; observers call it in their destructors.
    void RemoveAllObservers(NotificationDelegate* observer);
    // Id 2 makes the centre active, id 1 inactive; then the newest observer of id, if
    // any, is told synchronously. Observers may register, unregister or post meanwhile.
    void PostNotification(int id, void* data);

    // Queues id under the lock for the next FlushNativeCallback; safe from any thread and
    // never blocked by an observer.
    void NativeCallback(int id) override;
    // Delivers the queued native ids in the order received, without data; while the
    // centre is inactive they wait. Once per frame, on the rendering thread.
    void FlushNativeCallback();

    // Registered observers (not owned) and the id of each registration, side by side.
    std::vector<NotificationDelegate*> observers;
    std::vector<int> ids;
    // Native ids are delivered only while true.
    bool active = true;

private:
    std::mutex mutex;
    // Native ids received and not yet delivered; guarded by mutex.
    std::vector<int> pending;
};
