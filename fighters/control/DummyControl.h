#pragma once

#include "fighters/body/RDControl.h"

#include <box2d/b2_math.h>

// The practice mode's training dummy: now and then it strolls to a random spot near its
// target, within its range, and stands still while it hurts.
class DummyControl : public RDControl {
public:
    float walkTargetX = 0.0f;
    b2Vec2 rangeLeft{0.0f, 0.0f};   // only x is used
    b2Vec2 rangeRight{0.0f, 0.0f};  // only x is used
    float idleTimer = 0.0f;         // frame units
    bool arrived = false;

    DummyControl();
    ~DummyControl() override = default;

    // Walks to walkTargetX, then picks a new spot once idleTimer has run out.
    void Update(GameContext* context) override;
    // Shows nothing.
    void Draw(GameGraphic* graphic) override;
};
