#include "app/GameNotification.h"

#include <utility>

void GameNotification::AddObserver(NotificationDelegate* observer, int id) {
    for (size_t i = observers.size(); i-- > 0;) {
        if (observers[i] == observer && ids[i] == id) return;
    }
    observers.push_back(observer);
    ids.push_back(id);
}

void GameNotification::RemoveObserver(NotificationDelegate* observer, int id) {
    for (size_t i = observers.size(); i-- > 0;) {
        if (observers[i] == observer && ids[i] == id) {
            observers.erase(observers.begin() + static_cast<std::ptrdiff_t>(i));
            ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void GameNotification::RemoveAllObservers(NotificationDelegate* observer) {
    for (size_t i = observers.size(); i-- > 0;) {
        if (observers[i] == observer) {
            observers.erase(observers.begin() + static_cast<std::ptrdiff_t>(i));
            ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void GameNotification::PostNotification(int id, void* data) {
    if (id == NOTIFICATION_ENTER_FOREGROUND) {
        active = true;
    } else if (id == NOTIFICATION_ENTER_BACKGROUND) {
        active = false;
    }
    // Only the newest observer hears it: an object that registers takes the id over.
    for (size_t i = ids.size(); i-- > 0;) {
        if (ids[i] == id) {
            observers[i]->NotificationCallback(id, data);
            return;
        }
    }
}

void GameNotification::NativeCallback(int id) {
    std::lock_guard<std::mutex> lock(mutex);
    pending.push_back(id);
}

void GameNotification::FlushNativeCallback() {
    if (!active) return;
    std::vector<int> delivered;
    {
        // The Java side's thread appends concurrently: test and take the queue under the lock.
        std::lock_guard<std::mutex> lock(mutex);
        if (pending.empty()) return;
        delivered.swap(pending);
    }
    // Delivered outside the lock, so observers may post or register and the Java side
    // is never kept waiting by one.
    for (int id : delivered) PostNotification(id, nullptr);
}
