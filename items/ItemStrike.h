#pragma once

#include <box2d/box2d.h>

class GameContext;
class PhysicWorld;
class RDBone;
class RDItem;
class RDItemCommon;
class Ragdoll;

// What thrown, fired and bursting items share: being carried without losing their fall, the
// throw test and leaving the hand, standing up again after a toss, the common item damage,
// the push that falls off along a fighter's height, the rule of which contact stops a thrown
// item, and the end of a throw that never meets anything.
class ItemStrike {
public:
    // A throw that has met nothing ends after this many frame units of game time...
    static constexpr float kMaxFlightTime = 600.0f;
    // ...or once it is this far below the physics world's anchor, which lies under every map.
    static constexpr float kFallDepth = 100.0f;

    // A dynamic ball of `radius` at `position` in `physics`, in a collision group of its own,
    // turning at -1..1: how a round thrown item is made before it is laid down.
    static b2Body* MakeBall(PhysicWorld* physics, b2Vec2 const& position, float radius);
    // Takes `item` into `fighter`'s hand as every item is taken, but keeps its gravity and
    // velocity: thrown things are placed on the hand each frame and the throw sets them anew.
    static void TakeKeepingFlight(RDItemCommon* item, Ragdoll* fighter);
    // Whether the holder's attack strikes with the item's hand and its strike has run out or
    // already hit a fighter: the moment a thrown item leaves the hand.
    static bool ThrowReady(RDItemCommon* item);
    // Out of the hand and back into the world's list, the owner kept as the thrower, whose
    // strength the item remembers.
    static void LeaveHand(RDItemCommon* item);
    // The unowned step of items that stand again after a toss: solid once falling, then a
    // new slide joint as soon as the first contact touches (never in the frame it turned
    // solid). Nothing while owned or orphaned.
    static void StandAgain(RDItemCommon* item);

    // The item hit: damage round(power + strength), half away from zero, at most the victim's
    // health; pain raised to `painMinimum`; jump, attack count and actions stopped; reported
    // to the victim's fighter as an item hit on `part` from `source`. Returns the damage.
    static float Hit(RDItem* source, RDBone* victim, b2Body* part, float power, float strength,
                     float painMinimum, b2Vec2 const& direction);
    // A thrown item meets `part` at `velocity`: the item hit on the fighter it belongs to,
    // with `fleshSound`, or only `hardSound` when it is no fighter's.
    static void Land(RDItemCommon* item, b2Body* part, b2Vec2 const& velocity, char const* fleshSound,
                     char const* hardSound);
    // Adds direction x strength x f x inverse mass to every dynamic body of `victim` (last to
    // first), f = 1 - |body - from| / height clamped to 0..1; each pushed body is woken.
    static void Push(RDBone* victim, b2Vec2 const& from, b2Vec2 const& direction, float strength);
    // Whether the contact may stop a thrown item moving at `velocity`: it touches; an edge
    // only from its catching side and never one of category bit 0x0020; never the part of a
    // defending fighter.
    static bool Stops(b2Contact* contact, b2Vec2 const& velocity);
    // v / |v|, or v itself when it is shorter than the float epsilon.
    static b2Vec2 Unit(b2Vec2 const& v);
    // Uniform in lo..hi from the C generator, as (rand() & 0x7fff) / 32767.
    static float Uniform(float lo, float hi);
    // The context's frame factor, or the clock's without a context.
    static float FrameFactor(GameContext* context);
    // Counts a throw's time by `step` frame units; whether it has flown too long or fallen
    // too deep to come back.
    static bool FlightOver(b2Body* body, PhysicWorld* world, float& flightTime, float step);
};
