/*
 * Drives GameActionManager with timers and tweens and checks what their delegates hear, in which
 * tick, and when the actions leave the list. Update ticks one manager by hand, while the static
 * Process ticks the live managers in order of creation. Most expected counts rest on one rule: an
 * action of length d reports its start on the first tick and its end on tick d + 1, where it also
 * finishes. The managers share the number counter, the list that Process walks and the context and
 * game speed that the fixture replaces. Hooks on the recording delegates change managers in the
 * middle of a tick or pass, which is where order matters.
 */
#include "actions_test_support.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using ActionManagerTest = ActionTest;

// Each of the four ways to add an action is used once, alternating between two managers, so a
// counter kept per manager or per kind of action would break the run of consecutive numbers.
TEST_F(ActionManagerTest, NumbersComeFromOneCounterAcrossManagers) {
    GameActionManager a;
    GameActionManager b;
    float x = 0.0f;
    const int first = a.AddAction(x, MakeDef(0, 0, 1, 5), nullptr);
    const int second = b.InterpolateValue(MakeDef(0, 0, 1, 5), nullptr);
    const int third = a.WorldSchedule(3, nullptr);
    const int fourth = b.AddItem(std::make_unique<ActionScheduleItem>(3, false), nullptr);
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, first + 2);
    EXPECT_EQ(fourth, first + 3);
    EXPECT_EQ(a.actions[0]->actionId, first);
    // Index 1 because b already holds the interpolation; new actions go to the end of the list.
    EXPECT_EQ(b.actions[1]->actionId, fourth);
}

// Both actions have length 1, so the single update leaves them one tick short of finishing. The
// Process call after the scope is the tick that would have finished them, had anything of the
// manager survived.
TEST_F(ActionManagerTest, ActionsOfADestroyedManagerAreDeletedWithoutCallbacks) {
    RecordingDelegate rec;
    {
        GameActionManager manager;
        manager.WorldSchedule(1, &rec);
        manager.InterpolateValue(MakeDef(0, 0, 1, 1), &rec);
        manager.Update();
        // Drops the reports of the first tick, so that whatever is counted later came from the
        // destructor or from Process.
        rec.events.clear();
    }
    GameActionManager::Process();
    EXPECT_EQ(rec.Count(), 0u);
}

// After two updates the tween has written 0 and then 1, and the timer of 2 would finish on the
// third. The stop comes just before that, so a finish that slipped through would show at once.
TEST_F(ActionManagerTest, StopActionEndsWithoutAnyFurtherCallback) {
    GameActionManager manager;
    RecordingDelegate rec;
    float target = 0.0f;
    const int tween = manager.AddAction(target, MakeDef(0, 0, 10, 10), &rec);
    const int timer = manager.WorldSchedule(2, &rec);
    manager.Update();
    manager.Update();
    rec.events.clear();

    manager.StopAction(tween);
    manager.StopAction(timer);
    EXPECT_EQ(manager.actions.size(), 2u) << "deleted only by the next update";
    manager.Update();
    EXPECT_TRUE(manager.actions.empty());
    // Twenty further ticks go well past the tween's length of 10, so a late finish would also be
    // caught.
    for (int i = 0; i < 20; ++i) manager.Update();
    EXPECT_EQ(rec.Count(), 0u);
    EXPECT_EQ(target, 1.0f) << "a stopped tween does not write its end value";
}

// The numbers tried are 0, a negative one, one already finished and one not yet given out. The
// running timer must survive all four.
TEST_F(ActionManagerTest, StopActionOfUnknownOrFinishedNumbersChangesNothing) {
    GameActionManager manager;
    RecordingDelegate rec;
    const int done = manager.WorldSchedule(0, &rec);
    manager.Update();
    const int running = manager.WorldSchedule(5, &rec);
    for (int unknown : {0, -1, done, running + 1000}) manager.StopAction(unknown);
    ASSERT_EQ(manager.actions.size(), 1u);
    EXPECT_TRUE(manager.actions[0]->running);
    // A timer of 5 finishes on its sixth update. The two finishes are this one and that of the
    // zero timer, so the unknown stops neither ended nor delayed it.
    for (int i = 0; i < 6; ++i) manager.Update();
    EXPECT_EQ(rec.Finishes(), 2);
}

