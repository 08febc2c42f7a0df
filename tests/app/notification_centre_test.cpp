/*
 * Checks how GameNotification routes ids to observers and how it hands over callbacks from other
 * threads. PostNotification calls the newest observer of an id at once, on the caller's thread,
 * whether or not the centre is active. NativeCallback only queues an id, and FlushNativeCallback
 * later delivers the queue in order, provided the active flag is set. That flag is cleared by the
 * background notification and set by the foreground one, so queued ids wait in between. Most tests
 * share one log between listeners, which shows both who was told and in what order.
 */
#include "app/GameNotification.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace {

// An observer that writes down what reaches it, tagged with its own name.
class Listener : public NotificationDelegate {
public:
    Listener(int name, std::vector<std::pair<int, int>>* log) : name(name), log(log) {}
    void NotificationCallback(int id, void* data) override {
        log->push_back({name, id});
        lastData = data;
        // The hook runs after the entry is logged, so a hook that changes registrations or queues
        // more ids cannot hide the delivery that triggered it.
        if (hook) hook(id);
    }

    int name;
    // Not owned, and shared by the listeners of a test, so its order is the order of delivery
    // across them.
    std::vector<std::pair<int, int>>* log;
    void* lastData = nullptr;
    std::function<void(int)> hook;
};

using Log = std::vector<std::pair<int, int>>;

TEST(NotificationCentre, PostReachesOnlyTheNewestObserverOfItsId) {
    GameNotification centre;
    Log log;
    Listener older(1, &log);
    Listener newer(2, &log);
    Listener other(3, &log);
    centre.AddObserver(&older, NOTIFICATION_REWARDED_LOADED);
    centre.AddObserver(&other, NOTIFICATION_RATE_REQUEST);
    centre.AddObserver(&newer, NOTIFICATION_REWARDED_LOADED);

    float strength = 0.8f;
    centre.PostNotification(NOTIFICATION_REWARDED_LOADED, &strength);
    centre.PostNotification(NOTIFICATION_RATE_REQUEST, nullptr);
    centre.PostNotification(NOTIFICATION_WATCH_VIDEO, nullptr);  // nobody listens
    EXPECT_EQ(log, (Log{{2, 4}, {3, 8}}));
    // The data pointer arrives as it was posted, so whatever it points at has to live through the
    // call.
    EXPECT_EQ(newer.lastData, &strength);
}

TEST(NotificationCentre, RemovalHandsTheIdBackToTheOlderObserver) {
    // Table of removals and who hears id 4 afterwards (0: nobody).
    struct Case {
        const char* name;
        std::function<void(GameNotification&, Listener&, Listener&)> remove;
        int hears;
    };
    // Each function gets the centre, the older and the newer listener. RemoveAllObservers drops
    // every pair of a listener, RemoveObserver just the one pair named, and hears is the name of
    // the listener left at the top for id 4.
    const Case cases[] = {
        {"remove_all_of_newer", [](GameNotification& c, Listener&, Listener& n) { c.RemoveAllObservers(&n); }, 1},
        {"remove_pair_of_newer", [](GameNotification& c, Listener&, Listener& n) { c.RemoveObserver(&n, 4); }, 1},
        {"remove_older_only", [](GameNotification& c, Listener& o, Listener&) { c.RemoveAllObservers(&o); }, 2},
        {"remove_unregistered_pair", [](GameNotification& c, Listener&, Listener& n) { c.RemoveObserver(&n, 5); }, 2},
        {"remove_both",
         [](GameNotification& c, Listener& o, Listener& n) {
             c.RemoveObserver(&n, 4);
             c.RemoveObserver(&o, 4);
         },
         0},
    };
    for (auto const& c : cases) {
        // A fresh centre and log for each row, so no removal carries over to the next.
        GameNotification centre;
        Log log;
        Listener older(1, &log);
        Listener newer(2, &log);
        centre.AddObserver(&older, 4);
        centre.AddObserver(&newer, 4);
        // This second id gives RemoveObserver(&n, 5) a pair to take out while newer's pair for 4
        // stays, so newer still hears 4 in that row.
        centre.AddObserver(&newer, 5);
        c.remove(centre, older, newer);
        centre.PostNotification(4, nullptr);
        if (c.hears == 0) {
            EXPECT_TRUE(log.empty()) << c.name;
        } else {
            EXPECT_EQ(log, (Log{{c.hears, 4}})) << c.name;
        }
    }
}

