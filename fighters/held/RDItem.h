#pragma once

#include "fighters/held/RDItemTypeEnum.h"

#include <box2d/box2d.h>

#include <cstdint>

class GameContext;
class GameGraphic;
class Ragdoll;
class RDItemDelegate;
class SoundText;

// Anything of a battle that a fighter can pick up, swing, throw, fire, eat or be hit by.
// An item lives either in the ragdoll world's item list or in one hand slot of a fighter;
// whichever holds it updates, draws and finally deletes it. Counts are frame units.
class RDItem {
public:
    RDItemDelegate* delegate = nullptr;  // the world holding the item; not owned
    int32_t itemType = 0;                // RDItemTypeEnum
    float groundLife = 0.0f;             // frame units the item may lie unowned before fading
    float power = 0.0f;                  // base damage
    int32_t usesLeft = 1;                // at 0 a held item fades out
    Ragdoll* owner = nullptr;            // the holder, or the thrower while a throw flies
    bool alive = true;                   // false: the holder deletes the item after its update
    int32_t itemId = 0;                  // unique for the whole run
    bool orphaned = false;               // its owner left while it was in the world list

    // Takes the next item id and sets the kind.
    explicit RDItem(RDItemTypeEnum type);
    virtual ~RDItem() = default;
    RDItem(const RDItem&) = delete;
    RDItem& operator=(const RDItem&) = delete;

    // The run's item-id counter: the id the next item gets. Replicas read and bump it too.
    static int32_t& ItemIdCounter();
    // Reads the counter and increments it.
    static int32_t NextItemId();

    // A fighter leaves the battle: when it is the owner, the item loses it and is orphaned.
    virtual void GoodbyeRagdoll(Ragdoll* fighter);
    // Picked up by eating rather than by hand (food, potions).
    virtual bool IsEatable();
    // False for food and potions.
    virtual bool IsWeapon();
    // Leaves or fires from the hand when its hand strikes.
    virtual bool IsThrowItem();
    // Acts at once when used.
    virtual bool IsInstantFire();
    // Its hit stabs.
    virtual bool IsStabItem();
    // Its hit can sever a limb.
    virtual bool IsCutItem();
    // Its cut may sever several parts.
    virtual bool IsMultiCutItem();
    // Its cut severs at once.
    virtual bool IsInstantCutItem();
    // Controls aim it at a locked target.
    virtual bool CanLockTarget();
    // Reach from the hand to the tip.
    virtual float GetMeleeDistance();
    // Drop of a throw over `distance`; asked by nobody.
    virtual float GetGravityOffset(float distance);
    // Upward acceleration that offsets part of the world's gravity during a throw.
    virtual float GetGravityBallance();
    // Launch speed of a throw.
    virtual float GetFiringSpeed();
    // Uses a returned weapon gets; 0: never returned.
    virtual int32_t GetDropQuantity();
    // Needs both hands.
    virtual bool Is2HandWeapon();
    // Handed out as a pair, one a hand.
    virtual bool Is2HandWeaponize();
    // Tosses the item back into a loose state; the caller returns it to the world only when
    // this answers true. The base does nothing and answers false.
    virtual bool Respaw();
    // May be picked up: the base answers whether nobody holds it.
    virtual bool IsUsable();
    // Keeps the sound-word plug-in; the base ignores it.
    virtual void SetGameSoundText(SoundText* soundText);
    // The item was put into a hand of `fighter`; the base ignores it.
    virtual void SetOwner(Ragdoll* fighter);
    // The item's body, or null.
    virtual b2Body* GetBody();
    // The body's position; (0, 0) in the base.
    virtual b2Vec2 GetPosition();
    // Data from a control; ignored.
    virtual void SetControlData(int key, void* data);
    // Whether `body` is the item's own body.
    virtual bool IsBodyBelongToItem(b2Body* body);
    // Whether the item lies in the axis-aligned box of `centre` and `halfExtents`; the base
    // is never found.
    virtual bool QueryAABB(b2Vec2 const& centre, b2Vec2 const& halfExtents);
    // One frame.
    virtual void Update(GameContext* context);
    // Draws the item.
    virtual void Draw(GameGraphic* graphic);
};
