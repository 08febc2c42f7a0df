#pragma once

#include "items/RDItemCommon.h"

#include <memory>

class AttackEffect;

// What tells one gun from another. Offsets are fractions of the drawn width w and height h.
struct GunKind {
    RDItemTypeEnum type;
    char const* image;
    float width;
    float halfWidth;                // of the body box; its half height is 0.5
    b2Vec2 gripFraction;            // the point the hand holds
    b2Vec2 muzzleFraction;          // where the bullets start
    float queryHalfWidth;           // of the pick-up rectangle; its half height is 1
    // Makes the bullet this gun fires (owner, world, start, unit direction).
    std::unique_ptr<RDItem> (*makeBullet)(Ragdoll*, PhysicWorld*, b2Vec2 const&, b2Vec2 const&);
    char const* shotSound;
    float shake;                    // view shake posted after a shot; 0 for none
    bool locksTarget;
    bool tossed;                    // returned to the world when its holder leaves

    // The row of `type` in the gun table; the first row for a kind that is no gun.
    static GunKind const& Of(RDItemTypeEnum type);
};

// A gun resting on its hand. When its hand's attack begins it turns toward the attack
// direction over 6 steps (frame units times the holder's world speed); once turned and the
// strike time has run out it fires one bullet from its muzzle and spends one use. A gun
// with no uses left fades out in the hand.
class RDItemGunBase : public RDItemCommon {
public:
    static constexpr float kAimSteps = 6.0f;
    static constexpr float kRestLimit = 0.7854f;  // rests back to within 45 degrees of the hand

    GunKind const& kind;
    bool trailOn = false;            // the holding hand attacks; feeds the trail
    float lastAttackTimer = 0.0f;
    std::unique_ptr<AttackEffect> trail;
    b2Vec2 aimDirection{0.0f, 0.0f};
    float aimAngleOffset = 0.0f;     // relative to the hand
    float aimTurnPerStep = 0.0f;
    float aimStepsLeft = 0.0f;
    b2Vec2 gripOffset{0.0f, 0.0f};
    b2Vec2 muzzleOffset{0.0f, 0.0f};
    bool armed = false;              // set when an attack begins, cleared at the shot

    ~RDItemGunBase() override;

    bool IsThrowItem() override;
    bool IsStabItem() override;
    bool CanLockTarget() override;
    int32_t GetDropQuantity() override;
    // Tossed back when the kind allows; answers whether it was.
    bool Respaw() override;
    // The turned rectangle of the gun against the box.
    bool QueryAABB(b2Vec2 const& centre, b2Vec2 const& halfExtents) override;
    // Taken as every held weapon is, drawn the right way up again.
    void SetOwner(Ragdoll* fighter) override;
    void Update(GameContext* context) override;
    // Black silhouette with its trail.
    void Draw(GameGraphic* graphic) override;

    // Fires one bullet along the aim and spends one use.
    void StartFire();
    // The rest pose on the hand.
    void UpdateBodyTransform();
    // The aiming pose during an attack of its hand.
    void UpdateAttackBodyTransform();

protected:
    // A gun of `gunKind` lying at `position` in `physics`.
    RDItemGunBase(GunKind const& gunKind, PhysicWorld* physics, b2Vec2 const& position);

private:
    // Hand body, base angle and grip for the holding hand; sets the flip.
    b2Body* HandPose(float& baseAngle, b2Vec2& grip);
    float frameStep = 1.0f;
};
