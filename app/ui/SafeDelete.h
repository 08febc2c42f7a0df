#pragma once

#include "app/ui/ActionItemDelegate.h"

#include <vector>

class GameActionManager;
class SafeObject;

// The deferred-deletion list: objects whose thread may still run wait here and are
// deleted once they report that the thread has ended. Polled every 3 frame units (about
// every fourth tick) on a manager that also runs while the game is paused; nothing is
// polled while the game loop is suspended. Rendering thread only.
class SafeDelete : public ActionItemDelegate {
public:
    // The one list of the run, made at its first use so that no order of static
    // initialisation can reach it half-built. Never deleted.
    static SafeDelete* Shared();

    // Builds its own run-while-paused manager with the first poll timer.
    SafeDelete();
    // Deletes the manager and whatever is still queued, gone or not. The run's own list
    // is never deleted; only lists made by tests are.
    ~SafeDelete() override;
    SafeDelete(SafeDelete const&) = delete;
    SafeDelete& operator=(SafeDelete const&) = delete;

    // Takes ownership of object: calls its Delete() and queues it, unless it is queued
    // already (then nothing happens). Null is ignored. The object is deleted at a later
    // poll, never inside this call.
    void AddSafeObject(SafeObject* object);
    // The poll timer ran out: starts the next one, then polls.
    void DidFinishAction(int actionId) override;
    // Deletes every queued object whose thread has ended, newest first.
    void Update();

    // Owned; its runWhilePaused flag is set.
    GameActionManager* manager = nullptr;
    // Owned, in the order handed over.
    std::vector<SafeObject*> objects;

private:
    void StartTimer();
};

// The game's deferred-deletion list.
#define SAFE_DELETE (SafeDelete::Shared())