// Stopping from inside a callback, in the tick that would finish the action.
struct StopInCallbackCase {
    const char* name;
    // Selects which add call the test makes; a value other than 0 or 1 falls to the point tween.
    int kind;  // 0 float tween, 1 timer, 2 point tween
};

class StopInCallbackTest : public ActionTest, public ::testing::WithParamInterface<StopInCallbackCase> {};

// With length 2 the reports come on ticks 1, 2 and 3, and the third tick is also the finishing
// one. Stopping from the third report therefore hits the gap between the last value and the finish
// callback, which must then stay away.
TEST_P(StopInCallbackTest, NoFinishReportAfterTheStop) {
    GameActionManager manager;
    RecordingDelegate rec;
    int id = 0;
    float target = 0.0f;
    ActionItemDef def = MakeDef(0, 0, 2, 2);
    // The point tween needs two different points to have a way to go; the start point stays at its
    // default.
    def.endPoint = b2Vec2(2, 0);
    switch (GetParam().kind) {
        case 0: id = manager.AddAction(target, def, &rec); break;
        case 1: id = manager.WorldSchedule(2, &rec); break;
        default: id = manager.AddItem(std::make_unique<ActionV2Item>(nullptr, def), &rec); break;
    }
    int reports = 0;
    // The counter is shared by both hooks, since a case reports either values or points. The stop
    // uses the number passed to the callback, which also proves that this number is the right one.
    auto stopOnThird = [&](int actionId) {
        if (++reports == 3) manager.StopAction(actionId);
    };
    rec.onValue = [&](int actionId, float) { stopOnThird(actionId); };
    rec.onPoint = [&](int actionId, b2Vec2 const&) { stopOnThird(actionId); };
    // Two updates more than needed, to show that nothing is reported after the stop.
    for (int i = 0; i < 5; ++i) manager.Update();
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(rec.Finishes(), 0);
    EXPECT_TRUE(manager.actions.empty());
    EXPECT_EQ(rec.events.back().id, id);
}

const StopInCallbackCase kStopCases[] = {{"float_tween", 0}, {"timer", 1}, {"point_tween", 2}};
// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, StopInCallbackTest, ::testing::ValuesIn(kStopCases),
                         [](auto const& info) { return std::string(info.param.name); });

// The first timer's report stops the second before the update reaches it, so the second never
// reports at all.
TEST_F(ActionManagerTest, StoppingALaterActionFromACallbackSkipsItInTheSameTick) {
    GameActionManager manager;
    RecordingDelegate first;
    RecordingDelegate second;
    manager.WorldSchedule(5, &first);
    const int later = manager.WorldSchedule(5, &second);
    first.onValue = [&](int, float) { manager.StopAction(later); };
    manager.Update();
    EXPECT_EQ(second.Count(), 0u);
    // A stop made inside an update is cleaned up at the end of that same update; one made between
    // updates waits for the next.
    EXPECT_EQ(manager.actions.size(), 1u);
}

TEST_F(ActionManagerTest, ActionsAddedByCallbacksRunInTheSameTickOnce) {
    // The first round's callbacks append B; B is updated in the same tick. B's own first
    // callback appends C, which waits for the next tick.
    GameActionManager manager;
    RecordingDelegate a;
    RecordingDelegate b;
    RecordingDelegate c;
    manager.WorldSchedule(10, &a);
    a.onValue = [&](int, float) {
        // The delegate records an event before it runs the hook, so the count is already 1 in the
        // first callback. The test on it keeps later ticks from adding more timers.
        if (a.Count() == 1) manager.WorldSchedule(10, &b);
    };
    b.onValue = [&](int, float) {
        if (b.Count() == 1) manager.WorldSchedule(10, &c);
    };
    manager.Update();
    EXPECT_EQ(a.Count(), 1u);
    EXPECT_EQ(b.Count(), 1u) << "added in the first round: updated in this tick";
    EXPECT_EQ(c.Count(), 0u) << "added in the second round: waits";
    manager.Update();
    EXPECT_EQ(c.Values(), (std::vector<float>{0}));
    // B's second value is 1, not 2: the tick that added it advanced it once and no more.
    EXPECT_EQ(b.Values(), (std::vector<float>{0, 1}));
}

