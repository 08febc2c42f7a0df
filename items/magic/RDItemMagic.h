#pragma once

#include "fighters/body/SoundTextEnum.h"
#include "items/RDItemCommon.h"

#include <box2d/box2d.h>

#include <utility>
#include <vector>

class RDBone;

// What the single-use magic items share: a lying ball (or box) with its glow, held in a hand
// like any item, cast by the holder's next strike with that hand once the thrust is over or
// the strike has touched a fighter. The cast takes the item out of the hand into the world's
// loose items with its caster kept as owner (so it never touches the caster's side), and it
// then flies or strikes by itself until its time is out. Never dropped as a weapon and never
// picked up again once cast.
class RDItemMagic : public RDItemCommon {
public:
    bool cast = false;

    bool IsThrowItem() override;
    int32_t GetDropQuantity() override;
    // Nobody holds it and it has not been cast.
    bool IsUsable() override;

protected:
    // An item of `type` drawing `image` (may be null: the effects draw it).
    RDItemMagic(RDItemTypeEnum type, PhysicWorld* physics, char const* image);

    // The lying body: a dynamic circle of radius 1 at `position` with a fresh group; with
    // `steady` it keeps its angle and has friction 10.
    void MakeBall(b2Vec2 const& position, bool steady);
    // Each frame without owner and not cast: the ground life runs down, then the item fades.
    void LyingUpdate(GameContext* context);
    // The update before the item's own flight: held and not cast, it follows the hand and calls
    // CastFromHand once the cast is ready; lying, its ground life runs; otherwise it is shown
    // fully. False when the ground life has just ended it.
    bool HeldOrLyingUpdate(GameContext* context);
    // The cast by the holding hand's strike, called by HeldOrLyingUpdate; the base casts nothing.
    virtual void CastFromHand();
    // The cast's time is over: the hit list is cleared and the item is gone.
    void Expire();
    // Moves the body onto the holding hand block, keeping its angle.
    void FollowHoldingHand();
    // The holder strikes with the holding hand and its thrust is over or it touched a fighter.
    bool CastReady() const;
    // The cast's bookkeeping: cast, the caster's strength, out of the hand and into the world.
    void CastOut();
    // Fighter parts the body touches now, in contact-list order, skipping defending fighters.
    std::vector<std::pair<b2Body*, RDBone*>> TouchingFighters() const;
    // Whether the fighter has already been hit by this cast.
    bool AlreadyHit(RDBone* victim) const;
    // The item hit with `pain` as the pain minimum and `direction` as reported; the victim
    // joins the hit list.
    void HitVictim(b2Body* part, RDBone* victim, b2Vec2 const& direction, float pain);
    // Pain at least `pain`, jump and attack count cleared, every action cancelled.
    static void Stun(RDBone* victim, float pain);
    // Freezes the victim stiff for `time` frame units.
    static void Freeze(RDBone* victim, float time);
    // Plays a sound once at full volume, when there is a sound manager.
    void Play(char const* sound);
    // Shows a sound word, when there is a sound-word plug-in.
    void Word(SoundTextEnum kind, b2Vec2 const& at);
    // Resizes the first fixture's circle and resets the mass.
    void SetBallRadius(float radius);
};
