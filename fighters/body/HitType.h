#pragma once

// The kind of a hit reported to a fighter and its world, with what the source pointer is.
enum HitType : int {
    HIT_ITEM = 1,       // source: the RDItem
    HIT_NORMAL = 2,     // source: the attacker's RDBone
    HIT_STRONG = 3,     // source: the attacker's RDBone
    HIT_BLAST = 4,      // no body, no source
    HIT_STUN = 5,       // source: the attacker's RDBone
    HIT_FIRE = 6,       // source as the fire skill gives it
    HIT_LIGHTNING = 7,  // source as the lightning skill gives it
};