TEST(NotificationCentre, RegisteringAPairTwiceKeepsOneRegistration) {
    GameNotification centre;
    Log log;
    Listener older(1, &log);
    Listener newer(2, &log);
    centre.AddObserver(&older, 4);
    centre.AddObserver(&newer, 4);
    centre.AddObserver(&older, 4);  // skipped: older does not take the id back
    EXPECT_EQ(centre.observers.size(), 2u);
    centre.PostNotification(4, nullptr);
    centre.RemoveObserver(&newer, 4);
    centre.PostNotification(4, nullptr);
    // One removal is enough to silence older. Had the repeated AddObserver stored a second pair,
    // the last post would still reach it and add a third log entry.
    centre.RemoveObserver(&older, 4);
    centre.PostNotification(4, nullptr);
    EXPECT_EQ(log, (Log{{2, 4}, {1, 4}}));
    EXPECT_TRUE(centre.ids.empty());
}

TEST(NotificationCentre, BackgroundAndForegroundToggleTheActiveFlag) {
    // id, active afterwards
    const std::pair<int, bool> steps[] = {
        {NOTIFICATION_ENTER_BACKGROUND, false}, {NOTIFICATION_REWARD_RECEIVED, false},
        {NOTIFICATION_ENTER_BACKGROUND, false}, {NOTIFICATION_ENTER_FOREGROUND, true},
        {NOTIFICATION_ENTER_FOREGROUND, true},  {NATIVE_DID_PAUSE, true},
    };
    GameNotification centre;
    EXPECT_TRUE(centre.active);
    // The rows run on one centre, so each starts from the state the previous one left. Repeating a
    // background or foreground id changes nothing, and other ids leave the flag alone.
    for (auto const& step : steps) {
        centre.PostNotification(step.first, nullptr);
        EXPECT_EQ(centre.active, step.second) << "after id " << step.first;
    }
}

TEST(NotificationCentre, ObserverOfBackgroundIsStillToldAndTheFlagChangesFirst) {
    GameNotification centre;
    Log log;
    Listener l(1, &log);
    // Starts as true so that a false at the end proves both that the hook ran and that the flag
    // was already down by then.
    bool activeSeen = true;
    l.hook = [&](int) { activeSeen = centre.active; };
    centre.AddObserver(&l, NOTIFICATION_ENTER_BACKGROUND);
    centre.PostNotification(NOTIFICATION_ENTER_BACKGROUND, nullptr);
    EXPECT_EQ(log, (Log{{1, 1}}));
    EXPECT_FALSE(activeSeen);
}

TEST(NotificationCentre, ObserversMayChangeRegistrationsWhileBeingTold) {
    GameNotification centre;
    Log log;
    Listener a(1, &log);
    Listener b(2, &log);
    // a hands id 3 over to b and unregisters itself during its own callback.
    a.hook = [&](int) {
        centre.RemoveAllObservers(&a);
        centre.AddObserver(&b, 3);
    };
    centre.AddObserver(&a, 3);
    // The first post reaches a alone, although b is registered for the id before that callback
    // returns. Only the second post goes to b.
    centre.PostNotification(3, nullptr);
    centre.PostNotification(3, nullptr);
    EXPECT_EQ(log, (Log{{1, 3}, {2, 3}}));
}

TEST(NativeCallbacks, AreDeliveredInTheNextFlushInOrderReceived) {
    GameNotification centre;
    Log log;
    Listener manager(1, &log);
    centre.AddObserver(&manager, NATIVE_DID_PAUSE);
    centre.AddObserver(&manager, NATIVE_DID_RESUME);
    centre.NativeCallback(NATIVE_DID_PAUSE);
    centre.NativeCallback(NATIVE_DID_RESUME);
    EXPECT_TRUE(log.empty()) << "nothing is delivered on the caller's thread";
    centre.FlushNativeCallback();
    EXPECT_EQ(log, (Log{{1, -6}, {1, -7}}));
    // A flush empties the queue, so a second one finds nothing to deliver.
    centre.FlushNativeCallback();
    EXPECT_EQ(log.size(), 2u) << "each id once";
}