TEST_F(ActionManagerTest, ManyAppendsDuringAPassKeepTheListSound) {
    // Appending moves the list's storage; the update must keep working by index.
    GameActionManager manager;
    RecordingDelegate spawner;
    RecordingDelegate children;
    manager.WorldSchedule(3, &spawner);
    spawner.onValue = [&](int, float) {
        for (int i = 0; i < 100; ++i) manager.InterpolateValue(MakeDef(0, 0, 1, 1), &children);
    };
    manager.Update();
    // The spawner itself and its 100 children.
    EXPECT_EQ(manager.actions.size(), 101u);
    EXPECT_EQ(children.Values().size(), 100u);
    manager.Update();
    // In the second update the first hundred reach their end, 0 and then 1, and finish. The
    // spawner adds another hundred in that update too, but those have had at most their start
    // report, so the count stays at 100.
    EXPECT_EQ(children.Finishes(), 100);
}

// Two passes give each timer 0 and 1. A manager visited twice in a pass would show more values,
// and one left out would show fewer.
TEST_F(ActionManagerTest, ProcessTicksEveryLiveManagerOnce) {
    GameActionManager a;
    GameActionManager b;
    RecordingDelegate ra;
    RecordingDelegate rb;
    a.WorldSchedule(5, &ra);
    b.WorldSchedule(5, &rb);
    GameActionManager::Process();
    GameActionManager::Process();
    EXPECT_EQ(ra.Values(), (std::vector<float>{0, 1}));
    EXPECT_EQ(rb.Values(), (std::vector<float>{0, 1}));
}

// The creation order is victim, killer, second, and the pass follows it. The manager deleted in
// the pass is second, whose turn is still to come; victim has had its turn and must simply go on
// in the next pass.
TEST_F(ActionManagerTest, ManagerDestroyedDuringAPassIsSkipped) {
    auto* victim = new GameActionManager();
    GameActionManager killer;  // created later, ticked later
    auto* second = new GameActionManager();
    RecordingDelegate killerRec;
    RecordingDelegate victimRec;
    RecordingDelegate secondRec;
    // The killer runs after victim in this pass, but before second.
    killer.WorldSchedule(5, &killerRec);
    victim->WorldSchedule(5, &victimRec);
    second->WorldSchedule(5, &secondRec);
    killerRec.onValue = [&](int, float) {
        // The hook runs again in the second pass, so the pointer is cleared after the delete to
        // keep it from being deleted twice.
        if (second != nullptr) {
            delete second;
            second = nullptr;
        }
    };
    GameActionManager::Process();
    EXPECT_EQ(victimRec.Count(), 1u);
    EXPECT_EQ(killerRec.Count(), 1u);
    EXPECT_EQ(secondRec.Count(), 0u) << "destroyed earlier in the pass: skipped";
    GameActionManager::Process();
    EXPECT_EQ(victimRec.Count(), 2u);
    delete victim;
}

// The child is created with an action already waiting, yet the pass under way leaves it alone. Its
// first report, 0, comes in the following pass, so it loses no time by waiting.
TEST_F(ActionManagerTest, ManagerCreatedDuringAPassWaitsForTheNextPass) {
    GameActionManager parent;
    RecordingDelegate parentRec;
    RecordingDelegate childRec;
    std::unique_ptr<GameActionManager> child;
    parent.WorldSchedule(5, &parentRec);
    parentRec.onValue = [&](int, float) {
        // The parent's timer reports in both passes; without this test the second would replace
        // the child with a fresh one.
        if (!child) {
            child = std::make_unique<GameActionManager>();
            child->WorldSchedule(5, &childRec);
        }
    };
    GameActionManager::Process();
    EXPECT_EQ(childRec.Count(), 0u);
    GameActionManager::Process();
    EXPECT_EQ(childRec.Values(), (std::vector<float>{0}));
}

