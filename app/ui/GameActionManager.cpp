#include "app/ui/GameActionManager.h"

#include <algorithm>

#include "app/GameGlobals.h"
#include "app/Prefetch.h"
#include "app/ui/ActionClock.h"

namespace {

// Program-wide state lives in function-local statics created on first use: a manager
// may be built during static initialisation of another file (the deferred-deletion list),
// before any namespace-scope container would exist. They are never destroyed, so a
// manager torn down at exit still finds them.

// A manager with something to do, with its creation rank beside it so that the list can be
// searched without touching the managers themselves.
struct Busy {
    unsigned long long creation;
    GameActionManager* manager;
};

// In order of creation (ascending ranks).
std::vector<Busy>& BusyManagers() {
    static auto* list = new std::vector<Busy>();
    return *list;
}

// The first busy manager created after rank.
std::vector<Busy>::iterator BusyAfter(unsigned long long rank) {
    auto& list = BusyManagers();
    return std::upper_bound(list.begin(), list.end(), rank,
                            [](unsigned long long r, Busy const& b) { return r < b.creation; });
}

void LeaveBusy(unsigned long long rank) {
    auto& list = BusyManagers();
    list.erase(BusyAfter(rank - 1));
}

unsigned long long& CreationCounter() {
    static unsigned long long counter = 0;
    return counter;
}

// How many actions ahead of the one running are fetched into the cache.
constexpr size_t kLookAhead = 4;

int NextActionId() {
    static int counter = 0;
    return ++counter;
}

}  // namespace

GameActionManager::GameActionManager() : creation(++CreationCounter()) {}

GameActionManager::~GameActionManager() {
    if (destroyedDuringUpdate != nullptr) *destroyedDuringUpdate = true;
    for (size_t i = actions.size(); i-- > 0;) delete actions[i];
    actions.clear();
    if (busy) LeaveBusy(creation);
}

void GameActionManager::MarkBusy() {
    if (busy) return;
    busy = true;
    BusyManagers().insert(BusyAfter(creation), Busy{creation, this});
}

void GameActionManager::MarkIdleIfDone() {
    if (!busy || !actions.empty() || speed != 0.0f) return;
    busy = false;
    LeaveBusy(creation);
}

void GameActionManager::SetSpeed(float value) {
    speed = value;
    if (value != 0.0f) MarkBusy();
}

int GameActionManager::Append(ActionItem* item, ActionItemDelegate* delegate) {
    item->delegate = delegate;
    actions.push_back(item);
    MarkBusy();
    item->actionId = NextActionId();
    return item->actionId;
}

int GameActionManager::AddAction(float& target, ActionItemDef const& def, ActionItemDelegate* delegate) {
    auto* item = new ActionV1Item(&target, def);
    target = def.startValue;
    return Append(item, delegate);
}

int GameActionManager::InterpolateValue(ActionItemDef const& def, ActionItemDelegate* delegate) {
    return Append(new ActionV1Item(nullptr, def), delegate);
}

int GameActionManager::WorldSchedule(float duration, ActionItemDelegate* delegate) {
    return Append(new ActionScheduleItem(duration, true), delegate);
}

int GameActionManager::AddItem(std::unique_ptr<ActionItem> item, ActionItemDelegate* delegate) {
    if (item == nullptr) return -1;
    return Append(item.release(), delegate);
}

void GameActionManager::StopAction(int actionId) {
    for (size_t i = actions.size(); i-- > 0;) {
        if (actions[i]->actionId == actionId) {
            // Also while the action is telling its last value: it then skips its finish.
            actions[i]->Stop();
            return;
        }
    }
}

void GameActionManager::Update() {
    const float tickSpeed = speed != 0.0f ? speed : WORLD_SPEED_RATIO;
    speed = 0.0f;
    if (!runWhilePaused && ActionClock::GamePaused()) {
        MarkIdleIfDone();
        return;
    }

    bool destroyed = false;
    destroyedDuringUpdate = &destroyed;
    // Index loops: callbacks may append to the list, which moves its storage. The actions
    // present at the start and those the callbacks append in that first round run in this
    // tick; what the second round appends waits for the next one.
    const size_t first = actions.size();
    for (size_t i = 0; i < first; ++i) {
        // The actions lie apart on the heap, mostly out of the cache: a few ahead are asked
        // for while this one runs.
        if (i + kLookAhead < actions.size()) PrefetchAhead(actions[i + kLookAhead]);
        if (actions[i]->running) actions[i]->Update(tickSpeed);
        if (destroyed) return;
    }
    const size_t second = actions.size();
    for (size_t i = first; i < second; ++i) {
        if (actions[i]->running) actions[i]->Update(tickSpeed);
        if (destroyed) return;
    }
    destroyedDuringUpdate = nullptr;

    for (size_t i = actions.size(); i-- > 0;) {
        if (!actions[i]->running) {
            delete actions[i];
            actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    MarkIdleIfDone();
}

void GameActionManager::Process() {
    // Walked by creation rank rather than over a copy of the list: a manager destroyed during
    // the pass has left the list and is skipped; one made busy during it by an earlier
    // manager's callback is still met in its place, as when every manager was visited; one
    // created during the pass ranks past the pass's end and waits for the next.
    const unsigned long long end = CreationCounter();
    unsigned long long done = 0;
    for (;;) {
        auto next = BusyAfter(done);
        if (next == BusyManagers().end() || next->creation > end) return;
        done = next->creation;
        // The next busy manager is asked for while this one runs.
        if (next + 1 != BusyManagers().end()) PrefetchAhead((next + 1)->manager);
        next->manager->Update();
    }
}
