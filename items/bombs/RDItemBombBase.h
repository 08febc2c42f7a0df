#pragma once

#include "app/graphics/GameColor.h"
#include "items/RDItemCommon.h"

#include <memory>

class FrozenEffect;
class RDExploreEffect;

// What tells one bomb from another. Per-frame rates read ff x (a x game speed + b).
struct BombKind {
    enum Burst {
        BURST_CONTACT,  // hurts and pushes the fighters it touches, with a smoke burst
        BURST_BLAST,    // pushes every enemy within reach away and shakes the view
        BURST_FREEZE,   // freezes every enemy within reach stiff, with a frost puff
    };
    RDItemTypeEnum type;
    char const* image;
    float drawSize;
    GameColor colour;        // of the bomb picture; alpha follows its opacity
    float gravityOffset;
    char const* burstSound;
    Burst burst;
    float shake;             // view shake at the burst; 0 for none
    float pushStrength;
    float painMinimum;
    float fadeA, fadeB;      // the bomb picture's fade after the burst
    float timerA, timerB;    // the burst timer's fall (area bombs)
    GameColor ringColour;    // the growing ring of an area burst; alpha x timer

    // The row of `type` in the bomb table; the first row for a kind that is no bomb.
    static BombKind const& Of(RDItemTypeEnum type);
};

// A bomb carried in one hand and thrown when that hand strikes. In flight it goes off at the
// first thing it touches (flying up through one-way platforms, passing defending fighters):
// a contact bomb hurts and pushes the fighters it touches; area bombs hit every fighter of
// another side within reach, once each, while the burst lasts. A throw that meets nothing
// ends once it has flown too long or fallen below the map.
class RDItemBombBase : public RDItemCommon {
public:
    static constexpr float kFiringSpeed = 60.0f;
    static constexpr float kReach = 25.0f;

    BombKind const& kind;
    bool thrown = false;            // set at the throw, never cleared
    bool burst = false;             // it has gone off
    float burstTimer = 1.0f;        // area bombs: 1 to 0 after the burst
    b2Vec2 lastPosition{0.0f, 0.0f};  // contact bomb: where it was at the end of the last frame before the burst
    std::unique_ptr<GameSprite> ringSprite;  // area bombs
    std::unique_ptr<RDExploreEffect> explosion;  // contact bomb
    std::unique_ptr<FrozenEffect> frost;  // frozen bomb
    float flightTime = 0.0f;

    ~RDItemBombBase() override;

    bool IsThrowItem() override;
    float GetGravityOffset(float distance) override;
    float GetFiringSpeed() override;
    // Tossed back; always answers true. A thrown or burst bomb stays so.
    bool Respaw() override;
    // Nobody holds it and it was never thrown.
    bool IsUsable() override;
    // Into the hand as a sensor of the holder's group, keeping gravity and velocity.
    void SetOwner(Ragdoll* fighter) override;
    void Update(GameContext* context) override;
    void Draw(GameGraphic* graphic) override;

    // Stands up again after a toss once it touches something.
    void RespawUpdate();
    // Goes off at the first qualifying contact, then hits as the kind says.
    void CheckHitTarget();

protected:
    // A bomb of `bombKind` lying at `position` in `physics`.
    RDItemBombBase(BombKind const& bombKind, PhysicWorld* physics, b2Vec2 const& position);

private:
    void Throw();
    void GoOff();
    void ContactHits();
    void AreaHits();
};
