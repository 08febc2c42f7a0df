#pragma once

#include "app/graphics/GameColor.h"
#include "fighters/held/RDItem.h"

#include <box2d/box2d.h>

#include <memory>
#include <vector>

class GameSoundManager;
class GameSprite;
class PhysicWorld;
class RDBone;

// The life cycle every item with a body of its own shares: lying upright on a vertical slide
// joint and touching only the map, taken into a hand (a sensor in the holder's group), held
// and placed on the hand, hitting fighters with the common damage and pain rule, fading when
// worn out or left lying too long, orphaned when its owner leaves, tossed back into the
// world. Item classes add what they do differently.
class RDItemCommon : public RDItem {
public:
    GameSoundManager* soundManager = nullptr;  // not owned
    SoundText* soundText = nullptr;            // not owned; may be null
    std::unique_ptr<GameSprite> sprite;
    b2Body* body = nullptr;                    // owned, destroyed through the physics world
    PhysicWorld* world = nullptr;              // not owned
    float opacity = 1.0f;
    b2Joint* slideJoint = nullptr;             // the lying slide joint, or null
    std::vector<RDBone*> hitList;              // bodies damaged by the current swing or flight
    float throwerStrength = 0.0f;              // the thrower's strength while a throw flies
    GameColor tint{0.0f, 0.0f, 0.0f, 1.0f};    // drawn colour; alpha follows opacity
    b2Vec2 drawSize{0.0f, 0.0f};               // world units
    float painMinimum = 240.0f;                // a hit raises the victim's pain timer to this
    char const* hitSound = nullptr;            // played at each hit, when set

    // An item of `type` in `physics`, with the context's sound manager and the picture
    // "game_images/rdworld/" + `image` (the default picture for an unknown one).
    RDItemCommon(RDItemTypeEnum type, PhysicWorld* physics, char const* image);
    // Destroys the body (its joints go with it) and frees the sprite.
    ~RDItemCommon() override;

    // Also forgets the leaving fighter's body among those already hit.
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    void SetGameSoundText(SoundText* words) override;
    // Taken into a hand: the slide joint goes and the body becomes a sensor in the holder's
    // group that meets fighters' parts.
    void SetOwner(Ragdoll* fighter) override;
    b2Body* GetBody() override;
    b2Vec2 GetPosition() override;
    bool IsBodyBelongToItem(b2Body* other) override;
    // The item's position within the box grown by 1 on every side.
    bool QueryAABB(b2Vec2 const& centre, b2Vec2 const& halfExtents) override;
    // The sprite at the body in the tint, faded by the opacity; nothing once dead.
    void Draw(GameGraphic* graphic) override;

protected:
    // Takes `lying` as the item's body: it meets only the map (mask 0x0010) and slides only
    // vertically, keeping its angle.
    void SetLyingBody(b2Body* lying);
    // Each frame without owner: a toss turns solid once it falls; the ground life runs down,
    // then the item fades out and dies.
    void UnownedUpdate(GameContext* context);
    // Each frame while held: full opacity while uses are left, else fading out to death.
    // Whether the item may still act.
    bool HeldUpdate(GameContext* context);
    // Places the body on its hand: angle = hand offset + hand angle + holdAngle, the grip
    // offset (item frame) on the hand's position.
    void FollowHand(b2Vec2 gripOffset, float holdAngle);
    // The holder's hand part holding the item, or null.
    b2Body* HandBody() const;
    // 3.1416 for the left hand (12), 0 for the right (13).
    float HandAngleOffset() const;
    // Whether the holder's current attack strikes with the hand holding the item.
    bool HandStrikes() const;
    // Damages every fighter part the body touches now, once per body per hit list; how many
    // bodies were hit this call.
    int HitTouchingFighters(b2Vec2 const& direction, float strength);
    // The common item hit on one fighter part: damage round(power + strength) capped at the
    // victim's health, pain raised to painMinimum, the victim's actions cancelled, the bone
    // appended to the hit list, BeAttacked with HitType 1 and this item, then the hit sound.
    // The caller checks defending and the hit list.
    void HitFighter(b2Body* part, RDBone* victim, b2Vec2 const& direction, float strength);
    // Back into the world: flies up spinning, falls through fighters, solid once falling.
    void Toss();
    // Every fixture's filter and sensor flag.
    void SetFilter(uint16_t category, uint16_t mask, int16_t group, bool sensor);
};
