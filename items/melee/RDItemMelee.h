#pragma once

#include "app/graphics/FlipEnum.h"
#include "items/ItemJoint.h"
#include "items/RDItemCommon.h"
#include "items/melee/MeleeWeaponDef.h"

#include <memory>

class AttackEffect;

// A hand-held melee weapon: it stands on the ground blade down until a fighter takes it,
// then rides on the hand at the angle it was picked up, and whenever that hand strikes it
// turns toward the attack direction and damages every other fighter it touches once per
// swing. A swing that hit spends the single use; the weapon then fades in the hand. What
// tells the weapons apart is their row of MeleeWeaponDef; the hammer, glove, axe, small axe
// and lightsaber add a rule or two of their own.
class RDItemMelee : public RDItemCommon {
public:
    MeleeWeaponDef const& def;
    b2Vec2 gripOffset{0.0f, 0.0f};   // the held point in the weapon's own frame
    bool trailOn = false;            // its hand strikes now; feeds the trail
    std::unique_ptr<AttackEffect> trail;
    float length = 0.0f;             // drawn width along the blade
    float width = 0.0f;              // drawn height
    float swingTarget = 0.0f;        // world angle at which the current swing ends
    float holdAngle = 0.0f;          // the weapon's angle relative to the hand
    float swingStep = 0.0f;          // turn per frame unit of swing (the hammer: spin speed)
    float swingStepsLeft = 0.0f;     // swing still to run, frame units
    float lastAttackTimer = 0.0f;    // the holder's strikeTimer seen last frame

    // A weapon of melee kind `type` standing at `position` in `physics` (its tip there, or
    // for the glove its centre).
    RDItemMelee(RDItemTypeEnum type, PhysicWorld* physics, b2Vec2 const& position);
    // Frees the trail; the slide joint goes with its keeper, the body with the base.
    ~RDItemMelee() override;

    bool IsStabItem() override;
    bool IsCutItem() override;
    bool IsInstantCutItem() override;
    bool Is2HandWeapon() override;
    bool Is2HandWeaponize() override;
    int32_t GetDropQuantity() override;
    // Length / 2 - grip x: from the hand to the tip.
    float GetMeleeDistance() override;
    // Tosses the weapon back into the world and answers true; the puma claw keeps it.
    bool Respaw() override;
    // Whether the weapon's turned rectangle meets the axis-aligned box.
    bool QueryAABB(b2Vec2 const& centre, b2Vec2 const& halfExtents) override;
    // Taken into a hand: a sensor of the holder's group that keeps the angle it had.
    void SetOwner(Ragdoll* fighter) override;
    // Lying, held, swinging, hitting, fading, as the weapon's rules say.
    void Update(GameContext* context) override;
    // A silhouette at the body (the hammer in its own colours), then the trail.
    void Draw(GameGraphic* graphic) override;

    // The frame factor of the running game.
    static float FrameFactor(GameContext* context);
    // A uniform number in [0, 1] from the C generator, as every random choice of the items.
    static float Random01();

protected:
    // Begins a swing toward the holder's attack direction.
    virtual void StartAttack();
    // Advances the swing and places the body on the hand.
    virtual void UpdateAttackBodyTransform();
    // Each held frame while the hand does not strike, after the hit list is settled.
    virtual void RestOnHand();
    // Every touching part of another fighter that is not defending, once per fighter a
    // frame; the base hits it unless the current swing already did.
    virtual void TouchPart(b2Body* part, RDBone* victim);
    // The hit on a part the current swing has not hit yet: a push along the attack
    // direction, then the common item hit.
    virtual void HitPart(b2Body* part, RDBone* victim);
    // Before anything else of a frame (the axe's grip).
    virtual void BeforeUpdate() {}
    // A wide chop turning by `rel` (the small axe mirrors itself to it).
    virtual void MirrorToChop(float rel) { (void)rel; }
    // Claws and the glove point along the hand, without a hold angle or a swing.
    bool PointsAlongHand() const;

    // Places the body on the hand at the world angle `angle`, the grip on the hand.
    void PlaceAt(float angle);
    // The angle of the hand block plus the hand's offset (3.1416 for hand 12).
    float HandFrameAngle() const;
    // Whether the weapon is in hand 12 (drawn mirrored there).
    bool InLeftHand() const;
    // Sets the mirror of every sprite of the weapon.
    virtual void SetFlip(FlipEnum flip);
    // Mirrors the weapon on hand 12 when its placements do.
    void FlipOnHand();
    // Plays the swing's sound and shows its word at the body.
    void AnnounceSwing();
    // The holder's world speed over the victim's.
    float SpeedRatio(RDBone* victim) const;
    // Pushes every dynamic body of the victim by `impulse` times how near it is to `from`
    // (1 at `from`, 0 at one body height or more).
    void PushWholeBody(RDBone* victim, b2Vec2 const& from, b2Vec2 const& impulse);
    // Shows a sound word when the sound-word plug-in is set.
    void ShowWord(int kind, b2Vec2 const& at);
    // The signed turn from the world angle `from` to the direction (dx, dy), -pi to pi.
    static float TurnTo(float from, b2Vec2 const& direction);

    ItemJoint slideKeeper{&slideJoint};
    float frameFactor = 1.0f;  // of the frame being updated

private:
    void HitTest();
};
