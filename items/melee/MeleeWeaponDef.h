#pragma once

#include "fighters/held/RDItemTypeEnum.h"

#include <box2d/b2_math.h>

// How a melee weapon turns when its hand strikes.
enum MeleeSwingEnum : int {
    MELEE_SWING_SHORT = 0,       // the short way onto the attack direction
    MELEE_SWING_NEARER_END = 1,  // whichever end is nearer leads (spear)
    MELEE_SWING_LONG = 2,        // the long way round when the turn is over a quarter
    MELEE_SWING_CHOP = 3,        // clockwise to the right, counter-clockwise to the left
    MELEE_SWING_FIXED = 4,       // points along the hand, no turn (claws)
    MELEE_SWING_SPIN = 5,        // spins while the strike lasts (hammer)
    MELEE_SWING_PUNCH = 6,       // stays on the hand and cuts the strike short (glove)
};

// The outline of a melee weapon's body.
enum MeleeShapeEnum : int {
    MELEE_SHAPE_POINTED = 0,  // a bar ending in a point at +x
    MELEE_SHAPE_BOX = 1,      // a box of half extents (length / 2, halfThickness)
    MELEE_SHAPE_CIRCLE = 2,   // a disc of radius halfThickness at the given point itself
};

// The numbers that tell one melee weapon from another; everything else they share.
// Lengths are world units, angles radians, timers frame units.
struct MeleeWeaponDef {
    RDItemTypeEnum type;
    char const* image;         // picture under "game_images/rdworld/"
    float length;              // drawn width along the blade
    float aspectWidth;         // drawn height = picture height x this / picture width
    MeleeShapeEnum shape;
    float halfThickness;       // of the outline or box; 0: a quarter of the drawn height
    float tipInset;            // pointed outline: the point begins this far from the tip
    float gripX;               // the held point in the weapon's frame...
    float gripYOfHeight;       // ...and its y as a fraction of the drawn height
    b2Vec2 pickHalfExtents;    // the rectangle pick-up and hit-test queries meet
    float painMinimum;         // a hit raises the victim's pain timer to this
    MeleeSwingEnum swing;
    float swingSteps;          // frame units a swing takes at game speed 1
    float spinSpeed;           // spin: radians per frame unit
    char const* swingSound;    // at a swing's start; null: none
    int swingWord;             // sound word at a swing's start; -1: none
    char const* hitSound;
    float push;                // speed given to the touched part, over its mass
    bool stab;
    bool cut;
    bool instantCut;
    bool twoHand;              // needs both hands (a grip joint ties them)
    bool pair;                 // handed out one a hand
    int dropQuantity;          // uses when a fallen fighter's weapon returns; 0 never
    bool tossable;             // a fallen fighter's weapon is tossed back
    bool flipWhenTaken;        // taken into hand 12 it is drawn mirrored at once
    bool flipOnHand;           // every placement on hand 12 mirrors it
    bool flipWithSwing;        // a swing mirrors it to its turn (long way)
    bool drawnInColour;        // its own colours rather than a black silhouette

    // The row of a melee kind; the sword's for any other kind.
    static MeleeWeaponDef const& Of(RDItemTypeEnum type);
    // Every row, one per melee kind.
    static MeleeWeaponDef const* Table(int* count);
};
