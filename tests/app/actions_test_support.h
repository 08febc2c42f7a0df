/*
 * Provides the common ground of the action tests: a delegate that logs callbacks, a fixture that
 * replaces the global run state, and a builder for action descriptions. A test makes a
 * description, adds it to a manager with a RecordingDelegate, ticks, and then reads the log. The
 * fixture swaps the globals before the test body and puts them back after it, so a test may change
 * the pause, frame factor or game speed freely.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/ui/GameActionManager.h"

// What one delegate heard, in order.
struct ActionEvent {
    // VALUE fills only the value and POINT only the point; the fields that do not apply are zero.
    enum Type { VALUE, POINT, FINISH } type;
    int id;
    float value;
    b2Vec2 point;
};

// A delegate that writes down every callback and can run a hook on each one.
class RecordingDelegate : public ActionItemDelegate {
public:
    // The event is logged before the hook runs, in all three callbacks. A hook can thus count the
    // event it is handling, and the log is complete even if the hook deletes the manager.
    void DidFinishAction(int id) override {
        events.push_back({ActionEvent::FINISH, id, 0.0f, b2Vec2(0.0f, 0.0f)});
        if (onFinish) onFinish(id);
    }
    void ActionStateChange(int id, float value) override {
        events.push_back({ActionEvent::VALUE, id, value, b2Vec2(0.0f, 0.0f)});
        if (onValue) onValue(id, value);
    }
    void ActionStateChange(int id, b2Vec2 const& point) override {
        events.push_back({ActionEvent::POINT, id, 0.0f, point});
        if (onPoint) onPoint(id, point);
    }

    std::vector<float> Values() const {
        std::vector<float> out;
        for (auto const& e : events)
            if (e.type == ActionEvent::VALUE) out.push_back(e.value);
        return out;
    }
    int Finishes() const {
        int n = 0;
        for (auto const& e : events) n += e.type == ActionEvent::FINISH ? 1 : 0;
        return n;
    }
    // Counts values, points and finishes together, so 0 means that nothing at all was heard.
    size_t Count() const { return events.size(); }

    std::vector<ActionEvent> events;
    std::function<void(int)> onFinish;
    std::function<void(int, float)> onValue;
    std::function<void(int, b2Vec2 const&)> onPoint;
};

// A run context with a frame factor of 1, full game speed and no pause.
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedContext = GAME_CONTEXT;
        savedSpeed = WORLD_SPEED_RATIO;
        context = new GameContext();
        context->frameFactor = 1.0f;
        context->paused = false;
        GAME_CONTEXT = context;
        WORLD_SPEED_RATIO = 1.0f;
    }
    // The old context is put back before the test's own is deleted, so the global does not point
    // to freed memory.
    void TearDown() override {
        GAME_CONTEXT = savedContext;
        WORLD_SPEED_RATIO = savedSpeed;
        delete context;
    }

    GameContext* context = nullptr;

private:
    GameContext* savedContext = nullptr;
    float savedSpeed = 1.0f;
};

// A description with the fields a test names, the rest at their defaults.
inline ActionItemDef MakeDef(int curve, float from, float to, float duration, int power = 0,
                             int repeat = 1, bool pingPong = false, float delay = 0.0f,
                             bool followSpeed = false) {
    // The start and end points are not parameters; a point tween sets them on the result.
    ActionItemDef def;
    def.curve = curve;
    def.startValue = from;
    def.endValue = to;
    def.duration = duration;
    def.power = power;
    def.repeat = repeat;
    def.pingPong = pingPong;
    def.delay = delay;
    def.followSpeed = followSpeed;
    return def;
}