TEST(NativeCallbacks, WaitWhileInBackgroundAndArriveAfterForeground) {
    GameNotification centre;
    Log log;
    Listener l(1, &log);
    centre.AddObserver(&l, NATIVE_DID_RESUME);
    centre.PostNotification(NOTIFICATION_ENTER_BACKGROUND, nullptr);
    centre.NativeCallback(NATIVE_DID_RESUME);
    // Flushing while inactive neither delivers nor drops the id: it is still there for the flush
    // after the foreground notification.
    centre.FlushNativeCallback();
    centre.FlushNativeCallback();
    EXPECT_TRUE(log.empty());
    centre.PostNotification(NOTIFICATION_ENTER_FOREGROUND, nullptr);
    centre.FlushNativeCallback();
    EXPECT_EQ(log, (Log{{1, -7}}));
}

TEST(NativeCallbacks, CallbackArrivingDuringDeliveryWaitsForTheNextFlush) {
    GameNotification centre;
    Log log;
    Listener l(1, &log);
    l.hook = [&](int id) {
        // Queues a new id from inside the flush. It must not block there, nor join the batch being
        // delivered, so it shows up only after the second flush.
        if (id == NATIVE_DID_ADS_READY) centre.NativeCallback(NATIVE_DID_RECEIVE_REWARD);
    };
    centre.AddObserver(&l, NATIVE_DID_ADS_READY);
    centre.AddObserver(&l, NATIVE_DID_RECEIVE_REWARD);
    centre.NativeCallback(NATIVE_DID_ADS_READY);
    centre.FlushNativeCallback();
    EXPECT_EQ(log, (Log{{1, -4}}));
    centre.FlushNativeCallback();
    EXPECT_EQ(log, (Log{{1, -4}, {1, -12}}));
}

TEST(NativeCallbacks, FromSeveralThreadsEachIsDeliveredOnceAndInPerThreadOrder) {
    // Four Java-side threads post while the rendering thread keeps flushing.
    constexpr int kThreads = 4;
    // Must not exceed 1000, because the ids of neighbouring threads are 1000 apart. With 500,
    // thread 0 uses -1000 to -1499 and thread 1 starts at -2000.
    constexpr int kPerThread = 500;
    GameNotification centre;
    std::vector<int> received;
    struct Counter : NotificationDelegate {
        std::vector<int>* out;
        // Runs only on the test's own thread, the one that flushes, so the plain vector needs no
        // lock.
        void NotificationCallback(int id, void*) override { out->push_back(id); }
    } counter;
    counter.out = &received;
    // Thread t posts -1000*(t+1) - k for k = 0..kPerThread-1; register every id.
    for (int t = 0; t < kThreads; ++t)
        for (int k = 0; k < kPerThread; ++k) centre.AddObserver(&counter, -1000 * (t + 1) - k);

    // All ids are registered before the first thread starts, so registrations stay fixed while the
    // threads post.
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value, since the loop variable changes while the threads run.
        threads.emplace_back([&centre, &running, t] {
            for (int k = 0; k < kPerThread; ++k) centre.NativeCallback(-1000 * (t + 1) - k);
            // Counted down after the thread's last callback, so at zero every id has been queued.
            running.fetch_sub(1);
        });
    }
    while (running.load() > 0) centre.FlushNativeCallback();
    for (auto& th : threads) th.join();
    // The last ids may have been queued after the loop's final flush had run, so one more flush is
    // needed to collect them.
    centre.FlushNativeCallback();

    // 4 x 500 = 2000 deliveries in all. Together with the order check below this rules out both
    // losses and repeats.
    ASSERT_EQ(received.size(), static_cast<size_t>(kThreads * kPerThread));
    std::vector<int> next(kThreads, 0);
    for (int id : received) {
        // Undoes the numbering: -2003 gives thread 2003 / 1000 - 1 = 1 and k = 3.
        const int t = (-id) / 1000 - 1;
        const int k = (-id) % 1000;
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        // Threads may interleave freely, but each one's k must rise by one from 0, which next[t]
        // tracks.
        EXPECT_EQ(k, next[t]) << "thread " << t << " out of order";
        next[t] = k + 1;
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kPerThread);
}

}  // namespace
