#pragma once

#include "items/RDItemCommon.h"

// What tells one thrown blade from another: picture, body, sounds, flight and what happens
// when it is left lying or its holder leaves.
struct ThrownBladeKind {
    enum Toss {
        TOSS_STANDS,  // tossed back; stands on a new slide joint once it touches down
        TOSS_LOOSE,   // tossed back; lies loose
        TOSS_NEVER,   // never returned to the world
    };
    RDItemTypeEnum type;
    char const* image;
    float width;            // drawn width; the height keeps the picture's aspect
    bool round;             // a circle of 0.35 x width rather than a box
    char const* throwSound;
    bool spinAtThrow;       // spins -5..5 when thrown
    float gravityBallance;  // upward acceleration in flight; the nose follows the flight
    float gravityOffset;
    bool cuts;              // cuts and severs at once
    Toss toss;
};

// A blade held in one hand and thrown when that hand strikes: it flies as a sensor in its
// thrower's group, sticks by a welded joint into the first thing it meets, hurts the fighter
// part it sticks into and fades out within 10 frame units. A throw that meets nothing ends
// once it has flown too long or fallen below the map.
class RDItemThrownBlade : public RDItemCommon {
public:
    static constexpr float kPainMinimum = 150.0f;
    static constexpr float kFiringSpeed = 100.0f;

    ThrownBladeKind const& kind;
    b2Body* stuckBody = nullptr;  // what the blade stuck into; never dereferenced after
    bool thrown = false;          // set at the throw, never cleared
    b2Vec2 gripOffset{0.0f, 0.0f};
    float flightTime = 0.0f;

    bool IsThrowItem() override;
    bool IsStabItem() override;
    bool IsCutItem() override;
    bool IsInstantCutItem() override;
    float GetGravityOffset(float distance) override;
    float GetGravityBallance() override;
    float GetFiringSpeed() override;
    int32_t GetDropQuantity() override;
    // Tossed back as the kind says; answers whether it was.
    bool Respaw() override;
    // Nobody holds it and it was never thrown.
    bool IsUsable() override;
    // Into the hand as a sensor of the holder's group, keeping gravity and velocity.
    void SetOwner(Ragdoll* fighter) override;
    // Lying, held (and thrown), flying, stuck and fading.
    void Update(GameContext* context) override;

protected:
    // A blade of `bladeKind` lying at `position` in `physics`.
    RDItemThrownBlade(ThrownBladeKind const& bladeKind, PhysicWorld* physics, b2Vec2 const& position);

    // The unowned step of blades that stand again: solid once falling, then a new slide
    // joint as soon as the first contact touches.
    void RespawUpdate();

private:
    void HeldStep();
    void Throw();
    void FlightStep();
    void ScanContacts();
};
