#pragma once

#include "app/ui/ActionItemDelegate.h"

#include <memory>

class GameActionManager;
class GameGraphic;
class GameSprite;
class PhysicWorld;
class Ragdoll;
class RingBarrier;
class SoundText;
class b2Body;

// Who hears of a protector ring forming and breaking.
class RingBarrierDelegate {
public:
    virtual ~RingBarrierDelegate() = default;
    virtual void DidBarrier(RingBarrier* barrier) = 0;
    virtual void DidBarrierBroken(RingBarrier* barrier) = 0;
};

// The protector ring: a solid static circle round a fighter that its own body passes through
// (same collision group) while everything else bounces off. One meteor breaks it; it forms
// again 300 frame units later, as soon as nothing is inside its sensor twin. The owner moves
// both bodies and the sprite onto the fighter every frame. Its timers ignore the game speed.
class RingBarrier : public ActionItemDelegate {
public:
    static constexpr float kCheckDelay = 10.0f;    // frame units between tries to form
    static constexpr float kReformDelay = 300.0f;  // after a break
    static constexpr float kFormTime = 10.0f;      // the grow-in and the fade-out

    // A ring `size` wide in `physics` (not owned) for `delegate` (not owned); down.
    RingBarrier(RingBarrierDelegate* delegate, PhysicWorld* physics, float size);
    // Deletes its action manager, both bodies and the sprite.
    ~RingBarrier() override;
    RingBarrier(RingBarrier const&) = delete;
    RingBarrier& operator=(RingBarrier const&) = delete;

    // Guards `fighter` (not owned): the sensor now, the ring once the sensor is empty.
    void StartBarrier(Ragdoll* fighter);
    // Forgets the fighter, stops the timers and destroys both bodies.
    void StopBarrier();
    // A meteor hit the ring: it fades out and comes back later; ignored while fading.
    void BreakBarrier();
    // Builds the solid ring and grows it in, while the fighter lives and no ring exists.
    void DoCreateBarrier();
    // Builds the sensor twin.
    void CreateBarrierSensor();
    void DidFinishAction(int id) override;
    using ActionItemDelegate::ActionStateChange;
    // The ring with its wobble, while the solid body exists.
    void Draw(GameGraphic* graphic);

    // The wobble of the ring at noise time t: between -1 and 1, smooth between whole t.
    static float Wobble(float t);

    RingBarrierDelegate* delegate = nullptr;  // not owned
    std::unique_ptr<GameActionManager> actionManager;
    SoundText* soundText = nullptr;           // not owned; set by the owner
    PhysicWorld* world = nullptr;             // not owned
    Ragdoll* target = nullptr;                // not owned; null when stopped
    b2Body* barrierBody = nullptr;            // null while down
    b2Body* sensorBody = nullptr;
    int checkTimer = 0;
    std::unique_ptr<GameSprite> sprite;  // its opacity is the ring's
    float size = 20.0f;
    int fadeTween = 0;
    float wobbleTime = 0.0f;

private:
    // A static circle of radius size x 0.45 at the fighter, passed through by its group.
    b2Body* MakeCircle(bool sensor);
    void DestroyBody(b2Body*& body);
    // A one-shot check of `delay` frame units replacing any pending one.
    void ArmCheck(float delay);
};
