#pragma once

#include "fighters/body/HitType.h"

#include <box2d/b2_math.h>

#include <cstdint>

class GameContext;
class GameGraphic;
class GameInput;
class Ragdoll;
class RDControlDelegate;
class b2Body;

// The kind of control in `RDControl::controlType`: plug-ins and modes tell a bot by it.
enum RDControlKind : int32_t {
    CONTROL_KIND_TOUCH = 0,  // the touch control and the dummy
    CONTROL_KIND_AI = 3,
};

// What drives a fighter: the touch control, the dummy or the AI. The fighter updates it
// at the start of its own update while play runs and deletes it.
class RDControl {
public:
    int32_t controlType = CONTROL_KIND_TOUCH;  // an RDControlKind
    RDControlDelegate* delegate = nullptr;  // the fighter; not owned

    virtual ~RDControl() = default;

    // The fighter this control drives.
    virtual void SetDelegate(RDControlDelegate* fighter);
    // A fighter has left the world.
    virtual void GoodbyeRagdoll(Ragdoll* fighter);
    // Forgets the current gesture or plan.
    virtual void Reset();
    // The fighter was hit.
    virtual void BeAttacked(b2Body* part, float damage, b2Vec2 const& direction, HitType type, void* source);
    // Does nothing in every control.
    virtual void SkipAttack();
    // Does nothing in every control.
    virtual void ControlWithVisualInput(GameInput* input);
    // The touch record the next updates read (not owned; null reads no touch). The fighter's
    // world hands over the one the running mode gave it before each update; a control never
    // reads the game's own record.
    void SetTouches(GameInput* record) { touches = record; }
    // One frame of control.
    virtual void Update(GameContext* context) = 0;
    // Overlay drawing.
    virtual void Draw(GameGraphic* graphic) = 0;

protected:
    GameInput* touches = nullptr;
};
