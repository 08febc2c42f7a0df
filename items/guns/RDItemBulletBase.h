#pragma once

#include "items/RDItemCommon.h"

#include <memory>
#include <vector>

// What tells one bullet from another.
struct BulletKind {
    RDItemTypeEnum type;
    char const* image;
    b2Vec2 size;          // drawn size; a zero height keeps the picture's aspect
    float flashWidth;     // of the muzzle flash; its height keeps the picture's aspect
    float pushStrength;
    float painMinimum;
    bool pierces;         // flies on through every fighter, hitting each once
    int images;           // drawn this many times a frame (once while paused)

    // The row of `type` in the bullet table; the first row for a kind that is no bullet.
    static BulletKind const& Of(RDItemTypeEnum type);
};

// A shot: a long sensor box (1 behind its point, 9 ahead) in the shooter's group, moved 3
// units a frame along its line and living 50 frame units of game time. It hits a touched
// fighter part once it has passed the point of its line level with that part: the part
// takes the item hit and the whole fighter is pushed along the line, each body the less
// the farther it lies. A plain bullet ends at its first hit (the touched part nearest the
// muzzle); a piercing one flies on, hitting every fighter in its path once.
class RDItemBulletBase : public RDItemCommon {
public:
    static constexpr float kLife = 50.0f;
    static constexpr float kStep = 3.0f;     // world units a frame at game speed 1

    BulletKind const& kind;
    b2Vec2 startPoint{0.0f, 0.0f};
    b2Vec2 flightDirection{0.0f, 0.0f};
    float lifeLeft = kLife;
    std::unique_ptr<GameSprite> flashSprite;
    float flashTime = 15.0f;
    bool firstFrame = true;
    // The plain bullet's target.
    b2Vec2 hitPoint{0.0f, 0.0f};
    RDBone* targetBone = nullptr;
    b2Body* targetPart = nullptr;
    // The piercing bullet's fighters: hit already, and touched but not yet passed (the three
    // pending lists run side by side).
    std::vector<RDBone*> hitBones;
    std::vector<RDBone*> pendingBones;
    std::vector<b2Body*> pendingParts;
    std::vector<b2Vec2> pendingHitPoints;

    ~RDItemBulletBase() override;

    bool IsThrowItem() override;
    bool IsStabItem() override;
    bool IsCutItem() override;
    bool IsInstantCutItem() override;
    bool IsMultiCutItem() override;
    // Never picked up.
    bool IsUsable() override;
    // Never found by hit-test or pick-up queries.
    bool QueryAABB(b2Vec2 const& centre, b2Vec2 const& halfExtents) override;
    // Ignored: a bullet is never held.
    void SetOwner(Ragdoll* fighter) override;
    // The shooter leaving orphans the bullet; the target leaving ends a plain bullet at once
    // and drops the fighter from a piercing bullet's pending lists.
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    void Update(GameContext* context) override;
    void Draw(GameGraphic* graphic) override;

    // Finds the fighters the box touches now.
    void CheckHitTarget();
    // The piercing bullet's hits on the fighters it has passed.
    void DoDamage();

protected:
    // A bullet of `bulletKind` fired by `shooter` in `physics` from `start` along the unit
    // vector `direction`.
    RDItemBulletBase(BulletKind const& bulletKind, Ragdoll* shooter, PhysicWorld* physics, b2Vec2 const& start,
                     b2Vec2 const& direction);

private:
    // Whether the fighter part still counts: not defending, still one of its parts, still
    // meeting the map.
    static bool StillTarget(RDBone* bone, b2Body* part);
    void Strike(RDBone* bone, b2Body* part);
    void Timers(float ff);
};
