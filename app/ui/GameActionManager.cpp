#include "app/ui/GameActionManager.h"

#include <algorithm>

#include "app/GameGlobals.h"
#include "app/ui/ActionClock.h"

namespace {

// Program-wide state lives in function-local statics created on first use: a manager
// may be built during static initialisation of another file (the deferred-deletion list),
// before any namespace-scope container would exist. They are never destroyed, so a
// manager torn down at exit still finds them.
std::vector<GameActionManager*>& LiveManagers() {
    static auto* list = new std::vector<GameActionManager*>();
    return *list;
}

// Managers destroyed since the current (or last) Process pass began.
std::vector<GameActionManager*>& DestroyedManagers() {
    static auto* list = new std::vector<GameActionManager*>();
    return *list;
}

int NextActionId() {
    static int counter = 0;
    return ++counter;
}

}  // namespace

GameActionManager::GameActionManager() { LiveManagers().push_back(this); }

GameActionManager::~GameActionManager() {
    if (destroyedDuringUpdate != nullptr) *destroyedDuringUpdate = true;
    for (size_t i = actions.size(); i-- > 0;) delete actions[i];
    actions.clear();
    auto& live = LiveManagers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    DestroyedManagers().push_back(this);
}

int GameActionManager::Append(ActionItem* item, ActionItemDelegate* delegate) {
    item->delegate = delegate;
    actions.push_back(item);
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

int GameActionManager::AddItem(ActionItem* item, ActionItemDelegate* delegate) {
    if (item == nullptr) return -1;
    return Append(item, delegate);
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
    if (!runWhilePaused && ActionClock::GamePaused()) return;

    bool destroyed = false;
    destroyedDuringUpdate = &destroyed;
    // Index loops: callbacks may append to the list, which moves its storage. The actions
    // present at the start and those the callbacks append in that first round run in this
    // tick; what the second round appends waits for the next one.
    const size_t first = actions.size();
    for (size_t i = 0; i < first; ++i) {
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
}

void GameActionManager::Process() {
    auto& destroyed = DestroyedManagers();
    destroyed.clear();
    const std::vector<GameActionManager*> managers = LiveManagers();
    for (GameActionManager* manager : managers) {
        if (std::find(destroyed.begin(), destroyed.end(), manager) != destroyed.end()) continue;
        manager->Update();
    }
}
