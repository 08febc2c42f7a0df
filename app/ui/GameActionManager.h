#pragma once

#include <memory>
#include <vector>

#include "app/ui/ActionItem.h"
#include "app/ui/ActionItemDef.h"
#include "app/ui/ActionItemDelegate.h"
#include "app/ui/ActionScheduleItem.h"
#include "app/ui/ActionV1Item.h"
#include "app/ui/ActionV2Item.h"

// The running tweens and timers of one owner. Every manager alive is ticked once per game
// tick by Process. Action numbers come from one counter for the whole run: the first is 1,
// numbers are never reused and never 0. Only the rendering thread may touch managers.
// Most managers are idle most of the time (a fight keeps about ninety alive, fewer than ten
// with an action), so Process walks only those with something to do: an action, or a speed
// set for the next tick; ticking an idle manager would change nothing but that speed.
class GameActionManager {
public:
    // An empty manager that does not run while the game is paused; it is first ticked by
    // the next Process pass.
    GameActionManager();
    // Deletes the actions (no callbacks) and leaves the list of live managers. Allowed
    // from inside a callback of one of its own actions; its update then stops there.
    ~GameActionManager();

    GameActionManager(GameActionManager const&) = delete;
    GameActionManager& operator=(GameActionManager const&) = delete;

    // A float tween that writes every value into target (which must outlive the action);
    // writes def.startValue into target at once. Returns the action's number.
    int AddAction(float& target, ActionItemDef const& def, ActionItemDelegate* delegate);
    // A float tween whose values reach the delegate only through ActionStateChange.
    int InterpolateValue(ActionItemDef const& def, ActionItemDelegate* delegate);
    // A one-shot timer of duration frame units that follows the game speed.
    int WorldSchedule(float duration, ActionItemDelegate* delegate);
    // Adopts an action built by the caller (an ActionScheduleItem or an ActionV2Item): sets
    // its delegate, appends it and returns its new number; null is refused with -1.
    int AddItem(std::unique_ptr<ActionItem> item, ActionItemDelegate* delegate);
    // Ends the newest action with that number without any further callback. An unknown
    // number, 0, or a finished action changes nothing.
    void StopAction(int actionId);

    // One tick of this manager. Actions added by callbacks during the tick are also
    // updated in it; finished and stopped actions are deleted at its end.
    void Update();
    // One tick of every live manager in order of creation. Managers destroyed during the
    // pass are skipped; managers created during it wait for the next pass.
    static void Process();

    // Owned, in the order added.
    std::vector<ActionItem*> actions;
    // Set: the manager keeps ticking while the game is paused.
    bool runWhilePaused = false;

    // Game speed for the next tick only; 0 means WORLD_SPEED_RATIO. Reset by every tick.
    void SetSpeed(float value);
    float Speed() const { return speed; }

private:
    int Append(ActionItem* item, ActionItemDelegate* delegate);
    // Joins the managers Process walks, in order of creation, unless already among them.
    void MarkBusy();
    // Leaves them once it has neither actions nor a speed for the next tick.
    void MarkIdleIfDone();

    float speed = 0.0f;
    // Rank in order of creation, from one counter for the whole run; never reused.
    unsigned long long creation;
    bool busy = false;

    // Points at a flag on the stack of a running Update, so that the update notices when a
    // callback destroyed this manager.
    bool* destroyedDuringUpdate = nullptr;
};