// Process walks only managers with something to do; one that had nothing at the start of a
// pass and is given an action during it still runs in its place, as if every manager alive
// had been visited: in this pass when it was created after the manager whose callback gave
// it the action, in the next one when before (its place in this pass is already past).
struct FirstActionCase {
    const char* name;
    // True when the manager whose callback hands out the action was created before the idle one.
    bool giverIsOlder;
    // Reports the idle manager has made by the end of the pass in which it got its action.
    size_t valuesAfterFirstPass;
};

const FirstActionCase kFirstActionCases[] = {
    {"given_by_an_older_manager_runs_in_the_same_pass", true, 1},
    {"given_by_a_younger_manager_runs_in_the_next_pass", false, 0},
};

class FirstActionDuringAPassTest : public ActionTest, public ::testing::WithParamInterface<FirstActionCase> {};

TEST_P(FirstActionDuringAPassTest, RunsWhereAVisitOfEveryManagerWould) {
    const FirstActionCase& c = GetParam();
    // The order of these two declarations is the order of creation, which decides their places in
    // the pass; the references below only assign the roles.
    GameActionManager older;
    GameActionManager younger;
    GameActionManager& giver = c.giverIsOlder ? older : younger;
    GameActionManager& idle = c.giverIsOlder ? younger : older;
    RecordingDelegate giverRec;
    RecordingDelegate idleRec;
    giver.WorldSchedule(5, &giverRec);
    giverRec.onValue = [&](int, float) {
        // Gives the action once only. The giver's hook runs in each pass, so it checks that the
        // other manager has neither an action nor an earlier report.
        if (idle.actions.empty() && idleRec.Count() == 0) idle.WorldSchedule(5, &idleRec);
    };
    GameActionManager::Process();
    EXPECT_EQ(idleRec.Count(), c.valuesAfterFirstPass);
    GameActionManager::Process();
    // Whichever pass came first for it, the second pass adds exactly one report: 1 becomes 2 with
    // an older giver, 0 becomes 1 with a younger one.
    EXPECT_EQ(idleRec.Count(), c.valuesAfterFirstPass + 1);
    EXPECT_EQ(idleRec.Values().front(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Order, FirstActionDuringAPassTest, ::testing::ValuesIn(kFirstActionCases),
                         [](auto const& info) { return std::string(info.param.name); });

// The speed is set while there is nothing to tick. Had it lasted, the timer, which follows the
// speed, would report 0 and 0.25 instead of 0 and 1.
TEST_F(ActionManagerTest, SpeedOfAnIdleManagerLastsOnlyUntilTheNextPass) {
    GameActionManager manager;
    RecordingDelegate rec;
    manager.SetSpeed(0.25f);
    GameActionManager::Process();
    EXPECT_EQ(manager.Speed(), 0.0f) << "reset by the pass although the manager had no action";
    manager.WorldSchedule(5, &rec);
    GameActionManager::Process();
    GameActionManager::Process();
    EXPECT_EQ(rec.Values(), (std::vector<float>{0, 1})) << "the game speed, not the stale 0.25";
}

// The first manager empties its list and then gets its new action after the second has got one. An
// order by time of becoming busy would therefore give 2, 1.
TEST_F(ActionManagerTest, ManagerThatFallsIdleAndGetsBusyAgainKeepsItsPlace) {
    GameActionManager first;
    GameActionManager second;
    std::vector<int> order;
    RecordingDelegate firstRec;
    RecordingDelegate secondRec;
    firstRec.onValue = [&](int, float) { order.push_back(1); };
    secondRec.onValue = [&](int, float) { order.push_back(2); };
    first.WorldSchedule(0, &firstRec);
    GameActionManager::Process();  // first's timer ends: it has nothing left
    ASSERT_TRUE(first.actions.empty());
    second.WorldSchedule(5, &secondRec);
    first.WorldSchedule(5, &firstRec);
    // The first pass already logged a 1 from the zero timer; only the last pass is to be compared.
    order.clear();
    GameActionManager::Process();
    EXPECT_EQ(order, (std::vector<int>{1, 2})) << "in order of creation, not of becoming busy";
}

TEST_F(ActionManagerTest, OwnerMayDeleteItsManagerWhenAnActionFinishes) {
    // The owner goes away with its manager when its timer runs out; the other actions of
    // that manager are not touched again, and the pass goes on with the next manager.
    auto* manager = new GameActionManager();
    GameActionManager after;
    RecordingDelegate owner;
    RecordingDelegate sibling;
    RecordingDelegate next;
    // A zero timer reports and finishes in its first update. It is added before the sibling, so
    // the manager is gone before the sibling's turn.
    manager->WorldSchedule(0, &owner);
    manager->WorldSchedule(5, &sibling);
    after.WorldSchedule(5, &next);
    // The hook and the delegate belong to the test, not to the manager, so they outlive the delete
    // that runs inside them.
    owner.onFinish = [&](int) { delete manager; };
    GameActionManager::Process();
    EXPECT_EQ(owner.Finishes(), 1);
    EXPECT_EQ(sibling.Count(), 0u);
    EXPECT_EQ(next.Count(), 1u);
}

// Here the delete happens inside a direct Update call, through the point tween's own finish path.
// Neither the tween nor the update may touch its members once that callback returns.
TEST_F(ActionManagerTest, OwnerMayDeleteItsManagerFromAPointTweensFinish) {
    auto* manager = new GameActionManager();
    RecordingDelegate owner;
    ActionItemDef def = MakeDef(0, 0, 0, 1);
    def.endPoint = b2Vec2(1, 0);
    manager->AddItem(std::make_unique<ActionV2Item>(nullptr, def), &owner);
    owner.onFinish = [&](int) {
        delete manager;
        manager = nullptr;
    };
    // The hook clears the pointer, which ends the loop after the second update; calling again
    // would use a deleted manager.
    for (int i = 0; i < 5 && manager != nullptr; ++i) manager->Update();
    EXPECT_EQ(owner.Finishes(), 1);
    EXPECT_EQ(owner.Count(), 3u);  // (0, 0), (1, 0), finish
}

// The two managers differ only in runWhilePaused. During three paused passes one counts on and the
// other stays silent.
TEST_F(ActionManagerTest, PauseFreezesManagersThatDoNotRunWhilePaused) {
    GameActionManager frozen;
    GameActionManager ticking;
    ticking.runWhilePaused = true;
    RecordingDelegate frozenRec;
    RecordingDelegate tickingRec;
    frozen.WorldSchedule(5, &frozenRec);
    ticking.WorldSchedule(5, &tickingRec);
    context->paused = true;
    for (int i = 0; i < 3; ++i) GameActionManager::Process();
    EXPECT_EQ(frozenRec.Count(), 0u);
    EXPECT_EQ(tickingRec.Values(), (std::vector<float>{0, 1, 2}));
    context->paused = false;
    GameActionManager::Process();
    // The first value after the pause is 0, so the paused passes were not added to the timer.
    EXPECT_EQ(frozenRec.Values(), (std::vector<float>{0}));
}

// The zero timers at positions 1 and 3 end in the first update and leave together. The gaps lie
// between survivors, so an erase that swapped in the last element or skipped a neighbour would
// show in the order.
TEST_F(ActionManagerTest, DeletionPassKeepsTheOrderOfTheRest) {
    GameActionManager manager;
    const int a = manager.WorldSchedule(5, nullptr);
    const int b = manager.WorldSchedule(0, nullptr);
    const int c = manager.WorldSchedule(5, nullptr);
    const int d = manager.WorldSchedule(0, nullptr);
    const int e = manager.WorldSchedule(5, nullptr);
    manager.Update();
    ASSERT_EQ(manager.actions.size(), 3u);
    EXPECT_EQ(manager.actions[0]->actionId, a);
    EXPECT_EQ(manager.actions[1]->actionId, c);
    EXPECT_EQ(manager.actions[2]->actionId, e);
    (void)b;
    (void)d;
}

}  // namespace
