#pragma once

#include "items/RDItemCommon.h"

#include <memory>

class BrokenEffect;

// What tells one throwing stone from another.
struct RockKind {
    RDItemTypeEnum type;
    char const* image;
    float drawSize;     // width and height; the body's radius is 0.45 of it
    float painMinimum;
};

// A stone held in one hand and thrown when that hand strikes. It shatters on the first
// thing it meets into flying textured shards, sets the fighter part it hits moving at 0.3
// of its own speed, hurts it and fades out with the shards. A throw that meets nothing ends
// once it has flown too long or fallen below the map.
class RDItemRockBase : public RDItemCommon {
public:
    static constexpr float kFiringSpeed = 100.0f;
    // The break outline in pixels of a 100 x 100 picture, y downwards.
    static constexpr float kOutline[5][2] = {{20, 22}, {63, 11}, {91, 51}, {51, 89}, {13, 64}};

    RockKind const& kind;
    b2Body* stuckBody = nullptr;       // what it broke on; never dereferenced after
    bool thrown = false;               // set at the throw, never cleared
    std::unique_ptr<BrokenEffect> brokenEffect;  // made at the break
    float flightTime = 0.0f;

    // Destroys the body if it still exists, then the shards.
    ~RDItemRockBase() override;

    bool IsThrowItem() override;
    bool IsStabItem() override;
    float GetGravityOffset(float distance) override;
    float GetFiringSpeed() override;
    // Tossed back; always answers true.
    bool Respaw() override;
    // Nobody holds it and it was never thrown.
    bool IsUsable() override;
    // The body's position; far away once the body is gone, so no query finds it.
    b2Vec2 GetPosition() override;
    // Into the hand as a sensor of the holder's group, keeping gravity and velocity.
    void SetOwner(Ragdoll* fighter) override;
    void Update(GameContext* context) override;
    // The shards once broken, else the stone, in its own colours.
    void Draw(GameGraphic* graphic) override;

    // Solid once a toss falls, then a new slide joint as soon as the first contact touches.
    void RespawUpdate();
    // Shatters the stone where it was last drawn; once.
    void BreakRock();

protected:
    // A stone of `rockKind` lying at `position` in `physics`.
    RDItemRockBase(RockKind const& rockKind, PhysicWorld* physics, b2Vec2 const& position);

private:
    void Throw();
    void ScanContacts();
};
