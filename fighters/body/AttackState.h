#pragma once

#include "fighters/body/HitEntry.h"

#include <box2d/box2d.h>

#include <vector>

class RDBone;

// What a fighter's body knows of its strike under way, of its pain and freeze, and of the
// hits queued on it: the fields that start, run and end together with a strike. The body
// keeps it private and changes it only through its operations. Timers count frame units.
struct AttackState {
    float painTimer = 0.0f;    // while > 0 the body does not act
    float freezeTimer = 0.0f;  // while > 0 the body is frozen stiff
    int stiffnessMode = 0;     // 0 normal, 2 frozen stiff, 3 striking
    int attackType = 0;        // ATTACK_NONE, or the striking part of the attack under way
    b2Vec2 attackDirection{0.0f, 0.0f};  // unit
    b2Vec2 attackTarget{0.0f, 0.0f};
    // The power of the strike under way, 0 when none: what a LAN record tells joiners so
    // they can sound each new attack.
    float attackPower = 0.0f;
    b2Body* striker = nullptr;  // non-null exactly while an attack is under way
    float attackReach = 0.0f;
    bool strikeBlocked = false;  // the strike lands no hit of its own
    bool throwStrike = false;    // the strike queues empty hits for a throw or a plug-in to fill
    bool stopAtGround = false;   // the strike ends where it meets static ground
    bool hitSolid = false;       // the strike has met something solid
    b2Vec2 strikeForce{0.0f, 0.0f};
    float strikeTime = 0.0f;    // the push's whole length
    float strikeTimer = 0.0f;   // what is left of the push
    float recoveryTime = 10.0f;
    float recoveryTimer = 0.0f;  // the hold after the push
    b2Vec2 bodyCentre{0.0f, 0.0f};
    b2Vec2 attackCentre{0.0f, 0.0f};
    b2Vec2 attackEnd{0.0f, 0.0f};
    b2Vec2 strikeStart{0.0f, 0.0f};
    int attackCounter = 0;       // strikes in a row since the body last rested
    std::vector<RDBone*> hitFighters;    // the fighters this strike has hit
    std::vector<b2Body*> touchedBodies;  // the other fighters' parts this strike has reached
    std::vector<HitEntry> hitQueue;      // the hits on this body, taken in its next update
    // Set by a strike that sped this body up: its speed is capped after the strike.
    bool speedCapPending = false;
    bool speedCapSkip = false;
    // While set the body's strikes land on nobody (fighters shown in a waiting room).
    bool noAttack = false;
};
